// Save points: named points given by coordinates; one ".sp" file per variable of each group with a
// keyword header, one row per output time and a closing line, and the ".spx" index of the files.
#include <cmath>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "geospatial/geospatial.h"
#include "input/card_places.h"
#include "main/zefrin_def.h"
#include "output/hotstart_def.h"
#include "output/obs.h"
#include "output/obs_def.h"
#include "output/out_def.h"
#include "output/out_lib.h"
#include "output/out_files.h"
#include "output/series_files.h"
#include "salinity/sal_def.h"
#include "sediment/sed_bedlevel.h"
#include "sediment/sed_def.h"
#include "steering/wave_flowgrid_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/fortran_format.h"
#include "utilities/math_const.h"
#include "utilities/run_files.h"

namespace zefrin {

namespace {

// Counts values, not points: 200 points of a vector variable are 400 values on two lines.
// write_row breaks its lines by this number and save_point_continue_files works out the lines of a
// row from it, so a file written with another number can't be continued correctly.
constexpr int per_line = 255;

// Groups are numbered from 1 and stored from 0. Nothing here checks g, so callers keep it within 1
// to savept_ngroups.
savept_grp_type& grp(int g) { return obs_def.saveptgrp[static_cast<std::size_t>(g - 1)]; }

// A code outside the table's bounds gives an empty text, so a header shows a gap where the name
// would stand and the table is not read past its ends.
std::string name_of(const array1<std::string>& table, int code) {
  return (code >= table.lbound() && code <= table.ubound()) ? rtrim_blanks(table(code)) : std::string();
}

// The grid's projection in words, as the grid summary names it.
std::string horizontal_description() {
  const geo_def_t& g = geo_def;
  const projection_type& p = g.gridproj;
  std::string s = name_of(g.hsystemnames, p.hsystem);
  // A local system has no datum or zone to name, so just its units follow.
  if (p.hsystem != hsystem_local) s += " " + name_of(g.hdatumnames, p.hdatum) + " " + std::to_string(p.hzone);
  return s + " " + name_of(g.hunitsnames, p.hunits);
}

std::string vertical_description() {
  const geo_def_t& g = geo_def;
  return name_of(g.vdatumnames, g.gridproj.vdatum) + " " + name_of(g.vunitsnames, g.gridproj.vunits);
}

// The keyword fills 20 columns, so the values of the header line up from column 21.
std::string key(const char* k) { return ffmt::left(k, 20); }

// g counts from 1, but j counts from 0 and picks the same variable in varnames, varunits, ncomp
// and files, which must stay parallel. The text ends with the line that opens the series: rows are
// appended straight after it, and save_point_continue_files starts looking for rows there.
std::string header(int g, std::size_t j) {
  const zefrin_def_t& z = zefrin_def;
  const savept_grp_type& s = grp(g);
  std::string out;
  auto line = [&](const std::string& l) { out += l + "\n"; };
  line(key("SAVE_POINT_OUTPUT") + s.varnames[j]);
  line(key("REFERENCE_TIME") + ffmt::i(z.iyr, 4, 4) + "-" + ffmt::i(z.imon, 2, 2) + "-" + ffmt::i(z.iday, 2, 2) +
       " " + ffmt::i(z.ihr, 2, 2) + ":" + ffmt::i(z.imin, 2, 2) + ":00 UTC");
  line(key("SAVE_POINT_LABEL") + "\"" + rtrim_blanks(obs_def.saveptlabel) + "\"");
  // The creation date is the machine's local time, whereas the reference time above is labelled
  // UTC. The fields of std::tm count years from 1900 and months from 0, hence the two additions
  // below.
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  line(key("CREATION_DATE") + ffmt::i(t.tm_year + 1900, 4, 4) + "-" + ffmt::i(t.tm_mon + 1, 2, 2) + "-" +
       ffmt::i(t.tm_mday, 2, 2) + " " + ffmt::i(t.tm_hour, 2, 2) + ":" + ffmt::i(t.tm_min, 2, 2));
  // One column less than the other keywords, because the version is right-justified in five: a
  // version below 10 gets a leading blank and its first digit still stands in column 21.
  line(ffmt::left("ZEFRIN_VERSION", 19) + ffmt::f(z.version, 5, 2) + "." + ffmt::i(z.revision, 2, 2));
  line(key("HORIZ_PROJECTION") + horizontal_description());
  line(key("VERT_DATUM") + vertical_description());
  line(key("TIME_UNITS") + "hrs");
  line(key("OUTPUT_UNITS") + ffmt::left(s.varunits[j], 10));
  // The count comes from ptcell, while the names and coordinates below come from ptname, ptx and
  // pty, so these lists must have equal lengths for the header to agree with itself.
  line(key("NUMBER_POINTS") + std::to_string(s.ptcell.size()));
  line(" ");
  line("NAME_BEGIN");
  for (const std::string& n : s.ptname) line("  " + rtrim_blanks(n));
  line("NAME_END");
  line(" ");
  line("XY_BEGIN");
  for (std::size_t k = 0; k < s.ptx.size(); ++k) line("  " + ffmt::f(s.ptx[k], 12, 4) + " " + ffmt::f(s.pty[k], 12, 4));
  line("XY_END");
  line(" ");
  // The note on vectors matches write_save_point, which passes vector components through turned()
  // before writing them.
  line(s.ncomp[j] == 1 ? "SCALAR_TS_BEGIN" : "VECTOR_TS_BEGIN    !Global space");
  return out;
}

// The text must contain "_TS_END", by which save_point_continue_files tells this line from a row,
// and drop_closing_line compares it exactly.
std::string closing(int g, std::size_t j) { return grp(g).ncomp[j] == 1 ? "SCALAR_TS_END" : "VECTOR_TS_END"; }

// The text of a file without a trailing closing line: a hot start continues a file whose run ended
// normally, and the one closing line belongs at the end of the last run.
void drop_closing_line(const std::string& file, const std::string& last) {
  // Read and written in binary, so the bytes before the closing line stay as they are. A missing
  // file reads as an empty text, fails the test below and is not created.
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  const std::string tail = last + "\n";
  // The closing text must be a whole last line: either the file holds nothing else or a line end
  // stands right before it. A file that ends in a row, as after a run that broke off, is not
  // rewritten.
  if (text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0 &&
      (text.size() == tail.size() || text[text.size() - tail.size() - 1] == '\n')) {
    text.resize(text.size() - tail.size());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
  }
}

// The file is opened and closed on each call, so rows handed over earlier don't wait in a buffer
// of this program until the run ends.
void append(const std::string& file, const std::string& text) {
  std::ofstream out(file, std::ios::app);
  out << text;
}

// One row: the time, then the value (or the two components) at every point; after 255 values a new line.
void write_row(int g, std::size_t j, const array1<float>& x, const array1<float>* y) {
  const savept_grp_type& s = grp(g);
  // Components are interleaved by point, x1 y1 x2 y2, not listed one after the other. y must be
  // given exactly where ncomp[j] is not 1, since the continuation derives the length of a row from
  // ncomp. The cells in ptcell are the active ones that save_point_init stored.
  std::vector<float> vals;
  for (int c : s.ptcell) {
    vals.push_back(x(c));
    if (y != nullptr) vals.push_back((*y)(c));
  }
  // Four decimals in this form are five significant digits, the precision that
  // save_point_continue_files allows for when it compares times. The time is not among the 255
  // values, so a full first line has 256 items.
  std::string out = " " + ffmt::es(zefrin_def.timehrs, 11, 4);
  for (std::size_t k = 0; k < vals.size(); ++k) {
    // Exactly 255 values stay on one line; the 256th opens the next. As 255 is odd, a vector's
    // pair can be split: the x of point 128 ends the first line and its y begins the second.
    if (k > 0 && k % per_line == 0) out += "\n";
    out += " " + ffmt::es(vals[k], 11, 4);
  }
  append(s.files[j], out + "\n");
}

// Local vector components turned to the projection's axes, over every cell.
void turned(const array1<float>& x, const array1<float>& y, array1<float>& gx, array1<float>& gy) {
  // A counterclockwise turn by gridangle, in degrees: at 90 the vector (1, 0) becomes (0, 1). The
  // results need arrays of their own, because gy(i) still reads x(i) after gx(i) has been set.
  const int nd = geo_def.ncellsD;
  const float a = geo_def.gridangle * deg2rad_f;
  const float ca = std::cos(a), sa = std::sin(a);
  gx.allocate(nd);
  gy.allocate(nd);
  for (int i = 1; i <= nd; ++i) {
    gx(i) = x(i) * ca - y(i) * sa;
    gy(i) = x(i) * sa + y(i) * ca;
  }
}

// The index of the files of the groups that write.
void write_index(const std::string& prefix) {
  std::ofstream index(prefix + ".spx", std::ios::trunc);
  index << "ZEFRIN_FLOW_SAVE_PTS_FILENAMES\n"
        << "SAVE_POINT_LABEL    \"" << rtrim_blanks(obs_def.saveptlabel) << "\"\n";
  for (int g = 1; g <= savept_ngroups; ++g) {
    if (!grp(g).on) continue;
    for (std::size_t j = 0; j < grp(g).files.size(); ++j) index << ffmt::left(grp(g).files[j], 200) << "\n";
  }
  // Tested after the writing, so a failed opening shows here too.
  if (!index) diag_lib::diag_print_error("Could not access output file " + prefix + ".spx");
}

std::string index_prefix() { return rtrim_blanks(zefrin_def.flowpath) + rtrim_blanks(zefrin_def.casename); }

// Tells whether the run computes what a group writes. write_save_point reads the sediment,
// salinity and wave fields without asking again, so a group that fails this must be off before the
// first write. The bed group passes with either transport or a bathymetry update.
bool group_active(int g) {
  if (g == 2) return sed_def.sedtrans;
  if (g == 3) return sal_def.calcsal;
  if (g == 4) return zefrin_def.waveflag;
  if (g == 5) return sed_def.sedtrans || geo_def.bathyupdate;
  return true;
}

}  // namespace

// Works in a fixed order: file names and intervals, the check of the points, switching off groups
// without data, noting the files, and last the cell of each point. It writes no save point file
// itself, and must run before the functions that start, continue or write the files. It should run
// once, since it replaces the cell numbers given on input.
void save_point_init() {
  const zefrin_def_t& z = zefrin_def;
  const std::string prefix = rtrim_blanks(z.flowpath) + rtrim_blanks(z.casename);
  for (int g = 1; g <= savept_ngroups; ++g) {
    savept_grp_type& s = grp(g);
    // Names are made for groups that are off as well, because save_point_start_files goes through
    // them to find stale files.
    s.files.clear();
    for (const std::string& v : s.varnames) s.files.push_back(prefix + "_" + v + ".sp");
    if (!s.on) {
      s.interval = -1.0f;
      continue;
    }
    // The interval is at least one time step: 60 s with a step of 300 s becomes 300 s. With a
    // positive step this also keeps the divisor in write_save_point above zero.
    s.interval = static_cast<float>(std::max(static_cast<double>(s.interval), z.dtimed));
  }
  // A point off the grid (a coordinate in another frame, a sign lost) would write a cell far from where it
  // was meant: it stops before any file is touched.
  const grid_box box = active_extent();
  // This runs before groups without data are switched off, so a misplaced salinity point stops the
  // run even if salinity is not computed.
  for (int g = 1; g <= savept_ngroups; ++g) {
    const savept_grp_type& s = grp(g);
    if (!s.on) continue;
    for (std::size_t k = 0; k < s.ptcell.size(); ++k) {
      if (box.holds(s.ptx[k], s.pty[k])) continue;
      diag_lib::diag_print_error("Save point outside the grid: " + rtrim_blanks(s.ptname[k]),
                                 "  Coordinates: " + metres_text(s.ptx[k]) + " " + metres_text(s.pty[k]) + " m",
                                 "  Active cells from " + box.text(),
                                 k < s.ptwhere.size() ? "  " + s.ptwhere[k] : std::string());
    }
  }
  // Comes before the files are noted, so those of a group switched off here are left out. Group 1,
  // the flow, has data in any run and is skipped.
  for (int g = 2; g <= savept_ngroups; ++g)
    if (!group_active(g)) grp(g).on = false;

  // The files the run writes are checked now; out_start() writes them once the whole set-up has been
  // checked. A hot start keeps the index of the run it continues; one from a file of another kind starts it.
  for (int g = 1; g <= savept_ngroups; ++g)
    if (grp(g).on)
      for (const std::string& f : grp(g).files) note_output(f, out_kind_of(out_kind::save_points).name);
  if (hot_def.coldstart || !file_exists(prefix + ".spx")) note_output(prefix + ".spx", out_kind_of(out_kind::save_point_index).name);

  // Each point writes the values of the active cell whose centre is nearest to it.
  const geo_def_t& gd = geo_def;
  const bool poly = gd.npolycells > 0;
  for (int g = 1; g <= savept_ngroups; ++g) {
    savept_grp_type& s = grp(g);
    if (!s.on) continue;
    for (std::size_t k = 0; k < s.ptcell.size(); ++k) {
      // The strict comparison below gives a tie to the lower number: a point midway between cells
      // 7 and 8 gets cell 7.
      double best = 1e10;
      int found = 1;
      for (int i = 1; i <= gd.ncells; ++i) {
        const double dx = static_cast<double>(poly ? gd.x(i) : gd.xglob(i)) - static_cast<double>(s.ptx[k]);
        const double dy = static_cast<double>(poly ? gd.y(i) : gd.yglob(i)) - static_cast<double>(s.pty[k]);
        const double d = std::sqrt(dx * dx + dy * dy);
        if (d < best) {
          best = d;
          found = i;
        }
      }
      // Outside polygon meshes the number to compare is that of the full grid, so the active index
      // found is translated first.
      const int compared = poly ? found : gd.active2full(found);
      // Up to here ptcell holds the number given on input. It serves just for the warning; the
      // nearest cell is used whether or not the two agree.
      const int given = s.ptcell[k];
      const diag_lib::where named = card_read_place({"SAVE_POINT", "CELL"}, std::to_string(given));
      if (given >= 1 && given <= gd.ncells && given != compared)
        diag_lib::diag_print_warning("Specific cell ID for Save Point may be incorrect",
                                     " Specified Cell ID: " + std::to_string(given),
                                     " Calculated Cell ID: " + std::to_string(compared),
                                     " Calculated Coordinates: " + ffmt::f(gd.xglob(found), 0, 3) + " " +
                                         ffmt::f(gd.yglob(found), 0, 3) + " m");
      // From here on ptcell is an index into the active cells, as write_row needs it.
      s.ptcell[k] = found;
    }
  }
}

// Starts the series afresh: old files go first, then the index is written, then each file of a
// group that is on gets its header, after which rows can be appended.
void save_point_start_files() {
  for (int g = 1; g <= savept_ngroups; ++g)
    for (const std::string& f : grp(g).files) {
      // The stale files of a group that does not write go only when the run neither reads them nor finds
      // them read-only.
      if (grp(g).on || stale_output_removable(f)) delete_file(f);
    }
  write_index(index_prefix());
  for (int g = 1; g <= savept_ngroups; ++g) {
    if (!grp(g).on) continue;
    for (std::size_t j = 0; j < grp(g).files.size(); ++j) {
      std::ofstream out(grp(g).files[j], std::ios::trunc);
      out << header(g, j);
      if (!out) diag_lib::diag_print_error("Could not access output file " + grp(g).files[j]);
    }
  }
}

// Prepares the files for a hot start. A file that exists loses its rows after the restart and its
// closing line; one that is missing, such as that of a newly added group, begins with a header.
// Files of groups that are off are left alone.
void save_point_continue_files() {
  if (!file_exists(index_prefix() + ".spx")) write_index(index_prefix());
  for (int g = 1; g <= savept_ngroups; ++g) {
    const savept_grp_type& s = grp(g);
    if (!s.on) continue;
    for (std::size_t j = 0; j < s.files.size(); ++j) {
      const std::string& f = s.files[j];
      if (!file_exists(f)) {
        std::ofstream out(f, std::ios::trunc);
        out << header(g, j);
        if (!out) diag_lib::diag_print_error("Could not access output file " + f);
        continue;
      }
      // After the line that opens the series, a row is the time and the values of every point, on as many
      // lines as write_row breaks them into.
      const std::size_t nvals = s.ptcell.size() * static_cast<std::size_t>(s.ncomp[j]);
      // Rounds up: 300 points of a vector are 600 values, (600 + 254) / 255 = 3 lines of 255, 255
      // and 90. Without values a row is still one line, its time.
      const std::size_t lines_per_row = nvals == 0 ? 1 : (nvals + per_line - 1) / per_line;
      bool in_rows = false;
      std::size_t k = 0;
      // Keeps its place in in_rows and k between calls, so it must see the lines once each and in
      // order. Until the series opens no line counts, otherwise the coordinates in the header,
      // which begin with a number, would pass for times.
      const series_record_time record = [&](const std::string& line, double& hours) {
        if (!in_rows) {
          in_rows = line.rfind("SCALAR_TS_BEGIN", 0) == 0 || line.rfind("VECTOR_TS_BEGIN", 0) == 0;
          return false;
        }
        if (line.find("_TS_END") != std::string::npos) return false;
        // Just the first line of a row begins with a time; the others begin with a value that
        // would read as one. With three lines per row, k = 0, 3 and 6 begin rows.
        const bool first = k % lines_per_row == 0;
        ++k;
        return first && first_item_time(line, hours);
      };
      const double from = continued_until();
      // A printed time may be rounded up past the restart: 123.456 h is written as 123.46. The
      // tolerance of 0.005 h moves the limit to 123.461, so that row is kept.
      keep_records(out_kind::save_points, f, record, from + printed_time_tolerance(from, 5));
      // Follows the cut, which may have taken the closing line along with late rows; if no row was
      // late, the line is still there and comes off here.
      drop_closing_line(f, closing(g, j));
    }
  }
}

// The second argument of write_row is the variable's place in the group, so the fixed numbers
// below must follow the order of varnames and ncomp. Reordering a group's variables means changing
// both.
void write_save_point() {
  const zefrin_def_t& z = zefrin_def;
  const flow_def_t& f = flow_def;
  // The first time of a restarted run is the last row of the run it continues.
  if (!hot_def.coldstart && z.timehrs == hot_def.hotstarttime) return;
  const int nd = geo_def.ncellsD;
  for (int g = 1; g <= savept_ngroups; ++g) {
    const savept_grp_type& s = grp(g);
    // A group is due when the time is less than half a second past a multiple of its interval: at
    // 600 s, 1200.3 leaves 0.3 and writes, 1500 leaves 300 and does not.
    if (!s.on || !(std::fabs(std::fmod(z.timesecd, static_cast<double>(s.interval))) < 0.5)) continue;
    if (g == 1) {
      array1<float> ux("sp.ux"), vy("sp.vy"), gx("sp.gx"), gy("sp.gy"), qx("sp.qx"), qy("sp.qy");
      ux.allocate(nd);
      vy.allocate(nd);
      // us and vs are subtracted when both are allocated; otherwise u and v are written as they
      // stand.
      const bool stokes = f.us.allocated() && f.vs.allocated();
      for (int i = 1; i <= nd; ++i) {
        ux(i) = f.u(i) - (stokes ? f.us(i) : 0.0f);
        vy(i) = f.v(i) - (stokes ? f.vs(i) : 0.0f);
      }
      turned(ux, vy, gx, gy);
      qx.allocate(nd);
      qy.allocate(nd);
      // Made from the velocities already turned, so the products with the depth need no turn of
      // their own.
      for (int i = 1; i <= nd; ++i) {
        qx(i) = gx(i) * f.h(i);
        qy(i) = gy(i) * f.h(i);
      }
      write_row(1, 0, f.eta, nullptr);
      write_row(1, 1, gx, &gy);
      write_row(1, 2, qx, &qy);
      write_row(1, 3, f.h, nullptr);
    } else if (g == 2) {
      array1<float> c("sp.c"), gx("sp.tx"), gy("sp.ty");
      c.allocate(nd);
      // A cell whose iwet is 0 writes a concentration of 0, whatever Ct holds there.
      for (int i = 1; i <= nd; ++i) c(i) = static_cast<float>(f.iwet(i)) * sed_def.rs(i) * sed_def.Ct(i);
      write_row(2, 0, c, nullptr);
      turned(sed_def.qtx, sed_def.qty, gx, gy);
      write_row(2, 1, gx, &gy);
      // "susp_epsv" and "susp_beta" come from the sediment component's own fields, never the transport.
    } else if (g == 3) {
      write_row(3, 0, sal_def.sal, nullptr);
    } else if (g == 4) {
      out_lib::wave_fields_check("wave save points");
      const wave_flowgrid_def_t& w = wave_flowgrid_def;
      array1<float> hx("sp.hx"), hy("sp.hy"), gx("sp.hgx"), gy("sp.hgy");
      hx.allocate(nd);
      hy.allocate(nd);
      // The height is spread over the direction's components before the turn: a height of 2 along
      // (0.6, 0.8) becomes (1.2, 1.6).
      for (int i = 1; i <= nd; ++i) {
        hx(i) = w.Whgt(i) * w.wunitx(i);
        hy(i) = w.Whgt(i) * w.wunity(i);
      }
      turned(hx, hy, gx, gy);
      write_row(4, 0, w.Whgt, nullptr);
      write_row(4, 1, w.Wper, nullptr);
      write_row(4, 2, gx, &gy);
      write_row(4, 3, w.wavediss, nullptr);
    } else {
      array1<float> d("sp.depth");
      d.allocate(nd);
      // The sign changes from elevation to depth: a bed at -3.5 is written as 3.5.
      for (int i = 1; i <= nd; ++i) d(i) = -geo_def.zb(i);
      write_row(5, 0, d, nullptr);
      // When the group is on for a bathymetry update alone, the second variable gets no rows and
      // its file holds just the header and the closing line.
      if (sed_def.sedtrans && geo_def.zb0.allocated()) {
        // Subtracted in double and rounded afterwards, so a small bed change is not lost between
        // two larger elevations.
        for (int i = 1; i <= nd; ++i) d(i) = static_cast<float>(sed_bed_8(i) - static_cast<double>(geo_def.zb0(i)));
        write_row(5, 1, d, nullptr);
      }
    }
  }
}

// Belongs after the last row and once per run: drop_closing_line takes off a single closing line
// when a hot start continues the file.
void save_point_close() {
  for (int g = 1; g <= savept_ngroups; ++g) {
    if (!grp(g).on) continue;
    for (std::size_t j = 0; j < grp(g).files.size(); ++j) append(grp(g).files[j], closing(g, j) + "\n");
  }
}

}  // namespace zefrin

