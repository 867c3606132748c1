// Sediment inflow series at open boundaries: the strings set-up finds (card strings, flow boundary strings
// whose ORVID group holds a series), their errors, and the ghost values and report lines of each step.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "boundaries/bnd_def.h"
#include "boundaries/test_bnd_h5.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "sediment/sed_bedlevel.h"
#include "sediment/sed_def.h"
#include "sediment/sed_step.h"
#include "sediment/test_sed_basin.h"

namespace zefrin {
namespace {

constexpr int ni = 10, nj = 6;
int cell(int i, int j) { return i + (j - 1) * ni; }

const char* const vanrijn = "CALC_SEDIMENT_TRANSPORT ON\nTRANSPORT_FORMULA VAN_RIJN\n";

// Open strings of the 10 x 6 basin, all in bnd.h5: 1 west (rows 2-3, flux), 2 west (rows 4-5, flux),
// 3 north (columns 3-5, flux), 4 east (rows 2-5, tidal), 5 south (columns 3-5, flux).
std::string boundary_cards() {
  auto flux = [](int n) {
    return "BOUNDARY_BEGIN\n CELLSTRING bnd.h5 Strings/" + std::to_string(n) +
           "\n FLUX_BEGIN\n  FLUX_VALUE 1\n FLUX_END\nBOUNDARY_END\n";
  };
  return "STARTING_DATE_TIME 2016-03-01 00:00:00\n" + flux(1) + flux(2) + flux(3) +
         "BOUNDARY_BEGIN\n CELLSTRING bnd.h5 Strings/4\n WSE_BEGIN\n  WSE_CONSTITUENTS TIDAL\n WSE_END\n"
         " TIDAL_CONSTITUENTS_BEGIN\n  CONSTITUENT M2 0.5 0\n TIDAL_CONSTITUENTS_END\nBOUNDARY_END\n" +
         flux(5);
}

class test_sed_bnd : public test_sed_basin {
 protected:
  // The strings' cells, and the series of the strings given (string number, times, total rates).
  void write_strings(const std::vector<int>& with_series, const std::vector<float>& times,
                     const std::vector<float>& rates, const std::function<void(test_h5_file&)>& more = {}) {
    test_h5_file f(test_path("bnd.h5"));
    if (more) more(f);
    const std::vector<std::vector<int>> cells = {{cell(1, 2), cell(1, 3)},
                                                 {cell(1, 4), cell(1, 5)},
                                                 {cell(3, 6), cell(4, 6), cell(5, 6)},
                                                 {cell(10, 2), cell(10, 3), cell(10, 4), cell(10, 5)},
                                                 {cell(3, 1), cell(4, 1), cell(5, 1)}};
    for (int s = 1; s <= 5; ++s) {
      const std::string g = "Strings/" + std::to_string(s);
      f.ints(g + "/Cells", cells[static_cast<std::size_t>(s - 1)]);
      for (int w : with_series)
        if (w == s) {
          f.floats(g + "/Sed_Times", times);
          f.floats(g + "/Sediment", rates);
        }
    }
  }

  void channel(const std::string& cards) {
    try {
      basin(ni, nj, 100.0, [](int, int) { return 5.0; }, boundary_cards() + cards);
    } catch (...) {
      testing::internal::GetCapturedStdout();  // the set-up's capture, left open by the stop
      throw;
    }
  }

  // Every cell wet and flowing at u over 5 m; the faces of string t flow in.
  static void inflow_at(int t, float u) {
    uniform_flow(5.0f, u, 0.0f);
    const sed_bnd_type& r = sed_def.sedstr(t);
    for (int k = 1; k <= r.ncells; ++k) flow_def.flux(r.faces(k), r.cells(k)) = -1.0f;
  }

