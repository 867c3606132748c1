// Boundary cards, the boundary block and its forcing sub-blocks, and the append operations of the lists.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>

#include "boundaries/bnd_def.h"
#include "boundaries/bnd_tide.h"
#include "boundaries/boundaries.h"
#include "input/card_values.h"
#include "geospatial/geo_def.h"
#include "input/card_bid.h"
#include "input/card_boolean.h"
#include "input/card_dataset.h"
#include "input/card_scalar.h"
#include "main/zefrin_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"

namespace zefrin {

namespace {

bool is_card(const std::string& kw, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), std::string_view(kw)) != names.end();
}

[[noreturn]] void not_available(const std::string& card) {
  diag_lib::diag_print_error(card + ": this boundary kind is not available in this build");
}

template <class T>
void append(array1<T>& list, int& count) {
  array1<T> old(std::move(list));
  list.allocate(count + 1);
  for (int k = 1; k <= count; ++k) list(k) = std::move(old(k));
  ++count;
}

// The first word of the next line of a block, 37 characters; false at the end of the file.
bool block_word(card_file& f, std::string& word) {
  word.clear();
  return list_read(f, text_item{word, 37}) == io_ok;
}

bool is_comment(const std::string& w) { return !w.empty() && (w[0] == '!' || w[0] == '#'); }

// A block that reaches its line limit leaves the rest to the enclosing reader: say where, since its end
// card will then be read as a card of another block or the control file.
void warn_line_limit(const card_file& f, const char* block, int limit) {
  diag_lib::diag_print_warning(std::string(block) + " ends at its limit of " + std::to_string(limit) + " lines",
                               "  before its end card, at line " + std::to_string(f.last_line_number()) + " of " +
                                   f.name(),
                               "  The lines after it are read as cards of the enclosing block");
}

// True when the next word would end the block (it is then left unread).
bool next_is_end(card_file& f, std::initializer_list<std::string_view> ends) {
  if (f.at_end()) return true;
  const int pos = f.next_line_number();
  std::string w;
  const bool ok = block_word(f, w);
  f.set_next_line(pos);
  return !ok || std::find(ends.begin(), ends.end(), std::string_view(w)) != ends.end();
}

int read_int(card_file& f, const std::string& kw) {
  int x = 0;
  card_values(f, kw).integer(x);
  return x;
}
float read_real(card_file& f, const std::string& kw) {
  float x = 0.0f;
  card_values(f, kw).real(x);
  return x;
}
std::string read_word(card_file& f, const std::string& kw, int width) {
  std::string w;
  card_values(f, kw).word(w, width);
  return w;
}
int even_width(int w) { return (w % 2 != 0) ? w + 1 : w; }
void read_dataset(card_file& f, std::string& file, std::string& path) {
  card_dataset(f, zefrin_def.mpfile, zefrin_def.flowpath, file, path);
}

}  // namespace

// ---- Append operations -----------------------------------------------------------------------------------

void flux_alloc() { append(bnd_def.fluxbnd, bnd_def.nflux); }
void tidal_alloc() { append(bnd_def.tidalbnd, bnd_def.ntidal); }
void singlewse_alloc() { append(bnd_def.singlewsebnd, bnd_def.nsinglewse); }
void multiwse_alloc() { append(bnd_def.multiwsebnd, bnd_def.nmultiwse); }
void multiwsevel_alloc() { append(bnd_def.multiwsevelbnd, bnd_def.nmultiwsevel); }
void xshore_alloc() { append(bnd_def.xshorebnd, bnd_def.nxshore); }
void nestwse_init() { append(bnd_def.nestwsebnd, bnd_def.nnestwse); }
void nestwsevel_init() { append(bnd_def.nestwsevelbnd, bnd_def.nnestwsevel); }
void tidalwse_init() { append(bnd_def.tdbwsebnd, bnd_def.ntdbwse); }
void tidalwsevel_init() { append(bnd_def.tdbwsevelbnd, bnd_def.ntdbwsevel); }
void parsim_init() { append(bnd_def.parsim, bnd_def.nparsim); }

