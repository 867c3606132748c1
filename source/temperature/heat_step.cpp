// Set-up and time step of the temperature component, on the shared scalar-transport core, with the heat
// exchange through the water surface.
#include <cmath>
#include <string>

#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "input/card_file.h"
#include "input/in_lib_items.h"
#include "main/zefrin_def.h"
#include "meteorological/met_def.h"
#include "salinity/scalar_transport.h"
#include "solvers/solv_def.h"
#include "temperature/heat_def.h"
#include "temperature/temperature.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"

namespace zefrin {

namespace {

// The pointers lead to the array objects inside heat_def, not to their storage, so this
// description can be built before scalar_allocate has run. The Schmidt number, tolerance and
// iteration limit are copied, so a changed setting takes effect only in a description built after
// it.
scalar_equation heat_equation() {
  heat_def_t& h = heat_def;
  scalar_equation e;
  e.name = "temperature";
  e.dump_ieq = eq_heat;
  e.phi = &h.heat;
  e.phi1 = &h.heat1;
  e.phi2 = &h.heat2;
  e.src = &h.suheat;
  e.res = &h.rsheat;
  e.dphix = &h.dheatx;
  e.dphiy = &h.dheaty;
  e.phid = &h.heatd;
  e.phid1 = &h.heatd1;
  e.schmidt = h.schmidtheat;
  e.tol = h.tolheat;
  e.maxit = h.maxitheat;
  e.wet_storage = false;
  e.header = " Temperature: iteration     residual";
  e.avg_label = "   Avg Temp=";
  e.max_label = ", Max Temp(";
  e.min_label = ", Min Temp(";
  return e;
}

// Tells the shared string routines which two members to work on: heatbnd for the current value and
// heat0 for the start values per cell.
scalar_strings<heat_bnd_type> heat_strings() {
  return {heat_def.heatstr, heat_def.nheatstr, &heat_bnd_type::heatbnd, &heat_bnd_type::heat0};
}

constexpr scalar_setup_texts heat_setup_texts{"Temp_Times", "Temperature",
                                              "Heat must be specified at multi-wse boundary conditions",
                                              "temperature", -50.0f, 100.0f, "C"};

constexpr scalar_init_texts heat_init_texts{
    "Check path for temperature initial concentration dataset",
    "Temperature initial condition scatterset not found: ",
    "  Check ZEFRIN-Flow card: TEMPERATURE_IC_ASCII",
    "Found temperature initial condition measurement point outside of computational grid",
    "Temperature Initial Condition",
    "          iteration  Residual",
    "HEAT_IC",
};

constexpr float sigma = 5.669e-8f;     // Stefan-Boltzmann constant, W/m^2/K^4
constexpr float t0k = 273.16f;         // 0 deg C in K
constexpr float cp_water = 4186.0f;    // specific heat of water, J/kg/K
constexpr float bowen = 0.62f;         // Bowen ratio, mb/K

}  // namespace

// ---- Heat exchange

float vapour_pressure_k(float t) { return 6.108f * std::exp(17.27f * t / (t + 237.3f)); }

// The constant keeps some exchange going in calm air, and the wind adds to it with its square: w =
// 10 gives 6.9 + 34.5 = 41.4.
float wind_function_k(float w) { return 6.9f + 0.345f * w * w; }

// These parts depend on the weather alone, so heatfluxsrc computes them once for all cells.
// Dividing the Kelvin temperature by 100 before the fourth power takes up the 1e-8 of sigma, which
// is why 5.669 stands here without it. At tair = 20 the emissivity is 0.938 * 293.16^2 / 100000,
// about 0.81; a full cloud cover raises the radiation by 17 percent.
heat_flux_parts heat_flux_parts_k(float tair, float tdew, float cloud) {
  const float tak = tair + t0k;
  const float emissivity = 0.938f * tak * tak / 100000.0f;  // Swinbank (1963)
  const float t4 = std::pow(tak / 100.0f, 4.0f);
  heat_flux_parts p{};
  p.hatm = 0.97f * 5.669f * emissivity * t4 * (1.0f + 0.17f * cloud * cloud);
  p.hb0 = 0.96f * 5.669f * std::pow(t0k / 100.0f, 4.0f);
  p.ea = vapour_pressure_k(tdew);
  return p;
}

// Evaporation stays wholly in expl, with es taken at tw, while conduction is split into bowen * fw
// * tair here and -bowen * fw in impl. The constant back radiation hb0 is already taken off in
// expl, so impl must carry only the rest; 20382212 is t0k cubed. For tw = 10 and no wind, impl is
// about -(4.28 + 4.69) = -8.97 W/m^2 per degree. It is negative for water temperatures in the
// normal range, so it damps the solution.
void heat_flux_split_k(const heat_flux_parts& p, float tw, float tair, float solar, float w, float& expl,
                       float& impl) {
  const float fw = wind_function_k(w);
  const float es = vapour_pressure_k(tw);
  expl = solar + p.hatm - p.hb0 + fw * (p.ea - es) + bowen * fw * tair;
  // (tw + t0)^4 - t0^4 = tw (tw^3 + 4 t0 tw^2 + 6 t0^2 tw + 4 t0^3): back radiation on the new temperature.
  impl = -(bowen * fw + 0.96f * sigma * (tw * tw * tw + 4.0f * t0k * tw * tw + 6.0f * t0k * t0k * tw +
                                          4.0f * 20382212.0f));
}

void read_heat_solar() {
  heat_def_t& h = heat_def;
  const std::string name = "fort.41";
  // A fixed name, not one a card gives: in the working folder, else in the control file's folder.
  std::string file = name;
  if (!file_exists(file)) file = name_in_folder(name, zefrin_def.flowpath);
  if (!file_exists(file)) diag_lib::diag_print_error("Could not find file: " + name);
  card_file f;
  in_lib::open_or_stop(f, file);
  const auto stop = [&](int status, const std::string& what) {
    diag_lib::diag_print_error("Could not read the heat-exchange data: " + what, in_lib::where_piece(f, status),
                               in_lib::file_piece(f));
  };
  {
    in_lib::strict_read rd(f);
    rd.integer(h.nhx);
    rd.finish();
    if (!rd.ok()) stop(rd.status(), "the number of lines");
  }
  if (h.nhx < 1) stop(io_error, "the number of lines must be at least 1");
  diag_lib::diag_console_line(in_lib::ff_line("Temperature num=", static_cast<long long>(h.nhx)));
  // The five columns share one index, 1 to nhx, and allocating again replaces a series read
  // earlier.
  for (array1<float>* a : {&h.hxtime, &h.hxtair, &h.hxtdew, &h.hxcloud, &h.hxsolar}) a->allocate(h.nhx);
  for (int k = 1; k <= h.nhx; ++k) {
    in_lib::strict_read rd(f);
    rd.finite(h.hxtime(k)).finite(h.hxtair(k)).finite(h.hxtdew(k)).finite(h.hxcloud(k)).finite(h.hxsolar(k));
    rd.finish();
    if (!rd.ok()) stop(rd.status(), "a data line");
    // A repeated time is refused as well as a falling one: 0, 1, 1 fails at the third line. Each
    // interpolation window thus has a length above zero.
    if (k > 1 && !(h.hxtime(k) > h.hxtime(k - 1))) stop(io_error, "the times must increase");
    // Weather no water meets (a missing-value marker, a unit slip) stops at its line: the surface flux would
    // only show later as a diverged temperature.
    if (!(h.hxtair(k) >= -50.0f && h.hxtair(k) <= 100.0f && h.hxtdew(k) >= -50.0f && h.hxtdew(k) <= 100.0f))
      stop(io_error, "an air temperature or dew point outside -50 to 100 deg C");
    if (!(h.hxcloud(k) >= 0.0f && h.hxcloud(k) <= 1.0f)) stop(io_error, "a cloud cover outside 0 to 1");
    if (!(h.hxsolar(k) >= 0.0f && h.hxsolar(k) <= 2000.0f))
      stop(io_error, "a solar radiation outside 0 to 2000 W/m^2");
  }
  // A window position kept from an earlier series could lie beyond the end of this one.
  h.hxinc = 0;
}

// The series times are in hours and timesec in seconds, so 5400 s is looked up at 1.5. All four
// columns share the same times, so one window position serves the four calls and is stored for the
// next step.
void heatdatainterpol() {
  heat_def_t& h = heat_def;
  const float t = zefrin_def.timesec / 3600.0f;
  int inc = h.hxinc;
  h.tair = scalar_series_value(h.nhx, h.hxtime, h.hxtair, t, inc);
  h.tdew = scalar_series_value(h.nhx, h.hxtime, h.hxtdew, t, inc);
  h.cloud = scalar_series_value(h.nhx, h.hxtime, h.hxcloud, t, inc);
  h.solar = scalar_series_value(h.nhx, h.hxtime, h.hxsolar, t, inc);
  h.hxinc = inc;
}

// Dividing by cp_water * rhow turns W/m^2 into a temperature flux, and the cell area makes it a
// source for the whole cell: 100 W/m^2 on 50 m^2 at a density of 1000 gives about 0.0012. The flux
// is linearised at the present heat(i). Both results are added to what suheat and sp already hold,
// so this must run after the assembly and once per step.
void heatfluxsrc() {
  heat_def_t& h = heat_def;
  flow_def_t& fd = flow_def;
  const geo_def_t& g = geo_def;
  const met_def_t& m = met_def;
  const heat_flux_parts p = heat_flux_parts_k(h.tair, h.tdew, h.cloud);
  const float c = 1.0f / (cp_water * fd.rhow);
  for (int i = 1; i <= g.ncells; ++i) {
    // A cell that is not wet gets no exchange with the air.
    if (fd.iwet(i) != 1) continue;
    const float wx = m.windfield ? m.windx(i) : m.windxcurve;
    const float wy = m.windfield ? m.windy(i) : m.windycurve;
    float expl = 0.0f, impl = 0.0f;
    heat_flux_split_k(p, h.heat(i), h.tair, h.solar, std::sqrt(wx * wx + wy * wy), expl, impl);
    const float f = g.areap(i) * c;
    h.suheat(i) += f * expl;
    fd.sp(i) += f * impl;
  }
}

// ---- Set-up and step

void heat_bc_init() { scalar_bc_init(heat_strings(), heat_setup_texts, "temperature"); }

std::vector<std::string> heat_boundary_summary() {
  return scalar_strings_summary(heat_strings(), "  Boundary Temperature:", "deg C");
}

void bndheateval() { scalar_bnd_eval(heat_strings()); }

void heat_start_values() { scalar_set_start(heat_strings(), heat_def.heat); }
void heat_start_pack(std::vector<int>& cells, std::vector<float>& values) {
  scalar_start_pack(heat_strings(), cells, values);
}
bool heat_start_unpack(const std::vector<int>& cells, const std::vector<float>& values) {
  return scalar_start_unpack(heat_strings(), cells, values);
}

// The order matters: the scatter interpolation takes the strings, every initial condition needs
// allocated fields, and the old levels and the strings' start values are taken from the finished
// field.
void heat_init() {
  heat_def_t& h = heat_def;
  const scalar_equation e = heat_equation();
  heat_bc_init();
  scalar_allocate(e);
  if (h.iheatic == heatic_constant) {
    h.heat.fill(h.heatic);
  } else if (h.iheatic == heatic_dataset) {
    scalar_read_dataset(e, h.heaticfile, h.heaticpath, heat_init_texts);
  } else {
    // Any iheatic other than constant or dataset ends here.
    scalar_read_scatter(h.heatscatfile, heat_init_texts, h.nheatscat, h.heatscat);
    scalar_laplace(e, heat_strings(), h.nheatscat, h.heatscat, heat_init_texts);
  }
  scalar_old_levels(e);
  scalar_set_start(heat_strings(), h.heat);
  read_heat_solar();
}

// Boundary values and weather are brought to the current time first, because heatfluxsrc and
// scalar_bound_strings use them later in the step. The iteration comes last, on the completed
// coefficients.
void heat_imp() {
  const diag_lib::where doing = diag_lib::where::doing("the temperature transport");
  const scalar_equation e = heat_equation();
  bndheateval();
  heatdatainterpol();
  scalar_assemble(e, comp_lib::advection_coef(flow_def.iadvsch, comp_lib::advected::scalar));
  // The exchange is added in the form of the field (explicit part, implicit part on the new temperature),
  // turned into the change's form after it.
  array1<float> sp0("heat_imp.sp0");
  // Being unallocated, sp0 takes the shape and values of sp. It keeps sp as it was before the
  // exchange, so scalar_change_form can tell the exchange's share from the rest.
  sp0 = flow_def.sp;
  heatfluxsrc();
  scalar_change_form(e, sp0);
  scalar_bound_dry(e);
  scalar_bound_strings(heat_strings(), e);
  scalar_face_source(e);
  scalar_iterate(e);
}

void heat_restore() {
  kept_field<1> field = heat_field();
  field.restore(heat_level());
}

// The fields stay unallocated while temperature transport is off, and the call then does nothing.
void heat_update_levels() {
  if (heat_def.heat1.allocated()) scalar_update_levels(heat_equation());
}

}  // namespace zefrin
