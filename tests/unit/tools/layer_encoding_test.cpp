// The pieces under a layer's data: base64 and the decompression that stops
// at the size the layer needs.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "lumo_import/base64.hpp"
#include "lumo_import/import_error.hpp"
#include "lumo_import/layer_decompression.hpp"
#include "unit/tools/import_test_support.hpp"

namespace {

using namespace lumo_import;
using namespace lumo_import::testing_support;

// Lengths 0 to 4 cover each amount of padding: 1 byte encodes to 2 characters plus "==", 2 bytes
// to 3 plus "=", 3 bytes to 4 with none. The last string is built with an explicit length of 4 so
// that its leading NUL byte is kept.
TEST(Base64, DecodesWithOrWithoutPaddingAndRefusesWhatNoEncoderWrites) {
  for (const std::string& bytes : std::vector<std::string>{"", "a", "ab", "abc", "abcd", std::string("\0\xff\x10\x80", 4)}) {
    const std::string text = encodeBase64(bytes);
    EXPECT_EQ(decodeBase64(text), bytes) << text;
    // When the text has no '=', find returns npos and substr keeps the whole text, so those cases
    // decode the same string a second time.
    std::string unpadded = text.substr(0, text.find('='));
    EXPECT_EQ(decodeBase64(unpadded), bytes) << unpadded;
  }
  // A space and a newline inside the text are skipped, not refused.
  EXPECT_EQ(decodeBase64("YW Jj\nZA=="), "abcd");
  // These are refused: data after padding, a single trailing character ("Y", or the fifth of
  // "YWJjZ") that cannot make a whole byte, a character outside the alphabet, and padding longer
  // than the group allows.
  for (const char* bad : {"YQ=a", "Y", "YWJjZ", "YW*j", "YQ===", "Y==="}) EXPECT_EQ(decodeBase64(bad), std::nullopt) << bad;
}

// Exactly the size needed, or the error; a bomb is given up at the size.
TEST(LayerDecompression, GivesExactlyTheBytesNeededOrTheError) {
  // One byte value repeated 4000 times compresses far below 4000 bytes, so each compressed form is
  // much shorter than the output it must produce.
  const std::string raw(4000, '\x01');
  struct Case {
    std::string method, compressed;
  };
  // The empty method passes the data through uncompressed. The 15 and 31 follow zlib's windowBits
  // convention, where adding 16 asks for a gzip wrapper.
  for (const Case& c : std::vector<Case>{{"", raw},
                                         {"zlib", deflateWith(raw, 15)},
                                         {"gzip", deflateWith(raw, 31)},
                                         {"zstd", zstdCompress(raw)}}) {
    SCOPED_TRACE(c.method);
    EXPECT_EQ(decompressLayer(c.compressed, c.method, raw.size(), "f"), raw);
    try {
      // The size is given in bytes and the message counts 4-byte cells: 40 / 4 = 10. The same text
      // for the uncompressed case shows the check is made on the decoded length, whatever the
      // method.
      decompressLayer(c.compressed, c.method, 40, "f");
      ADD_FAILURE() << "no error";
    } catch (const ImportError& e) {
      EXPECT_EQ(std::string(e.what()), "f: data holds more bytes than its 10 cells need");
    }
    try {
      // 8000 / 4 = 2000 cells, while every input decodes to only 4000 bytes.
      decompressLayer(c.compressed, c.method, 8000, "f");
      ADD_FAILURE() << "no error";
    } catch (const ImportError& e) {
      EXPECT_EQ(std::string(e.what()), "f: data holds fewer bytes than its 2000 cells need");
    }
  }
  try {
    // A zlib stream declared as gzip fails on its header, and zlib's own reason is shown in
    // brackets.
    decompressLayer(deflateWith(raw, 15), "gzip", raw.size(), "f");
    ADD_FAILURE() << "no error";
  } catch (const ImportError& e) {
    EXPECT_EQ(std::string(e.what()), "f: not gzip data (incorrect header check)");
  }
  try {
    // A method outside "", zlib, gzip and zstd is refused, with its name quoted.
    decompressLayer(raw, "lz4", raw.size(), "f");
    ADD_FAILURE() << "no error";
  } catch (const ImportError& e) {
    EXPECT_EQ(std::string(e.what()), "f: unknown compression \"lz4\"");
  }
}

}  // namespace
