// File stamps: what stands at a name, and whether a file changed, by its
// modification time and its size.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "support/files.hpp"
#include "unit/support/test_system.hpp"
#include "unit/support/temp_folder.hpp"

namespace {

using namespace lumo;
using lumo::testing_support::makeNamedPipe;
using lumo::testing_support::TempFolder;
namespace fs = std::filesystem;

TEST(FileStamps, TellFilesFoldersAndNothing) {
  TempFolder folder("lumo_stamps");
  const std::string file = folder.write("a.txt", "12345");
  FileStamp stamp = fileStamp(file);
  EXPECT_EQ(stamp.kind, FileKind::File);
  EXPECT_EQ(stamp.size, 5u);
  EXPECT_EQ(fileStamp(file), stamp) << "nothing changed";

  EXPECT_EQ(fileStamp(folder.path()), (FileStamp{FileKind::Folder}));
  EXPECT_EQ(fileStamp(folder / "none.txt"), (FileStamp{FileKind::Missing}));
  EXPECT_EQ(fileStamp(file + "/inside"), (FileStamp{FileKind::Missing})) << "a file where a folder should be";
  // Looked at, never opened: no wait for a writer.
  if (makeNamedPipe(folder / "pipe")) {
    EXPECT_EQ(fileStamp(folder / "pipe"), (FileStamp{FileKind::Other}));
  }
}

TEST(FileStamps, ChangeWithTheModificationTimeOrTheSize) {
  TempFolder folder("lumo_stamps");
  const std::string file = folder.write("a.txt", "12345");
  // Whole seconds: Windows' C runtime sets file times no finer.
  const fs::file_time_type written = std::chrono::floor<std::chrono::seconds>(fs::last_write_time(file));
  fs::last_write_time(file, written);
  FileStamp before = fileStamp(file);

  // The same size, a second later.
  folder.write("a.txt", "54321");
  fs::last_write_time(file, written + std::chrono::seconds(1));
  FileStamp later = fileStamp(file);
  EXPECT_NE(later, before);
  EXPECT_EQ(later.size, before.size);

  // The same time, another size: a rewrite within the clock's resolution.
  folder.write("a.txt", "123456");
  fs::last_write_time(file, written);
  FileStamp longer = fileStamp(file);
  EXPECT_EQ(longer.modified, before.modified);
  EXPECT_NE(longer, before);
}

}  // namespace
