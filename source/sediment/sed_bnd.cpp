// Sediment at the open boundaries: the strings that carry a specified inflow series (set up once from the
// sediment cellstring cards and from the ORVID groups of the flow boundary strings), and, every step, the
// ghost capacities of the inflow faces that the concentration equation takes in.
#include <hdf5.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "boundaries/bnd_def.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "geospatial/geospatial.h"
#include "input/card_values.h"
#include "main/zefrin_def.h"
#include "orvid.h"
#include "orvid_group_handle.h"
#include "sediment/sed_bedlevel.h"
#include "sediment/sed_def.h"
#include "sediment/sed_step.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/fortran_format.h"

namespace zefrin {

namespace {

// An ORVID file and one group in it, both closed on every path out. Only files named *.h5 are opened: a
// boundary defined in a text file holds no series.
class sed_group {
 public:
  sed_group(const std::string& file, const std::string& path) {
    std::string ext = fileext(rtrim_blanks(file));
    lowercase(ext);
    if (rtrim_blanks(file).empty() || rtrim_blanks(ext) != "h5" || !file_exists(rtrim_blanks(file))) return;
    h_.emplace(rtrim_blanks(file), rtrim_blanks(path));
    gid_ = h_->group();
  }
  sed_group(const sed_group&) = delete;
  sed_group& operator=(const sed_group&) = delete;
  // Elements of a one-dimensional dataset of the group; negative when it cannot be opened.
  int count(const std::string& name) const {
    if (gid_ < 0) return -1;
    orvid::ov_err_t err = 0;
    int n = 0;
    orvid::ov_get_property_number(gid_, name, n, err);
    return err < 0 ? -1 : n;
  }
  // Exactly n reals (or integers); false when the dataset is absent, of another class or length.
  bool floats(const std::string& name, int n, std::vector<float>& v) const {
    if (count(name) != n || n < 0) return false;
    v.assign(static_cast<std::size_t>(n), 0.0f);
    orvid::ov_err_t err = 0;
    if (n > 0) orvid::ov_read_property_float(gid_, name, n, v, err);
    return err == 0;
  }
  bool ints(const std::string& name, int n, std::vector<int>& v) const {
    if (count(name) != n || n < 0) return false;
    v.assign(static_cast<std::size_t>(n), 0);
    orvid::ov_err_t err = 0;
    if (n > 0) orvid::ov_read_property_int(gid_, name, n, v, err);
    return err == 0;
  }