  // The specified and calculated totals of string 1 from the step's two report lines.
  static std::pair<double, double> eval_reported() {
    testing::internal::CaptureStdout();
    sedbnd_eval();
    const std::string out = testing::internal::GetCapturedStdout();
    std::smatch m;
    const std::regex re(
        "Specified Total Inflow Sediment Transport Rate: (\\S+) kg/sec\\s+Calculated Total Inflow Sediment "
        "Transport Rate: (\\S+) kg/sec");
    EXPECT_TRUE(std::regex_search(out, m, re)) << out;
    if (m.size() < 3) return {-1.0, -1.0};
    return {std::stod(m[1].str()), std::stod(m[2].str())};
  }
};

// One card string, two flux strings and one tidal string with series, a flux string without one between
// them: records 1 (card), 2 and 3 (the flux strings in their order), 4 (tidal); the card string takes its
// faces from the open string that holds its cells.
TEST_F(test_sed_bnd, set_up_orders_card_flux_and_tidal_strings) {
  write_strings({1, 3, 4}, {0.0f, 1.0f, 2.0f}, {1.0f, 2.0f, 4.0f});
  {
    test_h5_file f(test_path("sed.h5"));
    f.ints("Card/1/Cells", {cell(3, 1), cell(4, 1), cell(5, 1)});
    f.floats("Card/1/Sed_Times", {0.0f, 10.0f});
    f.floats("Card/1/Sediment", {7.0f, 8.0f});
  }
  channel(std::string(vanrijn) + "SEDIMENT_GRAIN_SIZE 0.2 mm\nSEDIMENT_FLUX_CELLSTRING sed.h5 Card/1\n");
  const sed_def_t& s = sed_def;
  ASSERT_EQ(s.nsedstr, 4);
  EXPECT_EQ(s.nsedtot, 4);
  EXPECT_EQ(s.qsedbnd.size(1), 4);
  const sed_bnd_type& c = s.sedstr(1);
  EXPECT_EQ(c.sedtype, 1);
  EXPECT_EQ(c.values(2, 1), 8.0f);
  ASSERT_EQ(c.ncells, 3);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(c.cells(k), bnd_def.fluxbnd(4).cells(k));
    EXPECT_EQ(c.faces(k), 3);  // south
  }
  EXPECT_EQ(s.sedstr(2).cells(1), bnd_def.fluxbnd(1).cells(1));
  EXPECT_EQ(s.sedstr(3).cells(1), bnd_def.fluxbnd(3).cells(1));
  EXPECT_EQ(s.sedstr(4).cells(1), bnd_def.tidalbnd(1).cells(1));
  EXPECT_EQ(s.sedstr(4).ncells, 4);
  EXPECT_EQ(s.sedstr(2).ntimes, 3);
  EXPECT_EQ(s.sedstr(2).values(3, 1), 4.0f);
}

// Per-class series: twelve classes read Sediment_1 .. Sediment_12; a total of the wrong length falls back
// to the class series.
TEST_F(test_sed_bnd, class_series_by_number_and_fallback_from_a_total_of_the_wrong_length) {
  write_strings({}, {}, {}, [](test_h5_file& f) {
    f.floats("Strings/1/Sed_Times", {0.0f, 1.0f, 2.0f, 3.0f, 4.0f});
    f.floats("Strings/1/Sediment", {1.0f, 1.0f, 1.0f, 1.0f});
    for (int k = 1; k <= 12; ++k)
      f.floats("Strings/1/Sediment_" + std::to_string(k), std::vector<float>(5, static_cast<float>(k)));
  });
  std::string sizes = "MULTIPLE_GRAIN_SIZES 12", fracs = "SEDIMENT_SIZE_CLASS_FRACTIONS 12";
  for (int k = 1; k <= 12; ++k) {
    sizes += " " + std::to_string(0.05 * std::pow(1.3, k - 1));
    fracs += " 1";
  }
  channel(std::string(vanrijn) + sizes + "\n" + fracs + "\n");
  const sed_def_t& s = sed_def;
  ASSERT_EQ(s.nsedstr, 1);
  const sed_bnd_type& r = s.sedstr(1);
  EXPECT_EQ(r.sedtype, 2);
  EXPECT_EQ(r.ntimes, 5);
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(r.values(5, k), static_cast<float>(k)) << k;
}

TEST_F(test_sed_bnd, set_up_errors) {
  struct error_case {
    const char* name;
    std::function<void(test_h5_file&)> group;  // writes the card string's group Card/1 of sed.h5
    const char* file;                          // the card's file
    const char* first_line;
  };
  const std::vector<error_case> cases = {
      {"missing file", [](test_h5_file&) {}, "nofile.h5", "ERROR: Could not find sediment boundary flux file:\n"},
      {"no series",
       [](test_h5_file& f) { f.ints("Card/1/Cells", {cell(3, 1)}); },
       "sed.h5", "ERROR: Invalid input format for sediment boundary condition"},
      {"one entry",
       [](test_h5_file& f) {
         f.ints("Card/1/Cells", {cell(3, 1)});
         f.floats("Card/1/Sed_Times", {0.0f});
         f.floats("Card/1/Sediment", {1.0f});
       },
       "sed.h5", "ERROR: Invalid input format for sediment boundary condition"},
      {"no rates",
       [](test_h5_file& f) {
         f.ints("Card/1/Cells", {cell(3, 1)});
         f.floats("Card/1/Sed_Times", {0.0f, 1.0f});
       },
       "sed.h5", "ERROR: Invalid input format for sediment boundary condition"},
      {"interior cell",
       [](test_h5_file& f) {
         f.ints("Card/1/Cells", {cell(3, 1), cell(5, 3)});
         f.floats("Card/1/Sed_Times", {0.0f, 1.0f});
         f.floats("Card/1/Sediment", {1.0f, 1.0f});
       },
       "sed.h5", "ERROR: Sediment cellstring cell is not on an open boundary: 25"},
  };
  for (const error_case& c : cases) {
    SCOPED_TRACE(c.name);
    write_strings({}, {}, {});
    {
      test_h5_file f(test_path("sed.h5"));
      c.group(f);
    }
    const std::string log = test_error_of([&] {
      channel(std::string(vanrijn) + "SEDIMENT_GRAIN_SIZE 0.2 mm\nSEDIMENT_FLUX_CELLSTRING " + c.file + " Card/1\n");
    });
    EXPECT_NE(log.find(c.first_line), std::string::npos) << log;
    const std::string where = std::string(c.name) == "missing file" ? "/nofile.h5" : "  Path: Card/1";
    EXPECT_NE(log.find(where), std::string::npos) << log;
    test_reset_keeping_log();
  }
}

// A source string is read and checked, and said to be unused.
TEST_F(test_sed_bnd, source_strings_are_read_and_reported_unused) {
  write_strings({}, {}, {});
  {
    test_h5_file f(test_path("src.h5"));
    f.ints("Src/1/Cells", {cell(5, 3)});
    f.floats("Src/1/Sed_Times", {0.0f, 1.0f});
    f.floats("Src/1/Sediment", {1.0f, 1.0f});
  }
  test_take_log();
  channel(std::string(vanrijn) + "SEDIMENT_GRAIN_SIZE 0.2 mm\nSEDIMENT_SOURCE_CELLSTRING src.h5 Src/1\n");
  EXPECT_NE(test_take_log().find("WARNING: Sediment source cellstrings are not used: Src/1"), std::string::npos);
  EXPECT_EQ(sed_def.nsedstr, 0);
  EXPECT_EQ(sed_def.nsedtot, 1);
  EXPECT_EQ(sed_def.sedstr(1).sedtype, 3);
}

// The series through time: a series time uses its own interval with w = 0, and past either end the end
// value holds (the interval never moves back).
TEST_F(test_sed_bnd, series_in_time) {
  write_strings({1}, {0.0f, 1.0f, 2.0f}, {1.0f, 2.0f, 4.0f});
  channel(std::string(vanrijn) + "SEDIMENT_GRAIN_SIZE 0.2 mm\n");
  inflow_at(1, 0.5f);
  zefrin_def.ramp = 1.0f;
  const std::vector<std::pair<float, double>> table = {{-1.0f, 1.0}, {0.5f, 1.5}, {1.0f, 2.0}, {5.0f, 4.0}};
  for (const auto& [t, rate] : table) {
    zefrin_def.timehrs = t;
    const auto [specified, calculated] = eval_reported();
    EXPECT_NEAR(specified, rate, 1e-4 * rate) << t;
    EXPECT_NEAR(calculated, rate, 1e-4 * rate) << t;
  }
  EXPECT_EQ(sed_def.sedstr(1).itime, 2);
}

// Where the inflow goes: the calculated total equals the specified one while every inflow face is wet
// (also when one cell is at rest: its face's own discharge carries its share), is 0 when all are dry; ramp
// and clear water scale both; each wet inflow face carries the same rate per width, as the concentration of
// its share over the discharge of the face.
TEST_F(test_sed_bnd, inflow_faces_wet_dry_ramp_and_clear_water) {
  write_strings({1}, {0.0f, 10.0f}, {2.0f, 2.0f});
  channel(std::string(vanrijn) + "SEDIMENT_GRAIN_SIZE 0.2 mm\n");
  flow_def_t& f = flow_def;
  const sed_bnd_type& r = sed_def.sedstr(1);
  const int a = r.cells(1), b = r.cells(2);
  const int ga = geo_def.cell2cell(r.faces(1), a);
  zefrin_def.timehrs = 1.0f;
  struct state_case {
    const char* name;
    std::function<void()> set;
    double specified, calculated;
  };
  const std::vector<state_case> cases = {
      {"all wet", [] { zefrin_def.ramp = 1.0f; }, 2.0, 2.0},
      {"one at rest", [&] { f.uv(b) = 0.0f; }, 2.0, 2.0},
      {"all dry", [&] { f.iwet(a) = f.iwet(b) = 0; }, 2.0, 0.0},
      {"ramp", [] { zefrin_def.ramp = 0.25f; }, 0.5, 0.5},
      {"clear water", [] { sed_def.bcloadfac = 0.0f; }, 0.0, 0.0},
  };
  for (const state_case& c : cases) {
    SCOPED_TRACE(c.name);
    inflow_at(1, 0.5f);
    zefrin_def.ramp = 1.0f;
    sed_def.bcloadfac = 1.0f;
    sed_def.Ctkstar(ga, 1) = -1.0f;  // a mark: the string does not write dry faces
    c.set();
    const auto [specified, calculated] = eval_reported();
    EXPECT_NEAR(specified, c.specified, 1e-5);
    EXPECT_NEAR(calculated, c.calculated, 1e-5);
    if (f.iwet(a) == 0) {
      EXPECT_EQ(sed_def.Ctkstar(ga, 1), -1.0f);
    } else {
      EXPECT_TRUE(std::isfinite(sed_def.CtstarP(ga, 1)));
      // The face's share of the rate (half: two faces of 100 m) over the face's discharge, 1 m^3/s.
      EXPECT_NEAR(sed_def.Ctkstar(ga, 1), 0.5 * c.calculated / 1.0, 1e-6);
    }
  }
}

// What the boundary rows take in is the series, class by class, whatever the cells' depths and speeds and
// the faces' diffusion: faces of 1 and 3 m^3/s at cells whose depth times speed would give 250 m^3/s over
// the face, a diffusive conductance at the face, and a cell without any of class 2 in its bed. Each face
// of 100 m adds half of each class's rate to its cell's source, its own discharge to the diagonal, and the
// ghost holds that concentration.
TEST_F(test_sed_bnd, the_boundary_rows_take_in_the_series_of_each_class) {
  write_strings({}, {}, {}, [](test_h5_file& f) {
    f.floats("Strings/1/Sed_Times", {0.0f, 10.0f});
    f.floats("Strings/1/Sediment_1", {2.0f, 2.0f});
    f.floats("Strings/1/Sediment_2", {6.0f, 6.0f});
  });
  channel(std::string(vanrijn) + "MULTIPLE_GRAIN_SIZES 2 0.1 0.2\nSEDIMENT_SIZE_CLASS_FRACTIONS 2 1 1\n");
  sed_def_t& s = sed_def;
  flow_def_t& f = flow_def;
  const sed_bnd_type& r = s.sedstr(1);
  zefrin_def.ramp = 1.0f;
  zefrin_def.timehrs = 1.0f;
  uniform_flow(5.0f, 0.5f, 0.0f);
  // A diffusive part in every face coefficient: suspended load diffusing through faces 5 m deep.
  f.visk = 1.0f;
  f.hk = 5.0f;
  s.rsk = 1.0f;
  const float in[2] = {1.0f, 3.0f};
  for (int k = 1; k <= 2; ++k) f.flux(r.faces(k), r.cells(k)) = -in[k - 1];
  sed_pbk_set(r.cells(1), 1, 1, 1.0f);
  sed_pbk_set(r.cells(1), 2, 1, 0.0f);
  const auto [specified, calculated] = eval_reported();
  EXPECT_NEAR(specified, 8.0, 1e-5);
  EXPECT_NEAR(calculated, 8.0, 1e-5);
  for (int ks = 1; ks <= 2; ++ks) {
    SCOPED_TRACE(ks);
    coeffsourcesink_c(comp_lib::upwindcoef, ks);
    std::vector<float> su, sp, a;
    for (int k = 1; k <= 2; ++k) {
      su.push_back(f.su(r.cells(k)));
      sp.push_back(f.sp(r.cells(k)));
      a.push_back(f.acoef(r.faces(k), r.cells(k)));
    }
    bound_c(ks);
    const double rate = ks == 1 ? 2.0 : 6.0;
    for (int k = 1; k <= 2; ++k) {
      const int p = r.cells(k), gh = geo_def.cell2cell(r.faces(k), p);
      EXPECT_GT(a[static_cast<std::size_t>(k - 1)], in[k - 1]);  // the face coefficient holds diffusion
      EXPECT_NEAR(s.Ctk(gh, ks), 0.5 * rate / in[k - 1], 1e-6);
      EXPECT_NEAR(f.su(p) - su[static_cast<std::size_t>(k - 1)], 0.5 * rate, 1e-5);
      EXPECT_NEAR(f.sp(p) - sp[static_cast<std::size_t>(k - 1)], -in[k - 1], 1e-6);
      EXPECT_EQ(f.acoef(r.faces(k), p), 0.0f);
    }
  }
}

// A total rate splits by the string's mean previous-level surface fractions, 0.25 and 0.75.
TEST_F(test_sed_bnd, total_rate_splits_by_mean_fractions) {
  write_strings({1}, {0.0f, 10.0f}, {4.0f, 4.0f});
  channel(std::string(vanrijn) + "MULTIPLE_GRAIN_SIZES 2 0.1 0.2\nSEDIMENT_SIZE_CLASS_FRACTIONS 2 1 1\n");
  sed_def_t& s = sed_def;
  const sed_bnd_type& r = s.sedstr(1);
  sed_pbk1_set(r.cells(1), 1, 0.1f);
  sed_pbk1_set(r.cells(1), 2, 0.9f);
  sed_pbk1_set(r.cells(2), 1, 0.4f);
  sed_pbk1_set(r.cells(2), 2, 0.6f);
  zefrin_def.ramp = 1.0f;
  zefrin_def.timehrs = 1.0f;
  EXPECT_FLOAT_EQ(sedbnd_rates(1), 4.0f);
  EXPECT_FLOAT_EQ(s.qsedbnd(1, 1), 1.0f);
  EXPECT_FLOAT_EQ(s.qsedbnd(1, 2), 3.0f);
  inflow_at(1, 0.5f);
  const auto [specified, calculated] = eval_reported();
  EXPECT_NEAR(calculated, specified, 1e-5);
  // The ghost cells take the previous-level composition of their cells.
  EXPECT_FLOAT_EQ(s.pbk(geo_def.cell2cell(r.faces(2), r.cells(2)), 1, 1), 0.4f);
}

// A specified inflow rate enters as one concentration, the rate over the discharge of the inflow faces,
// which the classes share by the boundary cell's surface fractions: 3 kg/s over 4 m^3/s is 0.75 kg/m^3
// in all, 0.1875 and 0.5625 of the two classes.
TEST_F(test_sed_bnd, a_specified_rate_is_one_concentration_shared_by_the_classes) {
  write_strings({}, {0.0f, 10.0f}, {0.0f, 0.0f});
  channel(std::string(vanrijn) + "MULTIPLE_GRAIN_SIZES 2 0.1 0.2\nSEDIMENT_SIZE_CLASS_FRACTIONS 2 1 3\n"
          "SEDIMENT_INFLOW_BC INFLOW_RATE\nSEDIMENT_INFLOW_TRANSPORT_RATE 3\n");
  sed_def_t& s = sed_def;
  uniform_flow(5.0f, 0.5f, 0.0f);
  const bndstr_type& r = bnd_def.bndstr(1);
  for (int j = 1; j <= r.ncells; ++j) flow_def.flux(r.faces(j), r.cells(j)) = -2.0f;
  sedbnd_eval();
  for (int ks = 1; ks <= 2; ++ks) bound_c(ks);
  for (int j = 1; j <= r.ncells; ++j) {
    const int p = r.cells(j), gh = geo_def.cell2cell(r.faces(j), p);
    EXPECT_NEAR(s.pbk(p, 1, 1), 0.25f, 1e-6f);
    EXPECT_NEAR(s.Ctk(gh, 1), 0.1875f, 1e-6f);
    EXPECT_NEAR(s.Ctk(gh, 2), 0.5625f, 1e-6f);
  }
}

}  // namespace
}  // namespace zefrin