void bnd_default() {
  bnd_def_t& b = bnd_def;
  b.veldamp = 0.0f;
  b.nflux = b.ntidal = b.nsinglewse = b.nmultiwse = b.nmultiwsevel = b.nxshore = 0;
  b.nparsim = b.nnestwse = b.nnestwsevel = b.ntdbwse = b.ntdbwsevel = 0;
  b.nbndstr = 0;
  b.tread = b.tide_read = false;
  // The lists follow their counts, so that an append starts from an empty list.
  b.fluxbnd.deallocate();
  b.tidalbnd.deallocate();
  b.singlewsebnd.deallocate();
  b.multiwsebnd.deallocate();
  b.multiwsevelbnd.deallocate();
  b.xshorebnd.deallocate();
  b.nestwsebnd.deallocate();
  b.nestwsevelbnd.deallocate();
  b.tdbwsebnd.deallocate();
  b.tdbwsevelbnd.deallocate();
  b.parsim.deallocate();
}

// ---- Cards ---------------------------------------------------------------------------------------------

void bnd_cards(card_file& ctl, const std::string& card, bool& found) {
  bnd_def_t& b = bnd_def;
  found = true;
  // Head of an old-style record from the card's boundary-ID reference.
  auto head = [&](auto& rec) {
    card_bid(ctl, zefrin_def.flowpath, rec.bidfile, rec.bidpath, rec.idnum);
    rec.strtype = 1;
  };
  if (is_card(card, {"BOUNDARY_VELOCITY_DAMPING", "VELOCITY_DAMPING"})) {
    b.veldamp = std::clamp(read_real(ctl, card), 0.0f, 100.0f);
  } else if (card == "BOUNDARY_BEGIN") {
    bnd_block(ctl);
  } else if (card == "QDRIVER_CELLSTRING") {
    flux_alloc();
    flux_bnd_type& r = b.fluxbnd(b.nflux);
    head(r);
    r.datafile = r.bidfile;
    r.datapath = r.bidpath;
  } else if (bnd_tide_cards(ctl, card)) {
    // An old-style tidal card.
  } else if (is_card(card, {"TIDAL_CONSTITUENTS_END", "END", "HARMONIC_END", "HARMONICS_END",
                            "HARMONIC_COMPONENTS_END"})) {
    // Claimed without action.
  } else if (card == "HDRIVER_CELLSTRING") {
    singlewse_alloc();
    singlewse_bnd_type& r = b.singlewsebnd(b.nsinglewse);
    head(r);
    r.datafile = r.bidfile;
    r.datapath = r.bidpath;
  } else if (card == "MULTI_HDRIVER_CELLSTRING") {
    multiwse_alloc();
    multiwse_bnd_type& r = b.multiwsebnd(b.nmultiwse);
    head(r);
    r.datafile = r.bidfile;
    r.datapath = r.bidpath;
  } else if (is_card(card, {"MULTI_VDRIVER_CELLSTRING", "MULTI_HVDRIVER_CELLSTRING"})) {
    multiwsevel_alloc();
    multiwsevel_bnd_type& r = b.multiwsevelbnd(b.nmultiwsevel);
    head(r);
    r.datafile = r.datafilevel = r.bidfile;
    r.datapath = r.datapathvel = r.bidpath;
  } else if (is_card(card, {"CROSS-SHORE_CELLSTRING", "CROSS_SHORE_CELLSTRING"})) {
    xshore_alloc();
    head(b.xshorebnd(b.nxshore));
  } else {
    found = false;
  }
}

// ---- Forcing sub-blocks --------------------------------------------------------------------------------

