// Reading whole files and JSON files, saving files whole, making folders,
// file URLs, and the time stamp used in file names.
#include "support/files.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "lumo/lumo.hpp"
#include "unit/support/file_size_limit.hpp"
#include "unit/support/named_pipe.hpp"
#include "unit/support/system_features.hpp"
#include "unit/support/temp_folder.hpp"
#include "unit/support/test_system.hpp"

namespace {

using namespace lumo;
using namespace std::string_literals;
using lumo::testing_support::NamedPipe;
using lumo::testing_support::makeNamedPipe;
using lumo::testing_support::openFileName;
using lumo::testing_support::systemFeatures;
using lumo::testing_support::TempFolder;
using lumo::testing_support::withFileSizeLimit;
using Names = std::set<std::string>;
namespace fs = std::filesystem;

class Files : public testing::Test {
 protected:
  // The error `read` raises for `name`; fails the test when there is none.
  static Error failure(const std::function<void()>& read) {
    try {
      read();
    } catch (const Error& e) {
      return e;
    }
    ADD_FAILURE() << "nothing thrown";
    return Error(ErrorKind::Value, "");
  }

  TempFolder folder{"lumo_files"};
};

TEST_F(Files, ReadFileGivesEveryByte) {
  std::string content = "GIF89a\0\x01\xff\r\n\r\x1a end"s;
  std::string path = folder.write("bytes.bin", content);
  EXPECT_EQ(readFile(path), content);
  EXPECT_EQ(readFile(folder.write("empty", "")), "");
  // The name is used as given: doubled separators are fine.
  EXPECT_EQ(readFile(folder.path() + "//bytes.bin"), content);
}

TEST_F(Files, ReadFileOfWhatCannotBeOpenedIsAnIOError) {
  for (const std::string& name : {folder / "missing.txt", folder.path(), folder / "no/such/folder/x", std::string()}) {
    Error e = failure([&] { readFile(name); });
    EXPECT_EQ(e.kind(), ErrorKind::IO) << name;
    EXPECT_EQ(std::string(e.what()), "cannot open: " + name);
  }
}

// Only regular files are read: a named pipe would wait for a writer, a
// device could run on without end. A link to a regular file is read.
TEST_F(Files, ReadFileOfAnythingButARegularFileIsAnIOError) {
  LUMO_SKIP_WITHOUT(namedPipes, "POSIX named pipes and devices in folders, and symlinks");
  NamedPipe pipe(folder / "pipe");
  for (const std::string& name : {pipe.path(), std::string("/dev/zero"), std::string("/dev/null")}) {
    Error e = failure([&] { readFile(name); });
    EXPECT_EQ(e.kind(), ErrorKind::IO) << name;
    EXPECT_EQ(std::string(e.what()), "cannot open: " + name);
  }
  fs::create_symlink(folder.write("target.txt", "through a link"), folder / "link.txt");
  EXPECT_EQ(readFile(folder / "link.txt"), "through a link");
}

TEST_F(Files, ReadJsonFileParsesStandardJson) {
  std::string path = folder.write("map.json", R"({"width": 2, "height": 1, "layers": [{"data": [1, 0]}], "name": "é"})");
  nlohmann::json json = readJsonFile(path);
  EXPECT_EQ(json["width"], 2);
  EXPECT_EQ(json["layers"][0]["data"], nlohmann::json::array({1, 0}));
  EXPECT_EQ(json["name"], "\xc3\xa9");
}

TEST_F(Files, ReadJsonFileOfBadTextIsAParseErrorSayingWhere) {
  std::string path = folder.write("bad.json", "{\"width\": 2,\n \"height\": }");
  Error e = failure([&] { readJsonFile(path); });
  EXPECT_EQ(e.kind(), ErrorKind::Parse);
  std::string message = e.what();
  EXPECT_NE(message.find("parse error"), std::string::npos) << message;
  EXPECT_NE(message.find("line 2"), std::string::npos) << message;

  Error missing = failure([&] { readJsonFile(folder / "none.json"); });
  EXPECT_EQ(missing.kind(), ErrorKind::IO);
  EXPECT_EQ(std::string(missing.what()), "cannot open: " + (folder / "none.json"));
}

// Every failure of the JSON library, not only its syntax errors, is the
// framework's parse error naming the file.
TEST_F(Files, ReadJsonFileOfNumbersBeyondADoubleIsAParseErrorToo) {
  struct Case {
    const char* text;
    const char* libraryMessage;
  };
  const Case cases[] = {
      {"[1e400]", "[json.exception.out_of_range.406] number overflow parsing '1e400'"},
      {"{\"width\": -1e400}", "[json.exception.out_of_range.406] number overflow parsing '-1e400'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string path = folder.write("huge.json", c.text);
    Error e = failure([&] { readJsonFile(path); });
    EXPECT_EQ(e.kind(), ErrorKind::Parse);
    EXPECT_EQ(std::string(e.what()), path + ": " + c.libraryMessage);
  }
}

TEST_F(Files, CreateFoldersMakesEveryMissingParent) {
  std::string deep = folder / "video/2024/clips";
  EXPECT_TRUE(createFolders(deep));
  EXPECT_TRUE(fs::is_directory(deep));
  EXPECT_TRUE(createFolders(deep));  // already there
  EXPECT_TRUE(createFolders(deep + "/"));
  // A file in the way is refused, not replaced.
  std::string file = folder.write("screenshots", "not a folder");
  EXPECT_FALSE(createFolders(file));
  EXPECT_FALSE(createFolders(file + "/inner"));
  EXPECT_EQ(folder.read("screenshots"), "not a folder");
}

TEST_F(Files, UnusedPathNumbersPastEveryNameTaken) {
  LUMO_SKIP_WITHOUT(symlinks, "symlinks");
  const std::string stem = folder / "shot";
  EXPECT_EQ(unusedPath(stem, ".png"), stem + ".png");
  folder.write("shot.png", "first");
  EXPECT_EQ(unusedPath(stem, ".png"), stem + "-2.png");
  // A folder or a link to nothing takes a name as well as a file does.
  fs::create_directory(folder / "shot-2.png");
  fs::create_symlink(folder / "nowhere", folder / "shot-3.png");
  EXPECT_EQ(unusedPath(stem, ".png"), stem + "-4.png");
  EXPECT_EQ(unusedPath(stem, ".gif"), stem + ".gif");
  EXPECT_EQ(folder.read("shot.png"), "first");
}

// ---- Saving files whole ---------------------------------------------------------

// What the writer had done each time it flushed something to disk.
struct Flush {
  bool folder = false;
  std::string name;     // the file or folder flushed, last part of its name
  std::string content;  // a file's content then
};
std::vector<Flush> flushes;

// Records the flush instead of making it: reads what the descriptor names.
int recordFlush(int fd) {
  const std::string name = openFileName(fd);
  if (name.empty()) return -1;
  struct stat status {};
  ::fstat(fd, &status);
  Flush flush{S_ISDIR(status.st_mode), utf8String(utf8Path(name).filename()), ""};
  if (!flush.folder) flush.content = readFile(name);
  flushes.push_back(flush);
  return 0;
}

int failFlush(int) {
  errno = EIO;
  return -1;
}

// A file system that cannot rename without replacing.
int cannotRenameNoReplace(const char*, const char*) {
  errno = EINVAL;
  return -1;
}

class FileSaving : public Files {
 protected:
  void TearDown() override {
    fileWriteState = FileWriteState{};
    flushes.clear();
  }

  static mode_t modeOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
  }

  // The writer for `name` in the folder: one replacing it, or a new file
  // named from it (its stem, and its extension when it has one).
  FileWriter writer(bool replacing, const std::string& name) const {
    if (replacing) return FileWriter::replacing(folder / name);
    fs::path path(name);
    return FileWriter::newFile(folder / path.stem().string(), path.extension().string());
  }

  void clearFolder() const {
    for (const std::string& name : folder.names()) fs::remove_all(folder / name);
  }
};

// A crash at any moment leaves the old file or the whole new one: the data
// is flushed before the rename makes it the file, and the folder after it.
TEST_F(FileSaving, TheFileReachesTheDiskBeforeItsRenameAndTheFolderAfter) {
  fileWriteState.sync = recordFlush;
  const std::string folderName = utf8String(fs::path(folder.path()).filename());
  for (bool replacing : {true, false}) {
    SCOPED_TRACE(replacing ? "replacing" : "new file");
    clearFolder();
    flushes.clear();
    if (replacing) folder.write("save.bin", "old");
    FileWriter out = writer(replacing, "save.bin");
    EXPECT_TRUE(out.write("new ", 4));
    EXPECT_TRUE(out.write("content", 7));
    // Nothing is under the name but what was there.
    EXPECT_EQ(folder.names(), (replacing ? Names{"save.bin", "save.bin.part"} : Names{"save.bin.part"}));
    EXPECT_EQ(out.commit(), SaveResult::Saved);

    ASSERT_EQ(flushes.size(), systemFeatures.folderFlush ? 2u : 1u);
    EXPECT_FALSE(flushes[0].folder);
    EXPECT_EQ(flushes[0].name, "save.bin.part");
    EXPECT_EQ(flushes[0].content, "new content");
    if (systemFeatures.folderFlush) {
      EXPECT_TRUE(flushes[1].folder);
      EXPECT_EQ(flushes[1].name, folderName);
    }
    EXPECT_EQ(folder.read("save.bin"), "new content");
    EXPECT_EQ(folder.names(), Names{"save.bin"});
    EXPECT_EQ(out.path(), folder / "save.bin");
  }
}

// A flush the disk refuses, a full disk, a file dropped unwritten: nothing
// under the name changes, and no temporary file is left.
TEST_F(FileSaving, ASaveThatDoesNotReachTheDiskLeavesWhatWasThere) {
  LUMO_SKIP_WITHOUT(fileSizeLimit, "ulimit (a file size limit) for the full disk");
  struct Case {
    const char* name;
    SaveResult result;
    std::function<SaveResult(FileWriter&)> save;
  };
  const std::string big(4096, 'x');
  const Case cases[] = {
      {"flush refused", SaveResult::CannotWrite,
       [](FileWriter& out) {
         fileWriteState.sync = failFlush;
         EXPECT_TRUE(out.write("new", 3));
         return out.commit();
       }},
      {"full disk", SaveResult::CannotWrite,
       [&](FileWriter& out) {
         SaveResult result{};
         withFileSizeLimit(1024, [&] {
           EXPECT_FALSE(out.write(big.data(), big.size()));
           EXPECT_FALSE(out.write("more", 4));  // the save stays lost
           result = out.commit();
         });
         return result;
       }},
      {"abandoned", SaveResult::CannotOpen,
       [](FileWriter& out) {
         out.write("new", 3);
         out.abandon();
         return out.commit();
       }},
  };
  for (const Case& c : cases) {
    for (bool replacing : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.name << (replacing ? ", replacing" : ", new file"));
      clearFolder();
      fileWriteState = FileWriteState{};
      if (replacing) folder.write("save.bin", "saved before");
      FileWriter out = writer(replacing, "save.bin");
      EXPECT_EQ(c.save(out), c.result);
      EXPECT_EQ(folder.names(), replacing ? Names{"save.bin"} : Names{});
      if (replacing) {
        EXPECT_EQ(folder.read("save.bin"), "saved before");
      }
    }
  }
  // Dropped without a commit: no file either.
  clearFolder();
  fileWriteState = FileWriteState{};
  { writer(false, "save.bin").write("new", 3); }
  EXPECT_EQ(folder.names(), Names{});
}

