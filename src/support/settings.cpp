/*
 * Keeps settings as sections in first-seen order, with hash indexes from section names and keys to
 * their positions, and reads and writes its INI dialect. parseSettings walks the text one line at
 * a time with a byte Scanner and feeds each header to addSection and each key line to set.
 * writeSettings walks sections() and picks, for each name and value, the plainest form that reads
 * back the same: bare, triple-quoted or double-quoted with escapes.
 */
#include "support/settings.hpp"

#include <cstddef>

namespace lumo {

// ---- Settings ------------------------------------------------------------

std::size_t Settings::sectionNamed(const std::string& name) {
  if (auto found = sectionIndex_.find(name); found != sectionIndex_.end()) return found->second;
  if (name.empty()) {
    // The section with the empty name goes first; this happens once.
    sections_.insert(sections_.begin(), Section{name, {}});
    // keyIndex_ runs parallel to sections_, so it gets an empty index at the same front position.
    keyIndex_.insert(keyIndex_.begin(), Index{});
    // Every section already stored moves back by one: with "a" at 0 and "b" at 1, adding "" leaves
    // "" at 0, "a" at 1 and "b" at 2.
    for (auto& [other, position] : sectionIndex_) ++position;
    sectionIndex_.emplace(name, 0);
    return 0;
  }
  // Any other name is appended, so its position is the last one.
  sections_.push_back(Section{name, {}});
  keyIndex_.emplace_back();
  sectionIndex_.emplace(name, sections_.size() - 1);
  return sections_.size() - 1;
}

void Settings::set(const std::string& section, const std::string& key, const std::string& value) {
  std::size_t position = sectionNamed(section);
  std::vector<Entry>& entries = sections_[position].entries;
  // The position entries.size() is stored only for a new key, and it is exactly where emplace_back
  // puts the entry. A repeated key finds its old position and only the value is replaced.
  auto [found, added] = keyIndex_[position].try_emplace(key, entries.size());
  if (added) {
    entries.emplace_back(key, value);
  } else {
    entries[found->second].second = value;
  }
}

// Unlike set, a lookup never creates a section.
std::optional<std::string> Settings::get(const std::string& section, const std::string& key) const {
  auto sectionFound = sectionIndex_.find(section);
  if (sectionFound == sectionIndex_.end()) return std::nullopt;
  const Index& keys = keyIndex_[sectionFound->second];
  auto keyFound = keys.find(key);
  if (keyFound == keys.end()) return std::nullopt;
  return sections_[sectionFound->second].entries[keyFound->second].second;
}

// The parser calls this for every header, so a section without keys is still kept.
void Settings::addSection(const std::string& name) { sectionNamed(name); }

// ---- Characters ----------------------------------------------------------

namespace {

bool isSymbolChar(char c) {
  // The cast keeps bytes of 128 and above from reading as negative where char is signed, so UTF-8
  // names stay bare.
  unsigned char byte = static_cast<unsigned char>(c);
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
         byte == '_' || byte == '-' || byte == '.' || byte == '/' || byte == '\\' || byte >= 128;
}

bool isSymbolRun(std::string_view text) {
  // An empty run does not count, so an empty name or value is always written quoted.
  if (text.empty()) return false;
  for (char c : text) {
    if (!isSymbolChar(c)) return false;
  }
  return true;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr std::string_view kTripleQuote = "\"\"\"";

// ---- Reader --------------------------------------------------------------

class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  bool atEnd() const { return pos_ >= text_.size(); }
  // The current byte, or '\n' at the end so that the end reads as a line end.
  char peek() const { return atEnd() ? '\n' : text_[pos_]; }
  bool startsWith(std::string_view prefix) const { return text_.substr(pos_).starts_with(prefix); }
  void advance(std::size_t count = 1) { pos_ += count; }

  void skipBlanks() {
    while (!atEnd() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  }

  // Blanks, an optional comment, then a line end (consumed) or the end.
  bool finishLine() {
    // Anything other than a comment or a line end after the token makes this return false, so
    // "key=value extra" stops the parse at that line.
    skipBlanks();
    if (!atEnd() && (text_[pos_] == '#' || text_[pos_] == ';')) {
      while (!atEnd() && text_[pos_] != '\n' && text_[pos_] != '\r') ++pos_;
    }
    if (atEnd()) return true;
    if (text_[pos_] == '\n') {
      ++pos_;
      return true;
    }
    if (text_[pos_] == '\r') {
      ++pos_;
      // "\r\n" is taken as one line end, not as two.
      if (!atEnd() && text_[pos_] == '\n') ++pos_;
      return true;
    }
    return false;
  }

  // A run of symbol characters, possibly empty.
  std::string symbolRun() {
    std::size_t start = pos_;
    while (!atEnd() && isSymbolChar(text_[pos_])) ++pos_;
    return std::string(text_.substr(start, pos_ - start));
  }

  // A double-quoted string with escapes; the scanner is at the opening quote.
  bool quoted(std::string& out) {
    ++pos_;
    while (!atEnd()) {
      char c = text_[pos_++];
      if (c == '"') return true;
      // A raw line end inside single quotes is a syntax error.
      if (c == '\n' || c == '\r') return false;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (atEnd()) return false;
      char escape = text_[pos_++];
      switch (escape) {
        case '\\': out += '\\'; break;
        case '"': out += '"'; break;
        case '\'': out += '\''; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case '0': out += '\0'; break;
        case 'x': {
          // Exactly two hex digits must follow, so "\x4" at the end of the text fails. "\x7f"
          // gives 7*16+15 = 127.
          if (pos_ + 2 > text_.size()) return false;
          int high = hexDigit(text_[pos_]);
          int low = hexDigit(text_[pos_ + 1]);
          if (high < 0 || low < 0) return false;
          out += static_cast<char>(high * 16 + low);
          pos_ += 2;
          break;
        }
        default: return false;
      }
    }
    // The text ended before the closing quote.
    return false;
  }

  // A triple-quoted string, raw; the scanner is at the opening quotes.
  bool tripleQuoted(std::string& out) {
    std::size_t start = pos_ + kTripleQuote.size();
    // The first three quotes after the opening ones close the value, and nothing between them is
    // unescaped.
    std::size_t close = text_.find(kTripleQuote, start);
    if (close == std::string_view::npos) return false;
    out.assign(text_.substr(start, close - start));
    pos_ = close + kTripleQuote.size();
    return true;
  }

  // A key or section name: quoted, or a non-empty symbol run.
  bool name(std::string& out) {
    // A quoted name may be empty, as in [""], but a bare name may not.
    if (peek() == '"') return quoted(out);
    out = symbolRun();
    return !out.empty();
  }

  // A value: triple-quoted, quoted, or a symbol run (possibly empty).
  bool value(std::string& out) {
    // This check comes before the single-quote one because three quotes also begin with one.
    if (startsWith(kTripleQuote)) return tripleQuoted(out);
    if (peek() == '"') return quoted(out);
    // An empty run gives the empty value, as in "key=".
    out = symbolRun();
    return true;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// ---- Writer helpers ------------------------------------------------------

std::string doubleQuoted(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (char c : text) {
    unsigned char byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        // Other control bytes become \xHH: byte 0x01 is written as "\x01". Bytes of 0x80 and above
        // pass through raw.
        if (byte < 0x20 || byte == 0x7F) {
          out += "\\x";
          out += kHex[byte >> 4];
          out += kHex[byte & 0xF];
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

std::string nameText(std::string_view name) {
  return isSymbolRun(name) ? std::string(name) : doubleQuoted(name);
}

std::string valueText(std::string_view value) {
  if (isSymbolRun(value)) return std::string(value);
  // A value ending in a quote cannot be triple-quoted. The value a" would be written as """a"""",
  // which reads back as a followed by a stray quote.
  bool tripleHolds = value.find(kTripleQuote) == std::string_view::npos && !value.ends_with('"');
  // Triple quotes are used only when the value holds a quote, which they keep unescaped.
  if (value.find('"') != std::string_view::npos && tripleHolds) {
    return std::string(kTripleQuote) + std::string(value) + std::string(kTripleQuote);
  }
  return doubleQuoted(value);
}

}  // namespace

Settings parseSettings(std::string_view text) {
  Settings settings;
  Scanner in(text);
  // Starts as the empty name, so key lines before any header land in that section.
  std::string section;
  while (!in.atEnd()) {
    in.skipBlanks();
    char first = in.peek();
    // peek gives '\n' only past the end, which the loop condition already excludes.
    if (first == '\n' || first == '\r' || first == '#' || first == ';') {
      if (!in.finishLine()) break;
      continue;
    }
    if (first == '[') {
      in.advance();
      in.skipBlanks();
      std::string name;
      if (!in.name(name)) break;
      in.skipBlanks();
      if (in.peek() != ']') break;
      in.advance();
      if (!in.finishLine()) break;
      // A header is recorded even when no keys follow it.
      settings.addSection(name);
      section = std::move(name);
      continue;
    }
    std::string key;
    std::string value;
    if (!in.name(key)) break;
    in.skipBlanks();
    // Without "=" or ":" the key takes the empty value.
    if (in.peek() == '=' || in.peek() == ':') {
      in.advance();
      in.skipBlanks();
      if (!in.value(value)) break;
    }
    if (!in.finishLine()) break;
    settings.set(section, key, value);
  }
  return settings;
}

std::string writeSettings(const Settings& settings) {
  std::string out;
  for (const Settings::Section& section : settings.sections()) {
    // The empty-name section is always first (Settings keeps it there).
    if (!section.name.empty() || section.entries.empty()) {
      // The blank line separates sections, and none goes before the first header.
      if (!out.empty()) out += '\n';
      out += '[' + nameText(section.name) + "]\n";
    }
    for (const auto& [key, value] : section.entries) {
      out += nameText(key);
      // The empty value is written as the key alone, which reads back as empty.
      if (!value.empty()) {
        // Both separators read back the same, so the colon only marks option keys.
        out += key.starts_with("--") ? ':' : '=';
        out += valueText(value);
      }
      out += '\n';
    }
  }
  return out;
}

}  // namespace lumo
