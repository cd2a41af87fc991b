// The file URLs that F11 hands to the Linux desktop's opener.
#include "platform/linux/file_url.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using lumo::fileUrl;

TEST(FileUrl, EncodesEveryByteButTheUnreservedOnesAndSlashes) {
  struct Case {
    std::string path;
    std::string url;
  };
  const Case cases[] = {
      {"/home/ann/.local/share/brindle/pegwick/", "file:///home/ann/.local/share/brindle/pegwick/"},
      {"/a-b_c~d/E.9", "file:///a-b_c~d/E.9"},
      {"/my saves/100%/#1?", "file:///my%20saves/100%25/%231%3F"},
      {"/caf\xC3\xA9/\x7F+:@", "file:///caf%C3%A9/%7F%2B%3A%40"},
  };
  for (const Case& c : cases) EXPECT_EQ(fileUrl(c.path), c.url) << c.path;
  // A relative path is taken from the working folder.
  EXPECT_EQ(fileUrl("saves"), fileUrl((fs::current_path() / "saves").string()));
}

}  // namespace
