// Boundary cards, the boundary block and its forcing sub-blocks, and the append operations of the lists.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>

#include "boundaries/bnd_def.h"
#include "boundaries/bnd_nest.h"
#include "boundaries/bnd_tide.h"
#include "boundaries/boundaries.h"
#include "input/card_values.h"
#include "geospatial/geo_def.h"
#include "input/card_bid.h"
#include "input/card_blocks.h"
#include "input/card_boolean.h"
#include "input/card_dataset.h"
#include "input/card_scalar.h"
#include "main/zefrin_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/math_const.h"

namespace zefrin {

namespace {

// Grows a 1-based list by one record at its end and raises the count with it, so the new record is
// list(count). The whole list is moved to new storage on each call: a reference or pointer to an
// earlier record must not be kept across an append. The count has to match the records held, since
// it sets how many are carried over.
template <class T>
void append(array1<T>& list, int& count) {
  // The records are moved out before allocate gives the list its new storage, and moved back one
  // by one below.
  array1<T> old(std::move(list));
  list.allocate(count + 1);
  for (int k = 1; k <= count; ++k) list(k) = std::move(old(k));
  ++count;
}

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
  // At the end of the file no end card can follow, so this counts as an end. With an empty list of
  // end words, as the blocks here pass it, only the end of the file or a failed read gives true; a
  // readable word gives false.
  if (f.at_end()) return true;
  // The line position is saved before the word is read and restored after it, so that the look
  // ahead consumes nothing.
  const int pos = f.next_line_number();
  std::string w;
  const bool ok = read_keyword(f, w);
  f.set_next_line(pos);
  return !ok || std::find(ends.begin(), ends.end(), std::string_view(w)) != ends.end();
}

// Raises an odd width to the next even number: 5 becomes 6, while 4 and 0 stay as they are.
int even_width(int w) { return (w % 2 != 0) ? w + 1 : w; }
// Reads a dataset card's file and path, with the project file and the flow path of the run handed
// on as context for the card.
void read_dataset(card_file& f, std::string& file, std::string& path) {
  card_dataset(f, zefrin_def.mpfile, zefrin_def.flowpath, file, path);
}

// A forcing value of a block beyond what any water takes (a marker of a missing value, a unit slip) stops at
// its line: the run would only end later as divergent.
void check_within(card_file& f, const std::string& kw, float x, float bound, const char* what) {
  // The test is written as a negated <= so that a NaN, for which every comparison is false, fails
  // it too. A value equal to the bound passes.
  if (!(std::fabs(x) <= bound)) card_values(f, kw).fail(what);
}

}  // namespace

// ---- Append operations -----------------------------------------------------------------------------------

void flux_alloc() { append(bnd_def.fluxbnd, bnd_def.nflux); }
void tidal_alloc() { append(bnd_def.tidalbnd, bnd_def.ntidal); }
void singlewse_alloc() { append(bnd_def.singlewsebnd, bnd_def.nsinglewse); }
void multiwse_alloc() { append(bnd_def.multiwsebnd, bnd_def.nmultiwse); }
void multiwsevel_alloc() { append(bnd_def.multiwsevelbnd, bnd_def.nmultiwsevel); }
void xshore_alloc() { append(bnd_def.xshorebnd, bnd_def.nxshore); }
void nestwse_alloc() { append(bnd_def.nestwsebnd, bnd_def.nnestwse); }
void nestwsevel_alloc() { append(bnd_def.nestwsevelbnd, bnd_def.nnestwsevel); }
void tidalwse_alloc() { append(bnd_def.tdbwsebnd, bnd_def.ntdbwse); }
void tidalwsevel_alloc() { append(bnd_def.tdbwsevelbnd, bnd_def.ntdbwsevel); }
void parsim_alloc() { append(bnd_def.parsim, bnd_def.nparsim); }

