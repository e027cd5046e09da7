// The value of a constant expression as the compiler folds it, over every
// platform's compile at once: a constant defined under a platform branch
// has one value where the branch is compiled and another (or none)
// elsewhere, so a value is a set of alternatives, each holding in a place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::compiler_reading {

// Where an alternative holds: a number that only the caller's Places gives
// a meaning to (the walk's: a region of platform branches; a test's: a set
// of platforms). kAllPlaces is every place's.
using Place = std::uint32_t;
inline constexpr Place kAllPlaces = 0;

// The arithmetic of places. The alternatives of one value never share a
// platform, so Either is only asked for places apart.
class Places {
 public:
  virtual ~Places() = default;
  // Where both hold; false when that is nowhere.
  virtual bool Both(Place a, Place b, Place* both) = 0;
  // Where a holds and b does not; false when that is nowhere.
  virtual bool Without(Place a, Place b, Place* rest) = 0;
  // Where a or b holds (a and b apart).
  virtual Place Either(Place a, Place b) = 0;
};

// Places with one place only, kAllPlaces: for a value that cannot depend on
// the platform (a --constant given on the command line).
class OnePlace final : public Places {
 public:
  bool Both(Place, Place, Place* both) override {
    *both = kAllPlaces;
    return true;
  }
  bool Without(Place, Place, Place*) override { return false; }
  Place Either(Place, Place) override { return kAllPlaces; }
};

// One value on one platform.
struct Scalar {
  enum Kind : std::uint8_t {
    kNumber,
    // A string, held in text.
    kString,
    // A number that the compiler's platform constants decide
    // (#PB_Compiler_OS = #PB_OS_Windows): text is the expression to write in
    // the declaration list, the program's constants replaced by their values.
    kPlatform,
    // Anything the tool cannot fold; text says why.
    kUnknown,
  };
  Kind kind = kUnknown;
  std::int64_t number = 0;
  // kNumber: how it is written where that is kept ("#True", "$FF", "(1 + 2)";
  // empty: in decimal); see Literal.
  std::string text;

  static Scalar Number(std::int64_t n) { return {kNumber, n, {}}; }
  static Scalar String(std::string s) { return {kString, 0, std::move(s)}; }
  static Scalar Platform(std::string expression) { return {kPlatform, 0, std::move(expression)}; }
  static Scalar Unknown(std::string why) { return {kUnknown, 0, std::move(why)}; }

  bool known() const { return kind == kNumber || kind == kString; }
  // Numbers and strings are the same when equal (a number however it is
  // written); a platform or unknown value is never known to be the same as
  // another.
  bool SameAs(const Scalar& other) const {
    if (!known() || kind != other.kind) return false;
    return kind == kNumber ? number == other.number : text == other.text;
  }
};

struct Alternative {
  Place place = kAllPlaces;
  Scalar value;
};

// A value: its alternatives, at places apart, covering the place where it
// was formed. A value with one alternative at kAllPlaces is the same on
// every platform.
struct Value {
  std::vector<Alternative> alternatives;

  static Value Of(Scalar scalar, Place place = kAllPlaces) {
    Value value;
    value.alternatives.push_back({place, std::move(scalar)});
    return value;
  }
  // The value when it is the same everywhere it was formed; else null.
  const Scalar* Single() const {
    return alternatives.size() == 1 ? &alternatives.front().value : nullptr;
  }
};

// More alternatives than this in one value, or a string longer than
// kLongestString, and the value is unknown: real programs have a handful of
// platforms and short strings, and a hostile source must not take memory by
// the square of its size.
inline constexpr std::size_t kMostAlternatives = 16;
inline constexpr std::size_t kLongestString = std::size_t{1} << 20;

// The alternatives of value where place holds (Both), and where it does not
// (Without).
Value Restrict(const Value& value, Place place, Places& places);
Value Exclude(const Value& value, Place place, Places& places);

// Restricts value to place, and gives an unknown value (why) where none of
// its alternatives stands there.
Value Cover(Value value, Place place, Places& places, std::string_view why);

// Joins alternatives with the same number or string into one, and adds
// extra's alternatives (at places apart from value's). Too many
// alternatives leave one unknown.
void Merge(Value* value, Value extra, Places& places);

// Applies op to each pair of alternatives that share a place. op gets the
// two scalars (moved from when the values hold one alternative each).
template <typename Op>
Value Combine(Value left, Value right, Places& places, Op op) {
  Value result;
  if (left.alternatives.size() == 1 && right.alternatives.size() == 1) {
    // The common case, in left's own storage.
    Alternative& a = left.alternatives[0];
    Place both;
    if (!places.Both(a.place, right.alternatives[0].place, &both)) return result;
    a.place = both;
    a.value = op(std::move(a.value), std::move(right.alternatives[0].value));
    return left;
  }
  Value pairs;
  for (const Alternative& a : left.alternatives) {
    for (const Alternative& b : right.alternatives) {
      Place both;
      if (places.Both(a.place, b.place, &both))
        pairs.alternatives.push_back({both, op(Scalar(a.value), Scalar(b.value))});
    }
  }
  Merge(&result, std::move(pairs), places);
  return result;
}

// What a condition means where it is evaluated.
struct Truth {
  enum Kind { kTrue, kFalse, kPlatform, kUnknown } kind = kUnknown;
  std::string text;  // kPlatform: the condition to write; kUnknown: why
};
// A scalar as a condition: a number is true when not 0; a string is no
// condition.
Truth TruthOf(const Scalar& scalar);

// How a known scalar is written in PureBasic: a number as its text writes
// it, else in decimal (in parentheses when negative), a string as a literal ("..." or, with a
// character that needs it, ~"..." with escapes).
std::string Literal(const Scalar& scalar);

}  // namespace quorvane::compiler_reading
