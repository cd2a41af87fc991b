// Writes the pictures the running game may show: for each clock second in
// a range (the program seeds its shuffle from the clock at start), the
// table after the first deal, with the pointer at a given screen position.
//   table_expect <asset folder> <first second> <last second> <x> <y> <out folder>
// writes <out folder>/table-<second>.png and prints each second's ranks line.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/game.hpp"
#include "support/table_picture.hpp"

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: table_expect <assets> <first second> <last second> <x> <y> <out folder>\n");
    return 2;
  }
  const long first = std::atol(argv[2]);
  const long last = std::atol(argv[3]);
  try {
    for (long second = first; second <= last; ++second) {
      pegwick::testing_support::prepareTable(argv[1]);
      lumo::inputState.mouseX = std::atoi(argv[4]);
      lumo::inputState.mouseY = std::atoi(argv[5]);
      std::printf("%ld: ", second);
      std::fflush(stdout);
      // As the program starts: the clock seeds the generator, the first
      // deal is the first use of it.
      lumo::randomize(static_cast<int32_t>(second));
      pegwick::reset();
      pegwick::gameDraw();
      const std::string path = std::string(argv[6]) + "/table-" + std::to_string(second) + ".png";
      if (!pegwick::testing_support::writeScreenPng(path)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
