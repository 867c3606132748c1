#include "boundaries/bnd_lib.h"

#include <climits>
#include <cstdlib>
#include <cmath>
#include <string>
#include <vector>

#include "boundaries/bnd_def.h"
#include "geospatial/geo_def.h"
#include "geospatial/geospatial.h"
#include "input/card_file.h"
#include "input/card_places.h"
#include "input/in_lib.h"
#include "main/zefrin_def.h"
#include "orvid.h"
#include "orvid_group_handle.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/fortran_format.h"
#include "utilities/time_lib.h"

namespace zefrin::bnd_lib {

namespace {

std::string lower_ext(const std::string& file) {
  std::string ext = fileext(rtrim_blanks(file));
  lowercase(ext);
  return rtrim_blanks(ext);
}

std::string id_piece(int id) { return "  Boundary ID: " + std::to_string(id); }
std::string file_piece(const std::string& file) { return "  File: " + rtrim_blanks(file); }

using h5_group = orvid::ov_group_handle;

// A 1-D float dataset of group g; false when it is absent, of another shape or (n >= 0) of another length.
bool read_floats(hid_t g, const std::string& name, int& n, std::vector<float>& v) {
  if (g < 0) return false;
  orvid::ov_err_t err = 0;
  int count = 0;
  orvid::ov_get_property_number(g, name, count, err);
  if (err < 0 || count < 0 || (n >= 0 && count != n)) return false;
  v.assign(static_cast<std::size_t>(count), 0.0f);
  if (count > 0) {
    orvid::ov_read_property_float(g, name, count, v, err);
    if (err < 0) return false;
  }
  n = count;
  return true;
}

[[noreturn]] void unsupported(const std::string& file, const char* allowed) {
  diag_lib::diag_print_error("Unsupported forcing file type: ", rtrim_blanks(file), allowed);
}

void open_group_or_stop(h5_group& h, const std::string& file, const std::string& path) {
  if (!h.file_open()) diag_lib::diag_print_error("Could not open file: ", rtrim_blanks(file));
  if (!h.group_open())
    diag_lib::diag_print_error("Could not open forcing group", file_piece(file), "  Path: " + rtrim_blanks(path));
}

// ORVID single curve: "Times" and the value dataset, of equal length.
void read_curve_h5(const std::string& file, const std::string& path, const std::string& valname, int& n,
                   array1<float>& x, array1<float>& y) {
  h5_group h(rtrim_blanks(file), rtrim_blanks(path));
  open_group_or_stop(h, file, path);
  std::vector<float> tv, vv;
  int nt = -1;
  if (!read_floats(h.group(), "Times", nt, tv)) {
    h.close();
    error_invalid_dataset(file, path, "Times");
  }
  int nv = nt;
  if (!read_floats(h.group(), valname, nv, vv)) {
    h.close();
    error_invalid_dataset(file, path, valname);
  }
  h.close();
  n = nv;
  x.allocate(n);
  y.allocate(n);
  for (int k = 1; k <= n; ++k) {
    x(k) = tv[static_cast<std::size_t>(k - 1)];
    y(k) = vv[static_cast<std::size_t>(k - 1)];
  }
}

void read_curve(const std::string& file, const std::string& path, const std::string& valname, int& n,
                array1<float>& x, array1<float>& y, bool no_tsd) {
  const std::string ext = lower_ext(file);
  if (ext == "h5") {
    read_curve_h5(file, path, valname, n, x, y);
  } else if (ext == "xys") {
    in_lib::read_xys(rtrim_blanks(file), n, x, y);
  } else if (ext == "tsd" && !no_tsd) {
    std::string name, units;
    int nvals = 0;
    float reftime = 0.0f;
    array1<float> t;
    array2<float> cols;
    std::array<int, 6> ref{};
    in_lib::read_tsd(rtrim_blanks(file), name, units, nvals, n, reftime, t, cols, &ref);
    x.allocate(n);
    y.allocate(n);
    for (int k = 1; k <= n; ++k) {
      x(k) = tsd_hours(t(k), ref);
      y(k) = cols(k, 1);
    }
  } else if (ext == "tsd") {
    diag_lib::diag_print_error("A stage-flux curve cannot be read from a time-series file: ", rtrim_blanks(file),
                               "  Give it as an xy-series (*.xys) or ORVID (*.h5) file");
  } else {
    unsupported(file, no_tsd ? "  File must be *.h5 or *.xys" : "  File must be *.h5, *.xys or *.tsd");
  }
}

// The node list of mesh node string id (numbered as the mesh file holds them); an id the mesh has not
// ends the run.
void mesh_nodestr(int id, int& nnode, array1<int>& nodes, const std::string& file) {
  const geo_def_t& g = geo_def;
  if (id < 1 || id > g.nnodestr) {
    if (file.empty()) diag_lib::diag_print_error("Boundary ID does not exist", id_piece(id));
    diag_lib::diag_print_error("Boundary ID does not exist", file_piece(file), id_piece(id));
  }
  const nodestr_type& ns = g.nodestr(id);
  nnode = ns.nnd;
  nodes.allocate(nnode);
  for (int m = 1; m <= nnode; ++m) nodes(m) = ns.nodes(m);
}

// The time dataset of a multiple water-level or velocity group: named by the series from version 5.0 on.
std::string wse_times_name() { return zefrin_def.input_version >= 5.0f ? "WSE_Times" : "Times"; }
std::string vel_times_name() { return zefrin_def.input_version >= 5.0f ? "Vel_Times" : "Times"; }

// The ORVID multiple water-level group at path: the time dataset tname, then one "WaterLevel_" dataset per
// cell (grid-file id) in group "WSE". A dataset that cannot be read ends the run naming it.
void multiwse_orvid(const std::string& file, const std::string& path, const std::string& tname, int ncells,
                    const array1<int>& cells, int& ntimes, array1<float>& times, array2<float>& values) {
  h5_group h(rtrim_blanks(file), rtrim_blanks(path));
  open_group_or_stop(h, file, path);
  std::vector<float> tv, w;
  int nt = -1;
  if (!read_floats(h.group(), tname, nt, tv)) {
    h.close();
    error_invalid_dataset(file, path, tname);
  }
  const hid_t wse = h.sub("WSE");
  array2<float> vals("read_multiwsedata.values");
  vals.allocate(nt, ncells);
  for (int k = 1; k <= ncells; ++k) {
    const std::string name = "WaterLevel_" + std::to_string(bnd_cell_id(cells(k)));
    int n = nt;
    if (!read_floats(wse, name, n, w)) {
      h.close();
      error_invalid_dataset(file, path, name);
    }
    for (int t = 1; t <= nt; ++t) vals(t, k) = w[static_cast<std::size_t>(t - 1)];
  }
  h.close();
  ntimes = nt;
  times.allocate(nt);
  for (int t = 1; t <= nt; ++t) times(t) = tv[static_cast<std::size_t>(t - 1)];
  values = std::move(vals);
}

// The ORVID multiple velocity group at path: the time dataset tname, then per cell the "Velocity_" datasets
// of the face groups "Left", "Right" (x) and "Top", "Bottom" (y), each cell's velocity the mean of its two
// faces.
void multivel_orvid(const std::string& file, const std::string& path, const std::string& tname, int ncells,
                    const array1<int>& cells, int& ntimes, array1<float>& times, array2<float>& u, array2<float>& v) {
  h5_group h(rtrim_blanks(file), rtrim_blanks(path));
  open_group_or_stop(h, file, path);
  std::vector<float> tv, left, right, top, bottom;
  int nt = -1;
  if (!read_floats(h.group(), tname, nt, tv)) {
    h.close();
    error_invalid_dataset(file, path, tname);
  }
  const hid_t gl = h.sub("Left"), gr = h.sub("Right"), gt = h.sub("Top"), gb = h.sub("Bottom");
  array2<float> uu("read_multiveldata.u"), vv("read_multiveldata.v");
  uu.allocate(nt, ncells);
  vv.allocate(nt, ncells);
  for (int k = 1; k <= ncells; ++k) {
    const std::string name = "Velocity_" + std::to_string(bnd_cell_id(cells(k)));
    int n1 = nt, n2 = nt, n3 = nt, n4 = nt;
    if (!read_floats(gl, name, n1, left)) {
      h.close();
      error_invalid_dataset(file, path, name);
    }
    if (!read_floats(gr, name, n2, right) || !read_floats(gt, name, n3, top) || !read_floats(gb, name, n4, bottom)) {
      h.close();
      diag_lib::diag_print_error("Problem reading Multiple WSE-Vel BC", "  Dataset: " + name, file_piece(file),
                                 "  Path: " + rtrim_blanks(path));
    }
    for (int t = 1; t <= nt; ++t) {
      const auto s = static_cast<std::size_t>(t - 1);
      uu(t, k) = (right[s] + left[s]) * 0.5f;
      vv(t, k) = (bottom[s] + top[s]) * 0.5f;
    }
  }
  h.close();
  ntimes = nt;
  times.allocate(nt);
  for (int t = 1; t <= nt; ++t) times(t) = tv[static_cast<std::size_t>(t - 1)];
  u = std::move(uu);
  v = std::move(vv);
}

void read_tsd_columns(const std::string& file, int& ntimes, array1<float>& times, int& nvals, array2<float>& cols) {
  std::string name, units;
  float reftime = 0.0f;
  array1<float> t;
  std::array<int, 6> ref{};
  in_lib::read_tsd(rtrim_blanks(file), name, units, nvals, ntimes, reftime, t, cols, &ref);
  times.allocate(ntimes);
  for (int k = 1; k <= ntimes; ++k) times(k) = tsd_hours(t(k), ref);
}

// Bounds of the forcing values a boundary takes: beyond them no water body lies, and a value there (a missing
// value's marker, a unit slip, a number cut into another) would only show later as a diverged step.
constexpr float level_bound = 1.0e5f;     // m, as the depths of the grid
constexpr float flow_bound = 1.0e8f;      // m^3/s
constexpr float velocity_bound = 1.0e3f;  // m/s

// Every value of a boundary series read from file (dataset path when an ORVID file) must be a finite
// number within +/- bound (no bound: finite only); what(k) names the value of index k (1-based) of the n.
template <class What>
void check_series(const std::string& file, const std::string& path, int n, const float* v, float bound,
                  const char* unit, What what) {
  const bool h5 = lower_ext(file) == "h5";
  for (int k = 1; k <= n; ++k) {
    const float x = v[k - 1];
    if (std::isfinite(x) && std::fabs(x) <= bound) continue;
    const std::string problem = std::isfinite(x)
                                    ? " is beyond +/-" + ffmt::num(bound) + " " + unit + ": " + ffmt::num(x)
                                    : " is not a finite number: " + ffmt::num(x);
    if (h5)
      diag_lib::diag_print_error("Invalid boundary series: " + what(k) + problem, file_piece(file),
                                 "  Path: " + rtrim_blanks(path));
    diag_lib::diag_print_error("Invalid boundary series: " + what(k) + problem, file_piece(file));
  }
}

// The times of a series, then its values (a column of `values` per cell for the multiple kinds).
void check_times(const std::string& file, const std::string& path, int n, const array1<float>& t,
                 const std::string& name) {
  check_series(file, path, n, t.data(), HUGE_VALF, "hrs",
               [&](int k) { return name + " at index " + std::to_string(k); });
}

}  // namespace

int bnd_cell_id(int i) {
  const geo_def_t& g = geo_def;
  return g.active2full.allocated() && i >= g.active2full.lbound() && i <= g.active2full.ubound() ? g.active2full(i)
                                                                                               : i;
}

float tsd_hours(float tsec, const std::array<int, 6>& ref) {
  const zefrin_def_t& z = zefrin_def;
  const long long days = static_cast<long long>(time_lib::julday(ref[0], ref[1], ref[2])) -
                         static_cast<long long>(time_lib::julday(z.iyr, z.imon, z.iday));
  const long long secs = (ref[3] - z.ihr) * 3600LL + (ref[4] - z.imin) * 60LL + (ref[5] - z.isec);
  const double offset_hrs = static_cast<double>(days) * 24.0 + static_cast<double>(secs) / 3600.0;
  return static_cast<float>(static_cast<double>(tsec) / 3600.0 + offset_hrs);
}

void error_invalid_dataset(const std::string& file, const std::string& path, const std::string& name) {
  diag_lib::diag_print_error("Dataset not found: ", name, "   File: ", rtrim_blanks(file), " Path: ",
                             rtrim_blanks(path));
}

// ---- Boundary strings ----------------------------------------------------------------------------------

namespace {

// The items of one line of a ".bid" file, by the list reader's rules (a slash ends them).
std::vector<std::string> bid_items(const std::string& line) {
  std::vector<std::string> items;
  list_reader r{std::string_view(line)};
  for (;;) {
    std::string w;
    r.read(w);
    if (!r.ok() || r.slashed()) break;
    items.push_back(w);
  }
  return items;
}

bool is_number(const std::string& w) {
  char* end = nullptr;
  std::strtod(w.c_str(), &end);
  return !w.empty() && end == w.c_str() + w.size();
}

// What follows the values a read takes on its last line is not read (the counts may carry comments behind
// them): numbers there are values past the count, which the file's writer may have meant as ids.
void warn_values_past(const card_file& f, const std::string& fname, int line, std::size_t taken, int id,
                      const char* after) {
  if (line < 1 || line > f.line_count()) return;
  const std::vector<std::string> items = bid_items(f.line(line));
  if (items.size() <= taken || !is_number(items[taken])) return;
  std::string rest;
  for (std::size_t k = taken; k < items.size(); ++k) rest += (rest.empty() ? "" : " ") + items[k];
  diag_lib::diag_print_warning("Values past " + std::string(after) + " of string " + std::to_string(id) +
                               " are not read: " + rest + ", line " + std::to_string(line) + " of " + fname);
}

}  // namespace

void bnd_read_str_bid(const std::string& file, int id, int& n, array1<int>& ids, int* first_line) {
  const std::string fname = rtrim_blanks(file);
  card_file f;
  if (!file_exists(fname) || !f.open(fname))
    diag_lib::diag_print_error("Could not find the Boundary ID file: ", fname);
  auto bad = [&](int line) {
    diag_lib::diag_print_error("Could not read Boundary ID File: ", fname, "  at line " + std::to_string(line));
  };
  int nstr = 0;
  if (list_read(f, nstr) != io_ok) bad(f.last_line_number());
  if (id > nstr)
    diag_lib::diag_print_error("Boundary ID number is larger than the number of ", "  strings in the Boundary ID File: ",
                               fname);
  if (nstr < 1 || id < 1) diag_lib::diag_print_error("Could not read Boundary ID File: ", fname);
  int count = 0;
  for (int k = 1;; ++k) {
    if (list_read(f, count) != io_ok || count < 0) bad(f.last_line_number());
    if (k == id) break;
    // The count is the file's word: a string that claims more cells than the file holds ends at the
    // file's end, not after count reads.
    list_reader r(f);
    for (int m = 1; m <= count && r.ok() && !r.slashed(); ++m) {
      int skip = 0;
      r.read(skip);
    }
    r.finish();
    if (!r.ok()) bad(f.last_line_number());
  }
  // The string's ids begin on the line after its count.
  warn_values_past(f, fname, f.last_line_number(), 1, id, "its count");
  // Grown as the cells are read, so a count the file cannot meet never becomes the size of a request.
  std::vector<int> v;
  const int ids_from = f.next_line_number();
  if (first_line) *first_line = ids_from;
  {
    list_reader r(f);
    for (int m = 1; m <= count && r.ok() && !r.slashed(); ++m) {
      int x = 0;
      r.read(x);
      if (r.ok() && !r.slashed()) v.push_back(x);
    }
    r.finish();
    if (!r.ok() || v.size() != static_cast<std::size_t>(count)) bad(f.last_line_number());
  }
  // The ids that stand on the last line read: the count less those of the lines before it.
  if (count > 0) {
    std::size_t before = 0;
    for (int l = ids_from; l < f.last_line_number(); ++l) before += bid_items(f.line(l)).size();
    if (before < static_cast<std::size_t>(count))
      warn_values_past(f, fname, f.last_line_number(), static_cast<std::size_t>(count) - before, id, "the count");
  }
  n = count;
  ids.allocate(n);
  for (int m = 1; m <= n; ++m) ids(m) = v[static_cast<std::size_t>(m - 1)];
}

void read_cellstr_h5(const std::string& file, const std::string& path, int& n, array1<int>& ids) {
  h5_group h(rtrim_blanks(file), rtrim_blanks(path));
  if (!h.file_open())
    diag_lib::diag_print_error("Could not open ORVID Boundary ID File: ", rtrim_blanks(file), "  Check the input and rerun");
  if (!h.group_open())
    diag_lib::diag_print_error("Incorrect Boundary ID Path", "  File " + rtrim_blanks(file),
                               "  Path " + rtrim_blanks(path), "  Check the input and rerun");
  orvid::ov_err_t err = 0;
  int count = 0;
  std::vector<int> v;
  orvid::ov_get_property_number(h.group(), "Cells", count, err);
  if (err >= 0 && count >= 0) {
    v.assign(static_cast<std::size_t>(count), 0);
    if (count > 0) orvid::ov_read_property_int(h.group(), "Cells", count, v, err);
  }
  h.close();
  if (err < 0 || count < 0) error_invalid_dataset(file, path, "Cells");
  n = count;
  ids.allocate(n);
  for (int m = 1; m <= n; ++m) ids(m) = v[static_cast<std::size_t>(m - 1)];
}

void nodestr_bnd(int nnode, const array1<int>& nodes, int& ncells, array1<int>& cells, array1<int>& faces,
                 const std::string& file, int id) {
  const geo_def_t& g = geo_def;
  ncells = nnode - 1;
  cells.allocate(std::max(ncells, 0));
  faces.allocate(std::max(ncells, 0));
  for (int i = 1; i <= ncells; ++i) {
    const int a = nodes(i), b = nodes(i + 1);
    const bool known = a >= 1 && a <= g.nncell.ubound();
    for (int c = 1; known && c <= g.nncell(a) && cells(i) == 0; ++c) {
      const int m = g.node2cell(c, a);
      if (m < 1 || m > g.ncells) continue;
      const int nf = g.ncface(m);
      for (int k = 1; k <= nf; ++k) {
        const int p = g.cell2node(k, m), q = g.cell2node(k == nf ? 1 : k + 1, m);
        if ((p == a && q == b) || (p == b && q == a)) {
          cells(i) = m;
          faces(i) = k;
          break;
        }
      }
    }
    // A segment off the mesh edge would leave an entry of cell 0 for every user of the string.
    if (cells(i) == 0)
      diag_lib::diag_print_error("Node string segment is not a face of the mesh: nodes " + std::to_string(a) + " " +
                                     std::to_string(b),
                                 file_piece(file), id_piece(id));
  }
  if (ncells < 1) diag_lib::diag_print_error("Node string has no segments", file_piece(file), id_piece(id));
}

void cellstr_bnd(int& ncells, array1<int>& cells, array1<int>& faces, const std::string& file, int id) {
  const geo_def_t& g = geo_def;
  std::vector<int> ec, ef;
  auto is_ghost = [&](int k, int i) { return g.cell2cell(k, i) > g.ncells; };
  // An end cell F takes, for each ghost face of its neighbour G, its own first face on that side that
  // leads to a ghost: an end that turns a corner must not open a face between two active cells.
  auto end_cell = [&](int f, int gn) {
    for (int j = 1; j <= g.ncface(gn); ++j) {
      if (!is_ghost(j, gn)) continue;
      for (int k = 1; k <= g.ncface(f); ++k)
        if (g.facedir(k, f) == g.facedir(j, gn) && is_ghost(k, f)) {
          ec.push_back(f);
          ef.push_back(k);
          break;
        }
    }
  };
  auto own_faces = [&](int i) {
    for (int k = 1; k <= g.ncface(i); ++k)
      if (is_ghost(k, i)) {
        ec.push_back(i);
        ef.push_back(k);
      }
  };
  // Cells of the string that give no face (not on the open edge) are left out: counted for one warning.
  int left_out = 0;
  auto counted = [&](auto add, int i, auto... more) {
    const std::size_t before = ec.size();
    add(i, more...);
    if (ec.size() == before) ++left_out;
  };
  if (ncells == 1) {
    counted(own_faces, cells(1));
  } else if (ncells >= 2) {
    counted(end_cell, cells(1), cells(2));
    for (int m = 2; m <= ncells - 1; ++m) counted(own_faces, cells(m));
    counted(end_cell, cells(ncells), cells(ncells - 1));
  }
  if (ec.empty())
    diag_lib::diag_print_error("Cellstring has no cells at boundary edge", file_piece(file), id_piece(id));
  if (left_out > 0)
    diag_lib::diag_print_warning("Cellstring cells not at the boundary edge are left out: " + std::to_string(left_out) +
                                     " of " + std::to_string(ncells),
                                 file_piece(file), id_piece(id));
  ncells = static_cast<int>(ec.size());
  cells.allocate(ncells);
  faces.allocate(ncells);
  for (int m = 1; m <= ncells; ++m) {
    cells(m) = ec[static_cast<std::size_t>(m - 1)];
    faces(m) = ef[static_cast<std::size_t>(m - 1)];
  }
}

void bnd_read_nodestr_2dm(int id, int& nnode, array1<int>& nodes) { mesh_nodestr(id, nnode, nodes, ""); }

void cellstr_bnd_old(int& ncells, array1<int>& cells, array1<int>& faces) {
  const geo_def_t& g = geo_def;
  std::vector<int> ec, ef;
  auto is_ghost = [&](int k, int i) { return g.cell2cell(k, i) > g.ncells; };
  // An end cell F takes the face numbers of its neighbour G's ghost faces. A number beyond F's own faces
  // would make an entry no user of the string can index: it is left out.
  auto end_cell = [&](int f, int gn) {
    for (int j = 1; j <= g.ncface(gn); ++j)
      if (is_ghost(j, gn) && j <= g.ncface(f)) {
        ec.push_back(f);
        ef.push_back(j);
      }
  };
  auto own_faces = [&](int i) {
    for (int k = 1; k <= g.ncface(i); ++k)
      if (is_ghost(k, i)) {
        ec.push_back(i);
        ef.push_back(k);
      }
  };
  if (ncells == 1) {
    own_faces(cells(1));
  } else if (ncells >= 2) {
    end_cell(cells(1), cells(2));
    for (int m = 2; m <= ncells - 1; ++m) own_faces(cells(m));
    end_cell(cells(ncells), cells(ncells - 1));
  }
  ncells = static_cast<int>(ec.size());
  cells.allocate(ncells);
  faces.allocate(ncells);
  for (int m = 1; m <= ncells; ++m) {
    cells(m) = ec[static_cast<std::size_t>(m - 1)];
    faces(m) = ef[static_cast<std::size_t>(m - 1)];
  }
}

void read_bndstr(const std::string& bidfile, const std::string& bidpath, int strtype, int& idnum, int& ncells,
                 array1<int>& cells, array1<int>& faces) {
  const geo_def_t& g = geo_def;
  const std::string ext = lower_ext(bidfile);
  // The card that named the string, for every message of its reading.
  const diag_lib::where named = card_naming(rtrim_blanks(bidfile), rtrim_blanks(bidpath));
  auto id_from_path = [&] {
    if (idnum != 0) return;
    long long x = 0;
    std::string item;
    if (list_read_text(bidpath, item) != io_ok || !parse_int_item(item, x) || x < 1 || x > INT_MAX)
      diag_lib::diag_print_error("Could not read the boundary string number: ", bidpath, file_piece(bidfile));
    idnum = static_cast<int>(x);
  };
  if (strtype != bnd_str_cell && strtype != bnd_str_node) diag_lib::diag_print_error("Invalid boundary string type");
  const bool mesh = g.igridtype == gridtype_mesh;
  if (strtype == bnd_str_cell && mesh)
    diag_lib::diag_print_error("Cell strings need a Cartesian or telescoping grid", file_piece(bidfile),
                               id_piece(idnum));
  if (strtype == bnd_str_node && !mesh)
    diag_lib::diag_print_error("Node strings need an unstructured mesh", file_piece(bidfile), id_piece(idnum));

  int nnode = 0;
  int first_line = 0;
  array1<int> nodes("read_bndstr.nodes");
  if (ext == "h5") {
    if (strtype == bnd_str_node) diag_lib::diag_print_error("Only cellstrings allowed in *.h5 files");
    read_cellstr_h5(bidfile, bidpath, ncells, cells);
  } else if (ext == "bid") {
    id_from_path();
    if (strtype == bnd_str_cell)
      bnd_read_str_bid(bidfile, idnum, ncells, cells, &first_line);
    else
      bnd_read_str_bid(bidfile, idnum, nnode, nodes, &first_line);
  } else if (ext == "2dm") {
    if (strtype == bnd_str_cell) diag_lib::diag_print_error("Only nodestrings allowed in *.2dm files");
    id_from_path();
    mesh_nodestr(idnum, nnode, nodes, bidfile);
  } else {
    diag_lib::diag_print_error("Unsupported Boundary ID File type: ", rtrim_blanks(bidfile),
                               "  File must be *.h5, *.2dm, or *.bid");
  }

  // A cell or node of the string that the grid does not have names the string's place in its file.
  diag_place p;
  p.kind = ext == "h5" ? place_dataset : place_file;
  p.file = rtrim_blanks(bidfile);
  p.path = ext == "h5" ? rtrim_blanks(bidpath) : std::string();
  p.line = first_line;
  const diag_lib::where at(std::move(p));
  if (strtype == bnd_str_cell) {
    map_cell_full2active(ncells, cells, rtrim_blanks(bidfile), ext == "h5" ? std::string() : id_piece(idnum));
    cellstr_bnd(ncells, cells, faces, bidfile, idnum);
  } else {
    nodestr_bnd(nnode, nodes, ncells, cells, faces, bidfile, idnum);
  }
}

// ---- Forcing series ------------------------------------------------------------------------------------

void read_fluxdata(const std::string& file, const std::string& path, int& n, array1<float>& x, array1<float>& y,
                   bool stage_flux) {
  read_curve(file, path, "Flow", n, x, y, stage_flux);
  // A stage-flux curve holds water levels where a series holds its times.
  if (stage_flux)
    check_series(file, path, n, x.data(), level_bound, "m", [](int k) { return "Level at index " + std::to_string(k); });
  else
    check_times(file, path, n, x, "Times");
  check_series(file, path, n, y.data(), flow_bound, "m^3/s", [](int k) { return "Flow at index " + std::to_string(k); });
}

void read_snglwsedata(const std::string& file, const std::string& path, int& n, array1<float>& x,
                      array1<float>& y) {
  read_curve(file, path, "WaterLevel", n, x, y, false);
  check_times(file, path, n, x, "Times");
  check_series(file, path, n, y.data(), level_bound, "m",
               [](int k) { return "WaterLevel at index " + std::to_string(k); });
}

namespace {

// The series of the multiple kinds: the times, then a column of values per cell (named by its grid-file id
// as the ORVID datasets are: "WaterLevel_105 at index 3").
void check_cell_series(const std::string& file, const std::string& path, int ntimes, const array1<float>& times,
                       const array2<float>& values, const array1<int>& cells, const char* name, float bound,
                       const char* unit, const char* part = "") {
  check_times(file, path, ntimes, times, lower_ext(file) == "h5" ? "Times" : "Time");
  for (int k = 1; k <= values.ubound(2); ++k)
    check_series(file, path, ntimes, &values(1, k), bound, unit, [&](int t) {
      return std::string(name) + "_" + std::to_string(bnd_cell_id(cells(k))) + part + " at index " + std::to_string(t);
    });
}

// The readers of the multiple kinds, before their values are checked.
void read_multiwsedata_unchecked(const std::string& file, const std::string& path, int ncells,
                                 const array1<int>& cells, int& ntimes, array1<float>& times, array2<float>& values) {
  const std::string ext = lower_ext(file);
  if (ext == "h5") {
    multiwse_orvid(file, path, wse_times_name(), ncells, cells, ntimes, times, values);
  } else if (ext == "tsd") {
    int nvals = 0;
    array2<float> cols;
    read_tsd_columns(file, ntimes, times, nvals, cols);
    if (nvals != ncells)
      diag_lib::diag_print_error("Problem reading multiple wse data",
                                 "  Number of time-series curves must be equal to the number of boundary cells",
                                 file_piece(file));
    values = std::move(cols);
  } else {
    unsupported(file, "  File must be *.h5 or *.tsd");
  }
}

void read_multiveldata_unchecked(const std::string& file, const std::string& path, int ncells,
                                 const array1<int>& cells, int& ntimes, array1<float>& times, array2<float>& u,
                                 array2<float>& v) {
  const std::string ext = lower_ext(file);
  if (ext == "h5") {
    multivel_orvid(file, path, vel_times_name(), ncells, cells, ntimes, times, u, v);
  } else if (ext == "tsd") {
    int nvals = 0;
    array2<float> cols;
    read_tsd_columns(file, ntimes, times, nvals, cols);
    if (nvals / 2 != ncells)
      diag_lib::diag_print_error("Problem reading multiple velocity data",
                                 "  Number of time-series curves must be equal to the number of boundary cells",
                                 file_piece(file));
    u.allocate(ntimes, ncells);
    v.allocate(ntimes, ncells);
    for (int k = 1; k <= ncells; ++k)
      for (int t = 1; t <= ntimes; ++t) {
        u(t, k) = cols(t, 2 * k - 1);
        v(t, k) = cols(t, 2 * k);
      }
  } else {
    unsupported(file, "  File must be *.h5 or *.tsd");
  }
}

}  // namespace

void read_multiwsedata(const std::string& file, const std::string& path, int ncells, const array1<int>& cells,
                       int& ntimes, array1<float>& times, array2<float>& values) {
  read_multiwsedata_unchecked(file, path, ncells, cells, ntimes, times, values);
  check_cell_series(file, path, ntimes, times, values, cells, "WaterLevel", level_bound, "m");
}

void read_multiveldata(const std::string& file, const std::string& path, int ncells, const array1<int>& cells,
                       int& ntimes, array1<float>& times, array2<float>& u, array2<float>& v) {
  read_multiveldata_unchecked(file, path, ncells, cells, ntimes, times, u, v);
  check_cell_series(file, path, ntimes, times, u, cells, "Velocity", velocity_bound, "m/s", " (x)");
  check_cell_series(file, path, ntimes, times, v, cells, "Velocity", velocity_bound, "m/s", " (y)");
}

void read_multiwseh5(const std::string& file, const std::string& path, int ncells, const array1<int>& cells,
                     int& ntimes, array1<float>& times, array2<float>& values) {
  multiwse_orvid(file, path, wse_times_name(), ncells, cells, ntimes, times, values);
  check_cell_series(file, path, ntimes, times, values, cells, "WaterLevel", level_bound, "m");
}

void read_multivelh5(const std::string& file, const std::string& path, int ncells, const array1<int>& cells,
                     int& ntimes, array1<float>& times, array2<float>& u, array2<float>& v) {
  multivel_orvid(file, path, vel_times_name(), ncells, cells, ntimes, times, u, v);
  check_cell_series(file, path, ntimes, times, u, cells, "Velocity", velocity_bound, "m/s", " (x)");
  check_cell_series(file, path, ntimes, times, v, cells, "Velocity", velocity_bound, "m/s", " (y)");
}

void read_multiwsevelh5(const std::string& file, const std::string& path, int ncells, const array1<int>& cells,
                        int& ntimes, array1<float>& times, array3<float>& wsevel) {
  // One group holds both: the levels' time dataset serves the velocities too.
  const std::string tname = wse_times_name();
  array2<float> wse("read_multiwsevelh5.wse"), u("read_multiwsevelh5.u"), v("read_multiwsevelh5.v");
  array1<float> tv("read_multiwsevelh5.times");
  int nt = 0;
  multiwse_orvid(file, path, tname, ncells, cells, nt, tv, wse);
  multivel_orvid(file, path, tname, ncells, cells, nt, tv, u, v);
  check_cell_series(file, path, nt, tv, wse, cells, "WaterLevel", level_bound, "m");
  check_cell_series(file, path, nt, tv, u, cells, "Velocity", velocity_bound, "m/s", " (x)");
  check_cell_series(file, path, nt, tv, v, cells, "Velocity", velocity_bound, "m/s", " (y)");
  array3<float> out("read_multiwsevelh5.wsevel");
  out.allocate(nt, ncells, 3);
  for (int k = 1; k <= ncells; ++k)
    for (int t = 1; t <= nt; ++t) {
      out(t, k, 1) = wse(t, k);
      out(t, k, 2) = u(t, k);
      out(t, k, 3) = v(t, k);
    }
  ntimes = nt;
  times = std::move(tv);
  wsevel = std::move(out);
}

}  // namespace zefrin::bnd_lib
