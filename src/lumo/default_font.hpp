// The default font that start-up loads.
#pragma once

namespace lumo {

// Loads assetPath + "font.png" with the built-in charset into the selected
// font slot. Without the file it is silently skipped; a file that cannot be
// read or decoded is skipped with the output line "could not load font:
// <path>: <reason>". Errors other than input/output ones pass on.
void loadDefaultFont();

}  // namespace lumo
