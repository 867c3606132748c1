// The window search shared by the one-dimensional interpolations (Lagrange weights and linear weights):
// where in an ascending table the nd + 1 points around x start, found from a remembered start when it
// still leads there, by bisection otherwise.
#pragma once

#include <algorithm>
#include <string>

#include "utilities/arrays.h"

namespace zefrin::table_window {

// A 1-based view of n entries starting at p (checked in a bounds-checked build).
template <class T>
view1<T> table(T* p, int n, const std::string& label) {
  arrays_detail::layout<1> lay;
  lay.set({bounds(1, std::max(n, 0))});
  return view1<T>(p, lay, &label);
}

// True when the window of nd + 1 points starting at g holds x.
inline bool brackets(const view1<const float>& xt, int g, int nd, float x) { return xt(g) <= x && x <= xt(g + nd); }

// From the hint h (1..last, the last window start): forward while the window ends before x; when that
// window does not hold x, backward from h while its start lies beyond x. found says whether the start
// returned holds x.
inline int walk(const view1<const float>& xt, int h, int last, int nd, float x, bool& found) {
  int g = h;
  while (g < last && !(x <= xt(g + nd))) ++g;
  found = brackets(xt, g, nd, x);
  if (found) return g;
  g = h;
  while (g > 1 && !(xt(g) <= x)) --g;
  found = brackets(xt, g, nd, x);
  return g;
}

// Bisection for the last window start in 1..last whose point is not beyond x.
inline int bisect(const view1<const float>& xt, int last, float x) {
  int left = 1, right = last + 1;
  while (right - left > 1) {
    const int m = (left + right) / 2;
    if (xt(m) > x)
      right = m;
    else
      left = m;
  }
  return left;
}

}  // namespace zefrin::table_window
