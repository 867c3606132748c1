// The order of the depth walks and its bits: the sort against the serial Shell sort kept here as the
// reference (equal keys above all), and SHALLOW/UNIFORM events with many tied depths on 1, 3 and 4
// threads against the results the serial walk gave.
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "dredge/dredge_walk.h"
#include "sediment/sed_def.h"
#include "test_dredge_fixture.h"
#include "test_threads.h"

namespace zefrin {
namespace {

// The Shell sort of the dredging lists as first written, one pass after the other on one thread.
template <class K>
void reference_sort(std::vector<K>& a, std::vector<int>& b) {
  const int n = static_cast<int>(a.size());
  int h = 1;
  while (h <= n) h = 3 * h + 1;
  while (h > 1) {
    h /= 3;
    for (int i = h; i < n; ++i) {
      const K v = a[static_cast<std::size_t>(i)];
      const int w = b[static_cast<std::size_t>(i)];
      int j = i;
      while (j >= h && a[static_cast<std::size_t>(j - h)] > v) {
        a[static_cast<std::size_t>(j)] = a[static_cast<std::size_t>(j - h)];
        b[static_cast<std::size_t>(j)] = b[static_cast<std::size_t>(j - h)];
        j -= h;
      }
      a[static_cast<std::size_t>(j)] = v;
      b[static_cast<std::size_t>(j)] = w;
    }
  }
}

void sort_into(array1<float>& a, array1<int>& b, int n) { sort2(a, b, n); }
void sort_into(array1<double>& a, array1<int>& b, int n) { sort2dp(a, b, n); }

// Keys and ids after the sort on the given threads equal the reference's, bit for bit (signed zeros and
// NaNs included).
template <class K>
void expect_reference_order(const char* name, const std::vector<K>& keys) {
  std::vector<K> ref = keys;
  std::vector<int> ref_id(keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) ref_id[i] = static_cast<int>(i) + 1;
  reference_sort(ref, ref_id);
  const int n = static_cast<int>(keys.size());
  for (int threads : {1, 3, 4}) {
    test_force_threads(threads);
    array1<K> a("a");
    array1<int> b("b");
    a.allocate(n);
    b.allocate(n);
    for (int i = 1; i <= n; ++i) {
      a(i) = keys[static_cast<std::size_t>(i - 1)];
      b(i) = i;
    }
    sort_into(a, b, n);
    int wrong = 0;
    for (int i = 1; i <= n; ++i) {
      const std::size_t k = static_cast<std::size_t>(i - 1);
      if (b(i) != ref_id[k] || std::memcmp(&a(i), &ref[k], sizeof(K)) != 0) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << name << " on " << threads << " threads, " << sizeof(K) << "-byte keys";
  }
  test_force_threads(1, default_loop_min_cells);
}

// Pseudo-random integers of a fixed sequence.
struct test_lcg {
  std::uint64_t s = 12345;
  int next(int m) {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<int>((s >> 33) % static_cast<std::uint64_t>(m));
  }
};

template <class K>
void sort_cases() {
  const K nan = std::numeric_limits<K>::quiet_NaN();
  test_lcg r;
  auto make = [&](int n, auto f) {
    std::vector<K> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = f(i);
    return v;
  };
  expect_reference_order("five values", make(40000, [&](int) { return static_cast<K>(0.5 * r.next(5)); }));
  expect_reference_order("a levelled third among distinct depths", make(30001, [&](int i) {
                           return i % 3 == 0 ? K(4.25) : static_cast<K>(3.0 + 1e-4 * r.next(30000));
                         }));
  expect_reference_order("falling in steps", make(20000, [](int i) { return static_cast<K>((20000 - i) / 7); }));
  expect_reference_order("all equal", make(5000, [](int) { return K(2); }));
  expect_reference_order("signed zeros", make(3000, [&](int i) { return i % 2 ? K(-0.0) : K(0.5 * r.next(2)); }));
  expect_reference_order("NaNs among ties", make(3000, [&](int i) { return i % 97 == 5 ? nan : K(r.next(4)); }));
  expect_reference_order("three keys", std::vector<K>{K(3), K(1), K(2)});
  expect_reference_order("one key", std::vector<K>{K(1)});
}

TEST(test_dredge_order, sort_keeps_the_serial_order_of_equal_keys) {
  sort_cases<float>();
  sort_cases<double>();
}

// A sum over a list adds its terms in the order of the list on any number of threads: terms of full
// precision whose sum rounds at nearly every step, against the plain loop.
TEST(test_dredge_order, sums_add_in_the_order_of_the_list) {
  const int n = 100000;
  auto term = [](int k) { return 1.0 / static_cast<double>(k) + static_cast<double>(k % 7) * 1e3; };
  double plain = 0.0;
  for (int k = 1; k <= n; ++k) plain += term(k);
  for (int threads : {1, 3, 4}) {
    test_force_threads(threads);
    EXPECT_EQ(dredge_walk::ordered_sum(n, term), plain) << threads;
  }
  test_force_threads(1, default_loop_min_cells);
}

// ---- Events --------------------------------------------------------------------------------------------

// FNV-1a over the bytes of a few arrays.
struct test_hash {
  std::uint64_t h = 1469598103934665603ULL;
  void add(const void* p, std::size_t bytes) {
    const unsigned char* c = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < bytes; ++i) h = (h ^ c[i]) * 1099511628211ULL;
  }
  template <class T>
  void add(const array_nd<T, 1>& a) { add(a.data(), sizeof(T) * static_cast<std::size_t>(a.size())); }
  template <class T, int R>
  void add(const array_nd<T, R>& a) { add(a.data(), sizeof(T) * static_cast<std::size_t>(a.size())); }
};

struct test_event_bits {
  std::uint64_t bed = 0;  // zb, db and pbk after the events
  std::vector<float> frac;
  std::vector<double> removed, placed;
};

class test_dredge_order_events : public test_dredge {
 protected:
  // 40 x 25 cells of three widths in x and two in y (areas from 64 to 156.25 m^2): the western half the
  // source of a SHALLOW operation dredged to 6 m, the eastern half a UNIFORM area. The source's depths
  // take four values and the area's three, so that most cells tie; the area's limits differ among tied
  // cells, so that the order of filling counts. Three size classes in five layers, the surface layer from
  // 0.05 to 0.25 m thick (cuts go through it) and of shares that differ from cell to cell, so that the
  // removed composition depends on the order of the tied cells. Two events, the second on a source
  // levelled by the first.
  test_event_bits run(int threads) {
    test_reset_blocks();
    const int ni = 40, nj = 25;
    test_grid_options o;
    o.wx.clear();
    for (int i = 1; i <= ni; ++i) o.wx.push_back(i % 3 == 0 ? 8.3f : i % 3 == 1 ? 10.1f : 12.7f);
    for (int j = 1; j <= nj; ++j) o.wy.push_back(j % 2 ? 7.9f : 12.3f);
    o.depth = [](int i, int j) {
      return i <= 20 ? 3.0 + 0.25 * ((7 * i + 3 * j) % 4) : 6.0 + 0.5 * ((i + 2 * j) % 3);
    };
    test_load_cart(dir_, o);
    std::vector<float> src(ni * nj, -999.0f), area(ni * nj, -999.0f);
    for (int j = 1; j <= nj; ++j)
      for (int i = 1; i <= ni; ++i) (i <= 20 ? src : area)[static_cast<std::size_t>((j - 1) * ni + i - 1)] = i <= 20 ? 6.0f : 1.0f;
    test_dataset("src.h5", "S", src);
    test_dataset("area.h5", "A", area);

    sed_def_t& s = sed_def;
    s.sedtrans = true;
    s.singlesize = false;
    s.nsed = 3;
    s.nlay = 5;
    s.dbmin = 0.05f;
    s.dbmax = 0.5f;
    const int nd = geo_def.ncellsD;
    s.db.allocate(nd, 5);
    s.pbk.allocate(nd, 3, 5);
    for (int c = 1; c <= nd; ++c)
      for (int l = 1; l <= 5; ++l) {
        s.db(c, l) = l == 1 ? 0.05f * static_cast<float>(1 + c % 5) : 0.2f;
        const float p1 = 0.1f + 0.07f * static_cast<float>((c * 7 + l) % 11);
        const float p2 = 0.05f + 0.03f * static_cast<float>((c * 5 + 2 * l) % 9);
        s.pbk(c, 1, l) = p1;
        s.pbk(c, 2, l) = p2;
        s.pbk(c, 3, l) = 1.0f - p1 - p2;
      }
    // About 0.3 m over the shallowest third of the source at the first event.
    test_setup("DREDGE_OPERATION_BEGIN\n  DREDGE_BEGIN\n    DEPTH_DATASET src.h5 S\n    DREDGE_RATE 432000000\n"
               "    TRIGGER_METHOD DEPTH\n    TRIGGER_DEPTH 20\n  DREDGE_END\n  PLACEMENT_BEGIN\n    AREA area.h5 A\n"
               "    DEPTH_LIMIT 4\n  PLACEMENT_END\nDREDGE_OPERATION_END\n");
    dredge_operation_type& op = dredge_def.dredge_operations(1);
    for (int k = 1; k <= op.nplacecells(1); ++k) {
      const int c = op.placecells(1, k);
      op.placelimit(1, k) = -geo_def.zb(c) - 0.06f * static_cast<float>((c * 13) % 5);
    }
    test_force_threads(threads);
    test_event_bits r;
    for (int e = 1; e <= 2; ++e) {
      dredge_def.dredge_interval = 1.0f;
      dredge_def.dredge_elapsed = 1.0f;
      dredge_op();
      r.removed.push_back(op.totdredged);
      r.placed.push_back(op.totplaced);
    }
    test_force_threads(1, default_loop_min_cells);
    test_hash h;
    h.add(geo_def.zb);
    h.add(s.db);
    h.add(s.pbk);
    r.bed = h.h;
    for (int k = 1; k <= 3; ++k) r.frac.push_back(dredge_def.dredge_frac(k));
    return r;
  }
};

// The results of the serial walk, recorded before the walk ran in parallel (a different order of the tied
// cells changes the bed and the second placement), then the same bits on every thread count. (The layers'
// hash was recorded again, at 1 thread, when cuts through whole layers came to keep the column's thickness;
// the volumes and the composition are those of the serial walk.)
TEST_F(test_dredge_order_events, tied_depths_give_the_same_bits_on_every_thread_count) {
  const test_event_bits serial{0xcf5ae2130b7c13dcULL,
                               {0x1.ce5636p-2f, 0x1.59b82cp-3f, 0x1.84cdb4p-2f},
                               {0x1.387ff9927335cp+12, 0x1.3880053d5f308p+13},
                               {0x1.387feep+12, 0x1.da8fbdp+12}};
  for (int threads : {1, 3, 4}) {
    const test_event_bits r = run(threads);
    EXPECT_EQ(r.bed, serial.bed) << threads;
    EXPECT_EQ(r.frac, serial.frac) << threads;
    EXPECT_EQ(r.removed, serial.removed) << threads;
    EXPECT_EQ(r.placed, serial.placed) << threads;
  }
}

}  // namespace
}  // namespace zefrin