// Puts the boundary state back to empty: counts at zero, read flags off and lists released. Counts
// and lists must be reset together, because append moves as many records as the count says.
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
  // Handles one control-file card. The old-style cards each append a record and fill it from the
  // card itself, while BOUNDARY_BEGIN hands the reader over to bnd_block, which consumes lines up
  // to its end card or its limit.
  bnd_def_t& b = bnd_def;
  // Set first and cleared only in the last branch, so each branch above it claims its card without
  // further code.
  found = true;
  // Head of an old-style record from the card's boundary-ID reference.
  auto head = [&](auto& rec) {
    // The card's reference gives the file, the path and the ID number of the string; the old-style
    // cards that use this head are taken as cell strings.
    card_bid(ctl, zefrin_def.flowpath, rec.bidfile, rec.bidpath, rec.idnum);
    rec.strtype = bnd_str_cell;
  };
  if (is_card(card, {"BOUNDARY_VELOCITY_DAMPING", "VELOCITY_DAMPING"})) {
    b.veldamp = read_real(ctl, card);
  } else if (card == "BOUNDARY_BEGIN") {
    bnd_block(ctl);
  } else if (card == "QDRIVER_CELLSTRING") {
    // The append comes before the reference is taken, since it moves the records to new storage.
    // The same order holds in the other branches.
    flux_alloc();
    flux_bnd_type& r = b.fluxbnd(b.nflux);
    head(r);
    // The old-style card names one file and path, so the forcing data is looked for where the cell
    // string is.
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
    // One reference serves three uses here: the cell string, the water levels and the velocities.
    r.datafile = r.datafilevel = r.bidfile;
    r.datapath = r.datapathvel = r.bidpath;
  } else if (is_card(card, {"CROSS-SHORE_CELLSTRING", "CROSS_SHORE_CELLSTRING"})) {
    xshore_alloc();
    head(b.xshorebnd(b.nxshore));
  } else {
    // Only a card that no branch knows gets here, bnd_tide_cards having been asked as well.
    found = false;
  }
}

// ---- Forcing sub-blocks --------------------------------------------------------------------------------

float inflow_direction(float d) {
  // Turns an angle measured clockwise from north into one measured counter-clockwise from the
  // grid's x axis. With d = 270 and a grid angle of 30, 90 - 270 - 30 = -210, and one turn added
  // gives 150.
  float a = 90.0f - d - geo_def.gridangle;
  if (a < 0.0f)
    a += 360.0f;
  else if (a > 360.0f)
    a -= 360.0f;
  // At most one turn is added or taken off, so the result lies within 0 to 360 for a raw angle
  // between -360 and 720. Exactly 360 is kept and not folded to 0.
  return a;
}

// Rotates a gradient into the grid's axes without changing its length. At a grid angle of 90
// degrees the cosine is 0 and the sine 1, so dwsedx becomes gy and dwsedy becomes -gx.
void grid_gradients(float gx, float gy, float& dwsedx, float& dwsedy) {
  const float th = geo_def.gridangle * deg2rad_f;
  dwsedx = std::cos(th) * gx + std::sin(th) * gy;
  dwsedy = std::cos(th) * gy - std::sin(th) * gx;
}

