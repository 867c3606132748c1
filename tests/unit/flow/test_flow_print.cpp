// The hydrodynamics summary: whole blocks against golden files, and the lines that come and go with the
// settings.
#include <algorithm>

#include "derivatives/der_def.h"
#include "test_flow_fixture.h"
#include "utilities/fortran_format.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {
namespace {

using test_flow_print = test_flow;

// The folder comes from the ZEFRIN_TEST_SOURCE_DIR macro, so golden files are read from the source
// tree and not from the folder the test runs in.
std::string test_golden(const std::string& name) {
  return test_read(std::string(ZEFRIN_TEST_SOURCE_DIR) + "/tests/unit/flow/golden/" + name);
}

TEST_F(test_flow_print, implicit_scheme_with_waves_and_beta_plane) {
  test_grid(3, 3);
  zefrin_def_t& z = zefrin_def;
  z.iyr = 2016;
  z.imon = 7;
  z.iday = 4;
  z.ihr = 10;
  z.dtime = 300.0f;
  z.tdurhrs = 48.0f;
  z.rampdur = 24.0f;
  flow_def.waveflux = true;
  rol_def.roller_mass_flux = true;
  flow_def.icoriolis = 2;
  geo_def.avglat = 27.5f;
  flow_def.ponding = true;
  // 1.0 is the weight that the card TEMPORAL_SCHEME THREE-LEVEL sets; the default is -1.
  flow_def.wtsch = 1.0f;
  flow_init();
  // Throws away what the set-up logged, so that the text compared below is flow_print's alone.
  test_take_log();
  flow_print();
  // Without a thread card: the machine's processors (NNN in the golden file) and one thread used.
  std::string golden = test_golden("flow_summary_implicit.txt");
  // The count is written in width 3 over the three marker characters, so the line keeps its
  // length: 16 processors become " 16". If the golden file lost its marker, find would give npos
  // and replace would throw, which fails the test.
  golden.replace(golden.find("NNN"), 3, ffmt::i(processor_count(), 3));
  EXPECT_EQ(test_take_log(), golden);
}

TEST_F(test_flow_print, explicit_scheme_flow_only) {
  test_grid(3, 3);
  zefrin_def_t& z = zefrin_def;
  z.noptset = optset_flow_only;
  z.iyr = 2008;
  z.imon = 5;
  z.iday = 2;
  z.ihr = 6;
  z.dtime = 0.5f;
  z.tdurhrs = 2.5f;
  z.rampdur = 0.25f;
  flow_def_t& fd = flow_def;
  fd.isolscheme = solscheme_explicit;
  fd.wtemp = 22.5f;
  fd.rhow = 1020.0f;
  fd.irhow = rho_card;
  fd.viskin = 1.1e-6f;
  // A viscosity card leaves the same state behind: the value in viskin and 0 in iviskin.
  fd.iviskin = 0;
  fd.hdry = 0.02f;
  fd.narrowchan = true;
  fd.hdryone = 0.3f;
  fd.hdrytwo = 0.15f;
  geo_def.avglat = -33.25f;
  fd.mturb = turb_constant;
  fd.visconst = 0.05f;
  fd.iexporder = 2;
  fd.iriemann = 3;
  // Fixed counts take the place of a thread card, so the thread lines do not vary with the machine
  // and this golden file needs no marker.
  fd.nprocs = 8;
  fd.nthreads = 4;
  der_def.idergrad = 6;
  der_def.islopelim = 2;
  flow_init();
  test_take_log();
  flow_print();
  EXPECT_EQ(test_take_log(), test_golden("flow_summary_explicit.txt"));
}

// ---- Lines that depend on the settings ------------------------------------------------------------------

// The thread lines: the processors of the machine whether a thread card found them or not, and the count in
// force (1 without a card).
TEST_F(test_flow_print, thread_lines_with_and_without_a_card) {
  struct row {
    int nprocs, nthreads, shown_max, shown_used;
  };
  // In the first row nprocs is 0, so the summary has to ask the machine; in the second it must
  // show the stored 6, whatever the machine has.
  for (const row& r : {row{0, 1, processor_count(), 1}, row{6, 4, 6, 4}}) {
    flow_def.nprocs = r.nprocs;
    flow_def.nthreads = r.nthreads;
    const std::vector<std::string> lines = flow_summary_lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "    Maximum Number of Threads:  " + ffmt::i(r.shown_max, 3)), lines.end())
        << r.nprocs;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "    Number of Threads used:     " + ffmt::i(r.shown_used, 3)), lines.end())
        << r.nprocs;
  }
}

