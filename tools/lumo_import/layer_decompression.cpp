// zlib and gzip through zlib, zstd through libzstd, each into a buffer of
// the size the layer needs and one byte more to see an overlong stream.
#include "lumo_import/layer_decompression.hpp"

#include <zlib.h>
#include <zstd.h>

#include <climits>
#include <memory>

#include "lumo_import/import_error.hpp"

namespace lumo_import {

namespace {

// Each cell takes 4 bytes, so expected / 4 is the cell count in the message.
[[noreturn]] void wrongSize(const std::string& where, size_t got, size_t expected) {
  fail(where, "data holds " + std::string(got > expected ? "more" : "fewer") + " bytes than its " +
                  std::to_string(expected / 4) + " cells need");
}

// windowBits 15: a zlib stream; 15 + 16: a gzip member.
std::string inflateStream(std::string_view in, int windowBits, size_t expected, const std::string& where,
                          const char* method) {
  // avail_in is a uInt, so longer input could not be passed in a single call.
  if (in.size() > UINT_MAX) fail(where, std::string(method) + " data too large");
  z_stream z{};
  if (inflateInit2(&z, windowBits) != Z_OK) fail(where, "cannot start zlib");
  // inflateEnd runs on every exit, including each fail that throws.
  std::unique_ptr<z_stream, decltype(&inflateEnd)> ending(&z, &inflateEnd);
  // One spare byte: a stream that produces more than expected fills it and is caught without
  // inflating the rest.
  std::string out(expected + 1, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  // The whole input and output are given in one Z_FINISH call, so any status other than
  // Z_STREAM_END means an error or a cut-off stream.
  const int status = inflate(&z, Z_FINISH);
  const size_t got = out.size() - z.avail_out;
  // Overlong output is checked first, because a stream stopped by the full buffer also ends
  // without Z_STREAM_END and would otherwise be reported as damaged.
  if (got > expected) wrongSize(where, got, expected);
  if (status != Z_STREAM_END) {
    const std::string reason = z.msg ? z.msg : (status == Z_BUF_ERROR ? "data cut short" : "damaged data");
    fail(where, std::string("not ") + method + " data (" + reason + ")");
  }
  if (got != expected) wrongSize(where, got, expected);
  out.resize(got);
  return out;
}

std::string zstdStream(std::string_view in, size_t expected, const std::string& where) {
  std::unique_ptr<ZSTD_DStream, decltype(&ZSTD_freeDStream)> stream(ZSTD_createDStream(), &ZSTD_freeDStream);
  if (!stream) fail(where, "cannot start zstd");
  std::string out(expected + 1, '\0');
  ZSTD_inBuffer input{in.data(), in.size(), 0};
  ZSTD_outBuffer output{out.data(), out.size(), 0};
  size_t left = 1;  // what the decoder still wants; 0 once a frame is whole
  // The loop stops once a frame is complete or the spare byte is filled. Any bytes after the first
  // frame are not read.
  while (left != 0 && output.pos < output.size) {
    const size_t before = input.pos + output.pos;
    left = ZSTD_decompressStream(stream.get(), &output, &input);
    if (ZSTD_isError(left)) fail(where, std::string("not zstd data (") + ZSTD_getErrorName(left) + ")");
    if (input.pos + output.pos == before) break;  // no progress: the input ran out
  }
  // As with zlib, too much output is reported before a cut-off frame, since filling the buffer
  // also leaves left nonzero.
  if (output.pos > expected) wrongSize(where, output.pos, expected);
  if (left != 0) fail(where, "not zstd data (data cut short)");
  if (output.pos != expected) wrongSize(where, output.pos, expected);
  out.resize(output.pos);
  return out;
}

}  // namespace

std::string decompressLayer(std::string_view compressed, const std::string& method, size_t expected,
                            const std::string& where) {
  if (method.empty()) {
    // Uncompressed data must already be exactly the expected size.
    if (compressed.size() != expected) wrongSize(where, compressed.size(), expected);
    return std::string(compressed);
  }
  if (method == "zlib") return inflateStream(compressed, 15, expected, where, "zlib");
  if (method == "gzip") return inflateStream(compressed, 15 + 16, expected, where, "gzip");
  if (method == "zstd") return zstdStream(compressed, expected, where);
  fail(where, "unknown compression \"" + method + "\"");
}

}  // namespace lumo_import