// Reads the cards of a flux block into the shared values. The unit word is only collected in the
// loop and turned into a unit code after it, so a units card may stand before or after the value;
// the last unit word read counts.
void flux_block(card_file& f, bnd_block_values& w) {
  // Taken before the first card is read, as stop_block_lost gets it when the block turns out to
  // hold no flux data.
  const std::size_t mark = block_words_mark();
  // Cleared so that the check after the loop sees only what this block gave, not a kind left by an
  // earlier sub-block.
  w.kind = bnd_kind_none;
  std::string unittext = "m^3/s/cell";
  // Comment lines and the end card count towards the limit as well, since every pass of the loop
  // raises n.
  const int limit = 10;
  bool ended = false;
  int n = 0;
  for (; n < limit && !ended; ++n) {
    std::string kw;
    if (!read_keyword(f, kw)) {
      ended = true;
      break;
    }
    if (is_comment(kw)) continue;
    if (is_card(kw, {"RATING_CURVE", "STAGE_FLOW_CURVE", "STAGE_FLUX_CURVE"})) {
      read_dataset(f, w.qdatafile, w.qdatapath);
      w.valtype = flux_val_curve;
      w.kind = bnd_kind_flux;
    } else if (is_card(kw, {"FLUX_CONSTANT", "FLUX_VALUE", "VALUE"})) {
      // Value and unit word parsed from the whole line; items that cannot be read keep their values.
      f.backspace();
      // The keyword is already consumed, so the reader steps back and takes the line again as a
      // whole. This lets the unit word be optional: in "FLUX_VALUE 12.5 m^3/s" the list reader
      // gives the name, 12.5 and the unit.
      std::string line, name, unit;
      f.read_line(line);
      list_reader r(line);
      float q = 0.0f;
      r >> text_item{name, 37} >> q;
      // The unit is looked at only after a readable number, and the range is checked before the
      // value is stored.
      if (r.ok()) {
        check_within(f, kw, q, 1.0e8f, "a flow within +/-1e8 (m^3/s or ft^3/s)");
        w.qconst = q;
        r >> text_item{unit, 40};
        if (r.ok() && !r.last_null()) unittext = unit;
      }
      // Set even when the number could not be read: the block then counts as a constant flux with
      // the value qconst already had.
      w.valtype = flux_val_constant;
      w.kind = bnd_kind_flux;
    } else if (is_card(kw, {"FLUX_CURVE", "FLUX_DATA", "FLUX_TIMESERIES", "CURVE"})) {
      read_dataset(f, w.qdatafile, w.qdatapath);
      w.valtype = flux_val_series;
      w.kind = bnd_kind_flux;
    } else if (is_card(kw, {"FLUX_UNITS", "UNITS"})) {
      f.backspace();
      std::string line, name, unit;
      f.read_line(line);
      list_reader r(line);
      r >> text_item{name, 37} >> text_item{unit, 40};
      // A missing or null unit leaves the earlier unit word in force.
      if (r.ok() && !r.last_null()) unittext = unit;
    } else if (is_card(kw, {"INFLOW_DIRECTION", "INFLOW_ANGLE", "ANGLE", "DIRECTION", "POSITIVE_FLOW_DIRECTION"})) {
      // The angle is kept both as given on the card and as converted to the grid; both are copied
      // to the flux record.
      w.angle_card = read_real(f, kw);
      w.angle = inflow_direction(w.angle_card);
    } else if (is_card(kw, {"CONVEYANCE_COEFFICIENT", "CONVEYANCE_COEF", "CONVEYANCE"})) {
      // Values outside the range are pulled to its nearer end without a message: 0.2 becomes 0.5
      // and 1.4 becomes 1. The integer cards below are limited in the same way.
      w.conv = std::clamp(read_real(f, kw), 0.5f, 1.0f);
    } else if (is_card(kw, {"TEMPORAL_INTERPOLATION_ORDER", "ORDER", "ORDER_INTERP"})) {
      w.qorder = std::clamp(read_int(f, kw), 1, 3);
    } else if (kw == "TIME_SMOOTH_ITER") {
      w.qtsiter = std::clamp(read_int(f, kw), 0, 3);
    } else if (kw == "TIME_SMOOTH_WIDTH") {
      w.qtswidth = std::clamp(read_int(f, kw), 0, 9);
    } else if (is_card(kw, {"FLUX_BOUNDARY_END", "FLUX_END", "END"})) {
      ended = true;
    } else {
      warn_unknown_block_card(f, "FLUX_BEGIN", kw);
    }
  }
  // A block that used up its lines without an end card is reported only if something readable
  // follows; at the end of the file there is nothing left to be misread.
  if (!ended && !next_is_end(f, {})) warn_line_limit(f, "Flux block", limit);
  if (w.kind == bnd_kind_none) stop_block_lost(f, "Input flux data must be specified for flux block", mark);
  // A comment sign directly after the value or the units keyword can be picked up as the unit
  // word, so "!" and "#" are accepted and mean the default, cubic metres per second per cell.
  if (is_card(unittext, {"m^3/s/cell", "m^3/sec/cell", "CUBIC_METERS_PER_SECOND_PER_CELL", "!", "#"}))
    w.units = flux_units_cms_cell;
  else if (is_card(unittext, {"m^3/s", "m^3/s/boundary", "m^3/sec", "m^3/sec/boundary",
                              "CUBIC_METERS_PER_SECOND_PER_BOUNDARY"}))
    w.units = flux_units_cms_string;
  else if (is_card(unittext, {"ft^3/s", "ft^3/sec", "ft^3/s/boundary", "ft^3/sec/boundary",
                              "CUBIC_FEET_PER_SECOND_PER_BOUNDARY"}))
    w.units = flux_units_cfs_string;
  else if (is_card(unittext, {"ft^3/s/cell", "ft^3/sec/cell", "CUBIC_FEET_PER_SECOND_PER_CELL"}))
    w.units = flux_units_cfs_cell;
  else
    diag_lib::diag_print_error("Unrecognized Flux Units", "  Units: " + unittext,
                               "  Flux block ending at line " + std::to_string(f.last_line_number()),
                               "  File: " + f.name(), " Optional units are:", "  CUBIC_METERS_PER_SECOND_PER_CELL",
                               "  CUBIC_METERS_PER_SECOND_PER_BOUNDARY", "  CUBIC_FEET_PER_SECOND_PER_BOUNDARY");
}

