/*
 * Works on values that differ by platform, held as alternatives whose places do not overlap.
 * Restrict, Exclude and Cover narrow a value to some of its places, while Merge folds one value
 * into another under a cap. Place arithmetic goes through the caller's Places, so the numbers are
 * not interpreted here. TruthOf and Literal then take a single scalar, to read it as a condition
 * or write it as source text.
 */
#include "core/compiler_reading/constant_value.h"

#include <cstdint>
#include <utility>

namespace quorvane::compiler_reading {
namespace {

// Alternatives that may stand as one: equal numbers or strings, the same
// platform expression, or two unknowns (the first one's reason kept).
bool Joinable(const Scalar& a, const Scalar& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case Scalar::kNumber:
      // The spelling in text is ignored: $FF and 255 join, and Merge keeps the spelling of the
      // alternative already there.
      return a.number == b.number;
    case Scalar::kString:
    case Scalar::kPlatform:
      return a.text == b.text;
    case Scalar::kUnknown:
      return true;
  }
  return false;
}

}  // namespace

Value Restrict(const Value& value, Place place, Places& places) {
  Value result;
  for (const Alternative& a : value.alternatives) {
    Place both;
    if (places.Both(a.place, place, &both)) result.alternatives.push_back({both, a.value});
  }
  return result;
}

Value Exclude(const Value& value, Place place, Places& places) {
  Value result;
  for (const Alternative& a : value.alternatives) {
    Place rest;
    if (places.Without(a.place, place, &rest)) result.alternatives.push_back({rest, a.value});
  }
  return result;
}

Value Cover(Value value, Place place, Places& places, std::string_view why) {
  Place rest = place;
  bool any_rest = true;
  std::size_t kept = 0;
  for (Alternative& a : value.alternatives) {
    // rest starts as the whole place and loses what each alternative holds. Once nothing is left,
    // Without is not asked again, since rest then no longer names a place.
    if (any_rest) any_rest = places.Without(rest, a.place, &rest);
    Place both;
    if (!places.Both(a.place, place, &both)) continue;
    a.place = both;
    // Survivors move down over dropped alternatives; the test avoids moving an element onto
    // itself.
    if (&value.alternatives[kept] != &a) value.alternatives[kept] = std::move(a);
    ++kept;
  }
  value.alternatives.resize(kept);
  if (any_rest) value.alternatives.push_back({rest, Scalar::Unknown(std::string(why))});
  return value;
}

void Merge(Value* value, Value extra, Places& places) {
  for (Alternative& e : extra.alternatives) {
    bool joined = false;
    for (Alternative& a : value->alternatives) {
      if (!Joinable(a.value, e.value)) continue;
      a.place = places.Either(a.place, e.place);
      joined = true;
      break;
    }
    if (!joined) value->alternatives.push_back(std::move(e));
  }
  // Checked after joining, so twenty equal numbers in extra count as one alternative.
  if (value->alternatives.size() <= kMostAlternatives) return;
  // The union keeps the whole place the value covered; only the detail is lost.
  Place all = value->alternatives.front().place;
  for (std::size_t i = 1; i < value->alternatives.size(); ++i)
    all = places.Either(all, value->alternatives[i].place);
  *value = Value::Of(Scalar::Unknown("too many values across the platforms"), all);
}

Truth TruthOf(const Scalar& scalar) {
  switch (scalar.kind) {
    case Scalar::kNumber:
      return {scalar.number != 0 ? Truth::kTrue : Truth::kFalse, {}};
    case Scalar::kPlatform:
      return {Truth::kPlatform, scalar.text};
    case Scalar::kString:
      return {Truth::kUnknown, "a string is no condition"};
    case Scalar::kUnknown:
      break;
  }
  return {Truth::kUnknown, scalar.text};
}

std::string Literal(const Scalar& scalar) {
  if (scalar.kind == Scalar::kNumber) {
    if (!scalar.text.empty()) return scalar.text;
    if (scalar.number >= 0) return std::to_string(scalar.number);
    // The most negative number has no positive counterpart to negate.
    if (scalar.number == INT64_MIN) return "(-9223372036854775807 - 1)";
    std::string out(1, '(');
    out += std::to_string(scalar.number);
    out += ')';
    return out;
  }
  if (scalar.kind != Scalar::kString) return scalar.text;
  bool plain = true;
  for (unsigned char c : scalar.text)
    if (c == '"' || c < 0x20 || c == 0x7F) plain = false;
  // A backslash alone does not force the escaped form: C:\dir is written as it stands. Beside a
  // quote or control character it must be doubled, because the ~ form reads it as an escape.
  if (plain) {
    std::string out(1, '"');
    out += scalar.text;
    out += '"';
    return out;
  }
  std::string out = "~\"";
  for (char c : scalar.text) {
    switch (c) {
      case '\a': out += "\\a"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\v': out += "\\v"; break;
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      default: out += c;
    }
  }
  return out + "\"";
}

}  // namespace quorvane::compiler_reading
