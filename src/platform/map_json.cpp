// JSON maps: width, height and the first layer's cells. The text is read as
// a stream of parser events that keeps only those, so a large map costs
// little more than its file and its cells, never a whole document tree.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "lumo/asset_watch_state.hpp"
#include "lumo/tilemap_state.hpp"
#include "platform/map_file.hpp"
#include "support/files.hpp"

namespace lumo {

namespace {

using nlohmann::json;

// What a node the map reads turned out to be; Absent until it is seen.
// Huge: digits alone, too many for 64 bits, which the parser reads as a
// floating-point number.
enum class Kind : uint8_t { Absent, Null, Object, Array, Unsigned, Integer, Huge, Other };

// A node the map reads: its kind and, for an integer, its value.
struct Node {
  Kind kind = Kind::Absent;
  uint64_t unsignedValue = 0;             // Kind::Unsigned
  int64_t integerValue = 0;               // Kind::Integer
  const std::string* hugeText = nullptr;  // Kind::Huge, as the file writes it; only while it is parsed
};

// Where a value stands in the document, as far as the map cares.
enum class Role : uint8_t { Root, Width, Height, Layers, FirstLayer, Data, Cell, Ignored };

// An object or array on the way to the first layer's cells. Everything
// else is skipped by depth alone, however deeply it nests.
struct Frame {
  Role role;
  Role next = Role::Ignored;  // an object's: the role of the value after the last key
};

// File values 1 to 256 are tiles 0 to 255 and 0 is the empty tile 0; any
// other integer is refused.
constexpr uint64_t highestFileValue = 256;

// Collects the map from the parser's events. Nothing is judged until the
// text has parsed, so a document that is both malformed and of the wrong
// shape is a parse error, and the checks run in the order the map is read:
// the document, "width", "height", "layers", its first layer, "data".
class MapReader {
 public:
  explicit MapReader(std::string path) : path_(std::move(path)) {}

  bool null() { return value({Kind::Null}); }
  bool boolean(bool) { return value({Kind::Other}); }
  bool number_integer(json::number_integer_t v) { return value({Kind::Integer, 0, v}); }
  bool number_unsigned(json::number_unsigned_t v) { return value({Kind::Unsigned, v}); }
  bool number_float(json::number_float_t, const json::string_t& text) {
    bool huge = text.find_first_of(".eE") == std::string::npos;
    return value(huge ? Node{Kind::Huge, 0, 0, &text} : Node{Kind::Other});
  }
  bool string(json::string_t&) { return value({Kind::Other}); }
  bool binary(json::binary_t&) { return value({Kind::Other}); }