// Reads the cards of a water level block. The kind follows from the source of the levels: a
// constant or a curve gives a single level, a dataset gives levels along the string, and the
// nesting and constituent cards give the nested and tidal kinds. When several such cards occur,
// the last one decides.
void wse_block(card_file& f, bnd_block_values& w) {
  // The block starts without a kind, so one set by an earlier sub-block is dropped. Nested and
  // database boundaries get theirs back in bnd_block from its read flags.
  w.kind = bnd_kind_none;
  const int limit = 20;
  bool ended = false;
  for (int n = 0; n < limit && !ended; ++n) {
    std::string kw;
    if (!read_keyword(f, kw)) {
      ended = true;
      break;
    }
    if (is_comment(kw)) continue;
    int ierr = 0;
    if (is_card(kw, {"WSE_BOUNDARY_END", "WSE_END", "WSE_FORCING_END", "END"})) {
      ended = true;
    } else if (is_card(kw, {"WSE_CONSTANT", "WSE_VALUE", "VALUE"})) {
      card_scalar(f, "m", "m", w.wseconst, ierr);
      check_within(f, kw, w.wseconst, 1.0e5f, "a water level within +/-100000 m");
      w.kind = bnd_kind_singlewse;
      w.tidal = false;
      // A constant needs no interpolation in time. Zero lies outside the 1 to 3 that
      // TIME_INTERP_ORDER allows, so an order card placed after the constant replaces it.
      w.order = 0;
    } else if (is_card(kw, {"WSE_CURVE", "CURVE"})) {
      read_dataset(f, w.datafile, w.datapath);
      w.kind = bnd_kind_singlewse;
      w.tidal = false;
    } else if (is_card(kw, {"WSE_DATA", "WSE_DATASET", "DATASET", "DATA", "CURVES"})) {
      read_dataset(f, w.datafile, w.datapath);
      w.kind = bnd_kind_multiwse;
      w.tidal = false;
    } else if (is_card(kw, {"WSE_OUTPUT", "OUT", "OUTPUT"})) {
      card_boolean(f, w.wseout, ierr);
    } else if (is_card(kw, {"WSE_OUTPUT_FILE", "OUTPUT_FILE"})) {
      // The output name goes into the field that the dataset cards fill with their input file. The
      // nested kinds pass it to nest_echo_file, while the single and multiple level kinds take it
      // as their data file. Naming a file also turns the output on.
      w.datafile = card_output_name(f, kw, read_word(f, kw, 200));
      w.wseout = true;
    } else if (is_card(kw, {"WSE_NEST", "WSE_PARENT", "SIMULATION", "SOLUTION", "WSE_SOLUTION"})) {
      w.kind = bnd_kind_nestwse;
      w.tidal = false;
    } else if (kw == "INTERPOLATION_METHOD") {
      const std::string m = read_word(f, kw, 40);
      // Only the two spline words select method 2. Any other word gives 1, and a word that is not
      // in the list below is reported as well.
      w.interpmeth = (m == "CUBIC_SPLINE" || m == "CS") ? 2 : 1;
      if (!is_card(m, {"PIECEWISE_POLYNOMIAL", "PWP", "CUBIC_SPLINE", "CS"}))
        warn_unknown_word(f, kw, m, "taken as PIECEWISE_POLYNOMIAL",
                          {"PIECEWISE_POLYNOMIAL", "PWP", "CUBIC_SPLINE", "CS"}, "a method", "the methods");
    } else if (kw == "TIME_INTERP_ORDER") {
      w.order = std::clamp(read_int(f, kw), 1, 3);
      // An order belongs to the piecewise polynomial, so this card also switches back from a
      // spline chosen earlier. Of the two cards, the later one sets the method.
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
      check_within(f, kw, w.wseoffset, 1.0e5f, "a water level offset within +/-100000 m");
    } else if (is_card(kw, {"WSE_ADJUSTMENT", "ADJUSTMENT", "WIND_WAVE_CORRECTION", "WIND_WAVE_ADJUSTMENT",
                            "CORRECTION"})) {
      card_boolean(f, w.wseadjust, ierr);
    } else if (kw == "WSE_GRADIENTS") {
      // This sees only a dataset card that came earlier in the block. The gradients are copied to
      // the record of the single level kind alone.
      if (w.kind == bnd_kind_multiwse)
        diag_lib::diag_print_error("Cannot specify wse gradients for ", "   nested boundary conditions");
      float gx = 0.0f, gy = 0.0f;
      card_values(f, kw).real(gx).real(gy);
      // The components are stored as given, and next to them as rotated into the grid's axes.
      w.gradx_card = gx;
      w.grady_card = gy;
      grid_gradients(gx, gy, w.dwsedx, w.dwsedy);
    } else if (kw == "WSE_CONSTITUENTS") {
      const std::string m = read_word(f, kw, 40);
      if (is_card(m, {"TIDAL_CONSTITUENTS", "TIDAL"})) {
        // Tidal and harmonic constituents share one kind; the tidal flag tells them apart.
        w.kind = bnd_kind_tidal;
        w.tidal = true;
      } else if (is_card(m, {"HARMONIC_CONSTITUENTS", "HARMONIC"})) {
        w.kind = bnd_kind_tidal;
        w.tidal = false;
      } else if (m == "TIDAL_DATABASE") {
        w.kind = bnd_kind_tdbwse;
      } else {
        diag_lib::diag_print_error("Invalid value for card WSE_CONSTITUENTS", "  Valid options are:",
                                 "    TIDAL_CONSTITUENTS", "    HARMONIC_CONSTITUENTS", "    TIDAL_DATABASE");
      }
    } else {
      warn_unknown_block_card(f, "WSE_BEGIN", kw);
    }
  }
  if (!ended && !next_is_end(f, {})) warn_line_limit(f, "Water level block", limit);
}

