// The session file's text: a header line naming the format and its version,
// the update rate, the random generator's state, one line per input change
// and an end line with the number of updates.
#include <charconv>
#include <cstring>
#include <iomanip>
#include <locale>
#include <sstream>
#include <string_view>

#include "lumo/input_session.hpp"

namespace lumo {

namespace {

constexpr std::string_view kindWords[] = {"key", "button", "axis", "added", "removed", "mouse", "move", "wheel", "focus"};

std::string_view kindWord(ChangeKind k) { return kindWords[static_cast<size_t>(k)]; }

std::optional<ChangeKind> kindNamed(std::string_view word) {
  for (size_t i = 0; i < std::size(kindWords); ++i) {
    if (kindWords[i] == word) return static_cast<ChangeKind>(i);
  }
  return std::nullopt;
}

// A decimal read in the classic locale, whatever locale the game set.
bool readDouble(std::string_view text, double& into) {
  // As strictly as the integers: no sign but '-', no space before it.
  if (text.empty() || std::string_view(" \t\n\v\f\r+").find(text.front()) != std::string_view::npos) return false;
  std::istringstream in{std::string(text)};
  in.imbue(std::locale::classic());
  in >> into;
  return !in.fail() && in.peek() == std::char_traits<char>::eof();
}

// Shortest text that reads back as the same double (17 digits always do).
// Streams rather than std::to_chars: not every C++ library the framework is
// built with has the floating-point forms.
std::string exactDouble(double v) {
  std::string text;
  for (int digits = 1; digits <= 17; ++digits) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::setprecision(digits) << v;
    text = out.str();
    double back = 0;
    if (readDouble(text, back) && back == v) break;
  }
  return text;
}

// A line split at single spaces; the last field of an "added" line is the
// rest of the line, spaces and all.
std::vector<std::string_view> fields(std::string_view line, size_t most) {
  std::vector<std::string_view> out;
  while (out.size() + 1 < most) {
    size_t space = line.find(' ');
    if (space == std::string_view::npos) break;
    out.push_back(line.substr(0, space));
    line.remove_prefix(space + 1);
  }
  out.push_back(line);
  return out;
}

template <typename T>
bool readNumber(std::string_view text, T& into) {
  if (text.empty()) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), into);
  return error == std::errc{} && end == text.data() + text.size();
}

bool readNumber(std::string_view text, double& into) { return readDouble(text, into); }

bool readFlag(std::string_view text, bool& into) {
  if (text != "0" && text != "1") return false;
  into = text == "1";
  return true;
}

// The fields after the update and the kind word, into the change; false
// when they are not what the kind takes.
bool readChange(ChangeKind kind, const std::vector<std::string_view>& f, InputChange& c) {
  auto count = [&](size_t n) { return f.size() == n + 2; };
  switch (kind) {
    case ChangeKind::Key: return count(2) && readNumber(f[2], c.number) && readFlag(f[3], c.down);
    case ChangeKind::Button:
      return count(3) && readNumber(f[2], c.device) && readNumber(f[3], c.number) && readFlag(f[4], c.down);
    case ChangeKind::Axis: return count(3) && readNumber(f[2], c.device) && readNumber(f[3], c.number) && readNumber(f[4], c.value);
    case ChangeKind::Added:
      if (!count(2) || !readNumber(f[2], c.number)) return false;
      c.name = std::string(f[3]);
      return true;
    case ChangeKind::Removed: return count(1) && readNumber(f[2], c.device);
    case ChangeKind::MouseButton: return count(2) && readNumber(f[2], c.number) && readFlag(f[3], c.down);
    case ChangeKind::MouseMove: return count(2) && readNumber(f[2], c.number) && readNumber(f[3], c.y);
    case ChangeKind::Wheel: return count(1) && readNumber(f[2], c.number);
    case ChangeKind::Focus: return count(1) && readFlag(f[2], c.down);
  }
  return false;
}

std::string flag(bool on) { return on ? "1" : "0"; }

}  // namespace

std::string sessionHeaderText(int32_t rate, uint64_t s0, uint64_t s1) {
  std::ostringstream text;
  text << sessionFormatName << ' ' << sessionFormatVersion << '\n'
       << "rate " << rate << '\n'
       << "random " << s0 << ' ' << s1 << '\n';
  return text.str();
}