// What stands at the name and may not be replaced, even by root: a file
// without a write bit, anything but a regular file, also behind a link.
TEST_F(FileSaving, ReplacingRefusesWhatIsNotAWritableRegularFile) {
  LUMO_SKIP_WITHOUT(posixModes, "POSIX modes, named pipes and symlinks");
  struct Case {
    const char* name;
    std::function<void()> place;  // puts the thing at "save.bin"
  };
  const Case cases[] = {
      {"read-only file", [&] { ::chmod(folder.write("save.bin", "kept").c_str(), 0444); }},
      {"owner may only read", [&] { ::chmod(folder.write("save.bin", "kept").c_str(), 0400); }},
      {"read-only program", [&] { ::chmod(folder.write("save.bin", "kept").c_str(), 0555); }},
      {"folder", [&] { fs::create_directory(folder / "save.bin"); }},
      {"named pipe", [&] { makeNamedPipe(folder / "save.bin"); }},
      {"link to a named pipe",
       [&] {
         makeNamedPipe(folder / "pipe");
         fs::create_symlink("pipe", folder / "save.bin");
       }},
      {"link to a read-only file",
       [&] {
         ::chmod(folder.write("target", "kept").c_str(), 0444);
         fs::create_symlink("target", folder / "save.bin");
       }},
      {"links in a loop",
       [&] {
         fs::create_symlink("loop", folder / "save.bin");
         fs::create_symlink("save.bin", folder / "loop");
       }},
      {"link into a missing folder", [&] { fs::create_symlink("missing/save.bin", folder / "save.bin"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearFolder();
    c.place();
    const Names before = folder.names();
    const auto type = fs::symlink_status(folder / "save.bin").type();
    EXPECT_EQ(writeFileReplacing(folder / "save.bin", "new"), SaveResult::CannotOpen);
    EXPECT_EQ(folder.names(), before);
    EXPECT_EQ(fs::symlink_status(folder / "save.bin").type(), type);
    for (const char* name : {"save.bin", "target"}) {
      std::error_code loop;
      if (fs::is_regular_file(folder / name, loop)) {
        EXPECT_EQ(folder.read(name), "kept") << name;
      }
    }
  }
  // Where no file is yet, the folder must exist.
  EXPECT_EQ(writeFileReplacing(folder / "missing/save.bin", "new"), SaveResult::CannotOpen);
}

TEST_F(FileSaving, AReplacedFileKeepsItsPermissionsANewOneTakesTheUmasks) {
  LUMO_SKIP_WITHOUT(posixModes, "POSIX modes");
  for (mode_t mode : {0600, 0640, 0755, 0200}) {
    SCOPED_TRACE(mode);
    const std::string path = folder.write("save.bin", "old");
    ::chmod(path.c_str(), mode);
    EXPECT_EQ(writeFileReplacing(path, "new"), SaveResult::Saved);
    EXPECT_EQ(modeOf(path), mode);
    ::chmod(path.c_str(), 0600);
    EXPECT_EQ(folder.read("save.bin"), "new");
  }
  const mode_t umaskNow = ::umask(0);
  ::umask(umaskNow);
  for (bool replacing : {true, false}) {
    clearFolder();
    FileWriter out = writer(replacing, "fresh.bin");
    out.write("new", 3);
    EXPECT_EQ(out.commit(), SaveResult::Saved);
    EXPECT_EQ(modeOf(folder / "fresh.bin"), 0666 & ~umaskNow);
  }
}

// A new file takes the next free name when its own is taken while it is
// written, through renameat2 or, on a file system without it, a link; what
// took the name stays as it was.
TEST_F(FileSaving, ANewFileNeverReplacesWhatAppearsAtItsName) {
  struct Intruder {
    const char* name;
    std::function<void(const std::string&)> place;
  };
  const Intruder intruders[] = {
      {"file", [](const std::string& path) { std::ofstream(path) << "intruder"; }},
      {"link to nothing", [&](const std::string& path) { fs::create_symlink(folder / "nowhere", path); }},
      {"folder", [](const std::string& path) { fs::create_directory(path); }},
  };
  for (bool withRenameat2 : {true, false}) {
    for (const Intruder& intruder : intruders) {
      // Where symlinks cannot be made (Windows) the other intruders still come.
      if (!systemFeatures.symlinks && intruder.name == "link to nothing"s) continue;
      SCOPED_TRACE(testing::Message() << intruder.name << (withRenameat2 ? "" : ", no renameat2"));
      clearFolder();
      fileWriteState.renameNoReplace = withRenameat2 ? FileWriteState{}.renameNoReplace : cannotRenameNoReplace;
      folder.write("shot.png", "first");
      FileWriter out = FileWriter::newFile(folder / "shot", ".png");
      EXPECT_EQ(out.path(), folder / "shot-2.png");
      intruder.place(folder / "shot-2.png");
      EXPECT_TRUE(out.write("second", 6));
      EXPECT_EQ(out.commit(), SaveResult::Saved);
      EXPECT_EQ(out.path(), folder / "shot-3.png");
      EXPECT_EQ(folder.read("shot-3.png"), "second");
      EXPECT_EQ(folder.read("shot.png"), "first");
      EXPECT_EQ(folder.names(), (Names{"shot.png", "shot-2.png", "shot-3.png"}));
      if (fs::is_regular_file(folder / "shot-2.png")) {
        EXPECT_EQ(folder.read("shot-2.png"), "intruder");
      }
      EXPECT_FALSE(fs::exists(folder / "nowhere"));
    }
  }
}

TEST_F(FileSaving, AFileStreamedInPiecesIsWholeAfterTheCommit) {
  std::string expected;
  FileWriter out = FileWriter::newFile(folder / "video", ".gif");
  for (int piece = 0; piece < 200; ++piece) {
    const std::string bytes(static_cast<size_t>(1000 + piece), static_cast<char>(piece));
    EXPECT_TRUE(out.write(bytes.data(), bytes.size()));
    expected += bytes;
  }
  EXPECT_TRUE(out.write("", 0));
  EXPECT_EQ(out.commit(), SaveResult::Saved);
  EXPECT_EQ(folder.read("video.gif"), expected);
  // Committed once: a second commit finds nothing to put in place.
  EXPECT_EQ(out.commit(), SaveResult::CannotOpen);
  EXPECT_EQ(folder.read("video.gif"), expected);
}

TEST(FilesTimestamp, IsTheLocalDateAndTimeInFileNameForm) {
  std::string stamp = localTimestamp();
  EXPECT_TRUE(std::regex_match(stamp, std::regex(R"(\d{4}-(0[1-9]|1[0-2])-[0-3]\d{1}T[0-2]\d-[0-5]\d-[0-6]\d)")))
      << stamp;
}

}  // namespace
