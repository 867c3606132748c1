// Restarts that keep the sediment: the hot-start file of a run read back by the set-up of the next (bed,
// concentrations, layers and fractions), the budget of the continued run, equilibrium concentrations when
// the file holds none, and a composition rebuilt from a D50 dataset.
#include <gtest/gtest.h>
#include <hdf5.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "output/hotstart.h"
#include "output/hotstart_def.h"
#include "output/out_lib.h"
#include "sediment/sed_bedlevel.h"
#include "sediment/sed_def.h"
#include "sediment/sed_step.h"
#include "sediment/test_sed_basin.h"
#include "sediment/test_sed_gyre.h"
#include "test_fixture.h"

namespace zefrin {
namespace {

const char* const three = "CALC_SEDIMENT_TRANSPORT ON\nTRANSPORT_FORMULA VAN_RIJN\nMULTIPLE_GRAIN_SIZES 3 0.1 0.2 0.4\n"
                          "SEDIMENT_SIZE_CLASS_FRACTIONS 3 2 1 1\n";

class test_sed_restart : public test_sed_basin {
 protected:
  static std::vector<float> active(const array1<float>& a) {
    return std::vector<float>(a.begin(), a.begin() + geo_def.ncells);
  }
  static std::vector<float> active2(const array2<float>& a) {
    std::vector<float> v;
    for (int j = 1; j <= a.size(2); ++j)
      for (int i = 1; i <= geo_def.ncells; ++i) v.push_back(a(i, j));
    return v;
  }
  static std::vector<float> active3(const array3<float>& a) {
    std::vector<float> v;
    for (int l = 1; l <= a.size(3); ++l)
      for (int k = 1; k <= a.size(2); ++k)
        for (int i = 1; i <= geo_def.ncells; ++i) v.push_back(a(i, k, l));
    return v;
  }
  void write_hot_start() {
    hot_def.hotfile = test_path("hot.h5");
    hot_def.hotpath = "Datasets/";
    hot_write_orvid();
  }
};

// A run of several classes writes its hot-start file; the next run's set-up reads back the bed,
// concentrations, layer thicknesses and fractions equal to those written; its budget's "Net" row starts
// from the restored state: after the first step it holds that step's storage and balances up to the
// rounding of the 4-byte bed (measured 0.19 %: one step's change here is below the resolution of a bed
// elevation at 10 m).
TEST_F(test_sed_restart, written_state_reads_back_equal_and_the_budget_starts_from_it) {
  basin(8, 100.0, 10.0, three);
  uniform_flow(10.0f, 0.0f, 0.0f);
  test_sed_gyre(800.0, 100.0);
  for (int n = 1; n <= 5; ++n) sediment_step();
  write_hot_start();
  const sed_def_t& s = sed_def;
  const std::vector<float> zb = active(geo_def.zb), ctk = active2(s.Ctk), db = active2(s.db), pbk = active3(s.pbk);
  ASSERT_GT(*std::max_element(ctk.begin(), ctk.end()), 0.0f);
  test_reset_keeping_log();

  basin(8, 100.0, 10.0, three + std::string("GLOBAL_SEDIMENT_BUDGET ON\nINITIAL_CONDITION_FILE \"hot.h5\" Datasets/\n"));
  EXPECT_FALSE(hot_def.icsedeq);
  EXPECT_EQ(active(geo_def.zb), zb);
  EXPECT_EQ(active2(s.Ctk), ctk);
  EXPECT_EQ(active2(s.db), db);
  EXPECT_EQ(active3(s.pbk), pbk);
  EXPECT_EQ(active2(s.Ctk1), ctk);

  uniform_flow(10.0f, 0.0f, 0.0f);
  test_sed_gyre(800.0, 100.0);
  sediment_step();
  EXPECT_GT(s.balcur(0).gross, 0.0f);
  // Net storage is the step's gain, not all that the water held at the restart.
  EXPECT_NEAR(s.balnet(0).storage, s.balcur(0).storage, 1e-5f * std::fabs(s.balcur(0).storage));
  EXPECT_LT(std::fabs(s.balnet(0).perror), 1.0f) << s.balnet(0).balance << " of " << s.balnet(0).gross;
}

// The bed and layers the run carries in 8 bytes come back whole from its hot-start file (the bed change
// of a few steps is far below the last place of a 4-byte bed at 10 m, so their rounding would lose it);
// a file without them (an earlier release's) restarts from the 4-byte datasets as before; a file whose
// 4-byte bed is not the rounding of its 8-byte bed at one cell (a dataset edited since) restarts from the
// 4-byte bed at every cell, with a warning, and still takes the layers, which were not edited.
TEST_F(test_sed_restart, the_eight_byte_bed_and_layers_come_back_whole) {
  basin(8, 100.0, 10.0, three);
  uniform_flow(10.0f, 0.0f, 0.0f);
  test_sed_gyre(800.0, 100.0);
  for (int n = 1; n <= 5; ++n) sediment_step();
  write_hot_start();
  const sed_def_t& s = sed_def;
  const int nd = geo_def.ncellsD, nc = geo_def.ncells;
  // The values the run holds: the 8-byte ones where their copies still are their rounding.
  std::vector<double> zbd, dbd, pbkd;
  for (int i = 1; i <= nd; ++i) zbd.push_back(sed_bed_8(i));
  for (int l = 1; l <= s.nlay; ++l)
    for (int i = 1; i <= nd; ++i) dbd.push_back(sed_db(i, l));
  for (int l = 1; l <= s.nlay; ++l)
    for (int k = 1; k <= s.nsed; ++k)
      for (int i = 1; i <= nd; ++i) pbkd.push_back(sed_pbk(i, k, l));
  const std::vector<float> zb = active(geo_def.zb);
  int finer = 0;
  for (int i = 1; i <= nc; ++i) finer += s.zbd(i) != static_cast<double>(geo_def.zb(i));
  ASSERT_GT(finer, 0) << "the steps moved no bed below its last place";

  namespace fs = std::filesystem;
  fs::copy_file(test_path("hot.h5"), test_path("old.h5"));
  fs::copy_file(test_path("hot.h5"), test_path("edited.h5"));
  {
    const hid_t f = H5Fopen(test_path("old.h5").c_str(), H5F_ACC_RDWR, H5P_DEFAULT);
    ASSERT_GE(f, 0);
    EXPECT_GE(H5Ldelete(f, hot_kept_group, H5P_DEFAULT), 0);
    H5Fclose(f);
  }
  {
    // Cell 1 one centimetre deeper in the file's "Depth".
    const hid_t f = H5Fopen(test_path("edited.h5").c_str(), H5F_ACC_RDWR, H5P_DEFAULT);
    ASSERT_GE(f, 0);
    const hid_t d = H5Dopen2(f, "Datasets/Depth/Values", H5P_DEFAULT);
    ASSERT_GE(d, 0);
    std::vector<float> values(static_cast<std::size_t>(geo_def.ncellsfull));
    ASSERT_GE(H5Dread(d, H5T_NATIVE_FLOAT, H5S_ALL, H5S_ALL, H5P_DEFAULT, values.data()), 0);
    const int full = geo_def.active2full.allocated() ? geo_def.active2full(1) : 1;
    ASSERT_EQ(values[static_cast<std::size_t>(full - 1)], -zb[0]);
    values[static_cast<std::size_t>(full - 1)] += 0.01f;
    ASSERT_GE(H5Dwrite(d, H5T_NATIVE_FLOAT, H5S_ALL, H5S_ALL, H5P_DEFAULT, values.data()), 0);
    H5Dclose(d);
    H5Fclose(f);
  }

  test_reset_keeping_log();
  const std::string restart = three + std::string("INITIAL_CONDITION_FILE \"");
  basin(8, 100.0, 10.0, restart + "hot.h5\" Datasets/\n");
  EXPECT_NE(test_take_log().find("Read the 8-byte fields: " + std::string(hot_kept_group)), std::string::npos);
  EXPECT_EQ(std::vector<double>(s.zbd.begin(), s.zbd.end()), zbd);
  EXPECT_EQ(std::vector<double>(s.zbd1.begin(), s.zbd1.end()), zbd);
  EXPECT_EQ(std::vector<double>(s.dbd.begin(), s.dbd.end()), dbd);
  EXPECT_EQ(std::vector<double>(s.pbkd.begin(), s.pbkd.end()), pbkd);
  for (int i = 1; i <= nd; ++i) {
    ASSERT_EQ(geo_def.zb(i), static_cast<float>(zbd[static_cast<std::size_t>(i - 1)])) << i;
    for (int k = 1; k <= s.nsed; ++k) ASSERT_EQ(s.pbkd1(i, k), s.pbkd(i, k, 1)) << i;
    for (int l = 1; l <= s.nlay; ++l) ASSERT_EQ(s.dbd1(i, l), s.dbd(i, l)) << i;
  }
  test_reset_keeping_log();

  basin(8, 100.0, 10.0, restart + "old.h5\" Datasets/\n");
  EXPECT_EQ(test_take_log().find("8-byte"), std::string::npos);
  EXPECT_EQ(active(geo_def.zb), zb);
  for (int i = 1; i <= nc; ++i) ASSERT_EQ(s.zbd(i), static_cast<double>(zb[static_cast<std::size_t>(i - 1)])) << i;
  test_reset_keeping_log();

  basin(8, 100.0, 10.0, restart + "edited.h5\" Datasets/\n");
  EXPECT_NE(test_take_log().find("The 8-byte field Bed_Elevation of the hot-start file does not round to its 4-byte "
                                 "dataset"), std::string::npos);
  EXPECT_EQ(geo_def.zb(1), zb[0] - 0.01f);
  for (int i = 1; i <= nc; ++i) ASSERT_EQ(s.zbd(i), static_cast<double>(geo_def.zb(i))) << i;
  for (int i = 2; i <= nc; ++i) ASSERT_EQ(geo_def.zb(i), zb[static_cast<std::size_t>(i - 1)]) << i;
  EXPECT_EQ(std::vector<double>(s.dbd.begin(), s.dbd.end()), dbd);
}

// Without concentrations in the file every class starts at its equilibrium concentration of the restored
// flow: non-zero where the current moves sand, zero where it stands; Watanabe's capacity reads the bed
// stress of that flow.
TEST_F(test_sed_restart, without_concentrations_the_start_is_the_equilibrium_of_the_restored_flow) {
  for (const char* formula : {"VAN_RIJN", "WATANABE"}) {
    SCOPED_TRACE(formula);
    const std::string cards = std::string("CALC_SEDIMENT_TRANSPORT ON\nSEDIMENT_GRAIN_SIZE 0.2 mm\nTRANSPORT_FORMULA ") +
                              formula + "\n";
    basin(6, 100.0, 5.0, cards);
    const int nd = geo_def.ncellsD;
    array1<float> a("a"), b("b");
    a.allocate(nd);
    b.allocate(nd);
    const std::string file = test_path("ic.h5");
    out_lib::writescalh5(file, "Datasets/", "Water_Elevation", a, "m", 3.0f, 1);
    for (int i = 1; i <= nd; ++i) a(i) = geo_def.x(i) < 300.0f ? 1.0f : 0.0f;  // moving west, still east
    out_lib::writevech5(file, "Datasets/", "Current_Velocity", a, b, "m/s", 3.0f, 1);
    test_reset_keeping_log();

    basin(6, 100.0, 5.0, cards + "INITIAL_CONDITION_FILE \"ic.h5\" Datasets/\n");
    EXPECT_TRUE(hot_def.icsedeq);
    const sed_def_t& s = sed_def;
    for (int i = 1; i <= geo_def.ncells; ++i) {
      EXPECT_EQ(s.Ctk(i, 1), s.Ctkstar(i, 1)) << i;
      EXPECT_EQ(s.Ctk1(i, 1), s.Ctk(i, 1)) << i;
      if (geo_def.x(i) < 300.0f)
        EXPECT_GT(s.Ctk(i, 1), 0.01f) << i;
      else
        EXPECT_EQ(s.Ctk(i, 1), 0.0f) << i;
    }
    test_reset_keeping_log();
  }
}

// A file holding a D50 dataset and no fractions: the composition of every layer is the log-normal bed of
// that median and layer 1's geometric standard deviation, so the surface D50 comes back near the one read
// (within the resolution of six classes); without a deviation the run stops.
TEST_F(test_sed_restart, a_d50_dataset_alone_rebuilds_the_fractions) {
  basin(4, 100.0, 5.0,
        "CALC_SEDIMENT_TRANSPORT ON\nTRANSPORT_FORMULA VAN_RIJN\nMULTIPLE_GRAIN_SIZES 6 0.08 0.12 0.18 0.27 0.4 0.6\n"
        "SEDIMENT_SIZE_CLASS_FRACTIONS 6 1 1 1 1 1 1\n");
  sed_def_t& s = sed_def;
  const int nd = geo_def.ncellsD;
  array1<float> d50("d50");
  d50.allocate(nd);
  for (int i = 1; i <= nd; ++i) d50(i) = geo_def.x(i) < 200.0f ? 0.15f : 0.3f;  // mm
  hot_def.icfile = test_path("d50.h5");
  hot_def.icpath = "Datasets/";
  out_lib::writescalh5(hot_def.icfile, "Datasets/", "D50", d50, "mm", 0.0f, 1);
  ASSERT_LT(s.bedlay(1).sigma, 0.0f);
  EXPECT_NE(test_error_of([] { hot_read_sediment(hot_def.icfile); })
                .find("ERROR: Bed composition from a D50 dataset needs the geometric standard deviation of bed layer 1"),
            std::string::npos);
  s.bedlay(1).sigma = 1.4f;
  test_take_log();
  hot_read_sediment(hot_def.icfile);
  const std::string log = test_take_log();
  EXPECT_NE(log.find("WARNING: Problem reading bed composition"), std::string::npos) << log;
  EXPECT_NE(log.find("Read D50 dataset\n   Calculating bed composition based on D50 dataset and standard deviation"),
            std::string::npos)
      << log;
  EXPECT_TRUE(hot_def.icsedeq);
  for (int i = 1; i <= geo_def.ncells; ++i) {
    double sum = 0.0;
    for (int k = 1; k <= 6; ++k) {
      sum += static_cast<double>(s.pbk(i, k, 1));
      for (int l = 2; l <= s.nlay; ++l) EXPECT_EQ(s.pbk(i, k, l), s.pbk(i, k, 1));
      EXPECT_EQ(s.pbk1(i, k), s.pbk(i, k, 1));
    }
    EXPECT_NEAR(sum, 1.0, 1e-5);
    EXPECT_NEAR(s.d50(i), d50(i) / 1000.0f, 0.1f * d50(i) / 1000.0f) << i;
  }
  // Diameters and limits are back in metres.
  EXPECT_NEAR(s.diam(1), 0.00008f, 1e-9f);
}

}  // namespace
}  // namespace zefrin
