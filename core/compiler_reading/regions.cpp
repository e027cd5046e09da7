#include "core/compiler_reading/regions.h"

#include <algorithm>

namespace quorvane::compiler_reading {

Conjunction Regions::Of(const FramePath& frames) {
  Conjunction term;
  term.reserve(frames.size());
  for (const Frame& frame : frames) term.push_back({frame.construct, frame.branch, frame.branch});
  std::sort(term.begin(), term.end(),
            [](const Choice& a, const Choice& b) { return a.construct < b.construct; });
  return term;
}

namespace {

// The end of the row of choices of term[at]'s construct.
std::size_t RowEnd(const Conjunction& term, std::size_t at) {
  std::size_t end = at;
  while (end < term.size() && term[end].construct == term[at].construct) ++end;
  return end;
}

}  // namespace

bool Regions::Normalize(Conjunction* term) const {
  std::size_t kept = 0;
  for (std::size_t at = 0, end = 0; at < term->size(); at = end) {
    end = RowEnd(*term, at);
    const Construct& construct = constructs_[(*term)[at].construct];
    const std::size_t branches = construct.branch_count();
    const std::size_t first = kept;
    for (std::size_t k = at; k < end; ++k) {
      Choice choice = (*term)[k];
      if (construct.complete) {
        if (branches == 0 || choice.from > branches - 1) continue;
        choice.to = std::min(choice.to, branches - 1);
      }
      Choice* last = kept > first ? &(*term)[kept - 1] : nullptr;
      if (last != nullptr && last->to != Choice::kOpenEnd && last->to + 1 == choice.from) {
        last->to = choice.to;
        continue;
      }
      (*term)[kept++] = choice;
    }
    if (kept == first) return false;
    const Choice& only = (*term)[first];
    if (kept == first + 1 && only.from == 0 &&
        only.to == (construct.complete ? branches - 1 : Choice::kOpenEnd))
      kept = first;
  }
  term->resize(kept);
  return true;
}

bool Regions::Intersect(const Conjunction& a, const Conjunction& b, Conjunction* out) const {
  out->clear();
  std::size_t i = 0, j = 0;
  while (i < a.size() || j < b.size()) {
    if (j == b.size() || (i < a.size() && a[i].construct < b[j].construct)) {
      out->push_back(a[i++]);
    } else if (i == a.size() || b[j].construct < a[i].construct) {
      out->push_back(b[j++]);
    } else {
      const std::size_t a_end = RowEnd(a, i), b_end = RowEnd(b, j);
      const std::size_t mark = out->size();
      while (i < a_end && j < b_end) {
        const Choice both{a[i].construct, std::max(a[i].from, b[j].from),
                          std::min(a[i].to, b[j].to)};
        if (both.from <= both.to) out->push_back(both);
        if (a[i].to < b[j].to) {
          ++i;
        } else {
          ++j;
        }
      }
      if (out->size() == mark) return false;
      i = a_end, j = b_end;
    }
  }
  return Normalize(out);
}

Region Regions::And(const Region& a, const Conjunction& b) const {
  Region result;
  Conjunction both;
  for (const Conjunction& term : a.terms)
    if (Intersect(term, b, &both)) result.terms.push_back(both);
  Simplify(&result);
  return result;
}

Region Regions::And(const Region& a, const Region& b) const {
  Region result;
  Conjunction both;
  for (const Conjunction& x : a.terms)
    for (const Conjunction& y : b.terms)
      if (Intersect(x, y, &both)) result.terms.push_back(both);
  Simplify(&result);
  return result;
}

// x without the term: the places of x outside its first construct's
// choices, then those inside them and outside the second's, and so on, so
// that the pieces stay apart.
Region Regions::Minus(const Region& a, const Region& b) const {
  Region rest = a;
  Conjunction piece, both;
  for (const Conjunction& cut : b.terms) {
    Region next;
    for (const Conjunction& x : rest.terms) {
      piece.clear();  // the choices of cut already taken, then the outside of the next
      for (std::size_t at = 0, end = 0; at < cut.size(); at = end) {
        end = RowEnd(cut, at);
        const std::size_t inside = piece.size();
        const std::size_t construct = cut[at].construct;
        std::size_t from = 0;
        bool open = true;
        for (std::size_t k = at; k < end && open; ++k) {
          if (cut[k].from > from) piece.push_back({construct, from, cut[k].from - 1});
          if (cut[k].to == Choice::kOpenEnd) {
            open = false;
          } else {
            from = cut[k].to + 1;
          }
        }
        if (open) piece.push_back({construct, from, Choice::kOpenEnd});
        if (piece.size() > inside && Intersect(x, piece, &both)) next.terms.push_back(both);
        piece.resize(inside);
        piece.insert(piece.end(), cut.begin() + static_cast<std::ptrdiff_t>(at),
                     cut.begin() + static_cast<std::ptrdiff_t>(end));
      }
    }
    rest = std::move(next);
  }
  Simplify(&rest);
  return rest;
}

void Regions::Add(Region* a, const Region& b) const {
  a->terms.insert(a->terms.end(), b.terms.begin(), b.terms.end());
  Simplify(a);
}

namespace {

// Joins y into x where the two are alike but for one construct's choices,
// and y's lie next after x's or next before them.
bool JoinAlike(Conjunction* x, const Conjunction& y) {
  std::size_t i = 0, j = 0;
  std::size_t x_at = 0, x_end = 0, y_at = 0, y_end = 0;
  bool differ = false;
  while (i < x->size() && j < y.size()) {
    const std::size_t i_end = RowEnd(*x, i), j_end = RowEnd(y, j);
    if ((*x)[i].construct != y[j].construct) return false;
    if (!std::equal(x->begin() + static_cast<std::ptrdiff_t>(i),
                    x->begin() + static_cast<std::ptrdiff_t>(i_end),
                    y.begin() + static_cast<std::ptrdiff_t>(j),
                    y.begin() + static_cast<std::ptrdiff_t>(j_end))) {
      if (differ) return false;
      differ = true;
      x_at = i, x_end = i_end, y_at = j, y_end = j_end;
    }
    i = i_end, j = j_end;
  }
  if (i != x->size() || j != y.size() || !differ) return false;
  const Choice& p_last = (*x)[x_end - 1];
  const Choice& q_last = y[y_end - 1];
  std::size_t at;
  if (p_last.to != Choice::kOpenEnd && p_last.to + 1 == y[y_at].from) {
    at = x_end;
  } else if (q_last.to != Choice::kOpenEnd && q_last.to + 1 == (*x)[x_at].from) {
    at = x_at;
  } else {
    return false;
  }
  x->insert(x->begin() + static_cast<std::ptrdiff_t>(at),
            y.begin() + static_cast<std::ptrdiff_t>(y_at),
            y.begin() + static_cast<std::ptrdiff_t>(y_end));
  return true;
}

}  // namespace

// Two terms alike but for the branches of one construct, next to each
// other, make one; a term everywhere is the whole region.
void Regions::Simplify(Region* region) const {
  auto& terms = region->terms;
  std::size_t kept = 0;
  for (std::size_t t = 0; t < terms.size(); ++t) {
    if (!Normalize(&terms[t])) continue;
    if (kept != t) terms[kept] = std::move(terms[t]);
    ++kept;
  }
  terms.resize(kept);
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < terms.size() && !merged; ++i) {
      for (std::size_t j = i + 1; j < terms.size() && !merged; ++j) {
        Conjunction& x = terms[i];
        if (!JoinAlike(&x, terms[j])) continue;
        terms.erase(terms.begin() + static_cast<std::ptrdiff_t>(j));
        if (!Normalize(&x)) terms.erase(terms.begin() + static_cast<std::ptrdiff_t>(i));
        merged = true;
      }
    }
  }
  for (const Conjunction& term : terms)
    if (term.empty()) {
      terms.assign(1, Conjunction{});
      break;
    }
}

std::vector<FramePath> Regions::Paths(const Conjunction& term) const {
  std::vector<FramePath> paths(1);
  for (std::size_t at = 0, end = 0; at < term.size(); at = end) {
    end = RowEnd(term, at);
    const Construct& construct = constructs_[term[at].construct];
    const std::size_t branches = construct.branch_count();
    std::vector<std::size_t> taken;
    bool none_taken = false;
    for (std::size_t k = at; k < end; ++k) {
      for (std::size_t b = term[k].from; b < branches && b <= term[k].to; ++b) taken.push_back(b);
      none_taken = none_taken || term[k].to == Choice::kOpenEnd;
    }
    if (none_taken && !construct.complete) taken.push_back(branches);
    std::vector<FramePath> next;
    for (const FramePath& path : paths)
      for (std::size_t b : taken) {
        next.push_back(path);
        next.back().push_back({term[at].construct, b});
      }
    paths = std::move(next);
  }
  return paths;
}

}  // namespace quorvane::compiler_reading