// Reads the cards of a velocity block into the velocity fields, which are separate from those of
// the water level block, so both blocks can set their own file, order and smoothing.
void vel_block(card_file& f, bnd_block_values& w) {
  // Here too the kind starts anew, which makes the order of the blocks matter: WSE_DATA followed
  // by a velocity block with VEL_DATA ends as levels with velocities, whereas a water level block
  // read last sets the kind to its own.
  w.kind = bnd_kind_none;
  const int limit = 10;
  bool ended = false;
  for (int n = 0; n < limit && !ended; ++n) {
    std::string kw;
    if (!read_keyword(f, kw)) {
      ended = true;
      break;
    }
    if (is_comment(kw)) continue;
    int ierr = 0;
    if (is_card(kw, {"VEL_BOUNDARY_END", "VEL_END", "VEL_FORCING_END", "END"})) {
      ended = true;
    } else if (is_card(kw, {"VEL_DATA", "VEL_DATASET", "DATASET", "DATA", "CURVES"})) {
      read_dataset(f, w.datafilevel, w.datapathvel);
      w.kind = bnd_kind_multiwsevel;
    } else if (is_card(kw, {"VEL_NEST", "VEL_PARENT", "SIMULATION", "SOLUTION", "VEL_SOLUTION"})) {
      w.kind = bnd_kind_nestwsevel;
    } else if (is_card(kw, {"VEL_OUTPUT", "OUT", "OUTPUT"})) {
      card_boolean(f, w.velout, ierr);
    } else if (is_card(kw, {"VEL_OUTPUT_FILE", "OUTPUT_FILE"})) {
      // Uses the velocity file field for the output name and turns the output on, as the water
      // level block does with its own field.
      w.datafilevel = card_output_name(f, kw, read_word(f, kw, 200));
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
        w.kind = bnd_kind_tdbwse;
      else
        diag_lib::diag_print_error("Invalid value for card VEL_CONSTITUENTS", "  Only valid options is:",
                                   "    TIDAL_DATABASE");
    } else {
      warn_unknown_block_card(f, "VEL_BEGIN", kw);
    }
  }
  if (!ended && !next_is_end(f, {})) warn_line_limit(f, "Velocity block", limit);
}

