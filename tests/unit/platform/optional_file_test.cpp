// Reading a text file of bounded size without ever waiting on it, and the
// lines naming a file that is there but refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/optional_file.hpp"
#include "support/files.hpp"
#include "unit/support/system_features.hpp"
#include "unit/support/log_capture.hpp"
#include "unit/support/named_pipe.hpp"
#include "unit/support/temp_folder.hpp"

namespace {

using namespace lumo;
using lumo::testing_support::logged;
using lumo::testing_support::NamedPipe;
using lumo::testing_support::TempFolder;
namespace fs = std::filesystem;

// Maps each status to its name so a failed EXPECT_STREQ prints a readable word instead of an
// enum's integer; any value matching none of the four cases falls through to "?".
const char* statusName(FileReadStatus status) {
  switch (status) {
    case FileReadStatus::Read: return "Read";
    case FileReadStatus::Missing: return "Missing";
    case FileReadStatus::Refused: return "Refused";
    case FileReadStatus::TooLarge: return "TooLarge";
  }
  return "?";
}

// Each case is checked twice: readFileUpTo must give the status and content, and readOptionalFile
// must write exactly the expected line and return content only on Read.
TEST(OptionalFile, EachKindOfNameGivesItsStatusAndLine) {
  LUMO_SKIP_WITHOUT(namedPipes, "a POSIX named pipe, symlinks and /proc");
  TempFolder folder{"lumo_optional_file"};
  NamedPipe pipe(folder / "pipe");
  // link.txt points at target.txt holding "abc", so a symlink to a readable file is read through
  // like the file itself.
  fs::create_symlink(folder.write("target.txt", "abc"), folder / "link.txt");
  // A symlink whose target was never made counts as Missing, not Refused.
  fs::create_symlink(folder / "gone.txt", folder / "dangling.txt");
  fs::create_directory(folder / "folder");
  // "plain" is an empty regular file, so "plain/below" names a path beneath something that is not
  // a folder, which is still Missing.
  folder.write("plain", "");
  struct Case {
    std::string path;
    size_t maxBytes;
    FileReadStatus status;
    std::string content;
    std::string line;  // what readOptionalFile writes, "" for nothing
  };
  // The category passed to readOptionalFile, "things", opens every Refused line.
  const std::string refused = "unable to read things: ";
  // The cap is inclusive: "abc" with a cap of 3 and an empty file with a cap of 0 are Read, while
  // "abcd" is one byte over and TooLarge. Missing cases log nothing; TooLarge and Refused each log
  // one line.
  const Case cases[] = {
      {folder.write("three.txt", "abc"), 3, FileReadStatus::Read, "abc", ""},
      {folder.write("empty.txt", ""), 0, FileReadStatus::Read, "", ""},
      {folder / "link.txt", 3, FileReadStatus::Read, "abc", ""},
      {folder.write("four.txt", "abcd"), 3, FileReadStatus::TooLarge, "",
       "things too large (over 3 bytes): " + (folder / "four.txt")},
      // Size 0 on record, but more to read than allowed: caught while reading.
      {"/proc/self/status", 16, FileReadStatus::TooLarge, "", "things too large (over 16 bytes): /proc/self/status"},
      {folder / "missing.txt", 3, FileReadStatus::Missing, "", ""},
      {folder / "dangling.txt", 3, FileReadStatus::Missing, "", ""},
      {folder / "plain/below", 3, FileReadStatus::Missing, "", ""},
      {folder / "folder", 3, FileReadStatus::Refused, "", refused + (folder / "folder")},
      {pipe.path(), 3, FileReadStatus::Refused, "", refused + pipe.path()},
      {"/dev/zero", 3, FileReadStatus::Refused, "", refused + "/dev/zero"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    FileRead read = readFileUpTo(c.path, c.maxBytes);
    EXPECT_STREQ(statusName(read.status), statusName(c.status));
    EXPECT_EQ(read.content, c.content);

    std::optional<std::string> content;
    // logged collects what readOptionalFile writes; every line it writes ends in "\r\n".
    std::string out = logged([&] { content = readOptionalFile(c.path, c.maxBytes, "things"); }).out;
    EXPECT_EQ(out, c.line.empty() ? "" : c.line + "\r\n");
    // Every status other than Read must yield nullopt, even when the file exists.
    EXPECT_EQ(content, c.status == FileReadStatus::Read ? std::optional<std::string>(c.content) : std::nullopt);
  }
}

// A cap that is a whole multiple of 1 << 20 is named in MiB: 1 << 20 gives "1 MiB" and 8 << 20
// gives "8 MiB". 1048577 is one byte past, so it stays in bytes, as does 0. The path is passed
// through as given, double slash included.
TEST(OptionalFile, TooLargeNamesTheCapInMebibytesWhenItIsWhole) {
  EXPECT_EQ(tooLargeMessage("config file", "/u//config.ini", size_t{1} << 20),
            "config file too large (over 1 MiB): /u//config.ini");
  EXPECT_EQ(tooLargeMessage("controller mappings", "db", size_t{8} << 20),
            "controller mappings too large (over 8 MiB): db");
  EXPECT_EQ(tooLargeMessage("x", "y", (size_t{1} << 20) + 1), "x too large (over 1048577 bytes): y");
  EXPECT_EQ(tooLargeMessage("x", "y", 0), "x too large (over 0 bytes): y");
}

}  // namespace