void flux_block(card_file& f, bnd_block_values& w) {
  w.kind = 0;
  std::string unittext = "m^3/s/cell";
  const int limit = 10;
  bool ended = false;
  int n = 0;
  for (; n < limit && !ended; ++n) {
    std::string kw;
    if (!block_word(f, kw)) {
      ended = true;
      break;
    }
    if (is_comment(kw)) continue;
    if (is_card(kw, {"RATING_CURVE", "STAGE_FLOW_CURVE", "STAGE_FLUX_CURVE"})) {
      read_dataset(f, w.qdatafile, w.qdatapath);
      w.valtype = 3;
      w.kind = 1;
    } else if (is_card(kw, {"FLUX_CONSTANT", "FLUX_VALUE", "VALUE"})) {
      // Value and unit word parsed from the whole line; items that cannot be read keep their values.
      f.backspace();
      std::string line, name, unit;
      f.read_line(line);
      list_reader r(line);
      float q = 0.0f;
      r >> text_item{name, 37} >> q;
      if (r.ok()) {
        w.qconst = q;
        r >> text_item{unit, 40};
        if (r.ok() && !r.last_null()) unittext = unit;
      }
      w.valtype = 1;
      w.kind = 1;
    } else if (is_card(kw, {"FLUX_CURVE", "FLUX_DATA", "FLUX_TIMESERIES", "CURVE"})) {
      read_dataset(f, w.qdatafile, w.qdatapath);
      w.valtype = 2;
      w.kind = 1;
    } else if (is_card(kw, {"FLUX_UNITS", "UNITS"})) {
      f.backspace();
      std::string line, name, unit;
      f.read_line(line);
      list_reader r(line);
      r >> text_item{name, 37} >> text_item{unit, 40};
      if (r.ok() && !r.last_null()) unittext = unit;
    } else if (is_card(kw, {"INFLOW_DIRECTION", "INFLOW_ANGLE", "ANGLE", "DIRECTION", "POSITIVE_FLOW_DIRECTION"})) {
      float a = 90.0f - read_real(f, kw) - geo_def.gridangle;
      if (a < 0.0f)
        a += 360.0f;
      else if (a > 360.0f)
        a -= 360.0f;
      w.angle = a;
    } else if (is_card(kw, {"CONVEYANCE_COEFFICIENT", "CONVEYANCE_COEF", "CONVEYANCE"})) {
      w.conv = std::clamp(read_real(f, kw), 0.5f, 1.0f);
    } else if (is_card(kw, {"TEMPORAL_INTERPOLATION_ORDER", "ORDER", "ORDER_INTERP"})) {
      w.qorder = std::clamp(read_int(f, kw), 1, 3);
    } else if (kw == "TIME_SMOOTH_ITER") {
      w.qtsiter = std::clamp(read_int(f, kw), 0, 3);
    } else if (kw == "TIME_SMOOTH_WIDTH") {
      w.qtswidth = std::clamp(read_int(f, kw), 0, 9);
    } else if (is_card(kw, {"FLUX_BOUNDARY_END", "FLUX_END", "END"})) {
      ended = true;
    }
  }
  if (!ended && !next_is_end(f, {})) warn_line_limit(f, "Flux block", limit);
  if (w.kind == 0) diag_lib::diag_print_error("Input flux data must be specified for flux block");
  if (is_card(unittext, {"m^3/s/cell", "m^3/sec/cell", "CUBIC_METERS_PER_SECOND_PER_CELL", "!", "#"}))
    w.units = 0;
  else if (is_card(unittext, {"m^3/s", "m^3/s/boundary", "m^3/sec", "m^3/sec/boundary",
                              "CUBIC_METERS_PER_SECOND_PER_BOUNDARY"}))
    w.units = 1;
  else if (is_card(unittext, {"ft^3/s", "ft^3/sec", "ft^3/s/boundary", "ft^3/sec/boundary",
                              "CUBIC_FEET_PER_SECOND_PER_BOUNDARY"}))
    w.units = 2;
  else if (is_card(unittext, {"ft^3/s/cell", "ft^3/sec/cell", "CUBIC_FEET_PER_SECOND_PER_CELL"}))
    w.units = 3;
  else
    diag_lib::diag_print_error("Unrecognized Flux Units", " Optional units are:", "  CUBIC_METERS_PER_SECOND_PER_CELL",
                               "  CUBIC_METERS_PER_SECOND_PER_BOUNDARY", "  CUBIC_FEET_PER_SECOND_PER_BOUNDARY");
}

