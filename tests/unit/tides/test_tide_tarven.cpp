// The TARVEN-format database reader on small files written here: constituent selection, node blocks,
// interpolation of amplitude-phase pairs, and the stops on bad files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "boundaries/tide_lib.h"
#include "geospatial/geo_lib.h"
#include "test_close.h"
#include "test_fixture.h"
#include "utilities/run_files_def.h"
#include "utilities/run_stopped.h"

namespace zefrin {
namespace {

using namespace tide_lib;

class test_tarven : public test_in_folder {
 protected:
  test_tarven() : test_in_folder("zefrin_tides_") {}

  // A ".tdb" file of the named constituents at the given nodes; node n, constituent c has water-level
  // amplitude n + c/10, phase 10 c, u amplitude (n + c/10)/100, phase 20 c, v amplitude (n + c/10)/1000,
  // phase 30 c.
  std::string test_tdb(const std::string& name, const std::vector<std::string>& cons, const std::vector<int>& nodes,
                       int ndrop = 0) {
    std::ostringstream s;
    s << cons.size() << "\n";
    for (std::size_t c = 0; c < cons.size(); ++c) s << 1.0e-4 * static_cast<double>(c + 1) << " 1.0 0.0 " << cons[c] << "\n";
    s << nodes.size() << "\n";
    for (int n : nodes) {
      s << n;
      for (std::size_t c = 1; c <= cons.size() - static_cast<std::size_t>(ndrop); ++c)
        s << " " << n + 0.1 * static_cast<double>(c) << " " << 10 * c;
      s << "\n";
      for (std::size_t c = 1; c <= cons.size(); ++c)
        s << " " << (n + 0.1 * static_cast<double>(c)) / 100 << ", " << 20 * c;
      s << "\n";
      for (std::size_t c = 1; c <= cons.size(); ++c)
        s << " " << (n + 0.1 * static_cast<double>(c)) / 1000 << " " << 30 * c;
      s << "\n";
    }
    return test_write(name, s.str());
  }
};

array1<std::string> test_names(const std::vector<std::string>& v) {
  array1<std::string> a;
  a.allocate(static_cast<int>(v.size()));
  for (int i = 1; i <= a.size(); ++i) a(i) = v[static_cast<std::size_t>(i - 1)];
  return a;
}

TEST_F(test_tarven, read_selects_constituents_and_nodes) {
  const std::string f = test_tdb("db.tdb", {"M2", "S2", "K1"}, {1, 2, 3, 4, 5});
  array1<int> want;
  want.allocate(2);
  want(1) = 2;
  want(2) = 5;
  array1<std::string> names, req = test_names({"M2", "XX", "K1"});
  array1<float> speeds;
  array2<float> amp, pha, ua, up, va, vp;
  int ncon = 3;
  tdb_tarven_read(f, 2, want, 3, req, ncon, names, speeds, amp, pha, true, ua, up, va, vp);
  ASSERT_EQ(ncon, 2);
  EXPECT_EQ(names(1), "M2");
  EXPECT_EQ(names(2), "K1");
  EXPECT_TRUE(test_close(speeds(2), 3.0e-4 * 3600.0 * 57.295776, 0.0, 1e-6));
  // Node 5, K1 (third in the file).
  EXPECT_TRUE(test_close(amp(2, 2), 5.3, 1e-6));
  EXPECT_EQ(pha(2, 2), 30.0f);
  EXPECT_TRUE(test_close(ua(2, 2), 0.053, 1e-7));
  EXPECT_EQ(up(2, 2), 60.0f);
  EXPECT_TRUE(test_close(va(1, 1), 0.0021, 1e-8));
  EXPECT_EQ(vp(1, 1), 30.0f);

  // Nothing requested: every constituent in file order, velocity records passed over.
  ncon = 0;
  tdb_tarven_read(f, 2, want, 0, req, ncon, names, speeds, amp, pha, false, ua, up, va, vp);
  ASSERT_EQ(ncon, 3);
  EXPECT_EQ(names(2), "S2");
  EXPECT_TRUE(test_close(amp(1, 3), 2.3, 1e-6));
}

TEST_F(test_tarven, read_stops_on_bad_files) {
  std::vector<std::string> c38;
  for (int k = 1; k <= 39; ++k) c38.push_back("C" + std::to_string(k));
  const std::string ok38 = test_tdb("c38.tdb", std::vector<std::string>(c38.begin(), c38.end() - 1), {1});
  const std::string bad39 = test_tdb("c39.tdb", c38, {1});
  const std::string db = test_tdb("db.tdb", {"M2", "K1"}, {1, 2, 4});
  const std::string unordered = test_tdb("unordered.tdb", {"M2", "K1"}, {1, 4, 2});
  const std::string shortrec = test_tdb("short.tdb", {"M2", "K1"}, {1, 2}, 1);
  array1<std::string> names, req;
  array1<float> speeds;
  array2<float> amp, pha, ua, up, va, vp;
  auto read = [&](const std::string& f, std::vector<int> nodes) {
    array1<int> want;
    want.allocate(static_cast<int>(nodes.size()));
    for (int i = 1; i <= want.size(); ++i) want(i) = nodes[static_cast<std::size_t>(i - 1)];
    int ncon = 0;
    tdb_tarven_read(f, want.size(), want, 0, req, ncon, names, speeds, amp, pha, false, ua, up, va, vp);
    return ncon;
  };
  EXPECT_EQ(read(ok38, {1}), 38);
  EXPECT_THROW(read(bad39, {1}), run_stopped);
  EXPECT_THROW(read((dir_ / "none.tdb").string(), {1}), run_stopped);
  EXPECT_THROW(read(db, {3}), run_stopped);         // not in the file
  EXPECT_THROW(read(db, {2, 7}), run_stopped);      // past the end
  EXPECT_THROW(read(unordered, {2, 4}), run_stopped);
  EXPECT_THROW(read(shortrec, {2}), run_stopped);  // a column lacking is not a zero
}

TEST(test_tide_interp, complex_pairs) {
  // Point 1 halfway between nodes 1 and 2, point 2 outside every triangle.
  array2<int> index;
  array2<float> weight;
  index.allocate(4, 2);
  weight.allocate(3, 2);
  index(1, 1) = 3;
  index(2, 1) = 1;
  index(3, 1) = 2;
  index(4, 1) = 3;
  weight(1, 1) = 0.5f;
  weight(2, 1) = 0.5f;
  index(1, 2) = 0;
  index(2, 2) = 1;
  weight(1, 2) = 1.0f;
  array2<float> amp, pha, pamp, ppha;
  amp.allocate(3, 1);
  pha.allocate(3, 1);
  amp = 2.0f;
  pha(1, 1) = 350.0f;
  pha(2, 1) = 20.0f;
  pamp.allocate(2, 1);
  ppha.allocate(2, 1);
  tdb_interp_tri(2, index, weight, 1, amp, pha, pamp, ppha);
  EXPECT_TRUE(test_close(ppha(1, 1), 5.0, 2e-4));
  EXPECT_TRUE(test_close(pamp(1, 1), 2.0 * 0.96593, 1e-5));
  EXPECT_EQ(pamp(2, 1), 0.0f);
  EXPECT_EQ(ppha(2, 1), 0.0f);
}

// The whole reader on a two-triangle square mesh: an amplitude linear in x and y with one phase is
// reproduced exactly inside, and a point off the mesh gets nothing.
TEST_F(test_tarven, mesh_to_points) {
  array1<float> x, y, dep;
  array2<int> conn;
  x.allocate(4);
  y.allocate(4);
  dep.allocate(4);
  conn.allocate(3, 2);
  const float xs[] = {0.0f, 10.0f, 10.0f, 0.0f}, ys[] = {0.0f, 0.0f, 10.0f, 10.0f};
  for (int i = 1; i <= 4; ++i) {
    x(i) = xs[i - 1];
    y(i) = ys[i - 1];
    dep(i) = 5.0f;
  }
  conn(1, 1) = 1, conn(2, 1) = 2, conn(3, 1) = 3;
  conn(1, 2) = 1, conn(2, 2) = 3, conn(3, 2) = 4;
  geo_lib::write_grid14((dir_ / "talvik.grd").string(), "square", 2, 4, x, y, dep, conn);
  run_files_def = run_files_def_t{};  // the fixture file the program's writer made is read as an input
  std::ostringstream s;
  s << "1\n1.405189e-4 1 0 M2\n4\n";
  for (int i = 1; i <= 4; ++i) {
    const float a = 1.0f + 0.1f * xs[i - 1] + 0.2f * ys[i - 1];
    s << i << " " << a << " 30\n" << a / 10 << " 40\n" << a / 100 << " 50\n";
  }
  test_write("talvik.tdb", s.str());

  array1<float> px, py;
  px.allocate(4);
  py.allocate(4);
  px(1) = 2.0f, py(1) = 7.0f;    // upper triangle
  px(2) = 6.0f, py(2) = 1.0f;    // lower triangle
  px(3) = 11.0f, py(3) = -1.0f;  // off the mesh; with point 4 it spans the whole mesh
  px(4) = -1.0f, py(4) = 11.0f;
  array1<std::string> names, req;
  array1<float> speeds;
  array2<float> amp, pha;
  tarven_vel_t vel;
  int ncon = 0;
  tide_tarven("TALVIK", dir_.string(), 4, px, py, 0, req, ncon, names, speeds, amp, pha, &vel);
  ASSERT_EQ(ncon, 1);
  EXPECT_TRUE(test_close(speeds(1), 28.984104, 1e-4));
  EXPECT_TRUE(test_close(amp(1, 1), 1.0 + 0.2 + 1.4, 1e-5));
  EXPECT_TRUE(test_close(amp(2, 1), 1.0 + 0.6 + 0.2, 1e-5));
  EXPECT_TRUE(test_close(pha(1, 1), 30.0, 1e-3));
  EXPECT_TRUE(test_close(vel.uamp(2, 1), 0.18, 1e-6));
  EXPECT_TRUE(test_close(vel.vpha(1, 1), 50.0, 1e-3));
  EXPECT_EQ(amp(3, 1), 0.0f);
  EXPECT_EQ(pha(3, 1), 0.0f);
  EXPECT_EQ(vel.vamp(3, 1), 0.0f);

  // A point alone inside one triangle (no node in the points' rectangle) still finds its triangle.
  ncon = 0;
  tide_tarven("TALVIK", dir_.string(), 1, px, py, 0, req, ncon, names, speeds, amp, pha);
  EXPECT_TRUE(test_close(amp(1, 1), 1.0 + 0.2 + 1.4, 1e-5));

  // No database node near the points: nothing kept, nothing read, zeros.
  px(1) = 100.0f, py(1) = 100.0f;
  px(2) = 101.0f, py(2) = 101.0f;
  ncon = 0;
  tide_tarven("TALVIK", dir_.string(), 2, px, py, 0, req, ncon, names, speeds, amp, pha);
  EXPECT_EQ(ncon, 1);
  EXPECT_EQ(amp(1, 1), 0.0f);
  EXPECT_EQ(pha(2, 1), 0.0f);

  EXPECT_THROW(tide_tarven("TPXO", dir_.string(), 4, px, py, 0, req, ncon, names, speeds, amp, pha), run_stopped);
}

}  // namespace
}  // namespace zefrin
