// HEAT_DEF: the temperature component's run-long state. The settings read from the cards with their
// defaults, the boundary strings (one per open flow boundary string once the component is initialised),
// the initial-condition scatter set, the fields of the transport equation and the heat-exchange data of
// the water surface. Temperatures are in degrees Celsius. Per-cell arrays have ncellsD entries and stay
// unallocated while temperature transport is off.
#pragma once

#include <string>

#include "utilities/arrays.h"

namespace zefrin {

// One temperature boundary string: the cells of an open flow boundary string, the series that enters
// there and the temperature its cells had at the start.
struct heat_bnd_type {
  int id = 0;  // not used
  int ncells = 0;
  array1<int> cells{"heatstr.cells"};
  array1<int> faces{"heatstr.faces"};
  std::string text1;
  std::string text2;
  int ntimes = 0;
  int inc = 1;
  float heatbnd = 0.0f;  // current boundary temperature
  array1<float> times{"heatstr.times"};  // hours
  array1<float> vals{"heatstr.vals"};    // deg C
  array1<float> heat0{"heatstr.heat0"};  // (ncells) temperature of each cell at the start of the run
  std::string curvefile;
  std::string curvepath;
};

// Sources of the initial temperature (iheatic)
inline constexpr int heatic_constant = 1;
inline constexpr int heatic_dataset = 2;
inline constexpr int heatic_scatter = 3;  // scatter set

struct heat_def_t {
  // ---- Settings
  bool calcheat = false;
  float schmidtheat = 1.0f;
  float tolheat = 1.0e-5f;
  float heatic = 10.0f;  // constant initial temperature; the flow card "WATER_TEMPERATURE" sets it too
  int iheatic = heatic_constant;  // heatic_*
  int maxitheat = 30;
  std::string heaticfile;
  std::string heaticpath;
  std::string heatscatfile;

  // ---- Boundary strings
  int nheatstr = 0;
  array1<heat_bnd_type> heatstr{"heat_def.heatstr"};
  array1<std::string> heatstrname{"heat_def.heatstrname"};

  // ---- Initial-condition scatter set
  int nheatscat = 0;
  array2<float> heatscat{"heat_def.heatscat"};  // (nheatscat, 4)

  // ---- Fields of the transport equation (ncellsD)
  array1<float> heat{"heat_def.heat"};
  array1<float> heat1{"heat_def.heat1"};
  array1<float> heat2{"heat_def.heat2"};
  array1<float> dheatx{"heat_def.dheatx"};
  array1<float> dheaty{"heat_def.dheaty"};
  array1<float> suheat{"heat_def.suheat"};
  array1<float> rsheat{"heat_def.rsheat"};
  // The field in 8 bytes, carried by the steps, and its previous level (heat, heat1 their published
  // roundings; heat_field(), heat_level()).
  array1<double> heatd{"heat_def.heatd"};
  array1<double> heatd1{"heat_def.heatd1"};

  // ---- Heat exchange at the surface: the series of the data file and the values at the current time
  int nhx = 0;
  array1<float> hxtime{"heat_def.hxtime"};    // hours
  array1<float> hxtair{"heat_def.hxtair"};    // air temperature, deg C
  array1<float> hxtdew{"heat_def.hxtdew"};    // dew point, deg C
  array1<float> hxcloud{"heat_def.hxcloud"};  // cloud cover 0..1
  array1<float> hxsolar{"heat_def.hxsolar"};  // net short-wave radiation into the water, W/m^2
  int hxinc = 0;  // interpolation window start, kept between steps
  float tair = 0.0f;
  float tdew = 0.0f;
  float cloud = 0.0f;
  float solar = 0.0f;
};

inline heat_def_t heat_def;

}  // namespace zefrin
