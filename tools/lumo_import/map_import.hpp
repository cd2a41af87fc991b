// `lumo-import map`: one tile layer of the map editor's JSON map into the
// JSON or binary map the framework loads.
#pragma once

#include <ostream>
#include <string>

namespace lumo_import {

struct MapOptions {
  std::string in, out;
  std::string layer;    // empty: the first tile layer
  std::string tileSet;  // empty: the one set the layer uses
  bool ignoreFlips = false;
};

// Reads, numbers and writes the map, saying what it wrote on `out`. An
// ImportError naming the file (and the cells) for anything it cannot import
// faithfully; nothing is written then.
void importMap(const MapOptions& options, std::ostream& out);

}  // namespace lumo_import
