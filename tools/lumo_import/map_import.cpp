// Reading, numbering and writing a map, in that order: nothing is written
// before every cell has been numbered.
#include "lumo_import/map_import.hpp"

#include "lumo/lumo.hpp"
#include "lumo_import/editor_map.hpp"
#include "lumo_import/import_error.hpp"
#include "lumo_import/input_file.hpp"
#include "lumo_import/map_writing.hpp"
#include "lumo_import/tile_numbering.hpp"
#include "platform/map_file.hpp"

namespace lumo_import {

// The import only reaches writeMap if numberTiles returns, and numberTiles raises an ImportError
// for any cell it cannot number; so a map with a single bad cell leaves the output file as it was.
void importMap(const MapOptions& options, std::ostream& out) {
  // Maps as large as the framework's JSON loader reads.
  const EditorMap map = readEditorMap(options.in, readInput(options.in, lumo::maxJsonMapBytes), options.layer);
  // Only numbered.tileSet and the two counts are read after its tiles are moved out.
  NumberedTiles numbered = numberTiles(map, options.in, options.tileSet, options.ignoreFlips);
  if (numbered.droppedFlips > 0) {
    out << options.in << ": dropped the flips of " << counted(numbered.droppedFlips, "cell") << "\n";
  }
  // These cells are written as tile 0, the same number an empty cell gets, so this is a warning
  // and not an error.
  if (numbered.localZero > 0) {
    out << options.in << ": " << counted(numbered.localZero, "cell")
        << " with the tile set's tile 0, which lumo never draws: keep the sheet's first sprite blank\n";
  }
  lumo::Tilemap tilemap;
  tilemap.w = map.layer.w;
  tilemap.h = map.layer.h;
  tilemap.data = std::move(numbered.tiles);
  // A failed write ends the import here, so the "wrote" line below follows only a successful
  // write.
  writeMap(options.out, tilemap);
  out << "wrote " << options.out << ": " << tilemap.w << " x " << tilemap.h << " cells of layer \""
      << map.layer.name << "\"";
  if (!numbered.tileSet.empty()) out << ", tile set \"" << numbered.tileSet << "\"";
  // The written map's first cell is the layer's (x0,y0), so a nonzero origin is reported to show
  // how the editor's coordinates shift.
  if (map.layer.x0 != 0 || map.layer.y0 != 0) {
    out << ", its top-left cell the editor's (" << map.layer.x0 << "," << map.layer.y0 << ")";
  }
  out << "\n";
}

}  // namespace lumo_import
