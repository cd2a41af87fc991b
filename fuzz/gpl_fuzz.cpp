// GIMP palette files: any content loads or fails with the framework's error,
// a failure leaves the palette in use as it was, and a success holds exactly
// the colours of the file's first sixteen colour lines after the header.
#include <regex>
#include <vector>

#include "fuzz_support.hpp"
#include "lumo/palette_state.hpp"

namespace {

struct Expected {
  std::array<lumo::Color, lumo::paletteSize> palette;
  bool tooLarge = false;  // a number beyond 32 bits: the load must fail
};

// The file's lines as the format cuts them: LF, CR or CR LF end a line and
// a NUL ends the text.
std::vector<std::string> linesOf(std::string text) {
  text = text.substr(0, text.find('\0'));
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      lines.push_back(line);
      line.clear();
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += text[i];
    }
  }
  lines.push_back(line);
  return lines;
}

// An independent reading of the format: a colour line is three integers
// (sign, digits, underscores after a digit) each followed by exactly one
// space before optional whitespace.
Expected expectedPalette(const std::string& text, const std::array<lumo::Color, lumo::paletteSize>& start) {
  static const std::regex colour(
      "^[ \\t\\v\\r\\n\\f]*([+-]?[0-9][0-9_]*) [ \\t\\v\\r\\n\\f]*([+-]?[0-9][0-9_]*) "
      "[ \\t\\v\\r\\n\\f]*([+-]?[0-9][0-9_]*)");
  Expected expected{start};
  int slot = -1;  // -1 until the header
  for (const std::string& line : linesOf(text)) {
    if (slot < 0 && line.rfind("GIMP Palette", 0) == 0) {
      slot = 0;
      continue;
    }
    std::smatch m;
    if (slot < 0 || line.empty() || line[0] == '#' || !std::regex_search(line, m, colour)) continue;
    int64_t v[3];
    for (int k = 0; k < 3; ++k) {
      std::string digits;
      bool negative = false;
      for (char c : m[k + 1].str()) {
        if (c == '-') negative = true;
        if (c >= '0' && c <= '9' && !(digits.empty() && c == '0')) digits += c;
      }
      // Beyond eleven significant digits a number cannot fit 32 bits.
      if (digits.size() > 11) digits = "99999999999";
      v[k] = digits.empty() ? 0 : std::stoll(digits) * (negative ? -1 : 1);
      if (v[k] > INT32_MAX || v[k] < INT32_MIN) expected.tooLarge = true;
    }
    if (expected.tooLarge) return expected;
    expected.palette[slot] = lumo::RGB(static_cast<int32_t>(v[0]), static_cast<int32_t>(v[1]),
                                       static_cast<int32_t>(v[2]));
    if (++slot == lumo::paletteSize) break;
  }
  return expected;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::silenceLog();
  std::string name = fuzz::inputFile(data, size, "input.gpl");
  lumo::loadPaletteCGA();
  const lumo::PaletteState before = lumo::paletteState;
  const Expected expected =
      expectedPalette(std::string(reinterpret_cast<const char*>(data), size), before.palette);
  try {
    lumo::loadPaletteFromGPL(name);
  } catch (const lumo::Error&) {
    fuzz::require(lumo::paletteState.palette == before.palette, "a failed palette load changes nothing");
    return 0;
  }
  fuzz::require(!expected.tooLarge, "a number beyond 32 bits fails the load");
  fuzz::require(lumo::paletteState.palette == expected.palette, "a loaded palette holds the file's colour lines");
  return 0;
}