  bool start_object(size_t) { return open(Kind::Object); }
  bool start_array(size_t) { return open(Kind::Array); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  bool key(json::string_t& name) {
    if (skipped_ > 0) return true;
    Frame& object = frames_.back();
    if (object.role == Role::Root) {
      object.next = name == "width"    ? Role::Width
                    : name == "height" ? Role::Height
                    : name == "layers" ? Role::Layers
                                       : Role::Ignored;
    } else {
      object.next = name == "data" ? Role::Data : Role::Ignored;
    }
    return true;
  }

  bool parse_error(size_t, const std::string&, const nlohmann::detail::exception& e) {
    // The message of the JSON file reading: a number beyond a double too.
    throwParse(path_ + ": " + e.what());
  }

  // The map the text held; the framework's error when it holds none.
  Tilemap map() {
    need(root_, Kind::Object, nullptr);
    int32_t w = sizeOf(width_, "width");
    int32_t h = sizeOf(height_, "height");
    size_t count = static_cast<size_t>(mapCellCount(w, h));
    need(layers_, Kind::Array, "layers");
    if (!hasFirstLayer_) throwIndex();
    need(firstLayer_, Kind::Object, nullptr);
    need(data_, Kind::Array, "data");
    // A short array fails before anything is allocated for the map.
    if (cells_.size() < count) throwIndex();
    if (refused_ && refused_->index < count) {
      size_t x = refused_->index % static_cast<size_t>(w);
      size_t y = refused_->index / static_cast<size_t>(w);
      throw Error(ErrorKind::Range, "value out of range: " + refused_->text + " in cell (" + std::to_string(x) +
                                        ", " + std::to_string(y) + ") of " + path_);
    }
    Tilemap map = emptyMap(w, h);
    std::copy_n(cells_.begin(), count, map.data.begin());
    return map;
  }

 private:
  // The first value that is no tile, kept as the file writes it.
  struct Refused {
    size_t index;
    std::string text;
  };

  // The role of the value about to arrive.
  Role roleOfNext() const {
    if (frames_.empty()) return Role::Root;
    const Frame& parent = frames_.back();
    switch (parent.role) {
      case Role::Root:
      case Role::FirstLayer: return parent.next;
      case Role::Layers: return hasFirstLayer_ ? Role::Ignored : Role::FirstLayer;
      default: return Role::Cell;
    }
  }

  bool value(const Node& node) {
    if (skipped_ == 0) record(roleOfNext(), node);
    return true;
  }

  bool open(Kind kind) {
    if (skipped_ > 0) {
      ++skipped_;
      return true;
    }
    Role role = roleOfNext();
    record(role, {kind});
    bool followed = kind == Kind::Object ? (role == Role::Root || role == Role::FirstLayer)
                                         : (role == Role::Layers || role == Role::Data);
    if (followed) {
      frames_.push_back({role});
    } else {
      ++skipped_;
    }
    return true;
  }

  bool close() {
    if (skipped_ > 0) {
      --skipped_;
    } else {
      frames_.pop_back();
    }
    return true;
  }

  // A member named twice counts with its last value, as in a parsed document.
  void record(Role role, const Node& node) {
    switch (role) {
      case Role::Root: root_ = node; break;
      case Role::Width: width_ = node; break;
      case Role::Height: height_ = node; break;
      case Role::Layers:
        layers_ = node;
        hasFirstLayer_ = false;
        firstLayer_ = {};
        data_ = {};
        clearCells();
        break;
      case Role::FirstLayer:
        hasFirstLayer_ = true;
        firstLayer_ = node;
        data_ = {};
        clearCells();
        break;
      case Role::Data:
        data_ = node;
        clearCells();
        break;
      case Role::Cell: addCell(node); break;
      case Role::Ignored: break;
    }
  }

  void clearCells() {
    cells_.clear();
    refused_.reset();
  }

  // Any value that is not an integer is the empty tile; an integer that
  // is no file value is refused once the map's width places it.
  void addCell(const Node& node) {
    std::optional<std::string> refusal;
    uint8_t tile = 0;
    if (node.kind == Kind::Unsigned) {
      if (node.unsignedValue <= highestFileValue) {
        tile = static_cast<uint8_t>(node.unsignedValue == 0 ? 0 : node.unsignedValue - 1);
      } else {
        refusal = std::to_string(node.unsignedValue);
      }
    } else if (node.kind == Kind::Integer) {
      // The parser gives only negative numbers this kind, and -0.
      if (node.integerValue != 0) refusal = std::to_string(node.integerValue);
    } else if (node.kind == Kind::Huge) {
      refusal = *node.hugeText;
    }
    if (refusal && !refused_) refused_ = Refused{cells_.size(), std::move(*refusal)};
    cells_.push_back(tile);
  }

  // A node the map needs as an object or an array. JSON null counts as no
  // node at all; a missing member is the key error for `key`.
  static void need(const Node& node, Kind kind, const char* key) {
    if (node.kind == Kind::Absent && key) throwKey(key);
    if (node.kind == Kind::Null || node.kind == Kind::Absent) throwAssertion("not isNil(node)");
    if (node.kind != kind) throwAssertion(kind == Kind::Object ? "node.kind == JObject" : "node.kind == JArray");
  }

  // A size: an integer that fits 32 bits; any other kind of value counts as 0.
  static int32_t sizeOf(const Node& node, const char* key) {
    switch (node.kind) {
      case Kind::Absent: throwKey(key);
      case Kind::Unsigned:
        if (node.unsignedValue > INT32_MAX) {
          throw Error(ErrorKind::Range, "value out of range: " + std::to_string(node.unsignedValue));
        }
        return static_cast<int32_t>(node.unsignedValue);
      case Kind::Integer:
        if (node.integerValue < INT32_MIN || node.integerValue > INT32_MAX) throwRange(node.integerValue);
        return static_cast<int32_t>(node.integerValue);
      default: return 0;
    }
  }

  std::string path_;
  std::vector<Frame> frames_;
  size_t skipped_ = 0;  // depth inside values the map does not read
  Node root_, width_, height_, layers_, firstLayer_, data_;
  bool hasFirstLayer_ = false;
  std::vector<uint8_t> cells_;  // the first layer's cells so far, "width" may come later
  std::optional<Refused> refused_;
};

// Refused before reading, so a huge file costs nothing: the limit is far
// above any map the framework can draw in reasonable time.
void refuseOversized(const std::string& path) {
  std::error_code error;
  uintmax_t size = std::filesystem::file_size(path, error);
  // A missing file or one that is no regular file: the reading says so.
  if (!error && size > maxJsonMapBytes) {
    throwIO(path + ": " + std::to_string(size) + " bytes, more than the " + std::to_string(maxJsonMapBytes) +
            " a JSON map may hold");
  }
}

void readJsonMap(const std::string& path) {
  refuseOversized(path);
  MapReader reader(path);
  {
    // A file that grew past the limit since is refused while it is read.
    const std::string text = readWholeFile(path, maxJsonMapBytes);
    json::sax_parse(text, &reader);
  }
  replaceMap(reader.map());
}

}  // namespace

void loadMapFromJson(const std::string& fileName) {
  const std::string path = mapPath(fileName);
  loadWatched(AssetPlace::Map, 0, path, [path] { readJsonMap(path); });
}

}  // namespace lumo
