// The surface heat exchange against its published parts computed here (Swinbank 1963 clear-sky
// emissivity times 0.97, back radiation 0.96 sigma T^4, the Magnus-Tetens vapour pressure, the wind
// function 6.9 + 0.345 W^2, the Bowen ratio 0.62), the heat-exchange data file and its interpolation, and
// the temperature step of one cell and of a closed basin settling at its equilibrium temperature.
#include <cmath>
#include <string>
#include <vector>

#include "meteorological/met_def.h"
#include "salinity/test_scalar_fixture.h"

namespace zefrin {
namespace {

constexpr double sig = 5.669e-8;

double magnus(double t) { return 6.108 * std::exp(17.27 * t / (t + 237.3)); }
double hatm(double ta, double cloud) {
  const double k = ta + 273.16;
  return 0.97 * 0.938e-5 * k * k * sig * std::pow(k, 4) * (1.0 + 0.17 * cloud * cloud);
}
// Net flux into the water, W/m^2.
double hn(double tw, double ta, double td, double cloud, double w, double solar) {
  const double fw = 6.9 + 0.345 * w * w;
  return solar + hatm(ta, cloud) - 0.96 * sig * std::pow(tw + 273.16, 4) - fw * (magnus(tw) - magnus(td)) -
         0.62 * fw * (tw - ta);
}

TEST(heat_exchange, parts_against_the_published_forms) {
  EXPECT_NEAR(hatm(20, 0), 327.42, 0.01);
  EXPECT_NEAR(hn(20, 20, 10, 0, 5, 0), -246.93, 0.01);
  EXPECT_NEAR(magnus(20), 23.38, 0.01);
  struct row {
    float tw, ta, td, cloud, w, solar;
  };
  for (const row& r : std::vector<row>{{20, 20, 10, 0, 5, 0}, {5, 25, 20, 0.5f, 0, 400}, {28, 10, -5, 1, 12, 50}}) {
    const heat_flux_parts p = heat_flux_parts_k(r.ta, r.td, r.cloud);
    EXPECT_NEAR(p.hatm, hatm(r.ta, r.cloud), 1e-5 * p.hatm);
    float expl = 0, impl = 0;
    heat_flux_split_k(p, r.tw, r.ta, r.solar, r.w, expl, impl);
    const double want = hn(r.tw, r.ta, r.td, r.cloud, r.w, r.solar);
    EXPECT_NEAR(expl + impl * r.tw, want, 1e-5 * 500.0) << r.tw;
  }
  EXPECT_NEAR(heat_flux_parts_k(20, 10, 1).hatm / heat_flux_parts_k(20, 10, 0).hatm, 1.17, 1e-6);
}

TEST_F(test_scalar, heat_data_file_and_its_interpolation) {
  test_write("fort.41", "3\n1, 10, 5, 0, 100\n2 20 5 0.5 0 extra\n4 0 5 1 300\n");
  testing::internal::CaptureStdout();
  read_heat_solar();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " Temperature num= 3\n");
  struct row {
    float hour, tair, cloud, solar;
  };
  for (const row& r : std::vector<row>{{0, 10, 0, 100}, {1, 10, 0, 100}, {1.5f, 15, 0.25f, 50}, {2, 20, 0.5f, 0},
                                       {3, 10, 0.75f, 150}, {4, 0, 1, 300}, {30, 0, 1, 300}}) {
    zefrin_def.timesec = r.hour * 3600.0f;
    heatdatainterpol();
    EXPECT_NEAR(heat_def.tair, r.tair, 1e-4f) << r.hour;
    EXPECT_NEAR(heat_def.cloud, r.cloud, 1e-5f) << r.hour;
    EXPECT_NEAR(heat_def.solar, r.solar, 1e-3f) << r.hour;
    EXPECT_EQ(heat_def.tdew, 5.0f);
  }
}

TEST_F(test_scalar, heat_data_file_errors) {
  struct row {
    const char* text;
    const char* says;
  };
  for (const row& r : std::vector<row>{{nullptr, "Could not find file: "},
                                       {"0\n", "at least 1"},
                                       {"2\n0 1 2 0.3 4\n", "at the end of the file"},
                                       {"2\n0 1 2 0.3 4\n0 1 2 0.3 4\n", "the times must increase"},
                                       {"1\n0 1 x 0.3 4\n", "at line 2"},
                                       // Weather no water meets: a marker, a unit slip.
                                       {"2\n0 1 2 0.3 4\n1 1e30 2 0.3 4\n", "an air temperature or dew point outside -50 to 100 deg C"},
                                       {"1\n0 1 -99 0.3 4\n", "an air temperature or dew point outside"},
                                       {"1\n0 1 2 30 4\n", "a cloud cover outside 0 to 1"},
                                       {"1\n0 1 2 0.3 -5\n", "a solar radiation outside 0 to 2000 W/m^2"}}) {
    std::filesystem::remove(dir_ / "fort.41");
    if (r.text) test_write("fort.41", r.text);
    const std::string err = test_error_of([] { read_heat_solar(); });
    EXPECT_NE(err.find(r.says), std::string::npos) << err;
    EXPECT_NE(err.find("fort.41"), std::string::npos) << err;
  }
}

class test_heat_basin : public test_scalar {
 protected:
  // A closed basin 1 m deep under the given weather, water density 1025 kg/m^3, wind 5 m/s.
  void start(const std::string& weather, int n, float t0) {
    test_write("fort.41", "1\n0 " + weather + "\n");
    test_setup(n, n, 10.0f, 10.0f, "CALC_HEAT ON\n");
    flow_def.rhow = 1025.0f;
    met_def.windxcurve = 3.0f;
    met_def.windycurve = 4.0f;
    test_flow(1.0f, 0.1f, [](int, int) { return 0.0f; });
    for (int i = 1; i <= geo_def.ncellsD; ++i) test_heat_set(i, t0);
    zefrin_def.dtime = 3600.0f;
  }
  void step() {
    testing::internal::CaptureStdout();
    heat_imp();
    testing::internal::GetCapturedStdout();
    heat_update_levels();
  }
};

TEST_F(test_heat_basin, one_cell_one_hour) {
  // Four cells of 100 m^2 at one temperature without flow: each is the one cell of the reference.
  start("20 10 0 0", 2, 20.0f);
  step();
  for (int i = 1; i <= 4; ++i) EXPECT_NEAR(heat_def.heat(i), 19.7953f, 1e-4f);
}

TEST_F(test_heat_basin, settles_at_the_equilibrium_temperature) {
  // Half a degree above it, where the decay is that of the flux linearised at the equilibrium.
  const double teq = 18.724;
  start("20 10 0 200", 2, static_cast<float>(teq + 0.5));
  const double d0 = 0.5;
  double efold = -1.0, prev = d0;
  for (int s = 1; s <= 24 * 40; ++s) {
    step();
    const double d = heat_def.heat(1) - teq;
    if (efold < 0.0 && d <= d0 / std::exp(1.0))
      efold = (s - 1 + (prev - d0 / std::exp(1.0)) / (prev - d)) / 24.0;  // days
    prev = d;
  }
  EXPECT_NEAR(heat_def.heat(1), teq, 0.005);
  EXPECT_NEAR(heat_def.heat(4), heat_def.heat(1), 1e-5);
  EXPECT_NEAR(efold, 1.38, 0.03 * 1.38);
}

TEST_F(test_heat_basin, a_circulating_basin_gains_the_surface_heat_alone) {
  // Four cells of 10 to 25 deg C with water going round them (q through the faces about the middle node),
  // one 600 s step: the heat content, sum(A h T), changes by the exchange, sum(A / (rho cp) (expl + impl
  // T)) dt, its parts at the start temperature and its implicit part on the new one; the flow moves none.
  start("20 10 0.3 300", 2, 0.0f);
  zefrin_def.dtime = 600.0f;
  const float q = 0.05f;
  test_flow(1.0f, 0.1f, [&](int i, int m) {
    const geo_def_t& g = geo_def;
    const auto psi = [&](int a, int b) { return a == 1 && b == 1 ? q : 0.0f; };
    const int a = g.icell(i), b = g.jcell(i);
    switch (m) {
      case 1: return -(psi(a, b) - psi(a - 1, b));
      case 2: return psi(a, b) - psi(a, b - 1);
      case 3: return psi(a, b - 1) - psi(a - 1, b - 1);
      default: return -(psi(a - 1, b) - psi(a - 1, b - 1));
    }
  });
  for (int i = 1; i <= 4; ++i) test_heat_set(i, 5.0f + 5.0f * static_cast<float>(i));
  const auto content = [] {
    double c = 0.0;
    for (int i = 1; i <= 4; ++i) c += static_cast<double>(geo_def.areap(i)) * heat_def.heatd(i);
    return c;
  };
  const double before = test_content(heat_def.heat);
  std::vector<float> t0;
  for (int i = 1; i <= 4; ++i) t0.push_back(heat_def.heat(i));
  step();
  const heat_def_t& h = heat_def;
  const heat_flux_parts parts = heat_flux_parts_k(h.tair, h.tdew, h.cloud);
  double gained = 0.0;
  for (int i = 1; i <= 4; ++i) {
    float expl = 0.0f, impl = 0.0f;
    heat_flux_split_k(parts, t0[static_cast<std::size_t>(i - 1)], h.tair, h.solar, 5.0f, expl, impl);
    gained += static_cast<double>(geo_def.areap(i)) / (4186.0 * 1025.0) *
              (static_cast<double>(expl) + static_cast<double>(impl) * h.heatd(i)) * 600.0;
  }
  const double after = content();
  // Measured 2e-5 of 7000 deg C m^3: the 4-byte coefficients' rounding of the face fluxes.
  EXPECT_NEAR(after - before, gained, 1e-8 * before) << after - before << " " << gained;
  EXPECT_GT(std::fabs(heat_def.heat(2) - 10.0f), 0.1f);  // the flow has moved heat
}

TEST_F(test_heat_basin, a_dry_cell_gets_no_surface_heat) {
  start("30 25 0 800", 2, 10.0f);
  flow_def.iwet(2) = 0;
  step();
  EXPECT_EQ(heat_def.heat(2), 10.0f);
  EXPECT_GT(heat_def.heat(1), 10.0f);
}

}  // namespace
}  // namespace zefrin
