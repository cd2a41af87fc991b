// Reading whole files and JSON files, making folders, file URLs, and the
// time stamp used in file names.
#include "support/files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "lumo/lumo.hpp"
#include "unit/support/named_pipe.hpp"
#include "unit/support/temp_folder.hpp"

namespace {

using namespace lumo;
using namespace std::string_literals;
using lumo::testing_support::NamedPipe;
using lumo::testing_support::TempFolder;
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

TEST(FilesTimestamp, IsTheLocalDateAndTimeInFileNameForm) {
  std::string stamp = localTimestamp();
  EXPECT_TRUE(std::regex_match(stamp, std::regex(R"(\d{4}-(0[1-9]|1[0-2])-[0-3]\d{1}T[0-2]\d-[0-5]\d-[0-6]\d)")))
      << stamp;
}

}  // namespace
