// The installed program itself: its exit status, what it prints where, and
// that a failed import leaves no file.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "unit/support/temp_folder.hpp"
#include "unit/tools/import_test_support.hpp"

namespace {

using namespace lumo_import::testing_support;
using lumo::testing_support::TempFolder;

// Runs the program with `args` (quoted for the shell by the caller), its
// standard output and error into files of `folder`; the exit status.
int runProgram(const TempFolder& folder, const std::string& args) {
  const std::string command = std::string("'") + LUMO_IMPORT_PROGRAM + "' " + args + " >'" + (folder / "stdout") +
                              "' 2>'" + (folder / "stderr") + "'";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ImportProgram, ExitsNonZeroAndWritesNothingOnUnmatchedColours) {
  TempFolder folder("lumo_import_program");
  writePngFile(folder / "in.png", 2, {{0, 0, 0}, {1, 2, 3}}, 2, 8);
  const std::string in = folder / "in.png", out = folder / "out.png";
  EXPECT_EQ(runProgram(folder, "sheet '" + in + "' '" + out + "'"), 1);
  EXPECT_EQ(folder.read("stderr"), in + ": colours that match no palette entry:\n  #010203: 1 pixel\nlumo-import: " +
                                       in + ": 1 colour matching no palette entry; nothing written (--nearest maps them)\n");
  EXPECT_FALSE(std::filesystem::exists(out));

  EXPECT_EQ(runProgram(folder, "sheet '" + in + "' '" + out + "' --nearest"), 0);
  EXPECT_EQ(folder.read("stderr"), "");
  EXPECT_TRUE(std::filesystem::exists(out));

  EXPECT_EQ(runProgram(folder, "map '" + in + "'"), 2);
  EXPECT_EQ(folder.read("stderr"), "lumo-import: map takes an input and an output file\n" + std::string(lumo_import::usage));
}

}  // namespace