// ---- Boundary block ------------------------------------------------------------------------------------

void bnd_block(card_file& f) {
  bnd_def_t& b = bnd_def;
  bnd_block_values w;
  // -999 stands for not given, for both the ID number and the string type.
  int idnum = -999, strtype = -999;
  std::string bidfile, bidpath;
  // The flags are needed besides w.kind, because a later sub-block can reset the kind while the
  // flags keep what was read.
  bool fluxread = false, wseread = false, velread = false, dbread = false, parentread = false;
  bnd_parent_values parent;
  const std::size_t mark = block_words_mark();
  // Counts the lines read by this loop only; the lines inside a sub-block count towards that
  // sub-block's own limit.
  const int limit = 60;
  bool ended = false;
  for (int n = 0; n < limit && !ended; ++n) {
    std::string kw;
    if (!read_keyword(f, kw)) {
      ended = true;
      break;
    }
    if (is_comment(kw)) continue;
    if (kw == "NAME") {
      // The name is read to consume the word and is not kept.
      read_word(f, kw, 100);
    } else if (kw == "CELLSTRING" || kw == "NODESTRING") {
      card_bid(f, zefrin_def.flowpath, bidfile, bidpath, idnum);
      strtype = kw == "CELLSTRING" ? bnd_str_cell : bnd_str_node;
    } else if (is_card(kw, {"FLUX_BEGIN", "FLUX_BOUNDARY_BEGIN"})) {
      flux_block(f, w);
      w.kind = bnd_kind_flux;
      fluxread = true;
    } else if (is_card(kw, {"WSE_BEGIN", "WSE_BOUNDARY_BEGIN", "WSE_FORCING_BEGIN"})) {
      wse_block(f, w);
      wseread = true;
    } else if (kw == "VEL_BEGIN") {
      vel_block(f, w);
      velread = true;
    } else if (is_card(kw, {"TIDAL_CONSTITUENTS_BEGIN", "TIDAL_BEGIN"})) {
      tidal_block(f, w);
      // Set after the sub-block is read, so the block's heading has the last word on tidal or
      // harmonic constituents.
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
      // A parent block may come before the water level block or without one: with no kind yet,
      // nesting is assumed. A kind from another source, such as a dataset read earlier, conflicts
      // and is reported.
      if (w.kind == bnd_kind_none) w.kind = bnd_kind_nestwse;
      if (w.kind != bnd_kind_nestwse && w.kind != bnd_kind_nestwsevel)
        diag_lib::diag_print_error("Found conflicing boundary specifications",
                                   "  Parent block specification conflicts with the boundary type");
      parent_block(f, parent, w.order);
      parentread = true;
    } else if (is_card(kw, {"SALINITY_BLOCK", "SALT_BLOCK", "SAL_BLOCK"})) {
      // Nothing to read: the following lines are lines of this block again.
    } else if (kw == "BOUNDARY_END" || kw == "END") {
      ended = true;
    } else {
      warn_unknown_block_card(f, "BOUNDARY_BEGIN", kw);
    }
  }
  if (!ended && !next_is_end(f, {})) warn_line_limit(f, "Boundary block", limit);

  // A block that gives no condition would be dropped: the run would go on without that boundary.
  if (w.kind == bnd_kind_none && !parentread && !dbread)
    stop_block_lost(f, "Boundary block gives no boundary condition: the boundary would be lost", mark);
  // The checks from here on run after the whole block is read, so they do not depend on the order
  // of its sub-blocks.
  const std::string where = "  Boundary block ending at line " + std::to_string(f.last_line_number());
  if (bidfile.empty()) diag_lib::diag_print_error("Missing Boundary ID file", where, "  File: " + f.name());
  if (fluxread && (wseread || velread))
    diag_lib::diag_print_error("Invalid boundary specification", "  Cannot specify both flux and wse/vel conditions",
                               "  at the same boundary", where, "  File: " + f.name());
  int iparsim = 0;
  if (parentread) {
    if (!wseread)
      diag_lib::diag_print_warning("WSE block not specified for nested BC",
                                   "  Nothing is missing: the string takes its water level from the parent simulation",
                                   "  A WSE_BEGIN block is needed only for WSE_OFFSET or WSE_OUTPUT", where,
                                   "  File: " + f.name());
    // The kind is decided from the flags and not from w.kind, which a water level or velocity
    // block after the parent block may have reset. It has to be settled before the parent is
    // registered, as the registration takes it.
    w.kind = velread ? bnd_kind_nestwsevel : bnd_kind_nestwse;
    // The number returned links the record to its parent simulation and is stored in the nested
    // records below.
    iparsim = bnd_register_parent(parent, w.kind, w.order, w.ordervel);
  }

  if (dbread) {
    if (!wseread)
      diag_lib::diag_print_warning("WSE block not specified for tidal database BC",
                                   "  Nothing is missing: the string takes its water level from the tidal database",
                                   "  A WSE_BEGIN block is needed only for WSE_OFFSET, WSE_ADJUSTMENT or WSE_OUTPUT",
                                   where, "  File: " + f.name());
    // Decided after the parent, so a block that holds both a parent and a database ends as a
    // database boundary.
    w.kind = velread ? bnd_kind_tdbwsevel : bnd_kind_tdbwse;
  }
  // A nesting card with no parent to take the levels from.
  if (!parentread && (w.kind == bnd_kind_nestwse || w.kind == bnd_kind_nestwsevel))
    diag_lib::diag_print_error("Nested boundary without a parent simulation", "  Boundary ID file: " + bidfile,
                               "  Add a PARENT_BEGIN block to the boundary block");

  auto fill_head = [&](auto& r) {
    r.idnum = idnum;
    r.strtype = strtype;
    r.bidfile = bidfile;
    r.bidpath = bidpath;
  };
  // A water-level series over the string's cells, with the block's smoothing.
  auto fill_multi = [&](auto& r) {
    // Shared by the two dataset kinds, whose records have the same water level fields; the
    // velocity fields are added in their own case.
    fill_head(r);
    // Without a dataset card the series is looked for with the cell string. Both lines test the
    // file name, so that file and path come from the same source.
    r.datafile = w.datafile.empty() ? bidfile : w.datafile;
    r.datapath = w.datafile.empty() ? bidpath : w.datapath;
    r.wseoffset = w.wseoffset;
    r.order = w.order;
    r.tsiter = w.tsiter;
    r.tswidth = w.tswidth;
    r.ssiter = w.ssiter;
    r.sswidth = w.sswidth;
  };
  // Each case appends first and only then takes the last record, because the append moves the
  // list.
  switch (w.kind) {
    case bnd_kind_flux: {
      flux_alloc();
      flux_bnd_type& r = b.fluxbnd(b.nflux);
      fill_head(r);
      r.valtype = w.valtype;
      // A constant leaves the record's data file and path unset; a curve or series without a file
      // of its own falls back to the boundary ID file.
      if (w.valtype == flux_val_constant) {
        r.qconst = w.qconst;
      } else {
        r.datafile = w.qdatafile.empty() ? bidfile : w.qdatafile;
        r.datapath = w.qdatafile.empty() ? bidpath : w.qdatapath;
      }
      r.conv = w.conv;
      r.angle = w.angle;
      r.angle_card = w.angle_card;
      r.units = w.units;
      // The flux block keeps its order and smoothing in fields of their own, so the water level
      // settings in w do not reach this record.
      r.order = w.qorder;
      r.tsiter = w.qtsiter;
      r.tswidth = w.qtswidth;
      break;
    }
    case bnd_kind_singlewse: {
      singlewse_alloc();
      singlewse_bnd_type& r = b.singlewsebnd(b.nsinglewse);
      fill_head(r);
      r.wseconst = w.wseconst;
      // No fallback to the boundary ID file here: with a constant level and no file card the name
      // stays empty.
      r.datafile = w.datafile;
      r.datapath = w.datapath;
      r.wseoffset = w.wseoffset;
      r.dwsedx = w.dwsedx;
      r.dwsedy = w.dwsedy;
      r.gradx_card = w.gradx_card;
      r.grady_card = w.grady_card;
      r.order = w.order;
      r.tsiter = w.tsiter;
      r.tswidth = w.tswidth;
      r.wseadjust = w.wseadjust;
      break;
    }
    case bnd_kind_multiwse:
      multiwse_alloc();
      fill_multi(b.multiwsebnd(b.nmultiwse));
      break;
    case bnd_kind_multiwsevel: {
      multiwsevel_alloc();
      multiwsevel_bnd_type& r = b.multiwsevelbnd(b.nmultiwsevel);
      fill_multi(r);
      // The velocities fall back to the boundary ID file on their own, whether or not the water
      // levels have a file.
      r.datafilevel = w.datafilevel.empty() ? bidfile : w.datafilevel;
      r.datapathvel = w.datafilevel.empty() ? bidpath : w.datapathvel;
      r.tsitervel = w.tsitervel;
      r.tswidthvel = w.tswidthvel;
      r.ssitervel = w.ssitervel;
      r.sswidthvel = w.sswidthvel;
      break;
    }
    case bnd_kind_nestwse: {
      nestwse_alloc();
      nestwse_bnd_type& r = b.nestwsebnd(b.nnestwse);
      fill_head(r);
      r.wseoffset = w.wseoffset;
      r.order = w.order;
      r.wseout = w.wseout;
      // An output file is named only when output was asked for. The name from the card, the prefix
      // and the ID number are handed over to form it.
      if (w.wseout) r.wseoutfile = nest_echo_file(w.datafile, "Nest_bnd_wse", idnum);
      r.iparsim = iparsim;
      break;
    }
    case bnd_kind_nestwsevel: {
      nestwsevel_alloc();
      nestwsevel_bnd_type& r = b.nestwsevelbnd(b.nnestwsevel);
      fill_head(r);
      r.wseoffset = w.wseoffset;
      r.order = w.order;
      r.ordervel = w.ordervel;
      r.wseout = w.wseout;
      r.velout = w.velout;
      if (w.wseout) r.wseoutfile = nest_echo_file(w.datafile, "Nest_bnd_wse", idnum);
      if (w.velout) r.veloutfile = nest_echo_file(w.datafilevel, "Nest_bnd_vel", idnum);
      r.iparsim = iparsim;
      break;
    }
    case bnd_kind_tidal:
      tidal_alloc();
      fill_head(b.tidalbnd(b.ntidal));
      // The call gets the kind but no record, so the record must have been appended before it. The
      // two database cases keep the same order.
      tide_fill_record(w, bnd_kind_tidal);
      break;
    case bnd_kind_tdbwse:
      tidalwse_alloc();
      fill_head(b.tdbwsebnd(b.ntdbwse));
      tide_fill_record(w, bnd_kind_tdbwse);
      break;
    case bnd_kind_tdbwsevel:
      tidalwsevel_alloc();
      fill_head(b.tdbwsevelbnd(b.ntdbwsevel));
      tide_fill_record(w, bnd_kind_tdbwsevel);
      break;
    default:
      break;  // no kind: nothing is appended
  }
}

}  // namespace zefrin
