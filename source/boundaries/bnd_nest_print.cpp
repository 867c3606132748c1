// Summary lines of the nested strings.
#include <cmath>
#include <string>
#include <vector>

#include "boundaries/bnd_def.h"
#include "boundaries/bnd_nest.h"
#include "geospatial/geo_def.h"
#include "utilities/file_helpers.h"
#include "utilities/fortran_format.h"
#include "utilities/time_lib.h"

namespace zefrin {

namespace {

// Looks a code up in a name table and falls back to the bare number when the table is unallocated
// or the code lies outside its bounds, so an unexpected code still prints. With bounds 1..3, code
// 2 gives its name without trailing blanks and code 7 gives "7".
std::string table_name(const array1<std::string>& t, int k) {
  return (t.allocated() && k >= t.lbound() && k <= t.ubound()) ? rtrim_blanks(t(k)) : std::to_string(k);
}

// The parent's start from its 8-byte day count, so that the shown time is the one given.
std::string start_text(const parsim_type& p) {
  // A startjd at or below -900 marks a start that was not set in 8 bytes; startday, a float, then
  // stands in.
  const double jd = p.startjd > -900.0 ? p.startjd : static_cast<double>(p.startday);
  const double day = std::floor(jd);
  int y = 0, mo = 0, d = 0;
  time_lib::gregdate(static_cast<int>(day), y, mo, d);
  // Rounding to whole seconds can reach a full day: a fraction of 0.999999 gives 86399.91, which
  // rounds to 86400. The date then moves on by one day and the clock shows 00:00:00 instead of
  // 24:00:00.
  long long secs = std::llround((jd - day) * 86400.0);
  if (secs >= 86400) {
    time_lib::gregdate(static_cast<int>(day) + 1, y, mo, d);
    secs -= 86400;
  }
  const int h = static_cast<int>(secs / 3600), mi = static_cast<int>(secs / 60 % 60), s = static_cast<int>(secs % 60);
  return ffmt::i(y, 4) + "-" + ffmt::i(mo, 2, 2) + "-" + ffmt::i(d, 2, 2) + " " + ffmt::i(h, 2, 2) + ":" +
         ffmt::i(mi, 2, 2) + ":" + ffmt::i(s, 2, 2) + " UTC";
}

void output_lines(std::vector<std::string>& out, const char* label, bool on, const std::string& file) {
  if (!on) {
    out.push_back(std::string(label) + "OFF");
    return;
  }
  out.push_back(std::string(label) + "ON");
  std::string folder, base, ext;
  fileparts(file, folder, base, ext);
  // The extension comes without its dot, so the dot is put back only when there is an extension to
  // follow it.
  out.push_back("          File:                 " + (ext.empty() ? base : base + "." + ext));
  if (!folder.empty()) out.push_back("          Path:                 " + folder);
}

void input_lines(std::vector<std::string>& out, const char* title, const std::string& file, const std::string& path) {
  out.push_back(title);
  out.push_back("          File:                 " + rtrim_blanks(file));
  if (!rtrim_blanks(path).empty()) out.push_back("          Path:                 " + rtrim_blanks(path));
}

template <class R>
void nested_lines(std::vector<std::string>& out, const R& r, int index, bool vel) {
  out.push_back((vel ? "    Nested Water Level and Velocity Boundary: " : "    Nested Water Level Boundary: ") +
                ffmt::i(index, 2));
  out.push_back("      Cellstring File:          " + rtrim_blanks(r.bidfile));
  out.push_back("      Cellstring Path:          " + rtrim_blanks(r.bidpath));
  out.push_back("      Boundary Cells:           " + ffmt::i(r.ncells, 6));
  out.push_back("      Parent Simulation:       " + ffmt::i(r.iparsim, 2));
  // A parent number outside 1..nparsim ends the text here, before parsim is indexed with it; the
  // lines already added stay. bnd_print_nested makes the same test before it calls tail_lines.
  if (r.iparsim < 1 || r.iparsim > bnd_def.nparsim) return;
  const parsim_type& p = bnd_def.parsim(r.iparsim);
  out.push_back("        Control File:           " + rtrim_blanks(p.pctlfile));
  out.push_back("        Grid File:              " + rtrim_blanks(p.pgridfile));
  input_lines(out, vel ? "        WSE Iput: " : "        WSE Input: ", p.pwsefile, p.pwsepath);
  if (vel) input_lines(out, "        Vel Input: ", p.pvelfile, p.pvelpath);
}

void tail_lines(std::vector<std::string>& out, const parsim_type& p) {
  const geo_def_t& g = geo_def;
  out.push_back("        Start Date and Time:    " + start_text(p));
  const projection_type& pr = p.parproj;
  out.push_back("        Horizontal Projection");
  out.push_back("          Coordinate System:    " + table_name(g.hsystemnames, pr.hsystem));
  // Datum and zone are left out for a local coordinate system, and a zone of 0 counts as no zone.
  // The units are printed in either case.
  if (pr.hsystem != hsystem_local) {
    out.push_back("          Datum:                " + table_name(g.hdatumnames, pr.hdatum));
    if (pr.hzone != 0) out.push_back("          Zone:                 " + ffmt::i(pr.hzone, 4));
  }
  out.push_back("          Units:                " + table_name(g.hunitsnames, pr.hunits));
}

}  // namespace

// Appends to out without clearing it, water level strings first and then those with velocity, each
// group numbered from 1. The text of a string is built in pieces because its output lines stand
// between the parent's files and the parent's start and projection.
void bnd_print_nested(std::vector<std::string>& out) {
  const bnd_def_t& b = bnd_def;
  for (int s = 1; s <= b.nnestwse; ++s) {
    const nestwse_bnd_type& r = b.nestwsebnd(s);
    nested_lines(out, r, s, false);
    output_lines(out, "        WSE Output:             ", r.wseout, r.wseoutfile);
    if (r.iparsim >= 1 && r.iparsim <= b.nparsim) tail_lines(out, b.parsim(r.iparsim));
  }
  for (int s = 1; s <= b.nnestwsevel; ++s) {
    const nestwsevel_bnd_type& r = b.nestwsevelbnd(s);
    nested_lines(out, r, s, true);
    output_lines(out, "        WSE Output:             ", r.wseout, r.wseoutfile);
    output_lines(out, "        Velocity Output:        ", r.velout, r.veloutfile);
    if (r.iparsim >= 1 && r.iparsim <= b.nparsim) tail_lines(out, b.parsim(r.iparsim));
  }
}

}  // namespace zefrin
