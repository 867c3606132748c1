// The one transport core of salinity and temperature: both are depth-averaged scalars carried by the
// flow's face fluxes and diffused with the flow's eddy viscosity over a Schmidt number, solved on the
// shared linear system (flow_def.acoef, su, sp) as equation 5, with the flow's advection scheme and
// deferred corrections. The component holds its fields and strings; this core holds the algorithms:
// assembly, the boundary step, the outer iterations with their report, the boundary series, the strings
// read from the boundary files, and the set-up of the fields with its Laplace solve of a scatter set.
#pragma once

#include <cmath>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "boundaries/bnd_def.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "interpolation/plagr_lib.h"
#include "main/zefrin_def.h"
#include "schemes/comp_lib.h"
#include "solvers/solv_def.h"
#include "utilities/arrays.h"
#include "utilities/kept_field.h"

namespace zefrin {

// Lines a salinity or temperature block reads at most after its opening card.
inline constexpr int scalar_block_lines = 10;

// Adds one empty record at the end of a string list; earlier records move over unchanged.
template <class T>
void scalar_append(array1<T>& list, int& count) {
  array1<T> old(std::move(list));
  list.allocate(count + 1);
  for (int k = 1; k <= count; ++k) list(k) = std::move(old(k));
  ++count;
}
void scalar_add_name(array1<std::string>& names, const std::string& name);

// ---- Settings summary
struct scalar_summary {
  bool on = false;
  std::string off_line, on_line, constant_label, iteration_label;
  int kind = 1;
  float constant = 0.0f;
  std::string file, path, scatter;
  int maxit = 0;
};
// The summary block, led by an empty line.
std::vector<std::string> scalar_summary_lines(const scalar_summary& t);
// What one boundary string takes, for the summary: a constant, or its series' extent and range.
struct scalar_string_summary {
  std::string label, bidfile, bidpath;
  int ntimes = 0;
  const array1<float>* times = nullptr;
  const array1<float>* vals = nullptr;
  float value = 0.0f;  // the string's value when it has no series
};
// The summary's lines of the strings under the heading ("  Boundary Salinity:"), values in unit.
std::vector<std::string> scalar_string_lines(std::string_view heading, std::string_view unit,
                                             const std::vector<scalar_string_summary>& strings);

// ---- The equation of one scalar
struct scalar_equation {
  std::string_view name;   // "salinity", "temperature": messages
  int dump_ieq = eq_scalar;  // equation index of the failure dumps (eq_scalar salinity, eq_heat temperature)
  array1<float>* phi;      // field, and its ghost-cell boundary values
  array1<float>* phi1;
  array1<float>* phi2;     // three-level scheme only
  array1<float>* src;      // explicit source of the step
  array1<float>* res;
  array1<float>* dphix;
  array1<float>* dphiy;
  array1<double>* phid;    // the field in 8 bytes, carried from step to step; phi is its rounding
  array1<double>* phid1;   // its previous level in 8 bytes; phi1 is its rounding
  float schmidt = 1.0f;
  float tol = 1.0e-5f;
  int maxit = 30;
  bool wet_storage = true;  // the storage term carries the wet flag (salinity)
  std::string_view header;  // " Salinity: iteration     residual"
  std::string_view avg_label, max_label, min_label;  // "   salavg=", ", salmax(", ", salmin("

