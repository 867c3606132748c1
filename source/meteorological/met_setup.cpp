// Set-up, summary and the Lagrangian stress coefficient of the meteorological component.
#include <cmath>
#include <string>
#include <vector>

#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "input/in_lib_items.h"
#include "main/zefrin_def.h"
#include "meteorological/met_def.h"
#include "meteorological/met_lib.h"
#include "meteorological/meteorological.h"
#include "utilities/diag_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/fortran_format.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

namespace {

// The fill value is zero unless given; the Lagrangian coefficient starts from another one.
void allocate_zero(array1<float>& a, int n, float v = 0.0f) {
  a.allocate(n);
  a.fill(v);
}

// Drops the folder, so "winds/storm.win" is shown as "storm.win". A name without an extension gets
// no trailing dot.
std::string name_with_ext(const std::string& file) {
  std::string folder, base, ext;
  fileparts(file, folder, base, ext);
  return ext.empty() ? base : base + "." + ext;
}

void projection_lines(std::vector<std::string>& out, const projection_type& p) {
  const auto& g = geo_def;
  out.push_back("    Horizontal Projection");
  out.push_back("      Coordinate System:        " + rtrim_blanks(g.hsystemnames(p.hsystem)));
  // A local system has neither datum nor zone to show, and a zone of 0 means that there is none to
  // print.
  if (p.hsystem != hsystem_local) {
    out.push_back("      Datum:                    " + rtrim_blanks(g.hdatumnames(p.hdatum)));
    if (p.hzone != 0) out.push_back("      Zone:                     " + ffmt::i(p.hzone, 4));
  }
  out.push_back("      Units:                    " + rtrim_blanks(g.hunitsnames(p.hunits)));
}

std::string frame_line() {
  return met_def.windlagrangian == 1 ? "  Reference frame:              LAGRANGIAN"
                                     : "  Reference frame:              EULERIAN";
}

// A label and its text, one blank between.
std::string labelled(const std::string& label, const std::string& text) { return label + " " + rtrim_blanks(text); }

}  // namespace

// The order matters. The reference frame is settled first because it decides which stress arrays
// exist, the arrays come before the set-up routines, and met_eval runs once every source in use
// has been set up.
void met_init() {
  auto& m = met_def;
  const int ncellsD = geo_def.ncellsD;
  // 1. A stress file acts in the Eulerian frame.
  if (m.windformat == windfmt_stresspres) m.windlagrangian = 0;
  // 2, 3.
  if (m.windfield || m.metstawind) {
    allocate_zero(m.windx, ncellsD);
    allocate_zero(m.windy, ncellsD);
    // Only the Eulerian frame gets stress arrays. The Lagrangian frame uses tauwindcoef instead,
    // so code that touches either must check windlagrangian first.
    if (m.windlagrangian == 0) {
      allocate_zero(m.tauwindx, ncellsD);
      allocate_zero(m.tauwindy, ncellsD);
    }
  }
  // The array covers ncellsD cells, but wind_lagrangian_update writes only 1 to ncells; it leaves
  // any beyond those at this starting value.
  if (m.windlagrangian == 1) allocate_zero(m.tauwindcoef, ncellsD, 0.001f);
  // 4-7.
  if (m.metstawind || m.metstapres) metsta_init();
  if (m.windcurve) windcurve_init();
  if (m.prescurve) prescurve_init();
  if (m.windfield || m.presfield) {
    // Set ahead of windpres_init so that the flag already has its final value when that routine
    // runs.
    if (diag_def.debug_mode) m.outmetgrid = true;
    windpres_init();
  }
  // 8. Hourly rain and evaporation rates; without a file the card values hold for the whole run.
  if (m.rainevap && !m.rainevapfile.empty()) {
    in_lib::open_or_stop(m.rainevapunit, m.rainevapfile);
    // Must be set before the first read, because rainevap_read_next returns at once while the flag
    // is false.
    m.rainevap_open = true;
    std::string header;
    // One header line precedes the rates and is discarded.
    m.rainevapunit.read_line(header);
    // The first record supplies the rates in force from time 0.
    rainevap_read_next();
    m.rainevaptime = 0.0f;
  }
  // Gives the forcing its values at the start of the run, before any step asks for them.
  met_eval();
  // The per-cell wind arrays of a stress file hold stresses: no wind velocity or speed output.
  if (m.windformat == windfmt_stresspres) m.out_windmag = m.out_windvel = false;
}