void wse_block(card_file& f, bnd_block_values& w) {
  w.kind = 0;
  const int limit = 20;
  bool ended = false;
  for (int n = 0; n < limit && !ended; ++n) {
    std::string kw;
    if (!block_word(f, kw)) {
      ended = true;
      break;
    }
    if (is_comment(kw)) continue;
    int ierr = 0;
    if (is_card(kw, {"WSE_BOUNDARY_END", "WSE_END", "WSE_FORCING_END", "END"})) {
      ended = true;
    } else if (is_card(kw, {"WSE_CONSTANT", "WSE_VALUE", "VALUE"})) {
      card_scalar(f, "m", "m", w.wseconst, ierr);
      w.kind = 3;
      w.tidal = false;
      w.order = 0;
    } else if (is_card(kw, {"WSE_CURVE", "CURVE"})) {
      read_dataset(f, w.datafile, w.datapath);
      w.kind = 3;
      w.tidal = false;
    } else if (is_card(kw, {"WSE_DATA", "WSE_DATASET", "DATASET", "DATA", "CURVES"})) {
      read_dataset(f, w.datafile, w.datapath);
      w.kind = 4;
      w.tidal = false;
    } else if (is_card(kw, {"WSE_OUTPUT", "OUT", "OUTPUT"})) {
      card_boolean(f, w.wseout, ierr);
    } else if (is_card(kw, {"WSE_OUTPUT_FILE", "OUTPUT_FILE"})) {
      w.datafile = read_word(f, kw, 200);
      w.wseout = true;
    } else if (is_card(kw, {"WSE_NEST", "WSE_PARENT", "SIMULATION", "SOLUTION", "WSE_SOLUTION"})) {
      not_available(kw);
    } else if (kw == "INTERPOLATION_METHOD") {
      const std::string m = read_word(f, kw, 40);
      w.interpmeth = (m == "CUBIC_SPLINE" || m == "CS") ? 2 : 1;
    } else if (kw == "TIME_INTERP_ORDER") {
      w.order = std::clamp(read_int(f, kw), 1, 3);
      w.interpmeth = 1;
    } else if (kw == "TIME_SMOOTH_ITER") {
      w.tsiter = std::clamp(read_int(f, kw), 0, 10);
    } else if (kw == "TIME_SMOOTH_WIDTH") {
      w.tswidth = std::clamp(read_int(f, kw), 0, 9);
    } else if (is_card(kw, {"SPACE_SMOOTH_ITER", "SPACE_SMOOTH_ITERATIONS", "SPACIAL_SMOOTHING_ITERATIONS",
                            "SMOOTHING_ITERATIONS", "SMOOTH_ITERATIONS", "SMOOTHING_ITER"})) {
      w.ssiter = read_int(f, kw);
    } else if (is_card(kw, {"SPACE_SMOOTH_WIDTH", "SPACAIAL_SMOOTHING_WIDTH", "SMOOTHING_WIDTH", "SMOOTH_WIDTH"})) {
      w.sswidth = even_width(read_int(f, kw));
    } else if (is_card(kw, {"WSE_OFFSET", "OFFSET_WSE", "OFFSET"})) {
      card_scalar(f, "m", "m", w.wseoffset, ierr);
    } else if (is_card(kw, {"WSE_ADJUSTMENT", "ADJUSTMENT", "WIND_WAVE_CORRECTION", "WIND_WAVE_ADJUSTMENT",
                            "CORRECTION"})) {
      card_boolean(f, w.wseadjust, ierr);
    } else if (kw == "WSE_GRADIENTS") {
      if (w.kind == 4)
        diag_lib::diag_print_error("Cannot specify wse gradients for ", "   nested boundary conditions");
      float gx = 0.0f, gy = 0.0f;
      card_values(f, kw).real(gx).real(gy);
      const float th = geo_def.gridangle * 0.017453292f;
      w.dwsedx = std::cos(th) * gx + std::sin(th) * gy;
      w.dwsedy = std::cos(th) * gy - std::sin(th) * gx;
    } else if (kw == "WSE_CONSTITUENTS") {
      const std::string m = read_word(f, kw, 40);
      if (is_card(m, {"TIDAL_CONSTITUENTS", "TIDAL"})) {
        w.kind = 2;
        w.tidal = true;
      } else if (is_card(m, {"HARMONIC_CONSTITUENTS", "HARMONIC"})) {
        w.kind = 2;
        w.tidal = false;
      } else if (m == "TIDAL_DATABASE") {
        w.kind = 9;
      } else {
        diag_lib::diag_print_error("Invalid value for card WSE_CONSTITUENTS", "  Valid options are:",
                                 "    TIDAL_CONSTITUENTS", "    HARMONIC_CONSTITUENTS", "    TIDAL_DATABASE");
      }
    }
  }
  if (!ended && !next_is_end(f, {})) warn_line_limit(f, "Water level block", limit);
}

