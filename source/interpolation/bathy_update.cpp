// Time-varying bathymetry: two records of the bathymetry dataset bracket the model time; the bed is
// interpolated between them and blended with the start bed through the start-up ramp.
#include <algorithm>
#include <cctype>
#include <limits>
#include <string>
#include <utility>

#include "boundaries/bnd_def.h"
#include "geospatial/geo_def.h"
#include "geospatial/geospatial.h"
#include "interpolation/bathy_update.h"
#include "interpolation/dataset_readers.h"
#include "main/zefrin_def.h"
#include "orvid.h"
#include "utilities/diag_lib.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

namespace {

constexpr int status_no_group = -2;
constexpr int status_no_step = 3;

[[noreturn]] void bathy_fail() {
  const geo_def_t& g = geo_def;
  diag_lib::diag_print_error("Could not read bathymetry dataset: " + g.bathypath, "  File: " + g.bathyfile);
}

// Units of the stored times per hour, from the dataset's "TimeUnits"; seconds when it names no known unit.
float units_per_hour(const std::string& file, const std::string& path) {
  int status = 0;
  const float units = in_lib::dataset_units_per_hour(file, path, status);
  if (status == status_no_group) bathy_fail();
  return units;
}

// Reads a step into values with its time in hours after the first record; false past the last step.
bool read_record(int step, array1<float>& values, float& hours) {
  geo_def_t& g = geo_def;
  float stored = 0.0f;
  int status = 0;
  in_lib::readscalsteph5(g.bathyfile, g.bathypath, step, stored, values, status);
  if (status == status_no_group) bathy_fail();
  if (status == status_no_step) return false;
  hours = stored / g.bathyunits - g.bathyref;
  return true;
}

// The window moved to time t (hours); returns the time weight of the later record.
float advance_window(float t) {
  geo_def_t& g = geo_def;
  while (g.bathyt1 > t) {
    g.bathy2 = g.bathy1;
    g.bathyt2 = g.bathyt1;
    g.ibathy = g.ibathy - 1;
    float hours = 0.0f;
    if (!read_record(g.ibathy - 1, g.bathy1, hours)) break;
    g.bathyt1 = hours;
  }
  while (t >= g.bathyt2 && g.bathytlast > g.bathyt2) {
    g.ibathy = g.ibathy + 1;
    g.bathy1 = g.bathy2;
    g.bathyt1 = g.bathyt2;
    float hours = 0.0f;
    if (!read_record(g.ibathy, g.bathy2, hours)) {
      g.bathytlast = g.bathyt2;  // the end of the dataset: the last record is held from now on
      break;
    }
    g.bathyt2 = hours;
  }
  if (g.bathyt2 == g.bathyt1) return 1.0f;
  const float f = (t - g.bathyt1) / (g.bathyt2 - g.bathyt1);
  return std::max(std::min(f, 1.0f), 0.0f);
}

// Ghost cells outside open boundary strings take their cell's value.
void copy_open_ghosts(array1<float>& a) {
  const geo_def_t& g = geo_def;
  const bnd_def_t& b = bnd_def;
  for (int s = 1; s <= b.nbndstr; ++s) {
    const bndstr_type& str = b.bndstr(s);
    for (int j = 1; j <= str.ncells; ++j) {
      const int c = str.cells(j);
      a(g.cell2cell(str.faces(j), c)) = a(c);
    }
  }
}

}  // namespace

void geo_init_bathydata() {
  geo_def_t& g = geo_def;
  const int nd = g.ncellsD;
  if (!g.zb0.allocated()) g.zb0.allocate(nd);
  g.zb0 = g.zb;
  g.bathy1.allocate(nd);
  g.bathy2.allocate(nd);
  g.bathy1 = g.zb;
  g.bathy2 = g.zb;
  g.bathyunits = units_per_hour(g.bathyfile, g.bathypath);

  g.ibathy = 1;
  g.bathyref = 0.0f;
  float hours = 0.0f;
  if (!read_record(1, g.bathy1, hours)) bathy_fail();
  g.bathyref = hours;  // read with a reference of 0: the first record's own time
  g.bathytlast = std::numeric_limits<float>::max();
  g.bathyt1 = 0.0f;
  g.bathyt2 = 0.0f;
  g.bathy2 = g.bathy1;

  const float f = advance_window(zefrin_def.timehrs);
  const float r = zefrin_def.ramp;
  const auto zb = g.zb.view();
  const auto zb0 = std::as_const(g.zb0).view();
  const auto b1 = std::as_const(g.bathy1).view();
  const auto b2 = std::as_const(g.bathy2).view();
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= g.ncells; ++i) zb(i) = (1.0f - r) * zb0(i) - r * ((1.0f - f) * b1(i) + f * b2(i));
  copy_open_ghosts(g.zb);
}

void geo_bathy_update(array1<float>& out, int flag) {
  geo_def_t& g = geo_def;
  const float f = advance_window(zefrin_def.timehrs);
  const float r = zefrin_def.ramp;
  const float s = static_cast<float>(flag);
  const auto o = out.view();
  const auto zb0 = std::as_const(g.zb0).view();
  const auto b1 = std::as_const(g.bathy1).view();
  const auto b2 = std::as_const(g.bathy2).view();
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= g.ncells; ++i) o(i) = s * (r * ((1.0f - f) * b1(i) + f * b2(i)) - (1.0f - r) * zb0(i));
  copy_open_ghosts(out);
}

}  // namespace zefrin
