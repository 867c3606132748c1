// The sort of the dredging lists: keys in increasing order, an id list carried along.
#include "dredge/dredge.h"

namespace zefrin {

namespace {

// Shell sort with the gaps 1, 4, 13, 40, ... not above n, largest first. Equal keys never pass each other
// within one insertion pass; the order the larger gaps leave among them is kept as it comes. The key taken
// out for insertion keeps its own precision.
template <class K>
void shell_sort2(array1<K>& a, array1<int>& b, int n) {
  int h = 1;
  while (h <= n) h = 3 * h + 1;
  while (h > 1) {
    h /= 3;
    for (int i = h + 1; i <= n; ++i) {
      const K v = a(i);
      const int w = b(i);
      int j = i;
      while (j > h && a(j - h) > v) {
        a(j) = a(j - h);
        b(j) = b(j - h);
        j -= h;
      }
      a(j) = v;
      b(j) = w;
    }
  }
}

}  // namespace

void sort2(array1<float>& a, array1<int>& b, int n) { shell_sort2(a, b, n); }

void sort2dp(array1<double>& a, array1<int>& b, int n) { shell_sort2(a, b, n); }

}  // namespace zefrin