void vel_block(card_file& f, bnd_block_values& w) {
  w.kind = 0;
  const int limit = 10;
  bool ended = false;
  for (int n = 0; n < limit && !ended; ++n) {
    std::string kw;
    if (!block_word(f, kw)) {
      ended = true;
      break;
    }
    if (is_comment(kw)) continue;
    int ierr = 0;
    if (is_card(kw, {"VEL_BOUNDARY_END", "VEL_END", "VEL_FORCING_END", "END"})) {
      ended = true;
    } else if (is_card(kw, {"VEL_DATA", "VEL_DATASET", "DATASET", "DATA", "CURVES"})) {
      read_dataset(f, w.datafilevel, w.datapathvel);
      w.kind = 5;
    } else if (is_card(kw, {"VEL_NEST", "VEL_PARENT", "SIMULATION", "SOLUTION", "VEL_SOLUTION"})) {
      not_available(kw);
    } else if (is_card(kw, {"VEL_OUTPUT", "OUT", "OUTPUT"})) {
      card_boolean(f, w.velout, ierr);
    } else if (is_card(kw, {"VEL_OUTPUT_FILE", "OUTPUT_FILE"})) {
      w.datafilevel = read_word(f, kw, 200);
      w.velout = true;
    } else if (is_card(kw, {"TEMPORAL_INTERPOLATION_ORDER", "ORDER", "ORDER_INTERP"})) {
      w.ordervel = std::clamp(read_int(f, kw), 1, 3);
    } else if (kw == "TIME_SMOOTH_ITER") {
      w.tsitervel = std::clamp(read_int(f, kw), 0, 10);
    } else if (kw == "TIME_SMOOTH_WIDTH") {
      w.tswidthvel = std::clamp(read_int(f, kw), 0, 9);
    } else if (is_card(kw, {"SPACE_SMOOTH_ITER", "SPACE_SMOOTH_ITERATIONS", "SPACIAL_SMOOTHING_ITERATIONS",
                            "SMOOTHING_ITERATIONS", "SMOOTH_ITERATIONS", "SMOOTHING_ITER"})) {
      w.ssitervel = read_int(f, kw);
    } else if (is_card(kw, {"SPACE_SMOOTH_WIDTH", "SPACAIAL_SMOOTHING_WIDTH", "SMOOTHING_WIDTH", "SMOOTH_WIDTH"})) {
      w.sswidthvel = even_width(read_int(f, kw));
    } else if (is_card(kw, {"VEL_CONSTITUENTS", "CONSTITUENTS", "VELOCITY_CONSTITUENTS"})) {
      const std::string m = read_word(f, kw, 40);
      if (m == "TIDAL_DATABASE")
        w.kind = 9;
      else
        diag_lib::diag_print_error("Invalid value for card VEL_CONSTITUENTS", "  Only valid options is:",
                                   "    TIDAL_DATABASE");
    }
  }
  if (!ended && !next_is_end(f, {})) warn_line_limit(f, "Velocity block", limit);
}

// ---- Boundary block ------------------------------------------------------------------------------------

