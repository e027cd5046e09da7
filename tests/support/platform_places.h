// Places for tests: a place is a set of platforms, one bit each (0 standing
// for all of them), so that what a value holds on each platform can be read
// off directly.
#pragma once

#include "core/compiler_reading/constant_value.h"

namespace quorvane::compiler_reading::test_places {

inline constexpr unsigned kWindows = 1, kLinux = 2, kMac = 4;
inline constexpr unsigned kAll = kWindows | kLinux | kMac;

class PlatformSet final : public Places {
 public:
  explicit PlatformSet(unsigned platforms = 3)
      : all_(platforms >= 32 ? ~0u : (1u << platforms) - 1) {}

  // The platforms of a place of the three platforms' set.
  static unsigned Of(Place place) { return place == kAllPlaces ? kAll : place; }

  bool Both(Place a, Place b, Place* both) override {
    const unsigned m = Full(a) & Full(b);
    *both = m;
    return m != 0;
  }
  bool Without(Place a, Place b, Place* rest) override {
    const unsigned m = Full(a) & ~Full(b);
    *rest = m;
    return m != 0;
  }
  Place Either(Place a, Place b) override { return Full(a) | Full(b); }

 private:
  unsigned Full(Place p) const { return p == kAllPlaces ? all_ : p; }
  unsigned all_;
};

}  // namespace quorvane::compiler_reading::test_places