namespace zefrin {

std::vector<std::string> obs_summary_lines() {
  std::vector<std::string> out;
  if (out_def.obscell_on) {
    out.emplace_back("Observation Cells:              ON");
    // In group order, one label for each group: a group added without one would leave a null
    // pointer here.
    const char* labels[obs_ngroups] = {"  Time series increment:     ", "  Flow rate increment:       ",
                                       "  Transport increment:       ", "  Bed increment:             "};
    for (int g = 1; g <= obs_ngroups; ++g) {
      const obscell_type& o = obs_def.obsgrp[static_cast<std::size_t>(g - 1)];
      if (o.on) out.push_back(labels[g - 1] + ffmt::f(o.interval, 8, 2) + " sec");
    }
  }
  if (out_def.savept_on) {
    out.emplace_back("");
    out.emplace_back("Save Points:                    ON");
    const geo_def_t& gd = geo_def;
    for (int g = 1; g <= savept_ngroups; ++g) {
      const savept_grp_type& s = grp(g);
      if (!s.on) continue;
      out.push_back("  Group:                        " + rtrim_blanks(s.name));
      out.push_back("  Number of variables:          " + ffmt::i(static_cast<long long>(s.varnames.size()), 2));
      out.emplace_back("    Variable,   File,                                   Units");
      for (std::size_t j = 0; j < s.varnames.size(); ++j) {
        std::string folder, base, ext;
        fileparts(s.files[j], folder, base, ext);
        out.push_back("    " + ffmt::a(ffmt::left(s.varnames[j], 10), 12) + ffmt::left((base + "." + ext).substr(0, 40), 40) +
                      "'" + rtrim_blanks(s.varunits[j]) + "'");
      }
      out.push_back("  Number of Points:            " + ffmt::i(static_cast<long long>(s.ptcell.size()), 4));
      out.emplace_back("  Point ID, Point Name,          Cell ID,   X-Coordinate (m),  Y-Coordinate (m)");
      for (std::size_t k = 0; k < s.ptcell.size(); ++k) {
        const int c = s.ptcell[k];
        // Shows the full grid's number where the map exists, translating the active index back;
        // without it, the stored number is printed as it is.
        const int id = gd.active2full.allocated() && c >= 1 && c <= gd.ncells ? gd.active2full(c) : c;
        out.push_back("  " + ffmt::i(static_cast<long long>(k + 1), 6) + "     " + ffmt::left(s.ptname[k].substr(0, 20), 20) +
                      ffmt::i(id, 6) + ffmt::f(s.ptx[k], 12, 3) + "       " + ffmt::f(s.pty[k], 12, 3));
      }
    }
  }
  return out;
}

// Prints nothing when both observation cells and save points are off, since the list is then
// empty.
void obs_print() {
  const std::vector<std::string> lines = obs_summary_lines();
  if (!lines.empty()) diag_lib::diag_print_lines(lines);
}

}  // namespace zefrin
