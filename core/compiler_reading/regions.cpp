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

bool Regions::Normalize(Conjunction* term) const {
  std::size_t kept = 0;
  for (Choice choice : *term) {
    const Construct& construct = constructs_[choice.construct];
    const std::size_t branches = construct.branch_count();
    if (construct.complete) {
      if (branches == 0 || choice.from > branches - 1) return false;
      choice.to = std::min(choice.to, branches - 1);
      if (choice.from == 0 && choice.to == branches - 1) continue;
    } else if (choice.from == 0 && choice.to == Choice::kOpenEnd) {
      continue;
    }
    (*term)[kept++] = choice;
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
      Choice both{a[i].construct, std::max(a[i].from, b[j].from), std::min(a[i].to, b[j].to)};
      if (both.from > both.to) return false;
      out->push_back(both);
      ++i, ++j;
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

// x without the term: the places of x outside its first choice, then those
// inside the first and outside the second, and so on, so that the pieces
// stay apart.
Region Regions::Minus(const Region& a, const Region& b) const {
  Region rest = a;
  Conjunction piece, both;
  for (const Conjunction& cut : b.terms) {
    Region next;
    for (const Conjunction& x : rest.terms) {
      Conjunction inside;  // the choices of cut already taken
      for (const Choice& choice : cut) {
        Choice outside[2];
        std::size_t count = 0;
        if (choice.from > 0) outside[count++] = {choice.construct, 0, choice.from - 1};
        if (choice.to != Choice::kOpenEnd)
          outside[count++] = {choice.construct, choice.to + 1, Choice::kOpenEnd};
        for (std::size_t o = 0; o < count; ++o) {
          piece = inside;
          piece.push_back(outside[o]);
          std::sort(piece.begin(), piece.end(),
                    [](const Choice& p, const Choice& q) { return p.construct < q.construct; });
          if (Intersect(x, piece, &both)) next.terms.push_back(both);
        }
        inside.push_back(choice);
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
        const Conjunction& y = terms[j];
        if (x.size() != y.size()) continue;
        std::size_t differ = x.size();
        bool alike = true;
        for (std::size_t k = 0; k < x.size() && alike; ++k) {
          if (x[k] == y[k]) continue;
          if (x[k].construct != y[k].construct || differ != x.size()) alike = false;
          differ = k;
        }
        if (!alike || differ == x.size()) continue;
        Choice& p = x[differ];
        const Choice& q = y[differ];
        if (p.to != Choice::kOpenEnd && p.to + 1 == q.from) {
          p.to = q.to;
        } else if (q.to != Choice::kOpenEnd && q.to + 1 == p.from) {
          p.from = q.from;
        } else {
          continue;
        }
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
  for (const Choice& choice : term) {
    const Construct& construct = constructs_[choice.construct];
    const std::size_t branches = construct.branch_count();
    std::vector<std::size_t> taken;
    for (std::size_t b = choice.from; b < branches && b <= choice.to; ++b) taken.push_back(b);
    if (choice.to == Choice::kOpenEnd && !construct.complete) taken.push_back(branches);
    std::vector<FramePath> next;
    for (const FramePath& path : paths)
      for (std::size_t b : taken) {
        next.push_back(path);
        next.back().push_back({choice.construct, b});
      }
    paths = std::move(next);
  }
  return paths;
}

}  // namespace quorvane::compiler_reading