// Compares whole lines, so the value, the padding and the leading blanks must all agree.
bool test_has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}
// rfind with start position 0 can match only at the beginning of a line, which makes it a
// starts-with test. Returning a count lets a caller ask for exactly one line, so a line printed
// twice fails as well as a missing one.
int test_count_prefix(const std::vector<std::string>& lines, const std::string& prefix) {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

TEST_F(test_flow_print, small_implicit_time_step_warns) {
  zefrin_def.dtime = 0.5f;
  const std::vector<std::string> lines = flow_summary_lines();
  const auto it = std::find(lines.begin(), lines.end(), "   Solution Scheme:            IMPLICIT");
  ASSERT_NE(it, lines.end());
  // The distance counts the scheme line itself, so 3 guarantees that the two lines read through it
  // + 1 and it + 2 exist.
  ASSERT_GE(std::distance(it, lines.end()), 3);
  EXPECT_EQ(*(it + 1), "");
  EXPECT_EQ(*(it + 2), " WARNING: Extremely small time step for implicit scheme");
  // The limit is tried from both sides: a step of 0.5 warns, a step of 1.0 does not.
  zefrin_def.dtime = 1.0f;
  EXPECT_FALSE(test_has(flow_summary_lines(), " WARNING: Extremely small time step for implicit scheme"));
}

TEST_F(test_flow_print, turbulence_and_wave_coefficient_lines) {
  struct row {
    int mturb, noptset;
    int bottom, horizontal, wave;
  };
  // The current's lines follow mturb: bottom shear appears in the rows from 2 up, horizontal shear
  // in those from 3 up. The last row puts mturb back to 0 and changes noptset to 3, which shows
  // that the wave lines do not depend on the turbulence model.
  for (const row& r : {row{0, 2, 0, 0, 0}, row{1, 2, 0, 0, 0}, row{2, 2, 1, 0, 0}, row{3, 2, 1, 1, 0},
                       row{5, 2, 1, 1, 0}, row{0, 3, 0, 0, 1}}) {
    SCOPED_TRACE(testing::Message() << "mturb " << r.mturb << " noptset " << r.noptset);
    flow_def.mturb = r.mturb;
    zefrin_def.noptset = r.noptset;
    const std::vector<std::string> lines = flow_summary_lines();
    EXPECT_EQ(test_count_prefix(lines, "    Constant:                  "), 1);
    EXPECT_EQ(test_count_prefix(lines, "    Current Bottom Shear:      "), r.bottom);
    EXPECT_EQ(test_count_prefix(lines, "    Current Horizontal Shear:  "), r.horizontal);
    EXPECT_EQ(test_count_prefix(lines, "    Wave Bottom Shear:         "), r.wave);
    EXPECT_EQ(test_count_prefix(lines, "    Wave Breaking:             "), r.wave);
    EXPECT_EQ(test_count_prefix(lines, "  Wave Mass Flux:"), r.wave);
  }
  // Waves without their mass flux: no roller line.
  const std::vector<std::string> lines = flow_summary_lines();
  // The last row's settings, mturb 0 and noptset 3, are still in force here, and waveflux was
  // never switched on.
  EXPECT_TRUE(test_has(lines, "  Wave Mass Flux:               OFF"));
  EXPECT_EQ(test_count_prefix(lines, "    Roller Mass Flux:"), 0);
}

TEST_F(test_flow_print, solver_lines) {
  flow_def.maxit = 1000;  // overflows its field
  flow_def.isolver = solver_gssor;
  std::vector<std::string> lines = flow_summary_lines();
  EXPECT_TRUE(test_has(lines, "    Maximum Solver Iterations:  ***"));
  EXPECT_TRUE(test_has(lines, "    Matrix Solver:              GAUSS-SEIDEL-SOR"));
  // This test sets no SOR constant, so 1.800 is the default.
  EXPECT_TRUE(test_has(lines, "    SOR Constant:               1.800"));
  flow_def.isolver = solver_hybrid;
  EXPECT_TRUE(test_has(flow_summary_lines(), "    SOR Constant:               1.800"));
  flow_def.isolver = solver_gmres;
  EXPECT_EQ(test_count_prefix(flow_summary_lines(), "    SOR Constant:"), 0);

  // isolver still holds solver_gmres, so it is the semi-implicit scheme alone that removes the
  // solver line.
  flow_def.isolscheme = solscheme_semi;
  lines = flow_summary_lines();
  EXPECT_TRUE(test_has(lines, "   Solution Scheme:             SEMI_IMPLICIT"));
  EXPECT_EQ(test_count_prefix(lines, "    Matrix Solver:"), 0);
}

TEST_F(test_flow_print, salinity_lines_unless_density_and_viscosity_are_given) {
  struct row {
    int irhow, iviskin;
    bool shown;
  };
  // Only irhow 0 together with iviskin 0 or 1 hides the lines: {0, 1} hides them although iviskin
  // is not zero, while {1, 0} shows them.
  for (const row& r : {row{2, 2, true}, row{0, 2, true}, row{1, 0, true}, row{0, 1, false}, row{0, 0, false}}) {
    SCOPED_TRACE(testing::Message() << "irhow " << r.irhow << " iviskin " << r.iviskin);
    flow_def.irhow = r.irhow;
    flow_def.iviskin = r.iviskin;
    const std::vector<std::string> lines = flow_summary_lines();
    EXPECT_EQ(test_count_prefix(lines, "    Salinity:"), r.shown ? 1 : 0);
    EXPECT_EQ(test_has(lines, "      Note: Used for constant viscosity and density if not specified"), r.shown);
  }
}

}  // namespace
}  // namespace zefrin