void bnd_block(card_file& f) {
  bnd_def_t& b = bnd_def;
  bnd_block_values w;
  int idnum = -999, strtype = -999;
  std::string bidfile, bidpath;
  bool fluxread = false, wseread = false, velread = false, dbread = false;
  const int limit = 60;
  bool ended = false;
  for (int n = 0; n < limit && !ended; ++n) {
    std::string kw;
    if (!block_word(f, kw)) {
      ended = true;
      break;
    }
    if (is_comment(kw)) continue;
    if (kw == "NAME") {
      read_word(f, kw, 100);
    } else if (kw == "CELLSTRING" || kw == "NODESTRING") {
      card_bid(f, zefrin_def.flowpath, bidfile, bidpath, idnum);
      strtype = kw == "CELLSTRING" ? 1 : 2;
    } else if (is_card(kw, {"FLUX_BEGIN", "FLUX_BOUNDARY_BEGIN"})) {
      flux_block(f, w);
      w.kind = 1;
      fluxread = true;
    } else if (is_card(kw, {"WSE_BEGIN", "WSE_BOUNDARY_BEGIN", "WSE_FORCING_BEGIN"})) {
      wse_block(f, w);
      wseread = true;
    } else if (kw == "VEL_BEGIN") {
      vel_block(f, w);
      velread = true;
    } else if (is_card(kw, {"TIDAL_CONSTITUENTS_BEGIN", "TIDAL_BEGIN"})) {
      tidal_block(f, w);
      w.tidal = true;
    } else if (is_card(kw, {"HARMONIC_CONSTITUENTS_BEGIN", "HARMONIC_BEGIN"})) {
      harmonic_block(f, w);
      w.tidal = false;
    } else if (is_card(kw, {"TIDAL_STATION_BEGIN", "STATION_BEGIN"})) {
      tsta_block(f, w);
      w.tidal = true;
    } else if (is_card(kw, {"TIDAL_DATABASE_BEGIN", "DATABASE_BEGIN"})) {
      tdb_block(f, w);
      dbread = true;
    } else if (is_card(kw, {"PARENT_BEGIN", "PARENT_SIMULATION_BEGIN"})) {
      not_available(kw);
    } else if (is_card(kw, {"SALINITY_BLOCK", "SALT_BLOCK", "SAL_BLOCK"})) {
      // Nothing to read: the following lines are lines of this block again.
    } else if (kw == "BOUNDARY_END" || kw == "END") {
      ended = true;
    }
  }
  if (!ended && !next_is_end(f, {})) warn_line_limit(f, "Boundary block", limit);

  if (bidfile.empty()) diag_lib::diag_print_error("Missing Boundary ID file");
  if (fluxread && (wseread || velread))
    diag_lib::diag_print_error("Invalid boundary specification", "  Cannot specify both flux and wse/vel conditions",
                               "  at the same boundary");

  if (dbread) {
    if (!wseread) diag_lib::diag_print_warning("WARNING: WSE block not specified for tidal database BC");
    w.kind = velread ? 10 : 9;
  }

  auto fill_head = [&](auto& r) {
    r.idnum = idnum;
    r.strtype = strtype;
    r.bidfile = bidfile;
    r.bidpath = bidpath;
  };
  switch (w.kind) {
    case 1: {
      flux_alloc();
      flux_bnd_type& r = b.fluxbnd(b.nflux);
      fill_head(r);
      r.valtype = w.valtype;
      if (w.valtype == 1) {
        r.qconst = w.qconst;
      } else {
        r.datafile = w.qdatafile.empty() ? bidfile : w.qdatafile;
        r.datapath = w.qdatafile.empty() ? bidpath : w.qdatapath;
      }
      r.conv = w.conv;
      r.angle = w.angle;
      r.units = w.units;
      r.order = w.qorder;
      r.tsiter = w.qtsiter;
      r.tswidth = w.qtswidth;
      break;
    }
    case 3: {
      singlewse_alloc();
      singlewse_bnd_type& r = b.singlewsebnd(b.nsinglewse);
      fill_head(r);
      r.wseconst = w.wseconst;
      r.datafile = w.datafile;
      r.datapath = w.datapath;
      r.wseoffset = w.wseoffset;
      r.dwsedx = w.dwsedx;
      r.dwsedy = w.dwsedy;
      r.order = w.order;
      r.tsiter = w.tsiter;
      r.tswidth = w.tswidth;
      r.wseadjust = w.wseadjust;
      break;
    }
    case 4: {
      multiwse_alloc();
      multiwse_bnd_type& r = b.multiwsebnd(b.nmultiwse);
      fill_head(r);
      r.datafile = w.datafile.empty() ? bidfile : w.datafile;
      r.datapath = w.datafile.empty() ? bidpath : w.datapath;
      r.wseoffset = w.wseoffset;
      r.order = w.order;
      r.tsiter = w.tsiter;
      r.tswidth = w.tswidth;
      r.ssiter = w.ssiter;
      r.sswidth = w.sswidth;
      break;
    }
    case 5: {
      multiwsevel_alloc();
      multiwsevel_bnd_type& r = b.multiwsevelbnd(b.nmultiwsevel);
      fill_head(r);
      r.datafile = w.datafile.empty() ? bidfile : w.datafile;
      r.datapath = w.datafile.empty() ? bidpath : w.datapath;
      r.wseoffset = w.wseoffset;
      r.order = w.order;
      r.tsiter = w.tsiter;
      r.tswidth = w.tswidth;
      r.ssiter = w.ssiter;
      r.sswidth = w.sswidth;
      r.datafilevel = w.datafilevel.empty() ? bidfile : w.datafilevel;
      r.datapathvel = w.datafilevel.empty() ? bidpath : w.datapathvel;
      r.tsitervel = w.tsitervel;
      r.tswidthvel = w.tswidthvel;
      r.ssitervel = w.ssitervel;
      r.sswidthvel = w.sswidthvel;
      break;
    }
    case 2:
      tidal_alloc();
      fill_head(b.tidalbnd(b.ntidal));
      tide_fill_record(w, 2);
      break;
    case 9:
      tidalwse_init();
      fill_head(b.tdbwsebnd(b.ntdbwse));
      tide_fill_record(w, 9);
      break;
    case 10:
      tidalwsevel_init();
      fill_head(b.tdbwsevelbnd(b.ntdbwsevel));
      tide_fill_record(w, 10);
      break;
    default:
      break;  // no kind: nothing is appended
  }
}

}  // namespace zefrin
