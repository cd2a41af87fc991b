// sRGB to linear light, to CIE XYZ under D65, to CIELAB.
#include "lumo_import/colour_distance.hpp"

#include <cmath>

namespace lumo_import {

namespace {

double linear(uint8_t component) {
  double c = component / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// CIELAB's companding of a ratio to the white point.
double labF(double t) {
  constexpr double delta = 6.0 / 29.0;
  return t > delta * delta * delta ? std::cbrt(t) : t / (3 * delta * delta) + 4.0 / 29.0;
}

}  // namespace

Lab toLab(const lumo::Color& c) {
  const double r = linear(c.r), g = linear(c.g), b = linear(c.b);
  const double x = 0.4124564 * r + 0.3575761 * g + 0.1804375 * b;
  const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  const double z = 0.0193339 * r + 0.1191920 * g + 0.9503041 * b;
  // The D65 white point.
  const double fx = labF(x / 0.95047), fy = labF(y / 1.0), fz = labF(z / 1.08883);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double squaredDeltaE(const Lab& x, const Lab& y) {
  const double dl = x.l - y.l, da = x.a - y.a, db = x.b - y.b;
  return dl * dl + da * da + db * db;
}

}  // namespace lumo_import