// Each source is evaluated only if its flag is set, the same flags that decide in met_init whether
// it was set up.
void met_eval() {
  const auto& m = met_def;
  if (m.windcurve) windcurve_eval();
  if (m.prescurve) prescurve_eval();
  if (m.windfield || m.presfield) windpresfield_eval();
  if (m.metstawind || m.metstapres) metsta_eval();
}

void rainevap_read_next() {
  auto& m = met_def;
  if (!m.rainevap_open) return;
  // Rates are read into locals and checked before being stored, so rain and evaporation change
  // together or not at all.
  float rain = 0.0f, evap = 0.0f;
  in_lib::strict_read r(m.rainevapunit);
  r.real(rain).real(evap);
  r.finish();
  // The end of this file stops the run, unlike that of a field file, which only draws a warning.
  // The file therefore needs a record for each read the run makes.
  if (r.status() == io_end) diag_lib::diag_print_error("Rain/evaporation file ended: " + m.rainevapfile);
  if (!r.ok())
    diag_lib::diag_print_error("Problem reading rain/evaporation file: " + m.rainevapfile,
                               in_lib::where_piece(m.rainevapunit, r.status()));
  // A rate that is not a number would be added to every level and show only as a diverged step.
  for (const float x : {rain, evap})
    if (!std::isfinite(x))
      diag_lib::diag_print_error("Value is not a finite number in rain/evaporation file: " + m.rainevapfile,
                                 in_lib::where_piece(m.rainevapunit, io_ok), in_lib::value_piece(x));
  // A rate no rain reaches (a missing-value marker, a rate in mm read as m) floods or drains every cell.
  constexpr float rate_bound = 1.0f;  // m/hr
  // The bound applies to both signs: 0.03 passes, exactly 1 passes, and 2.5 or -999 stops the run.
  // The negated comparison would also catch a value that is not a number.
  for (const float x : {rain, evap})
    if (!(std::fabs(x) <= rate_bound))
      diag_lib::diag_print_error("Rate beyond +/-1 m/hr in rain/evaporation file: " + m.rainevapfile,
                                 in_lib::where_piece(m.rainevapunit, io_ok), in_lib::value_piece(x));
  m.rain = rain;
  m.evap = evap;
}

// Needs windlagrangian equal to 1, since met_init allocates tauwindcoef only then. It works from
// the wind left by the latest evaluation, so met_eval has to come first for a new time.
void wind_lagrangian_update() {
  auto& m = met_def;
  const auto& f = flow_def;
  const auto& g = geo_def;
  const bool curve = m.windcurve;
  // Without a wind source the per-cell wind arrays are not allocated by met_init, so the loop must
  // not be reached.
  if (!curve && !(m.windfield || m.metstawind)) return;
  const float ramp = zefrin_def.ramp;
  const int ncells = g.ncells;
  // Each pass writes only its own cell and the drag law has no side effects, so the cells can be
  // shared among threads.
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= ncells; ++i) {
    // A wind curve is one wind for all cells and takes precedence over the per-cell arrays.
    const float wx = curve ? m.windxcurve : m.windx(i);
    const float wy = curve ? m.windycurve : m.windy(i);
    // The drag follows the wind relative to the water, with us added back to the velocity. A wind
    // of 10, u of 1 and us of 0.2 give 9.2.
    const float wrx = wx - f.u(i) + f.us(i);
    const float wry = wy - f.v(i) + f.vs(i);
    const float w = std::sqrt(wrx * wrx + wry * wry);
    // Only one power of the relative speed is included; multiplying by a component of the relative
    // wind supplies the second and gives quadratic drag. With w = 10 and dragfac 0.4 the drag
    // coefficient is about 1.61e-3; a ramp of 1, a rhoratio of 0.0012 and an area of 100 then give
    // about 1.94e-3.
    m.tauwindcoef(i) = ramp * met_lib::wind_drag_hsu(w) * m.rhoratio * w * g.areap(i);
  }
}

