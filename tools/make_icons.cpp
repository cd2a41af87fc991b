// make_icons <source-dir> <output-dir> <size>...: writes icon-<size>.png for
// each size (in pixels) from icon.txt (assets-src/).
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "icon_generator.hpp"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: make_icons <source-dir> <output-dir> <size>...\n");
    return 2;
  }
  try {
    std::vector<int> sizes;
    for (int i = 3; i < argc; ++i) sizes.push_back(std::stoi(argv[i]));
    assetgen::generateIcons(argv[1], argv[2], sizes);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_icons: %s\n", e.what());
    return 1;
  }
  return 0;
}
