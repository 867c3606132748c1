// The sort of the dredging lists: keys in increasing order, an id list carried along.
//
// The order of equal keys is the one the Shell sort below leaves (it is not stable), and the walks over a
// sorted list add up volumes in that order, so any faster sort must leave exactly the same order. It
// does, on several threads, from two facts:
// - a pass of gap h is an insertion sort of each chain of positions p, p + h, p + 2h, ... on its own; the
//   chains share no position, so groups of chains can be sorted side by side;
// - the last pass (h = 1) is an insertion sort of the whole list, which is a stable sort of the list the
//   earlier passes left: sorting blocks of it stably and then merging them stably gives the same order.
#include <algorithm>
#include <cmath>
#include <memory>

#include "dredge/dredge.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

namespace {

// Insertion of the element at position i into the sorted part of its chain of gap h before it: it moves
// back past strictly greater keys only, so equal keys keep their order within a pass. The key taken out
// keeps its own precision.
template <class K>
void insert_back(K* a, int* b, long i, long h) {
  const K v = a[i];
  const int w = b[i];
  long j = i;
  while (j >= h && a[j - h] > v) {
    a[j] = a[j - h];
    b[j] = b[j - h];
    j -= h;
  }
  a[j] = v;
  b[j] = w;
}

// Insertion sort of the positions lo..hi - 1 (0-based), one after the other.
template <class K>
void insertion_sort(K* a, int* b, long lo, long hi) {
  for (long i = lo + 1; i < hi; ++i) {
    const K v = a[i];
    const int w = b[i];
    long j = i;
    while (j > lo && a[j - 1] > v) {
      a[j] = a[j - 1];
      b[j] = b[j - 1];
      --j;
    }
    a[j] = v;
    b[j] = w;
  }
}

// Gaps 1, 4, 13, 40, ... not above n, largest first.
int first_gap(int n) {
  int h = 1;
  while (h <= n) h = 3 * h + 1;
  return h / 3;
}

// Every pass over the whole list in turn, the chains of a pass interleaved.
template <class K>
void serial_shell_sort(K* a, int* b, int n) {
  for (int h = first_gap(n); h >= 1; h /= 3)
    for (long i = h; i < n; ++i) insert_back(a, b, i, h);
}

// The pass of gap h > 1 on nb groups of chains at once; group g holds the chains of residues r0..r1 - 1
// and touches no position of another group. A wide group works in place, row by row as the serial pass
// does, sharing with its neighbours only the cache lines at its edges. A narrow one would write the same
// cache lines as its neighbours all the time: it copies its chains row by row into its own part of the
// buffers (chain r holds n / h positions, one more when r < n % h), one chain after the other, sorts
// them there and copies them back.
template <class K>
void chain_pass(K* a, int* b, K* ka, int* kb, long n, long h, int nb) {
  const long base = n / h, extra = n % h, rows = base + (extra > 0 ? 1 : 0);
  auto start = [&](long r) { return r * base + std::min(r, extra); };  // of chain r in the buffers
  const bool in_place = h / nb >= 64;
  ZEFRIN_OMP(omp parallel for schedule(static, 1) num_threads(nb))
  for (int g = 0; g < nb; ++g) {
    const long r0 = h * g / nb, r1 = h * (g + 1) / nb;
    if (r0 == r1) continue;
    if (in_place) {
      for (long row = 1; row < rows; ++row)
        for (long p = row * h + r0; p < row * h + r1 && p < n; ++p) insert_back(a, b, p, h);
      continue;
    }
    for (long row = 0; row < rows; ++row)
      for (long r = r0, p = row * h + r0; r < r1 && p < n; ++r, ++p) {
        ka[start(r) + row] = a[p];
        kb[start(r) + row] = b[p];
      }
    for (long r = r0; r < r1; ++r) insertion_sort(ka, kb, start(r), start(r + 1));
    for (long row = 0; row < rows; ++row)
      for (long r = r0, p = row * h + r0; r < r1 && p < n; ++r, ++p) {
        a[p] = ka[start(r) + row];
        b[p] = kb[start(r) + row];
      }
  }
}

// The last pass: nb blocks sorted side by side, then each block merged into the sorted list before it
// by going on with the insertion. An element of the block that does not move leaves the rest of the
// block in place too (the block is sorted), so the merge stops there; after a pass of gap 4 it rarely
// moves an element far.
template <class K>
void final_pass(K* a, int* b, long n, int nb) {
  ZEFRIN_OMP(omp parallel for schedule(static, 1) num_threads(nb))
  for (int g = 0; g < nb; ++g) insertion_sort(a, b, n * g / nb, n * (g + 1) / nb);
  for (int g = 1; g < nb; ++g) {
    const long lo = n * g / nb, hi = n * (g + 1) / nb;
    for (long i = lo; i < hi && a[i - 1] > a[i]; ++i) insert_back(a, b, i, 1);
  }
}

template <class K>
void shell_sort2(array1<K>& ka, array1<int>& kb, int n) {
  if (n <= 1) return;
  K* a = ka.data();
  int* b = kb.data();
  const int nb = loop_threads(n);
  // Merging sorted blocks needs keys that compare as a total order; with a NaN among them the serial
  // passes run as they always did.
  bool nan = false;
  if (nb > 1)
    for (int i = 0; i < n && !nan; ++i) nan = std::isnan(a[i]);
  if (nb == 1 || nan) {
    serial_shell_sort(a, b, n);
    return;
  }
  // Buffers for the chains, not zeroed: each pass writes them before it reads them.
  const std::unique_ptr<K[]> chain_keys(new K[static_cast<std::size_t>(n)]);
  const std::unique_ptr<int[]> chain_ids(new int[static_cast<std::size_t>(n)]);
  for (int h = first_gap(n); h > 1; h /= 3) chain_pass(a, b, chain_keys.get(), chain_ids.get(), n, h, nb);
  final_pass(a, b, n, nb);
}

}  // namespace

void sort2(array1<float>& a, array1<int>& b, int n) { shell_sort2(a, b, n); }

void sort2dp(array1<double>& a, array1<int>& b, int n) { shell_sort2(a, b, n); }

}  // namespace zefrin