 private:
  std::optional<orvid::ov_group_handle> h_;
  hid_t gid_ = -1;
};

const char* format_error(bool source) {
  return source ? "Invalid input format for sediment source" : "Invalid input format for sediment boundary condition";
}

[[noreturn]] void invalid(bool source, const std::string& file, const std::string& path) {
  diag_lib::diag_print_error(format_error(source), "  File: " + rtrim_blanks(file), "  Path: " + rtrim_blanks(path));
}

// The file of the cellstring cards (taken by the one rule for names when the card was read): blank means
// the model-parameters file; a missing file ends the run.
std::string cellstring_file(const std::string& name, bool source) {
  const zefrin_def_t& z = zefrin_def;
  const std::string file = rtrim_blanks(name).empty() ? rtrim_blanks(z.mpfile) : rtrim_blanks(name);
  if (!file_exists(file))
    diag_lib::diag_print_error(source ? "Could not find sediment source file: " : "Could not find sediment boundary flux file: ",
                               file);
  return file;
}

// Beyond this no river carries sediment (the Amazon brings some 4e4 kg/s): a rate past it is a
// missing-value marker, a unit slip or a number run into another, and would only show later as a failed
// sediment solve or a divergent step.
constexpr float rate_bound = 1.0e8f;  // kg/s

// Every time and rate of a series is a finite number, a rate lies within +/- rate_bound, and an inflow rate
// is not below zero (an inflow that takes sediment out of the model would empty the boundary cells); the
// first that is not stops the run naming the file, the path, the dataset and the index.
void check_series(const std::vector<float>& v, bool rate, bool source, const std::string& what,
                  const std::string& file, const std::string& path) {
  for (std::size_t t = 0; t < v.size(); ++t) {
    const float x = v[t];
    const bool finite = std::isfinite(x), beyond = finite && rate && std::fabs(x) > rate_bound;
    if (finite && !beyond && (!rate || source || x >= 0.0f)) continue;
    const std::string problem = !finite ? "Sediment series value is not a finite number"
                                : beyond ? "Sediment rate beyond +/-" + ffmt::num(rate_bound) + " kg/s"
                                         : "Sediment inflow rate below zero";
    diag_lib::diag_print_error(problem, "  File: " + rtrim_blanks(file), "  Path: " + rtrim_blanks(path),
                               "  Dataset: " + what + ", index " + std::to_string(t + 1) + ": " + ffmt::num(x));
  }
}

// The series of an open group holding "Sed_Times" of n entries: the total "Sediment", or one dataset per
// class when the total cannot be read. A series needs two entries for its intervals.
void read_series(const sed_group& g, int n, bool source, const std::string& file, const std::string& path,
                 sed_bnd_type& r) {
  const int nsed = sed_def.nsed;
  if (n < 2) invalid(source, file, path);
  std::vector<float> v;
  if (!g.floats("Sed_Times", n, v)) invalid(source, file, path);
  check_series(v, false, source, "Sed_Times", file, path);
  r.ntimes = n;
  r.itime = 1;
  r.times.allocate(n);
  r.values.allocate(n, nsed);
  for (int t = 1; t <= n; ++t) r.times(t) = v[static_cast<std::size_t>(t - 1)];
  // Intervals of no length would divide by zero in the interpolation.
  for (int t = 2; t <= n; ++t)
    if (!(r.times(t) > r.times(t - 1))) invalid(source, file, path);
  if (g.floats("Sediment", n, v)) {
    check_series(v, true, source, "Sediment", file, path);
    r.sedtype = source ? sedstr_src_total : sedstr_total;
    for (int t = 1; t <= n; ++t) r.values(t, 1) = v[static_cast<std::size_t>(t - 1)];
    return;
  }
  r.sedtype = source ? sedstr_src_perclass : sedstr_perclass;
  for (int k = 1; k <= nsed; ++k) {
    if (!g.floats("Sediment_" + std::to_string(k), n, v)) invalid(source, file, path);
    check_series(v, true, source, "Sediment_" + std::to_string(k), file, path);
    for (int t = 1; t <= n; ++t) r.values(t, k) = v[static_cast<std::size_t>(t - 1)];
  }
}

// Cells of a card string: grid-file ids (gridids) as every boundary group holds them, and their active
// cells (ids).
void read_cells(const sed_group& g, bool source, const std::string& file, const std::string& path,
                std::vector<int>& gridids, std::vector<int>& ids) {
  const int n = g.count("Cells");
  if (n < 1 || !g.ints("Cells", n, gridids)) invalid(source, file, path);
  array1<int> a("sedbnd.cells");
  a.allocate(n);
  for (int m = 1; m <= n; ++m) a(m) = gridids[static_cast<std::size_t>(m - 1)];
  map_cell_full2active(n, a, file);
  ids.assign(gridids.size(), 0);
  for (int m = 1; m <= n; ++m) ids[static_cast<std::size_t>(m - 1)] = a(m);
}

// The open-boundary faces of the cells of a card string, from the open strings: every face of the first
// string that holds the cell. A cell on no open string has no face to take the inflow through.
void faces_from_open_strings(const std::vector<int>& cells, const std::vector<int>& gridids, const std::string& path,
                             sed_bnd_type& r) {
  const bnd_def_t& b = bnd_def;
  std::vector<int> ec, ef;
  for (std::size_t m = 0; m < cells.size(); ++m) {
    bool found = false;
    for (int s = 1; s <= b.nbndstr && !found; ++s) {
      const bndstr_type& o = b.bndstr(s);
      for (int j = 1; j <= o.ncells; ++j) {
        if (o.cells(j) != cells[m]) continue;
        ec.push_back(cells[m]);
        ef.push_back(o.faces(j));
        found = true;
      }
    }
    if (!found)
      diag_lib::diag_print_error("Sediment cellstring cell is not on an open boundary: " + std::to_string(gridids[m]),
                                 "  Path: " + rtrim_blanks(path));
  }
  r.ncells = static_cast<int>(ec.size());
  r.cells.allocate(r.ncells);
  r.faces.allocate(r.ncells);
  for (int m = 1; m <= r.ncells; ++m) {
    r.cells(m) = ec[static_cast<std::size_t>(m - 1)];
    r.faces(m) = ef[static_cast<std::size_t>(m - 1)];
  }
}

// One card string (flux or source): its series and cells.
sed_bnd_type card_string(const std::string& file, const std::string& path, bool source) {
  sed_bnd_type r;
  r.path = rtrim_blanks(path);
  // The card that named the string, then its group while it is read.
  const dataset_place at = reading_dataset(rtrim_blanks(file), rtrim_blanks(path));
  const sed_group g(file, path);
  const int n = g.count("Sed_Times");
  // A card string without a series would have nothing to give each step.
  if (n < 0) invalid(source, file, path);
  read_series(g, n, source, file, path, r);
  std::vector<int> gridids, ids;
  read_cells(g, source, file, path, gridids, ids);
  if (source) {
    r.ncells = static_cast<int>(ids.size());
    r.cells.allocate(r.ncells);
    r.faces.allocate(r.ncells);
    for (int m = 1; m <= r.ncells; ++m) r.cells(m) = ids[static_cast<std::size_t>(m - 1)];
  } else {
    faces_from_open_strings(ids, gridids, path, r);
  }
  return r;
}

// A flow boundary string whose ORVID group holds "Sed_Times": its series with the string's own cells.
template <class R>
void scan_kind(int n, const array1<R>& recs, std::vector<sed_bnd_type>& out) {
  for (int j = 1; j <= n; ++j) {
    const R& b = recs(j);
    const sed_group g(b.bidfile, b.bidpath);
    const int nt = g.count("Sed_Times");
    if (nt < 0) continue;
    sed_bnd_type r;
    r.path = rtrim_blanks(b.bidpath);
    read_series(g, nt, false, b.bidfile, b.bidpath, r);
    r.ncells = b.ncells;
    r.cells.allocate(b.ncells);
    r.faces.allocate(b.ncells);
    for (int m = 1; m <= b.ncells; ++m) {
      r.cells(m) = b.cells(m);
      r.faces(m) = b.faces(m);
    }
    out.push_back(std::move(r));
  }
}

std::string rate_text(float v) {
  std::string t = ffmt::es(v, 12, 4);
  t.erase(0, t.find_first_not_of(' '));
  return t;
}

}  // namespace

void sedbnd_init() {
  sed_def_t& s = sed_def;
  const bnd_def_t& b = bnd_def;
  std::vector<sed_bnd_type> list;
  if (s.nsedstr > 0) {
    const std::string file = cellstring_file(s.sedbndfile, false);
    for (int i = 1; i <= s.nsedstr; ++i) list.push_back(card_string(file, s.sedbndpath(i), false));
  }
  scan_kind(b.nflux, b.fluxbnd, list);
  scan_kind(b.ntidal, b.tidalbnd, list);
  scan_kind(b.nsinglewse, b.singlewsebnd, list);
  scan_kind(b.nmultiwse, b.multiwsebnd, list);
  s.nsedstr = static_cast<int>(list.size());
  if (s.nsedsrc > 0) {
    const std::string file = cellstring_file(s.sedsrcfile, true);
    for (int i = 1; i <= s.nsedsrc; ++i) {
      list.push_back(card_string(file, s.sedsrcpath(i), true));
      diag_lib::diag_print_warning("Sediment source cellstrings are not used: " + rtrim_blanks(s.sedsrcpath(i)));
    }
  }
  s.nsedtot = s.nsedstr + s.nsedsrc;
  s.sedstr.deallocate();
  if (s.nsedtot > 0) {
    s.sedstr.allocate(s.nsedtot);
    for (int t = 1; t <= s.nsedtot; ++t) s.sedstr(t) = std::move(list[static_cast<std::size_t>(t - 1)]);
  }
  s.qsedbnd.allocate(s.nsedtot, s.nsed);
  s.ghostrate.allocate(geo_def.ncellsD);
}

float sedbnd_rates(int t) {
  sed_def_t& s = sed_def;
  const zefrin_def_t& z = zefrin_def;
  sed_bnd_type& r = s.sedstr(t);
  const int n = s.nsed;
  while (r.itime < r.ntimes - 1 && z.timehrs + 1.0e-20f >= r.times(r.itime + 1)) ++r.itime;
  const int i0 = r.itime;
  // Past either end of the series its end value holds, as for every flow boundary series: the line
  // through the last two entries could turn the inflow negative and take sediment out through the ghost.
  const float w = std::clamp((z.timehrs - r.times(i0)) / (r.times(i0 + 1) - r.times(i0)), 0.0f, 1.0f);
  const float scale = z.ramp * s.bcloadfac;
  if (r.sedtype == sedstr_total) {
    const float q = (1.0f - w) * r.values(i0, 1) + w * r.values(i0 + 1, 1);
    // The class shares are the mean previous-level surface fractions over the string's cells.
    const array2<float>* prev = s.pbk1.allocated() ? &s.pbk1 : nullptr;
    for (int ks = 1; ks <= n; ++ks) {
      double sum = 0.0;
      for (int k = 1; k <= r.ncells; ++k)
        sum += static_cast<double>(prev != nullptr ? (*prev)(r.cells(k), ks) : s.pbk(r.cells(k), ks, 1));
      const float frac = r.ncells > 0 ? static_cast<float>(sum / r.ncells) : 0.0f;
      s.qsedbnd(t, ks) = scale * q * frac;
    }
    return scale * q;
  }
  float total = 0.0f;
  for (int ks = 1; ks <= n; ++ks) {
    s.qsedbnd(t, ks) = scale * ((1.0f - w) * r.values(i0, ks) + w * r.values(i0 + 1, ks));
    total += s.qsedbnd(t, ks);
  }
  return total;
}

void sedbnd_eval() {
  sed_def_t& s = sed_def;
  const flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  const bnd_def_t& b = bnd_def;
  const int n = s.nsed;
  if (s.isedinflowbc == inflow_capacity) {
    for (int st = 1; st <= b.nbndstr; ++st) {
      const bndstr_type& r = b.bndstr(st);
      for (int j = 1; j <= r.ncells; ++j) {
        const int p = r.cells(j), k = r.faces(j);
        if (f.flux(k, p) >= 0.0f) continue;
        const int gh = g.cell2cell(k, p);
        for (int ks = 1; ks <= n; ++ks) s.CtstarP(gh, ks) = s.bcloadfac * s.CtstarP(p, ks);
      }
    }
  } else if (s.isedinflowbc == inflow_rate) {
    // The specified rate (kg/s) over the inflow discharge of every wet inflow face: each face then carries
    // its share of it, and all of them together the rate. The same value for every class: the step splits
    // it by the boundary cell's surface fractions, so several classes together carry the rate once.
    double q = 0.0;
    for (int st = 1; st <= b.nbndstr; ++st) {
      const bndstr_type& r = b.bndstr(st);
      for (int j = 1; j <= r.ncells; ++j) {
        const int p = r.cells(j), k = r.faces(j);
        if (f.iwet(p) == 1 && f.flux(k, p) < 0.0f) q += std::fabs(static_cast<double>(f.flux(k, p)));
      }
    }
    const float cb = q > 0.0 ? static_cast<float>(static_cast<double>(s.qsedin) / q) : 0.0f;
    for (int st = 1; st <= b.nbndstr; ++st) {
      const bndstr_type& r = b.bndstr(st);
      for (int j = 1; j <= r.ncells; ++j) {
        const int p = r.cells(j), k = r.faces(j);
        if (f.flux(k, p) >= 0.0f) continue;
        const int gh = g.cell2cell(k, p);
        for (int ks = 1; ks <= n; ++ks) s.CtstarP(gh, ks) = cb;
      }
    }
  }

  // The ghosts of the strings' inflow faces are marked anew: a face may dry or turn to outflow.
  for (int t = 1; t <= s.nsedstr; ++t) {
    const sed_bnd_type& r = s.sedstr(t);
    for (int k = 1; k <= r.ncells; ++k) s.ghostrate(g.cell2cell(r.faces(k), r.cells(k))) = 0;
  }
  for (int t = 1; t <= s.nsedstr; ++t) {
    sed_bnd_type& r = s.sedstr(t);
    if (r.sedtype == sedstr_total) {
      // The ghost cells of a total-rate string take the previous-level composition of their cells.
      for (int k = 1; k <= r.ncells; ++k) {
        const int i = r.cells(k), gh = g.cell2cell(r.faces(k), i);
        for (int ks = 1; ks <= n; ++ks) sed_pbk_set(gh, ks, 1, s.pbk1.allocated() ? s.pbk1(i, ks) : s.pbk(i, ks, 1));
      }
    }
    // The discharge a wet inflow face takes in is the face flux the concentration equation carries.
    sedbnd_series(
        t,
        [&](int i, int fc) {
          return f.iwet(i) == 1 && f.flux(fc, i) < 0.0f ? -static_cast<double>(f.flux(fc, i)) : 0.0;
        },
        [&](int i, int fc, int ks, float cb) {
          const int gh = g.cell2cell(fc, i);
          s.Ctkstar(gh, ks) = cb;
          s.CtstarP(gh, ks) = cb / std::max(s.pbk(i, ks, 1), 1.0e-20f);
          s.ghostrate(gh) = 1;
        });
    // The other wet faces of the string copy their cell's capacities.
    for (int k = 1; k <= r.ncells; ++k) {
      const int i = r.cells(k), fc = r.faces(k), gh = g.cell2cell(fc, i);
      if (f.iwet(i) != 1 || f.flux(fc, i) < 0.0f) continue;
      for (int m = 1; m <= n; ++m) {
        s.Ctkstar(gh, m) = s.Ctkstar(i, m);
        s.CtstarP(gh, m) = s.CtstarP(i, m);
      }
    }
  }
}

double sedbnd_series(int t, const sedbnd_face_inflow& inflow, const sedbnd_face_value& set) {
  const sed_def_t& s = sed_def;
  const geo_def_t& g = geo_def;
  const sed_bnd_type& r = s.sedstr(t);
  const float specified = sedbnd_rates(t);
  diag_lib::diag_print_message("Specified Total Inflow Sediment Transport Rate: " + rate_text(specified) + " kg/sec");
  double width = 0.0;
  for (int k = 1; k <= r.ncells; ++k)
    if (inflow(r.cells(k), r.faces(k)) > 0.0) width += static_cast<double>(g.ds(r.faces(k), r.cells(k)));
  const double W = std::max(width, 1.0e-15);
  // Each wet inflow face carries the class rate in proportion to its width: its share over the discharge
  // it takes in is its concentration, so that what enters is the share whatever the face's depth and
  // speed, and all faces together the rate.
  double computed = 0.0;
  for (int ks = 1; ks <= s.nsed; ++ks) {
    for (int k = 1; k <= r.ncells; ++k) {
      const int i = r.cells(k), fc = r.faces(k);
      const double q = inflow(i, fc);
      if (!(q > 0.0)) continue;
      const double share = static_cast<double>(s.qsedbnd(t, ks)) * static_cast<double>(g.ds(fc, i)) / W;
      const float cb = static_cast<float>(share / q);
      set(i, fc, ks, cb);
      computed += static_cast<double>(cb) * q;
    }
  }
  diag_lib::diag_print_message(
      "Calculated Total Inflow Sediment Transport Rate: " + rate_text(static_cast<float>(computed)) + " kg/sec");
  return computed;
}

}  // namespace zefrin
