// The output writers: ORVID dataset steps, the ASCII super, point and dataset files, the Tecplot files, the
// per-group dispatch and the debug dump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "meteorological/met_def.h"
#include "orvid.h"
#include "output/out_lib.h"
#include "output/test_h5_read.h"
#include "friction/fric_def.h"
#include "output/test_out_fixture.h"
#include "salinity/sal_def.h"
#include "sediment/sed_def.h"
#include "steering/wave_flowgrid_def.h"

namespace zefrin {

// A 3 by 2 grid whose top-left cell is inactive (grid-file cell 4) and whose cell at column 3 of the bottom
// row is dry.
class test_out_grid : public test_out {
 protected:
  void SetUp() override {
    test_out::SetUp();
    test_grid(3, 2, 10.0f, {"#..", "..."});
    test_alloc();
    dry_ = test_cell(3, 1);
    flow_def.iwet(dry_) = 0;
    for (int i = 1; i <= geo_def.ncellsD; ++i) flow_def.eta(i) = 0.1f * static_cast<float>(i);
  }
  int dry_ = 0;
};

TEST_F(test_out_grid, dataset_steps_in_the_grid_file_layout) {
  const std::string file = test_path("steps.h5");
  out_def.reftime = 2457448.5;
  out_lib::writescalh5(file, "Simulation/", "wet", flow_def.eta, "m", 0.1f, 0);
  out_lib::writescalh5(file, "Simulation/", "wet", flow_def.eta, "m", 2.0f, 0);
  out_lib::writescalh5(file, "Simulation/", "all", flow_def.eta, "m", 0.0f, 1);
  test_dataset wet = test_read_h5(file, "Simulation/wet");
  ASSERT_EQ(wet.nsteps, 2);
  EXPECT_EQ(wet.times[0], static_cast<double>(0.1f));  // the 4-byte time widened, not 0.1
  EXPECT_EQ(wet.times[1], 2.0);
  const test_dataset all = test_read_h5(file, "Simulation/all");
  for (int j = 1; j <= geo_def.ncellsfull; ++j) {
    const int k = geo_def.full2active(j);
    const float expect_all = k == 0 ? -999.0f : flow_def.eta(k);
    const float expect_wet = k == 0 || k == dry_ ? -999.0f : flow_def.eta(k);
    EXPECT_EQ(all.values[static_cast<std::size_t>(j - 1)], expect_all) << j;
    EXPECT_EQ(wet.values[static_cast<std::size_t>(j - 1)], expect_wet) << j;
  }
  EXPECT_EQ(all.values[3], -999.0f);  // grid-file cell 4 is inactive

  out_lib::writevech5(file, "Simulation/", "vec", flow_def.eta, flow_def.h, "m/s", 0.0f, 1);
  const test_dataset vec = test_read_h5(file, "Simulation/vec", 1, 2);
  EXPECT_EQ(vec.local, 1);
  const int k1 = geo_def.full2active(1);
  EXPECT_EQ(vec.values[0], flow_def.eta(k1));
  EXPECT_EQ(vec.values[1], flow_def.h(k1));
}

TEST_F(test_out_grid, a_file_that_is_not_an_orvid_file_stops_the_write) {
  const std::string file = test_path("text.h5");
  { std::ofstream(file) << "not hdf5\n"; }
  EXPECT_THROW(out_lib::writescalh5(file, "Simulation/", "x", flow_def.eta, "m", 0.0f, 1), run_stopped);
  EXPECT_NE(test_take_log().find("ERROR: Could not create scalar dataset:\nSimulation/x\n"), std::string::npos);
  EXPECT_EQ(test_read(file), "not hdf5\n");  // never truncated
}

TEST_F(test_out_grid, open_or_create_a_dataset_group_in_an_open_file) {
  const std::string file = test_path("open.h5");
  out_def.reftime = 2457448.5;
  hid_t fid = -1, gid = -1;
  orvid::ov_err_t err = 0;
  orvid::ov_create_file(file, true, fid, err);
  ASSERT_GE(err, 0);
  // Created as the step writers create theirs, then found again; another kind creates nothing.
  out_lib::open_create_dataset(fid, "Simulation/made", gid, 1, "m", err);
  ASSERT_GE(gid, 0);
  orvid::ov_write_scalar_timestep(gid, 0.5, geo_def.ncellsfull, std::vector<float>(6, 1.5f), err);
  EXPECT_GE(err, 0);
  orvid::ov_close_group(gid, err);
  out_lib::open_create_dataset(fid, "Simulation/made", gid, 1, "other", err);
  EXPECT_GE(gid, 0);
  orvid::ov_close_group(gid, err);
  out_lib::open_create_dataset(fid, "Simulation/vec", gid, 2, "m/s", err);
  EXPECT_GE(gid, 0);
  orvid::ov_close_group(gid, err);
  out_lib::open_create_dataset(fid, "Simulation/none", gid, 3, "m", err);
  EXPECT_EQ(gid, -1);
  EXPECT_LT(err, 0);
  orvid::ov_close_file(fid, err);
  const test_dataset made = test_read_h5(file, "Simulation/made");
  ASSERT_EQ(made.nsteps, 1);
  EXPECT_EQ(made.values[2], 1.5f);
  EXPECT_EQ(test_read_h5(file, "Simulation/none").nsteps, 0);
  // The attributes the writers give, read by h5py: units, time units, reference time, null value, local
  // vectors.
  const std::string script = test_path("attrs.py");
  std::ofstream(script) << "import h5py, sys\n"
                           "f = h5py.File(sys.argv[1], 'r')\n"
                           "m, v = f['Simulation/made'], f['Simulation/vec']\n"
                           "def a(g, k):\n"
                           "    x = g.attrs[k]\n"
                           "    x = x[0] if hasattr(x, '__len__') and not isinstance(x, (bytes, str)) else x\n"
                           "    return x.decode() if isinstance(x, bytes) else x\n"
                           "print(a(m, 'DatasetUnits'), a(m, 'TimeUnits'), a(m, 'Reftime'),\n"
                           "      float(m['PROPERTIES/nullvalue'][0]), a(v, 'DatasetUnits'), a(v, 'LocalCoords'))\n";
  const std::string out = test_path("attrs.txt");
  ASSERT_EQ(std::system(("/usr/bin/python3 " + script + " " + file + " > " + out + " 2>&1").c_str()), 0)
      << test_read(out);
  EXPECT_EQ(test_read(out), "m Hours 2457448.5 -999.0 m/s 1\n");
}

TEST_F(test_out, point_file_and_dataset_files) {
  test_grid(3, 1);
  test_alloc();
  geo_def_t& g = geo_def;
  g.gridangle = 90.0f;
  g.xorigin = 100.0f;
  g.yorigin = 200.0f;
  const std::string prefix = test_path("case");
  out_lib::write_sup_file(prefix);
  out_lib::write_xy_file(prefix, "case");
  // Local centres (5, 5), (15, 5), (25, 5) turned by 90 degrees about the origin; the last cell first.
  EXPECT_EQ(test_read(prefix + ".xy"),
            "SCAT2D\nBEGSET\nNAME  \"case\"\nID 17255\nDELEV 0.0\nIXY      3\n"
            "       3      95.0000     225.0000\n"
            "       2      95.0000     215.0000\n"
            "       1      95.0000     205.0000\n"
            "ENDSET\n");

  out_def.reftime = 2457448.5;
  array1<float> v("v");
  v.allocate(g.ncellsD);
  v(1) = 2.5f;
  v(2) = std::numeric_limits<float>::quiet_NaN();
  v(3) = -1.0e-3f;
  zefrin_def.timehrs = 0.0f;
  out_lib::write_scal_dat_file(prefix, "Water_Elevation", "eta", v);
  zefrin_def.timehrs = 1.5f;
  v(3) = 1234.5f;
  out_lib::write_scal_dat_file(prefix, "Water_Elevation", "eta", v);
  // Two output times: one header, two steps, and one "ENDDS" as the last line.
  EXPECT_EQ(test_read(prefix + "_eta.dat"),
            "DATASET\nOBJTYPE \"scat2d\"\nBEGSCL\nOBJID 17255\nND      3\nNC      3\nNAME \"Water_Elevation\"\n"
            "RT_JULIAN     2457448.500\nTIMEUNITS hours\n"
            "TS 0       0.0000\n 2.50000E+00\n       -999.\n-1.00000E-03\n"
            "TS 0       1.5000\n 2.50000E+00\n       -999.\n 1.23450E+03\nENDDS\n");

  // Vectors are turned like the points: (1, 0) at 90 degrees is (0, 1); a missing x drops the value.
  array1<float> x("x"), y("y");
  x.allocate(g.ncellsD);
  y.allocate(g.ncellsD);
  x(1) = 1.0f;
  x(2) = std::numeric_limits<float>::quiet_NaN();
  y(2) = 3.0f;
  g.gridangle = 30.0f;
  zefrin_def.timehrs = 0.0f;
  out_lib::write_vec_dat_file(prefix, "Current_Velocity", "vel", x, y);
  const std::vector<std::string> vel = test_lines(prefix + "_vel.dat");
  ASSERT_EQ(vel.size(), 14u);
  EXPECT_EQ(vel[2], "BEGVEC");
  EXPECT_EQ(vel[10], " 8.66025E-01  5.00000E-01");  // cos 30, sin 30
  EXPECT_EQ(vel[11], "       -999.       -999.");
  EXPECT_EQ(vel[13], "ENDDS");

  // A dataset whose first output comes after the start is started then, not lost.
  zefrin_def.timehrs = 2.0f;
  out_lib::write_scal_dat_file(prefix, "Total_Water_Depth", "h", v);
  EXPECT_EQ(test_lines(prefix + "_h.dat")[0], "DATASET");
  EXPECT_EQ(test_read(prefix + "_sol.sup"), "SUPER\nSCAT2D\t\"" + prefix + ".xy\"\nDATA    \"" + prefix +
                                                "_eta.dat\"\nDATA    \"" + prefix + "_vel.dat\"\nDATA    \"" + prefix +
                                                "_h.dat\"\n");

  // The general scalar writer: its own file prefix and name line, the node count in ND and NC, its own
  // reference time and bare "TIMEUNITS", and with activity flags "TS 1" and one flag per line before the
  // values.
  const std::string dprefix = test_path("mesh_depth");
  array1<int> act("act");
  act.allocate(3);
  act(1) = 1;
  act(3) = 1;
  out_lib::veska_write_dat_scal(prefix, "z", dprefix, 2450000.25, 0.0, 2, 7, v);
  out_lib::veska_write_dat_scal(prefix, "z", dprefix, 2450000.25, 0.75, 3, 7, v, &act);
  EXPECT_EQ(test_read(dprefix + "_z.dat"),
            "DATASET\nOBJTYPE \"scat2d\"\nBEGSCL\nOBJID 17255\nND      7\nNC      7\nNAME \"" + dprefix +
                "\"\nRT_JULIAN     2450000.250\nTIMEUNITS\n"
                "TS 0       0.0000\n 2.50000E+00\n       -999.\n"
                "TS 1       0.7500\n1\n0\n1\n 2.50000E+00\n       -999.\n 1.23450E+03\nENDDS\n");
  EXPECT_EQ(test_lines(prefix + "_sol.sup").back(), "DATA    \"" + dprefix + "_z.dat\"");
  EXPECT_THROW(out_lib::veska_write_dat_scal(prefix, "z", dprefix, 0.0, 1.0, 4, 7, v, &act), run_stopped);
}

TEST_F(test_out, tecplot_files_follow_the_step_count) {
  test_grid(3, 1);
  test_alloc();
  zefrin_def.noptset = optset_flow_only;
  out_def.out_tecplot = true;
  out_def.out_global = false;
  out_def.tecfiledat = test_path("case_tecplot.dat");
  out_def.tecfilehis = test_path("case_tecplot.his");
  for (int n = 0; n <= 24; ++n) {
    zefrin_def.ntime = n;
    zefrin_def.timesec = 600.0f * static_cast<float>(n);
    flow_def.u(1) = static_cast<float>(n);
    write_output();
  }
  const std::vector<std::string> dat = test_lines(out_def.tecfiledat);
  // Eleven columns; one zone, the one of step 24; every record begins with a blank.
  EXPECT_EQ(dat[1] + dat[2],
            " variables = \"x\",\"y\",\"u\",\"v\", \"uv\",\"h\",\"zs\",\"zb\",\"taub\",\"vis\",\"iwet\"");
  EXPECT_EQ(dat[3], " zone f=block,");
  EXPECT_EQ(dat[4], " i = 3");
  EXPECT_EQ(dat[7], " 24 0 0");  // the u block
  EXPECT_EQ(dat.size(), 5u + 11u);
  for (const std::string& l : dat) EXPECT_EQ(l[0], ' ');
  const std::vector<std::string> his = test_lines(out_def.tecfilehis);
  std::vector<std::string> zones;
  for (const std::string& l : his)
    if (l.starts_with(" zone")) zones.push_back(l);
  EXPECT_EQ(zones, (std::vector<std::string>{" zone t=\"0\",    f=block,", " zone t=\"2\",    f=block,",
                                             " zone t=\"4\",    f=block,"}));

  // A run that starts after step 0 appends its zones to the history it finds.
  out_def.tecplot_his_started = false;
  zefrin_def.ntime = 36;
  write_output();
  EXPECT_EQ(test_lines(out_def.tecfilehis).size(), his.size() * 4 / 3);

  // Wave columns only with the wave model run inline; the history spells the angle wavangle.
  zefrin_def.noptset = optset_inline_waves;
  wave_flowgrid_def_t& w = wave_flowgrid_def;
  for (array1<float>* a : {&w.wavestrx, &w.wavestry, &w.Whgt, &w.Wper, &w.Worb, &w.waveangle, &w.wavediss})
    a->allocate(geo_def.ncellsD);
  const std::vector<std::string> snap = out_lib::tecplot_zone_lines(false);
  const std::vector<std::string> hist = out_lib::tecplot_zone_lines(true);
  EXPECT_EQ(snap[3], " ,\"wavestrx\",\"wavestry\", \"waveh\",\"wavet\",\"waveob\",\"waveangle\",\"wavediss\"");
  EXPECT_EQ(hist[3], " ,\"wavestrx\",\"wavestry\",  \"waveh\",\"wavet\",\"waveob\",\"wavangle\",\"wavediss\"");
  // 71 characters after the record's leading blank in both files.
  EXPECT_EQ(snap[3].size(), 72u);
  EXPECT_EQ(hist[3].size(), 72u);
}

TEST_F(test_out_grid, groups_write_their_datasets_when_due) {
  // Salinity, temperature, bed composition and wind from the fields their components will own.
  const int nd = geo_def.ncellsD;
  sal_def.calcsal = true;
  sal_def.sal.allocate(nd);
  sal_def.sal = 30.0f;
  met_def.windcurve = true;
  met_def.windxcurve = 3.0f;
  met_def.windycurve = 4.0f;
  card_file f = card_file::from_text("case.zfcards", "TIME_LIST_1 1 0 1 1\nSALT_OUT_FILE s.h5\nWIND_OUT_FILE m.h5");
  for (std::string kw; list_read(f, text_item{kw, 37}) == io_ok;) {
    bool found = false;
    out_cards(f, kw, found);
  }
  outgrp(grp_salt).itlist = 1;  // the salinity cards set this
  met_def.wind_itlist = 1;       // "WIND_OUT_TIMES_LIST 1" of the meteorological cards
  out_init();
  testing::internal::CaptureStdout();
  bool printed = false;
  write_output_orvid(printed);
  const std::string console = testing::internal::GetCapturedStdout();
  // Only the curve wind prints the header line.
  EXPECT_NE(console.find(" WRITING GLOBAL OUTPUT - "), std::string::npos);
  EXPECT_TRUE(printed);
  const test_dataset sal = test_read_h5(test_path("s.h5"), "Simulation/Salinity");
  ASSERT_EQ(sal.nsteps, 1);
  EXPECT_EQ(sal.values[0], 30.0f);
  const test_dataset mag = test_read_h5(test_path("m.h5"), "Simulation/Wind_Magnitude");
  ASSERT_EQ(mag.nsteps, 1);
  EXPECT_EQ(mag.values[0], 5.0f);
  EXPECT_TRUE(test_has_h5(test_path("m.h5"), "Simulation/Wind_Velocity"));
  EXPECT_FALSE(test_has_h5(test_path("m.h5"), "Simulation/Wind_Stress"));
  EXPECT_FALSE(std::filesystem::exists(test_path("case_wse.h5")));

  // Salinity alone prints no header.
  met_def.windcurve = false;
  zefrin_def.timehrs = 1.0f;
  testing::internal::CaptureStdout();
  printed = false;
  write_output_orvid(printed);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(test_read_h5(test_path("s.h5"), "Simulation/Salinity").nsteps, 2);
}

TEST_F(test_out_grid, wind_stress_is_written_in_newtons_per_square_metre) {
  // The model's stress is kinematic; the datasets are labelled N/m^2 and hold it times the water density.
  const int nd = geo_def.ncellsD;
  met_def_t& m = met_def;
  m.windfield = true;
  m.windformat = windfmt_stresspres;  // a stress file: no wind velocity to write
  m.tauwindx.allocate(nd);
  m.tauwindy.allocate(nd);
  m.tauwindx = 3.0e-4f;
  m.tauwindy = -4.0e-4f;
  flow_def.rhow = 1025.0f;
  card_file f = card_file::from_text("case.zfcards", "TIME_LIST_1 1 0 1 1\nWIND_OUT_FILE m.h5\n"
                                                     "WIND_STRESS_OUTPUT ON\nWIND_STRESS_MAG_OUTPUT ON");
  for (std::string kw; list_read(f, text_item{kw, 37}) == io_ok;) {
    bool found = false;
    out_cards(f, kw, found);
  }
  m.wind_itlist = 1;
  out_init();
  testing::internal::CaptureStdout();
  bool printed = false;
  write_output_orvid(printed);
  testing::internal::GetCapturedStdout();
  const test_dataset mag = test_read_h5(test_path("m.h5"), "Simulation/Wind_Stress_Magnitude");
  ASSERT_EQ(mag.nsteps, 1);
  EXPECT_FLOAT_EQ(mag.values[0], 0.5125f);  // 1025 * 5e-4
  const test_dataset vec = test_read_h5(test_path("m.h5"), "Simulation/Wind_Stress", 1, 2);
  ASSERT_EQ(vec.nsteps, 1);
  EXPECT_FLOAT_EQ(vec.values[0], 0.3075f);
  EXPECT_FLOAT_EQ(vec.values[1], -0.41f);
}

// The normalised apparent roughness, read back: exp(-1 - kappa / sqrt(cf u_e / U)), at most 0.01, from the
// drag coefficient, the near-bed speed with the waves' share and the current speed of each cell.
TEST_F(test_out_grid, apparent_roughness_is_written_from_the_friction_fields) {
  const int nd = geo_def.ncellsD;
  fric_def_t& fr = fric_def;
  for (array1<float>* a : {&fr.taubm, &fr.cfrict, &fr.uelwc, &fr.rough, &fr.coefman}) {
    a->allocate(nd);
    *a = 0.0f;
  }
  fr.rough = 0.01f;
  struct row {
    int col, row, at;  // the cell and its place in the grid file
    float cf, uel, uv;
  };
  const row rows[] = {
      {1, 1, 0, 0.0025f, 0.5f, 0.5f},  // current alone: exp(-9)
      {2, 1, 1, 0.0025f, 1.0f, 0.5f},  // waves double the near-bed speed
      {3, 2, 5, 1.0f, 0.5f, 0.5f},     // a rough bed reaches the cap
  };
  for (const row& r : rows) {
    const int i = test_cell(r.col, r.row);
    fr.cfrict(i) = r.cf;
    fr.uelwc(i) = r.uel;
    flow_def.uv(i) = r.uv;
  }
  card_file f = card_file::from_text("case.zfcards", "TIME_LIST_1 1 0 1 1\nVEL_OUT_TIMES_LIST 1\n"
                                                     "VEL_OUT_FILE v.h5\nNORM_BED_APP_ROUGH_OUTPUT ON");
  for (std::string kw; list_read(f, text_item{kw, 37}) == io_ok;) {
    bool found = false;
    out_cards(f, kw, found);
  }
  out_init();
  EXPECT_EQ(test_take_log().find("Norm_App_Rough"), std::string::npos);
  testing::internal::CaptureStdout();
  bool printed = false;
  write_output_orvid(printed);
  testing::internal::GetCapturedStdout();
  const test_dataset d = test_read_h5(test_path("v.h5"), "Simulation/Norm_App_Rough");
  ASSERT_EQ(d.nsteps, 1);
  for (const row& r : rows) {
    const double expected = std::min(std::exp(-1.0 - 0.4 / std::sqrt(double(r.cf) * r.uel / r.uv)), 0.01);
    EXPECT_NEAR(d.values[static_cast<std::size_t>(r.at)], expected, 1.0e-6 * expected) << r.col << "," << r.row;
  }
}

TEST_F(test_out_grid, bed_composition_names_classes_and_layers) {
  sed_def_t& s = sed_def;
  const int nd = geo_def.ncellsD;
  s.sedtrans = true;
  s.singlesize = false;
  s.nsed = 2;
  s.nlay = 12;
  s.d50.allocate(nd);
  s.d50 = 0.0002f;
  s.d90.allocate(nd);
  s.db.allocate(nd, s.nlay);
  s.pbk.allocate(nd, s.nsed, s.nlay);
  // Classes of 0.1-0.2 and 0.2-0.4 mm holding 0.25 and 0.75; the 5th and 84th percentiles flagged.
  s.diam = array1_of<float>("diam", 1, {0.00014142f, 0.00028284f});
  s.diamlim = array1_of<float>("diamlim", 1, {0.0001f, 0.0002f, 0.0004f});
  s.logdiamlim = array1_of<float>("logdiamlim", 1, {std::log(0.0001f), std::log(0.0002f), std::log(0.0004f)});
  for (int i = 1; i <= nd; ++i) {
    s.pbk(i, 1, 1) = 0.25f;
    s.pbk(i, 2, 1) = 0.75f;
  }
  s.perout(s.iper(5)) = s.perout(s.iper(84)) = true;
  card_file f = card_file::from_text("case.zfcards",
                                     "TIME_LIST_1 1 0 1 1\nBED_OUT_TIMES_LIST 1\nTHICKNESS_OUTPUT ON\n"
                                     "BED_FRAC_OUTPUT ON");
  for (std::string kw; list_read(f, text_item{kw, 37}) == io_ok;) {
    bool found = false;
    out_cards(f, kw, found);
  }
  out_init();
  bool printed = false;
  write_output_orvid(printed);
  const std::string file = outgrp(grp_bedcomp).file;
  const test_dataset d50 = test_read_h5(file, "Simulation/D50");
  ASSERT_EQ(d50.nsteps, 1);
  EXPECT_FLOAT_EQ(d50.values[0], 0.2f);  // mm
  EXPECT_FALSE(test_has_h5(file, "Simulation/D90"));
  // Log-linear within the class: D84 = 0.2 (0.4/0.2)^((0.84 - 0.25)/0.75) mm, D5 = 0.1 (2)^(0.05/0.25) mm.
  EXPECT_NEAR(test_read_h5(file, "Simulation/D84").values[0], 0.2 * std::pow(2.0, 0.59 / 0.75), 1e-5);
  EXPECT_NEAR(test_read_h5(file, "Simulation/D 5").values[0], 0.1 * std::pow(2.0, 0.2), 1e-5);
  EXPECT_FALSE(test_has_h5(file, "Simulation/D16"));
  for (const char* name : {"Thickness (9)", "Thickness (10)", "Fraction_02 (10)", "Fraction_01 (1)"})
    EXPECT_TRUE(test_has_h5(file, std::string("Simulation/") + name)) << name;
}

TEST_F(test_out_grid, debug_dump) {
  out_init();
  for (int k = 1; k <= 2; ++k) write_debug();
  const std::string file = out_def.diagh5file;
  const std::vector<std::string> names = {"Depth_Debug",
                                          "Wet_Debug",
                                          "Total_Depth_Debug",
                                          "Water_Elevation_Debug",
                                          "dux_Debug",
                                          "duy_Debug",
                                          "dvx_Debug",
                                          "dvy_Debug",
                                          "Current_Magnitude_Debug",
                                          "Eddy_Viscosity_Debug",
                                          "Pressure_Debug",
                                          "dpx_Debug",
                                          "dpy_Debug",
                                          "Pressure_Correction_Debug",
                                          "dppx_Debug",
                                          "dppy_Debug",
                                          "Vx_Norm_Res",
                                          "Vy_Norm_Res",
                                          "Pres_Norm_Res"};
  for (const std::string& n : names) EXPECT_EQ(test_read_h5(file, "Simulation_diag/" + n).nsteps, 2) << n;
  EXPECT_EQ(test_read_h5(file, "Simulation_diag/Current_Velocity_Debug", 1, 2).nsteps, 2);
  // Twenty datasets and no more without sediment, waves and wind.
  hid_t fid = -1;
  orvid::ov_err_t err = 0;
  int nscal = 0, nvec = 0, longest = 0;
  orvid::ov_open_file(file, true, fid, err);
  orvid::ov_get_scalar_datasets_info(fid, nscal, longest, err);
  orvid::ov_get_vector_datasets_info(fid, nvec, longest, err);
  orvid::ov_close_file(fid, err);
  EXPECT_EQ(nscal + nvec, 20);
  // The dump leaves -999 in the water level of dry cells.
  EXPECT_EQ(flow_def.eta(dry_), -999.0f);
  EXPECT_FALSE(std::filesystem::exists(test_path("case_pres.dat")));  // no ASCII files on a Cartesian grid
}

}  // namespace zefrin