  // The field and its previous level as kept fields (phid, phi) and (phid1, phi1).
  kept_field<1> field() const { return {*phid, *phi}; }
  kept_field<1> level() const { return {*phid1, *phi1}; }
};

// The step solves for its change, d = S - S1, where S1 is the previous level in 8 bytes: the equation
// ap S - sum(a S_nb) = su becomes ap d - sum(a d_nb) = su - ap S1 + sum(a S1_nb), its source formed from
// differences (S1_nb - S1, boundary value - S1), which vanish exactly in a uniform field. Solved for S
// itself, the 4-byte rounding of the large terms ap S and su (and of the under-relaxation's shift) moves a
// uniform field by a part of a unit in the last place every step, the same way step after step. The new
// field is S1 + d in 8 bytes, so that a change below a unit in the last place of a 4-byte field is kept.

// The time-level copy after a step: phi2 from phi1 (three-level scheme), then the field becomes its
// previous level, both widths.
void scalar_update_levels(const scalar_equation& e);
// Storage terms into src (the change's source) and sp, face coefficients into acoef, for every active cell.
void scalar_assemble(const scalar_equation& e, comp_lib::coef_function fn);
// The faces' part of the change's source, sum(a (S1_nb - S1)), over the final coefficients (after the
// boundary and structure terms).
void scalar_face_source(const scalar_equation& e);
// Rows of dry cells (no source, mean of their wet active neighbours, or the ds/dn-weighted mean of all
// their active neighbours when none is wet) and links of wet cells to dry neighbours cut.
void scalar_bound_dry(const scalar_equation& e);
// Outer iterations on the change with deferred corrections, the iteration lines, the change made
// conservative from the face fluxes of the last iterate, the new field of the wet cells in 8 bytes and the
// field published (a dry cell keeps the field it had), the report line; a value not finite at a wet cell
// stops the run. The solution status is left as the flow step left it.
void scalar_iterate(const scalar_equation& e);
// The report line of the field over the wet active cells.
std::string scalar_report_line(const scalar_equation& e);

// ---- Boundary strings of a scalar: the list, its count and the two fields named per component
template <class R>
struct scalar_strings {
  array1<R>& list;
  int& n;
  float R::*bnd;           // current boundary value
  array1<float> R::*start;  // value of each string cell at the start
};

// Value of a series at hour t, ends held, one entry constant; inc is the window hint kept between calls.
float scalar_series_value(int n, const array1<float>& times, const array1<float>& vals, float t, int& inc);

template <class R>
void scalar_bnd_eval(const scalar_strings<R>& s) {
  const float t = zefrin_def.timehrs;
  for (int m = 1; m <= s.n; ++m) {
    R& r = s.list(m);
    if (r.ntimes != 0) r.*s.bnd = scalar_series_value(r.ntimes, r.times, r.vals, t, r.inc);
  }
}

// Inflow faces take the ramped boundary value implicitly, other faces nothing (zero gradient); the ghost
// cell behind each face holds the value the gradients and corrections read (set in both widths).
// Sequential: strings may share a cell. An inflow face adds a (boundary value - S1) to the change's
// source, S1 the previous level in 8 bytes.
template <class R>
void scalar_bound_strings(const scalar_strings<R>& s, const scalar_equation& e) {
  flow_def_t& fd = flow_def;
  const geo_def_t& g = geo_def;
  const float ramp = zefrin_def.ramp;
  const array1<float>& phi = *e.phi;
  array1<float>& src = *e.src;
  const array1<double>& prev = *e.phid1;
  kept_field<1> field = e.field();
  for (int m = 1; m <= s.n; ++m) {
    R& r = s.list(m);
    const array1<float>& v0 = r.*s.start;
    for (int k = 1; k <= r.ncells; ++k) {
      const int i = r.cells(k), f = r.faces(k);
      const int gc = g.cell2cell(f, i);
      if (fd.flux(f, i) < 0.0f) {
        // The ramped value, exactly the string's value where it is the start value too (the 4-byte blend
        // of two equal values can miss it by a unit in the last place).
        const float b = r.*s.bnd;
        field.set(gc, static_cast<double>(b == v0(k) ? b : ramp * b + (1.0f - ramp) * v0(k)));
        const double a = static_cast<double>(fd.acoef(f, i));
        src(i) += static_cast<float>(a * (static_cast<double>(phi(gc)) - prev(i)));
        fd.sp(i) -= fd.acoef(f, i);
      } else {
        field.set(gc, static_cast<double>(phi(i)));
      }
      fd.acoef(f, i) = 0.0f;
    }
  }
}

// Start value of every string cell from the field.
template <class R>
void scalar_set_start(const scalar_strings<R>& s, const array1<float>& phi) {
  for (int m = 1; m <= s.n; ++m) {
    R& r = s.list(m);
    array1<float>& v0 = r.*s.start;
    v0.allocate(r.ncells);
    for (int k = 1; k <= r.ncells; ++k) v0(k) = phi(r.cells(k));
  }
}

// The start values of every string cell, strings in order, with their cells (a hot start inside the
// ramp carries them); and taken back from such lists: false, changing nothing, when the cells are not
// those of these strings.
template <class R>
void scalar_start_pack(const scalar_strings<R>& s, std::vector<int>& cells, std::vector<float>& values) {
  cells.clear();
  values.clear();
  for (int m = 1; m <= s.n; ++m) {
    const R& r = s.list(m);
    const array1<float>& v0 = r.*s.start;
    for (int k = 1; k <= r.ncells && k <= v0.size(); ++k) {
      cells.push_back(r.cells(k));
      values.push_back(v0(k));
    }
  }
}
template <class R>
bool scalar_start_unpack(const scalar_strings<R>& s, const std::vector<int>& cells, const std::vector<float>& values) {
  std::vector<int> own;
  std::vector<float> unused;
  scalar_start_pack(s, own, unused);
  if (own != cells || values.size() != cells.size()) return false;
  std::size_t n = 0;
  for (int m = 1; m <= s.n; ++m) {
    R& r = s.list(m);
    array1<float>& v0 = r.*s.start;
    for (int k = 1; k <= r.ncells && k <= v0.size(); ++k) v0(k) = values[n++];
  }
  return true;
}

// Texts of the set-up of one scalar.
struct scalar_setup_texts {
  std::string_view times, values;      // "Sal_Times", "Salinity"
  std::string_view no_series;           // "Salinity must be specified at multi-wse boundary conditions"
  std::string_view name;                // "salinity": what the string must take, in the message's hint
  // The values a series may take (outside: the run stops naming the value): no water is saltier than
  // brine, colder than its freezing point or near boiling; a value far outside is a unit slip or a marker.
  float lowest = -HUGE_VALF, highest = HUGE_VALF;
  std::string_view unit;                // "ppt", "C"
};
// The series of one string (named by which, its boundary as the summary names it) from the group of its
// boundary file; stops when the file, the group or the times are missing (no_series, with what the string
// needs), or the values are missing or of another length (naming them), and at a time or value that is not
// a finite number or a value outside lowest..highest (naming the index).
void scalar_read_bnd_series(const std::string& file, const std::string& path, const std::string& which,
                            const scalar_setup_texts& t, int& ntimes, array1<float>& times, array1<float>& vals);

// One open flow boundary string as the scalar strings need it.
struct scalar_open_string {
  const std::string* bidfile;
  const std::string* bidpath;
  int ncells;
  const array1<int>* cells;
  const array1<int>* faces;
  std::string label;  // the boundary as the summary names it: "Flux Boundary  1"
};
// Every open flow boundary string, kinds in order (flux, tidal, single and multiple water level, water
// level and velocity, cross-shore, the two nested and the two tidal-database kinds), each kind's strings
// in their order.
std::vector<scalar_open_string> scalar_open_strings();
// Warns that n strings of the cards are dropped for those of the boundary files.
void scalar_warn_dropped(std::string_view name, int n);

// Replaces the list by one string per open flow boundary string, with its series from the boundary file.
template <class R>
void scalar_bc_init(const scalar_strings<R>& s, const scalar_setup_texts& t, std::string_view name) {
  if (s.n > 0) scalar_warn_dropped(name, s.n);
  const std::vector<scalar_open_string> open = scalar_open_strings();
  s.list.deallocate();
  s.n = static_cast<int>(open.size());
  s.list.allocate(s.n);
  for (int m = 1; m <= s.n; ++m) {
    const scalar_open_string& o = open[static_cast<std::size_t>(m - 1)];
    R& r = s.list(m);
    r.inc = 1;
    scalar_read_bnd_series(*o.bidfile, *o.bidpath, o.label, t, r.ntimes, r.times, r.vals);
    r.ncells = o.ncells;
    r.cells.allocate(o.ncells);
    r.faces.allocate(o.ncells);
    for (int k = 1; k <= o.ncells; ++k) {
      r.cells(k) = (*o.cells)(k);
      r.faces(k) = (*o.faces)(k);
    }
  }
}

// The summary's lines of the strings the initialisation built: none before it (or with the transport off,
// when the list is the cards' and not one string per open boundary).
template <class R>
std::vector<std::string> scalar_strings_summary(const scalar_strings<R>& s, std::string_view heading,
                                                std::string_view unit) {
  const std::vector<scalar_open_string> open = scalar_open_strings();
  if (s.n == 0 || static_cast<int>(open.size()) != s.n) return {};
  std::vector<scalar_string_summary> rows;
  for (int m = 1; m <= s.n; ++m) {
    const R& r = s.list(m);
    const scalar_open_string& o = open[static_cast<std::size_t>(m - 1)];
    rows.push_back({o.label, *o.bidfile, *o.bidpath, r.ntimes, &r.times, &r.vals, r.*s.bnd});
  }
  return scalar_string_lines(heading, unit, rows);
}

// ---- Set-up of the fields

// Texts of the initial condition of one scalar.
struct scalar_init_texts {
  std::string_view dataset_error;   // "Check path for salinity initial concentration dataset"
  std::string_view scatter_missing; // "Salinity initial condition scatterset not found: "
  std::string_view scatter_card;    // "  Check ZEFRIN-Flow card: SALINITY_IC_ASCII"
  std::string_view outside;         // "Found salinity initial condition measurement point outside of ..."
  std::string_view title;           // "Salinity Initial Condition"
  std::string_view columns;         // "          Iteration    Residual"
  std::string_view bound_card;      // the card whose row of the bounds table holds the values ("SALINITY_IC")
};

// The two console lines that head the Laplace iterations, each led by one blank.
void scalar_console_heading(std::string_view a, std::string_view b);
// The open-boundary ghost cells take their cells' values.
void scalar_copy_to_ghosts(const scalar_equation& e);
// Allocates the fields (zero) in the order phi, phi1, dphix, dphiy, src, res, then the 8-byte levels.
void scalar_allocate(const scalar_equation& e);
// phi1 from phi, and phi2 from phi1 for the three-level scheme; the 8-byte field from phi.
void scalar_old_levels(const scalar_equation& e);
// Terms that a routine outside the core adds to src and sp in the form of the field itself (src += q v,
// sp -= q for an inflow of value v) turned into the change's form: src(i) += (sp(i) - sp0(i)) S1(i) over
// the cells where sp moved from its copy sp0, taken just before that routine ran.
void scalar_change_form(const scalar_equation& e, const array1<float>& sp0);
// The dataset initial condition into the active cells; stops with dataset_error when it cannot be read.
void scalar_read_dataset(const scalar_equation& e, const std::string& file, const std::string& path,
                         const scalar_init_texts& t);
// Reads the scatter set (x, y, value after a header line; at most 1000 points, later ones warned of and
// dropped), converts to grid-local coordinates and finds each point's cell (column 4); stops when the file
// is missing, a line is malformed, no point is given or a point lies in no active cell.
void scalar_read_scatter(const std::string& file, const scalar_init_texts& t, int& n, array2<float>& scat);
// Inverse-squared-distance first guess of the field from the points, in every cell.
void scalar_first_guess(const scalar_equation& e, int n, const array2<float>& scat);
// Wet flags of the set-up Laplace solve (ncellsD): an active cell is dry only when its depth is below the
// drying depth. The flow's flags at set-up also dry the cells of a closed basin (ponded water, wetted by
// the first pass after the summaries), which would hold its whole field at 0. Ghost cells keep the flow's
// flags (walls dry, open boundaries as their cells).
array1<int> scalar_setup_wet();
// Laplace coefficients: acoef = ds/dn, no sources.
void scalar_laplace_reset();
// Fixed value v in row i of the shared system.
void scalar_fix_row(int i, float v);
// The length of the grid in cells: the most links between two active cells on a shortest path between
// them (over each connected part, the largest), at least 1.
int scalar_grid_length();
// The Laplace solve's stop: a normalised residual of tol over the square of the grid's length. The error
// a residual leaves grows with the square of the length over which the field is held (the slowest mode
// of the Laplace operator decays as 1/L^2), so a fixed residual gave an error that grew with the grid.
float scalar_laplace_tolerance(float tol, int length);
// One Laplace iteration on the rows set up in the shared system: the residual of the 8-byte field phid
// formed from differences, the correction solved for and added to phid, phi its rounding; its progress
// line. True when it has converged to tol or reached its limit.
bool scalar_laplace_solve(const scalar_equation& e, int n, float tol);

// The scatter-set initial condition: a Laplace field holding the points, the string values and the dry
// cells (0) fixed, the ghost cells of the open boundaries then taking their cells' values.
template <class R>
void scalar_laplace(const scalar_equation& e, const scalar_strings<R>& s, int npts, const array2<float>& scat,
                    const scalar_init_texts& t) {
  flow_def_t& fd = flow_def;
  const geo_def_t& g = geo_def;
  scalar_first_guess(e, npts, scat);
  for (int i = 1; i <= g.ncellsD; ++i) (*e.phid)(i) = static_cast<double>((*e.phi)(i));
  const float tol = scalar_laplace_tolerance(e.tol, scalar_grid_length());
  const float hours = zefrin_def.timestart / 3600.0f;
  for (int m = 1; m <= s.n; ++m) {
    R& r = s.list(m);
    if (r.ntimes != 0) r.*s.bnd = scalar_series_value(r.ntimes, r.times, r.vals, hours, r.inc);
  }
  scalar_console_heading(t.title, t.columns);
  array1<float>& phi = *e.phi;
  // The solver's residual counts wet cells only: the set-up flags stand in for the flow's during the
  // solve, and the flow's come back after it.
  array1<int> wet = scalar_setup_wet();
  std::swap(wet, fd.iwet);
  const array1<int>& setup_wet = fd.iwet;
  struct restore_flags {
    array1<int>& a;
    array1<int>& b;
    ~restore_flags() { std::swap(a, b); }
  } restore{wet, fd.iwet};
  for (int n = 1;; ++n) {
    if (e.maxit <= 0) break;
    scalar_laplace_reset();
    for (int i = 1; i <= g.ncells; ++i) {
      if (setup_wet(i) == 0) {
        phi(i) = 0.0f;
        (*e.phid)(i) = 0.0;
        scalar_fix_row(i, 0.0f);
      } else {
        for (int k = 1; k <= g.ncface(i); ++k)
          if (setup_wet(g.cell2cell(k, i)) == 0) fd.acoef(k, i) = 0.0f;
      }
    }
    for (int m = 1; m <= s.n; ++m) {
      const R& r = s.list(m);
      for (int k = 1; k <= r.ncells; ++k)
        if (r.cells(k) != 0) scalar_fix_row(r.cells(k), r.*s.bnd);
    }
    for (int j = 1; j <= npts; ++j) scalar_fix_row(static_cast<int>(scat(j, 4)), scat(j, 3));
    if (scalar_laplace_solve(e, n, tol)) break;
  }
  scalar_copy_to_ghosts(e);
}

}  // namespace zefrin
