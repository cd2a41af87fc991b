// F11 on Windows: the command line that starts explorer on the write folder.
#include "platform/windows/explorer_command.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ExplorerCommand, QuotesTheFolderWithBackslashesAndNoTrailingOne) {
  struct Case {
    std::string folder;
    std::wstring command;
  };
  const Case cases[] = {
      // SDL's preference folder ends in a separator.
      {"C:\\Users\\ann\\AppData\\Roaming\\brindle\\pegwick\\",
       L"explorer \"C:\\Users\\ann\\AppData\\Roaming\\brindle\\pegwick\""},
      {"C:/Users/ann/saves/", L"explorer \"C:\\Users\\ann\\saves\""},
      {"C:\\my saves\\100%\\", L"explorer \"C:\\my saves\\100%\""},
      // UTF-8 in, UTF-16 out.
      {"C:\\Users\\Zo\xC3\xAB\\\xE2\x98\x83", L"explorer \"C:\\Users\\Zo\u00EB\\\u2603\""},
  };
  for (const Case& c : cases) EXPECT_EQ(lumo::explorerCommand(c.folder), c.command) << c.folder;
}

}  // namespace