void met_print() {
  const auto& m = met_def;
  // The files as the cards name them.
  const auto given = [](const std::string& name) { return name_as_given(name, zefrin_def.flowpath); };
  // Lines are gathered here and handed over in one call at the end, so an error raised on the way
  // prints no partial summary.
  std::vector<std::string> out;
  out.push_back("");
  const bool wind = m.windcurve || m.windfield || m.metstawind;
  out.push_back(wind ? "Wind Forcing:                   ON" : "Wind Forcing:                   OFF");
  if (m.windcurve) {
    // The extension tells how the curve was given: none means a station name with an optional
    // folder, xys means a speed file in windfile and a direction file in windpath, and others show
    // windpath as the path of the data. Lower case makes XYS match as well.
    std::string ext = fileext(m.windfile);
    lowercase(ext);
    if (ext.empty()) {
      out.push_back(labelled("  Met Station Name:            ", m.windfile));
      if (!m.windpath.empty()) out.push_back(labelled("  Met Station Path:            ", given(m.windpath)));
    } else if (ext == "xys") {
      out.push_back(labelled("  Wind Speed:                  ", given(m.windfile)));
      out.push_back(labelled("  Wind Direction:              ", given(m.windpath)));
    } else {
      out.push_back(labelled("  Wind Curve:                  ", m.windpath));
    }
    out.push_back("    Length of Wind Data:       " + ffmt::i(m.nwindcurve, 8));
  } else if (m.windfield) {
    out.push_back(labelled("  Wind Field:                  ", name_with_ext(m.windfile)));
    projection_lines(out, m.windproj);
  }
  if (m.windcurve || m.windfield) {
    out.push_back("  Anemometer Height:         " + ffmt::f(m.anemheight, 9, 3) + " m");
    // Shown relative to 0.4, so the default prints as 1.000 and a dragfac of 0.44 as 1.100.
    out.push_back("  Drag Coefficient Factor:   " + ffmt::f(m.dragfac / 0.4f, 8, 3));
    out.push_back(frame_line());
  }
  if (m.metstawind) {
    // Stations print the frame themselves, because the block above covers only curves and fields.
    // Height and scaling are likewise given per station.
    out.push_back(frame_line());
    out.push_back("  Number of Met Stations:    " + ffmt::i(m.nmetsta, 8));
    for (int k = 1; k <= m.nmetsta; ++k) {
      const met_station_type& s = m.metsta(k);
      out.push_back("  Met Station:                  " + rtrim_blanks(s.name));
      out.push_back("    Anemometer Height:       " + ffmt::f(s.anem, 9, 3) + " m");
      out.push_back("    Wind Scaling Factor:     " + ffmt::f(s.wfac, 8, 3));
      out.push_back("    Coordinates:             " + ffmt::f(s.xsta, 12, 3) + ffmt::f(s.ysta, 12, 3) + " m");
      out.push_back("    Power Parameter:         " + ffmt::f(s.power, 8, 3));
      out.push_back("    Time Series Length:      " + ffmt::i(s.ntimes, 8));
      // A station whose file name is empty has no source to show.
      if (!s.file.empty()) {
        out.push_back("    File:                       " + given(s.file));
        out.push_back("    Path:                       " + rtrim_blanks(s.path));
      }
    }
  }
  // Built once, as the field and the curve branch print the same line.
  const std::string ambient = "  Ambient Atm Pressure:        " + ffmt::f(m.pressamb, 10, 2) + " Pa";
  // A pressure field is listed here only for the Oceanweather format, where it has a file of its
  // own; if that file is not found the run stops. It shares the projection of the wind field.
  if (m.presfield && m.windformat == windfmt_oceanweather) {
    if (!file_exists(m.presfile)) diag_lib::diag_print_error("Could not find pressure file: " + m.presfile);
    out.push_back("");
    out.push_back("Atm Pressure Forcing:           ON");
    out.push_back(labelled("  Pressure Field:              ", name_with_ext(m.presfile)));
    out.push_back(ambient);
    projection_lines(out, m.windproj);
  } else if (m.prescurve) {
    out.push_back("");
    out.push_back("Atm Pressure Forcing:           ON");
    out.push_back(labelled("  Pressure Curve:              ", given(m.presfile)));
    out.push_back(ambient);
  }
  if (m.rainevap) {
    out.push_back("");
    out.push_back("Precipitation/Evaporation:      ON");
    // Constant rates are printed only when no file is named; with a file they change during the
    // run, so the file name is shown instead.
    if (m.rainevapfile.empty()) {
      out.push_back("  Precipitation:          " + ffmt::f(m.rain, 10, 2) + " m/hr");
      out.push_back("  Evaporation:            " + ffmt::f(m.evap, 10, 2) + " m/hr");
    } else {
      out.push_back(labelled("  File:                      ", given(m.rainevapfile)));
    }
  }
  diag_lib::diag_print_lines(out);
}

}  // namespace zefrin
