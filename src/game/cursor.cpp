/*
 * Draws the pointer as a radius-one dot at the mouse.
 */
#include "game/table.hpp"
#include "lumo/lumo.hpp"

namespace pegwick {

void cursorfill() {
  lumo::Point at = lumo::mouse();
  lumo::setColor(1);
  lumo::circfill(at.x, at.y, 1);
}

}  // namespace pegwick
