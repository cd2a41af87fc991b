// What the circle walks have done: the walk positions they visited, so
// tests can see that a walk stays short however large its circle.
#pragma once

#include <cstdint>

namespace lumo {

struct CircleState {
  int64_t walkedPositions = 0;  // over all circ, circfill and arc calls
};

extern CircleState circleState;

}  // namespace lumo
