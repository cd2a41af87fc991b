// How far apart two colours look: CIE76 ΔE, the distance in CIELAB.
#pragma once

#include "lumo/lumo.hpp"

namespace lumo_import {

// A colour in CIELAB (D65 white): lightness 0-100 and the two opponent axes.
struct Lab {
  double l = 0, a = 0, b = 0;
};

// The sRGB colour `c` in CIELAB.
Lab toLab(const lumo::Color& c);

// The squared CIE76 ΔE between two colours: the square of their Euclidean
// distance in CIELAB. Squared, since only comparisons need it.
double squaredDeltaE(const Lab& x, const Lab& y);

}  // namespace lumo_import
