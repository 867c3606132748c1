// Interpolation coefficients between the flow grid and the wave grid: built, saved, read back, and rebuilt
// whenever the cache no longer fits; the appliers on the tables.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "sediment/sed_def.h"
#include "steering/flow_wavegrid_def.h"
#include "steering/steering.h"
#include "steering/steering_def.h"
#include "steering/wave_flowgrid_def.h"
#include "steering/wave_wavegrid_def.h"
#include "test_close.h"
#include "test_fixture.h"
#include "test_grid.h"
#include "utilities/run_stopped.h"
#include "waves/wave_def.h"

using namespace zefrin;

namespace {

// Reads a record file (4-byte length, bytes, length) and prints what the test checks: the record count,
// the first record, and per flow-to-wave body the counts with their cell and weight record lengths.
// With "patch k v" it overwrites the first integer of record k (1-based) with v.
const char* const test_reader = R"(
import struct, sys
data = open(sys.argv[1], 'rb').read()
recs, pos = [], 0
while pos < len(data):
    (n,) = struct.unpack_from('<i', data, pos)
    body = data[pos + 4:pos + 4 + n]
    (m,) = struct.unpack_from('<i', data, pos + 4 + n)
    assert m == n and len(body) == n, 'bad record'
    recs.append((pos + 4, body))
    pos += 8 + n
if len(sys.argv) > 3 and sys.argv[2] == 'patch':
    k, v = int(sys.argv[3]), int(sys.argv[4])
    off = recs[k - 1][0]
    data = data[:off] + struct.pack('<i', v) + data[off + 4:]
    open(sys.argv[1], 'wb').write(data)
    sys.exit(0)
(version,) = struct.unpack('<i', recs[0][1])
out = [len(recs), version]
if version == 8:
    for k in range(6, len(recs), 3):
        (n,) = struct.unpack('<i', recs[k][1])
        out.append('%d:%d:%d' % (n, len(recs[k + 1][1]) // 4, len(recs[k + 2][1]) // 4))
print(' '.join(str(x) for x in out))
)";

// The members describe one coupled set-up, and test_setup turns them into the global definitions
// and the two coefficient tables. The cache files stay in the test's folder between calls, so a
// second call with the same members finds the files of the first. A test changes a member or a
// file in between to see whether the cache is still accepted.
class test_steer_interp : public test_in_folder {
 public:  // the change table of a test sets these
  test_steer_interp() : test_in_folder("zefrin_steer_interp_") {
    flow_grid.ni = 6;
    flow_grid.nj = 5;
    flow_grid.dx = flow_grid.dy = 10.0f;
  }

  test_grid_options flow_grid;
  int wave_ni = 8, wave_nj = 6;
  // With 10 m cells the wave grid covers x from -15 to 65 and y from -12 to 48, while the flow
  // grid covers 0 to 60 and 0 to 50. The first column has its centres at x = -10 and the first row
  // at y = -7, so some wave cells lie outside the flow grid.
  float wave_x0 = -15.0f, wave_y0 = -12.0f, wave_azim = 0.0f;
  // Hook for settings in the global definitions. test_setup calls it after its reset and after
  // steer_init, so the values it sets are the ones the coefficient routines see; values set before
  // test_setup would not survive the reset.
  std::function<void()> before_coefficients = [] {};

  // One coupled set-up as far as the coefficients; returns the log it wrote.
  std::string test_setup() {
    test_reset_keeping_log();
    test_load_cart(dir_, flow_grid);
    flow_def.iwet.allocate(geo_def.ncellsD);
    flow_def.iwet.fill(1);
    // The paths end in a slash because the file name is appended directly, as flwav() and wavfl()
    // expect. Each direction has its own folder, so one cache can be damaged or removed without
    // touching the other.
    zefrin_def.flowpath = (dir_ / "flow").string() + "/";
    zefrin_def.wavepath = (dir_ / "wave").string() + "/";
    std::filesystem::create_directories(dir_ / "flow");
    std::filesystem::create_directories(dir_ / "wave");
    wave_def_t& w = wave_def;
    w.NI = wave_ni;
    w.NJ = wave_nj;
    w.dx_wav.allocate(wave_ni);
    w.dy_wav.allocate(wave_nj);
    w.dx_wav.fill(10.0f);
    w.dy_wav.fill(10.0f);
    w.dep_wav.allocate(wave_ni, wave_nj);
    w.dep_wav.fill(3.0f);
    w.x0_wav = wave_x0;
    w.y0_wav = wave_y0;
    w.azim_wav = wave_azim;
    steer_init();
    before_coefficients();
    // Drops what the set-up has logged so far, so that the returned text holds only the messages
    // of the two coefficient routines.
    test_take_log();
    interp_coef_flwav();
    interp_coef_wavfl();
    return test_take_log();
  }
  std::string flwav() const { return (dir_ / "flow" / "Intpcoef_flwav.bin").string(); }
  std::string wavfl() const { return (dir_ / "wave" / "Intpcoef_wavfl.bin").string(); }

  // Runs the reader script on the arguments and returns what it printed; a patch prints nothing
  // and gives an empty string. The check is an EXPECT because an ASSERT cannot be used in a
  // function that returns a value, so a failed script is reported and the test goes on.
  std::string test_python(const std::string& args) const {
    const std::string script = test_write("reader.py", test_reader);
    const std::string out = test_path("reader.out");
    const int rc = std::system(("/usr/bin/python3 " + script + " " + args + " > " + out).c_str());
    EXPECT_EQ(rc, 0) << args;
    std::string s = test_read(out);
    // Python's print ends with a newline; without it the result can be compared whole, as for the
    // wave-to-flow file.
    if (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }
};

bool has(const std::string& log, const std::string& text) { return log.find(text) != std::string::npos; }

TEST_F(test_steer_interp, built_saved_and_read_back) {
  const std::string first = test_setup();
  // The set-up gives no extrapolation distance, so 20 m is the value that applies without a
  // setting, here with 10 m cells on both grids.
  EXPECT_TRUE(has(first, "Calculating flow-to-wave interpolation coefficients\n   Extrapolation distance:    20.000 m"))
      << first;
  EXPECT_TRUE(has(first, "Saving flow-to-wave interpolation coefficients"));
  EXPECT_TRUE(has(first, "Calculating wave-to-flow interpolation coefficients\n   Extrapolation distance:    20.000 m"));
  EXPECT_TRUE(has(first, "Saving wave-to-flow interpolation coefficients"));
  // Keep the built tables.
  std::vector<int> ifl(flow_wavegrid_def.iflwav.begin(), flow_wavegrid_def.iflwav.end());
  // These must be copies, because the second test_setup fills the same global tables again.
  std::vector<float> cfl(flow_wavegrid_def.cflwav.begin(), flow_wavegrid_def.cflwav.end());
  std::vector<int> iwf(wave_flowgrid_def.iwavfl.begin(), wave_flowgrid_def.iwavfl.end());
  std::vector<float> cwf(wave_flowgrid_def.cwavfl.begin(), wave_flowgrid_def.cwavfl.end());

  // The files in their record layout: one record per header item, then three per wave cell (count, at least
  // one cell, as many weights) and two per flow cell.
  std::istringstream fl(test_python(flwav()));
  int nrec = 0, version = 0;
  fl >> nrec >> version;
  EXPECT_EQ(version, 8);
  // Six header records and three for each of the 8 x 6 wave cells: 6 + 3 x 48 = 150.
  EXPECT_EQ(nrec, 6 + 3 * wave_ni * wave_nj);
  int outside = 0;
  for (std::string cell; fl >> cell;) {
    int n = 0, nc = 0, nw = 0;
    // A token reads count:cells:weights. A malformed one ends the test here, since the three
    // numbers would mean nothing below.
    ASSERT_EQ(std::sscanf(cell.c_str(), "%d:%d:%d", &n, &nc, &nw), 3);
    // A count of 4 needs 4 cells and 4 weights. A count of 0 or less still needs one of each, so
    // that no record is empty and every wave cell keeps its three records.
    EXPECT_EQ(nc, std::max(n, 1));
    EXPECT_EQ(nw, nc);
    if (n <= 0) ++outside;
  }
  EXPECT_GT(outside, 0);  // the wave grid reaches beyond the flow grid
  // The reader lists bodies for version 8 only, so for this file it prints just the record count
  // and version 7: five header records plus two per flow cell, ghost cells included.
  EXPECT_EQ(test_python(wavfl()), std::to_string(5 + 2 * geo_def.ncellsD) + " 7");

  // A second set-up reads both and says only that.
  const std::string second = test_setup();
  EXPECT_TRUE(has(second, "Reading flow-to-wave interpolation coefficients"));
  EXPECT_TRUE(has(second, "Reading wave-to-flow interpolation coefficients"));
  EXPECT_FALSE(has(second, "Calculating"));
  EXPECT_FALSE(has(second, "Saving"));
  // The comparison is exact, without a tolerance: the tables are stored in binary and must come
  // back bit for bit.
  EXPECT_EQ(std::vector<int>(flow_wavegrid_def.iflwav.begin(), flow_wavegrid_def.iflwav.end()), ifl);
  EXPECT_EQ(std::vector<float>(flow_wavegrid_def.cflwav.begin(), flow_wavegrid_def.cflwav.end()), cfl);
  EXPECT_EQ(std::vector<int>(wave_flowgrid_def.iwavfl.begin(), wave_flowgrid_def.iwavfl.end()), iwf);
  EXPECT_EQ(std::vector<float>(wave_flowgrid_def.cwavfl.begin(), wave_flowgrid_def.cwavfl.end()), cwf);
}

// Each row starts from fresh caches built with the base settings, applies one change and sets up
// again. The log then tells which file was rebuilt. Rows that affect one direction also check that
// the other cache is still read, so a needless rebuild fails as well.
TEST_F(test_steer_interp, a_cache_that_no_longer_fits_is_rebuilt) {
  struct change {
    std::string name;
    bool flwav, wavfl;  // which file must be rebuilt
    std::function<void(test_steer_interp&)> apply;
  };
  // Fixes both distances explicitly, with 1 m as the base, so that a row can shift one of them by
  // a millimetre or less and leave the other alone.
  auto distances = [](float flow, float wave) {
    steering_def.flowextrapflag = steering_def.waveextrapflag = 1;
    steering_def.flowextrapdist = flow;
    steering_def.waveextrapdist = wave;
  };
  // The patched records follow from the layouts. The flow-to-wave file has 6 header records, then
  // count, cells and weights per wave cell, so record 8 starts with the first flow cell of wave
  // cell 1. The wave-to-flow file has 5 header records, so record 6 is the first one of flow cell
  // 1.
  const std::vector<change> changes = {
      {"nothing", false, false, [&](test_steer_interp& t) { t.before_coefficients = [&] { distances(1.0f, 1.0f); }; }},
      {"grid modification number", true, true,
       [&](test_steer_interp& t) { t.before_coefficients = [&] { distances(1.0f, 1.0f), geo_def.gridmodnum = 3; }; }},
      {"flow distance 0.001 m", true, false,
       [&](test_steer_interp& t) { t.before_coefficients = [&] { distances(1.001f, 1.0f); }; }},
      {"wave distance 0.0001 m", false, true,
       [&](test_steer_interp& t) { t.before_coefficients = [&] { distances(1.0f, 1.0001f); }; }},
      {"nmaxnodecells", true, false,
       [&](test_steer_interp& t) { t.before_coefficients = [&] { distances(1.0f, 1.0f), geo_def.nmaxnodecells = 8; }; }},
      {"cell count", true, true, [&](test_steer_interp& t) { t.flow_grid.ni = 7; }},
      {"moved wave grid", true, true, [&](test_steer_interp& t) { t.wave_x0 += 5.0f; }},
      {"turned wave grid", true, true, [&](test_steer_interp& t) { t.wave_azim = 30.0f; }},
      {"body cut short", true, true,
       [&](test_steer_interp& t) {
         // Ten bytes take the closing length of the last record and six bytes before it. The
         // header records stay whole, so the damage shows only once the body is read.
         for (const std::string& f : {t.flwav(), t.wavfl()})
           std::filesystem::resize_file(f, std::filesystem::file_size(f) - 10);
       }},
      {"cell past ncellsD", true, false,
       [&](test_steer_interp& t) { t.test_python(t.flwav() + " patch 8 " + std::to_string(geo_def.ncellsD + 1)); }},
      {"wave column past nx", false, true,
       [&](test_steer_interp& t) { t.test_python(t.wavfl() + " patch 6 " + std::to_string(t.wave_ni + 1)); }},
      {"a negated row only", false, true, [&](test_steer_interp& t) { t.test_python(t.wavfl() + " patch 6 -1"); }},
  };
  for (const change& c : changes) {
    // Undoes what an earlier row did to the members. Changes a row made in the global definitions
    // need no undoing here, as test_setup resets those.
    flow_grid.ni = 6;
    wave_x0 = -15.0f;
    wave_azim = 0.0f;
    before_coefficients = [&] { distances(1.0f, 1.0f); };
    std::filesystem::remove(flwav());
    std::filesystem::remove(wavfl());
    test_setup();
    // Comes after the first set-up because some rows need the files on disk and the current
    // geo_def.ncellsD.
    c.apply(*this);
    const std::string log = test_setup();
    EXPECT_EQ(has(log, "Calculating flow-to-wave"), c.flwav) << c.name << "\n" << log;
    // A damaged body is found while reading, after the reading message.
    EXPECT_TRUE(c.flwav || has(log, "Reading flow-to-wave")) << c.name;
    EXPECT_EQ(has(log, "Calculating wave-to-flow"), c.wavfl) << c.name << "\n" << log;
    EXPECT_TRUE(c.wavfl || has(log, "Reading wave-to-flow")) << c.name;
    // After a rebuild the files fit again.
    EXPECT_FALSE(has(test_setup(), "Calculating")) << c.name;
  }
}

TEST_F(test_steer_interp, a_folder_in_place_of_a_cache_file_stops_the_run) {
  test_setup();
  // The file has to go first, as a directory cannot be created under a name that is taken.
  std::filesystem::remove(flwav());
  std::filesystem::create_directory(flwav());
  EXPECT_THROW(test_setup(), run_stopped);
  // The exception leaves test_setup before it returns its log, so the message is read from the log
  // file itself.
  EXPECT_TRUE(has(test_read(diag_def.dgfile), "Could not open interpolation coefficient file: " + flwav()));
}

TEST_F(test_steer_interp, appliers_carry_fields_both_ways) {
  // Wave grid on the flow grid's centres, turned by nothing: a linear field crosses unchanged inside.
  wave_ni = 6;
  wave_nj = 5;
  wave_x0 = 0.0f;
  wave_y0 = 0.0f;
  test_setup();
  const int nd = geo_def.ncellsD, nc = geo_def.ncells;
  array2<float> fw("test.fw"), gw("test.gw");
  fw.allocate(wave_ni, wave_nj);
  gw.allocate(wave_ni, wave_nj);
  for (int i = 1; i <= wave_ni; ++i)
    for (int j = 1; j <= wave_nj; ++j) {
      // The field is 2i + j, and the second component is its negative, so swapped components would
      // show up.
      fw(i, j) = 2.0f * static_cast<float>(i) + static_cast<float>(j);
      gw(i, j) = -fw(i, j);
    }
  array1<float> ff("test.ff"), gf("test.gf");
  ff.allocate(nd);
  gf.allocate(nd);
  interp_scal_wavfl(fw, ff);
  // From here on gf holds the first component and ff the second; both are the input of the way
  // back.
  interp_vec_wavfl(fw, gw, gf, ff);
  for (int c = 1; c <= nc; ++c) {
    // A centre at x = 25, y = 15 belongs to column 3 and row 2, which gives 2 x 3 + 2 = 8.
    const float expect = 2.0f * (geo_def.x(c) + 5.0f) / 10.0f + (geo_def.y(c) + 5.0f) / 10.0f;
    EXPECT_TRUE(test_close(gf(c), expect, 1e-4)) << c;
    EXPECT_TRUE(test_close(ff(c), -expect, 1e-4)) << c;
  }
  // And back: a wet-weighted mean of coincident cells gives the flow values; a dry cell does not count.
  array2<float> back("test.back"), backy("test.backy");
  back.allocate(wave_ni, wave_nj);
  backy.allocate(wave_ni, wave_nj);
  interp_scal_flwav(gf, back, 3);
  interp_vec_flwav(gf, ff, back, backy, 3);
  for (int i = 1; i <= wave_ni; ++i)
    for (int j = 1; j <= wave_nj; ++j) {
      EXPECT_TRUE(test_close(back(i, j), fw(i, j), 1e-4)) << i << " " << j;
      EXPECT_TRUE(test_close(backy(i, j), gw(i, j), 1e-4)) << i << " " << j;
    }
  flow_def.iwet.fill(0);
  interp_scal_flwav(gf, back, 3);
  // With every flow cell dry there is nothing to average, and the wave cell gets -999 instead of a
  // value.
  EXPECT_EQ(back(3, 3), -999.0f);
}

}  // namespace

namespace {

TEST_F(test_steer_interp, set_up_copies_the_wave_grid_and_settles_the_bed_method) {
  wave_ni = 3;
  wave_nj = 2;
  struct row {
    bool sedtrans;
    int card, settled;
    bool depw0;
  };
  // The bed cannot change: 0 whatever the card; with sediment a negative value becomes 1, 0 stays.
  for (const row& r : {row{false, 2, 0, false}, row{false, 1, 0, false}, row{true, 0, 0, false},
                       row{true, -1, 1, true}, row{true, 2, 2, true}}) {
    // test_setup has already called steer_init once, so the three definitions are replaced by new
    // ones and steer_init runs again with the row's values. Without that, depw0 could not be
    // judged for this row alone. The card must be set before the call, which overwrites it with
    // the settled value.
    before_coefficients = [&] {
      zefrin_def.izb_f2w = r.card;
      sed_def.sedtrans = r.sedtrans;
      wave_flowgrid_def = wave_flowgrid_def_t{};
      wave_wavegrid_def = wave_wavegrid_def_t{};
      flow_wavegrid_def = flow_wavegrid_def_t{};
      wave_def.dx_wav(1) = 10.0f;
      wave_def.dx_wav(2) = 20.0f;
      wave_def.dx_wav(3) = 30.0f;
      steer_init();
    };
    test_setup();
    EXPECT_EQ(zefrin_def.izb_f2w, r.settled) << r.card;
    EXPECT_EQ(flow_wavegrid_def.depw0.allocated(), r.depw0) << r.card;
  }
  const wave_wavegrid_def_t& w = wave_wavegrid_def;
  EXPECT_EQ(w.nxy, 6);
  // A centre is the sum of the widths before it plus half its own: 10 / 2 = 5, 10 + 20 / 2 = 20
  // and 10 + 20 + 30 / 2 = 45. The unequal widths tell this apart from a multiple of one cell
  // size.
  EXPECT_FLOAT_EQ(w.xw(1), 5.0f);
  EXPECT_FLOAT_EQ(w.xw(2), 20.0f);
  EXPECT_FLOAT_EQ(w.xw(3), 45.0f);
  EXPECT_FLOAT_EQ(w.yw(2), 15.0f);
  EXPECT_EQ(flow_wavegrid_def.depw(3, 2), 3.0f);
  EXPECT_EQ(w.x0w, wave_x0);
  EXPECT_EQ(wave_flowgrid_def.Wper(geo_def.ncellsD), 1.0f);
  EXPECT_EQ(wave_flowgrid_def.Wlen(1), 1.0f);
  EXPECT_EQ(wave_flowgrid_def.wetmask(1), 1.0f);  // 1 m deep
  EXPECT_EQ(wave_flowgrid_def.wetmask(geo_def.ncellsD), 0.0f);  // a ghost cell
  // Releases the wave grid's widths and centres but keeps the field arrays such as hgtw. The
  // reference w sees this because it refers to the global definition.
  freememory_fl_wav();
  EXPECT_FALSE(w.xw.allocated() || w.yw.allocated() || w.dxw.allocated() || w.dyw.allocated());
  EXPECT_TRUE(w.hgtw.allocated());
}

}  // namespace