std::string sessionChangeText(const InputChange& c) {
  std::string line = std::to_string(c.update) + " " + std::string(kindWord(c.kind)) + " ";
  switch (c.kind) {
    case ChangeKind::Key: line += std::to_string(c.number) + " " + flag(c.down); break;
    case ChangeKind::Button: line += std::to_string(c.device) + " " + std::to_string(c.number) + " " + flag(c.down); break;
    case ChangeKind::Axis: line += std::to_string(c.device) + " " + std::to_string(c.number) + " " + exactDouble(c.value); break;
    case ChangeKind::Added: {
      // One line per change: a line break in a device's name becomes a space.
      std::string name = c.name;
      for (char& ch : name) {
        if (ch == '\n' || ch == '\r') ch = ' ';
      }
      line += std::to_string(c.number) + " " + name;
      break;
    }
    case ChangeKind::Removed: line += std::to_string(c.device); break;
    case ChangeKind::MouseButton: line += std::to_string(c.number) + " " + flag(c.down); break;
    case ChangeKind::MouseMove: line += std::to_string(c.number) + " " + std::to_string(c.y); break;
    case ChangeKind::Wheel: line += std::to_string(c.number); break;
    case ChangeKind::Focus: line += flag(c.down); break;
  }
  return line + "\n";
}

std::string sessionEndText(int64_t updates) { return "end " + std::to_string(updates) + "\n"; }

ParsedSession parseSession(const std::string& text) {
  auto refuse = [](std::string reason) { return ParsedSession{std::nullopt, std::move(reason)}; };
  std::string_view rest = text;
  // Every line ends in a line feed; a last line without one was cut short.
  std::vector<std::string_view> lines;
  for (size_t at; (at = rest.find('\n')) != std::string_view::npos;) {
    lines.push_back(rest.substr(0, at));
    rest.remove_prefix(at + 1);
  }
  const std::string prefix = std::string(sessionFormatName) + " ";
  if (lines.empty() || !lines[0].starts_with(prefix)) {
    // A first line cut before its end may still be ours.
    std::string_view first = lines.empty() ? rest : lines[0];
    if (lines.empty() && !first.empty() && (first.starts_with(prefix) || std::string_view(prefix).starts_with(first))) {
      return refuse("truncated");
    }
    return refuse("not an input session");
  }
  int32_t version = 0;
  if (!readNumber(lines[0].substr(prefix.size()), version) || version < 1) return refuse("not an input session");
  if (version > sessionFormatVersion) {
    return refuse("version " + std::to_string(version) + " is newer than " + std::to_string(sessionFormatVersion));
  }
  auto lineError = [&](size_t i, const std::string& what) {
    return refuse("line " + std::to_string(i + 1) + ": " + what);
  };
  InputSession session;
  if (lines.size() < 3) return refuse("truncated");
  {
    auto f = fields(lines[1], 2);
    if (f.size() != 2 || f[0] != "rate" || !readNumber(f[1], session.rate) || session.rate < 1) {
      return lineError(1, "expected \"rate <updates per second>\"");
    }
  }
  {
    auto f = fields(lines[2], 3);
    if (f.size() != 3 || f[0] != "random" || !readNumber(f[1], session.s0) || !readNumber(f[2], session.s1)) {
      return lineError(2, "expected \"random <s0> <s1>\"");
    }
  }
  int64_t last = 0;
  for (size_t i = 3; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    if (line.starts_with("end ")) {
      if (!readNumber(line.substr(4), session.updates) || session.updates < last) {
        return lineError(i, "the end's update count is not a count at or after the last change");
      }
      if (i + 1 != lines.size() || !rest.empty()) return lineError(i + 1, "text after the end");
      return {std::move(session), ""};
    }
    auto f = fields(line, line.find(" added ") != std::string_view::npos ? 4 : 6);
    InputChange c;
    if (f.size() < 2 || !readNumber(f[0], c.update) || c.update < last) {
      return lineError(i, "expected an update number, not before the one of the line above");
    }
    std::optional<ChangeKind> kind = kindNamed(f[1]);
    if (!kind) return lineError(i, "unknown change \"" + std::string(f[1]) + "\"");
    c.kind = *kind;
    if (!readChange(c.kind, f, c)) return lineError(i, "malformed " + std::string(f[1]) + " change");
    last = c.update;
    session.changes.push_back(std::move(c));
  }
  return refuse("truncated");
}

}  // namespace lumo
