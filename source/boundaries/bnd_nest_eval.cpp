// Nested strings through the run: the parents' windows of stored steps, the nested strings' own windows
// of steps interpolated to their cells, the level and velocity at the current time, and the echo files.
#include <hdf5.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "boundaries/bnd_def.h"
#include "boundaries/bnd_lib.h"
#include "boundaries/bnd_nest.h"
#include "flow/flow_def.h"
#include "input/in_lib.h"
#include "interpolation/plagr_lib.h"
#include "main/zefrin_def.h"
#include "orvid.h"
#include "output/tsd.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/fortran_format.h"
#include "utilities/math_const.h"
#include "utilities/time_lib.h"

namespace zefrin {

namespace {

// 1 ORVID, 2 TARVEN; anything else stops the run.
int solution_kind(const std::string& file) {
  // The test looks at how the extension begins, so a longer one that starts with h5, 63 or 64 is
  // accepted as well.
  const std::string ext = fileext(file);
  if (ext.rfind("h5", 0) == 0) return 1;
  if (ext.rfind("63", 0) == 0 || ext.rfind("64", 0) == 0) return 2;
  diag_lib::diag_print_error("Format not understood for file: ", file);
}

// Returns the file with its two header lines consumed, so the next read gives the first stored
// step. The caller keeps the stream in the parent record, which preserves the reading position
// from one call to the next.
std::shared_ptr<card_file> open_stream(const std::string& file) {
  auto s = std::make_shared<card_file>();
  if (!file_exists(file) || !s->open(file)) diag_lib::diag_print_error("Could not find parent solution file: ", file);
  std::string line;
  if (!s->read_line(line) || !s->read_line(line))
    diag_lib::diag_print_error("Could not read the two header lines of parent solution file: ", file);
  return s;
}

// Reads the next parent step into column j of the held values.
struct step_reader {
  parsim_type& p;
  bool vel;
  // Set by par_eval before each read; 1 selects the ORVID branch and any other value the text
  // stream.
  int kind = 0;

  // The step number counts only for ORVID files. A text stream yields whichever step comes next,
  // so calls must ask for steps in rising order without gaps. t receives the time as stored;
  // par_eval converts it.
  void read(int step, int j, float& t) {
    if (!vel) {
      const int n = p.ncellspar;
      if (kind == 1) {
        int ierr = 0;
        // The address of row 1 stands for the whole column: the reader writes n consecutive values
        // from there, which relies on the first index running fastest in memory.
        nest_lib::readparscalsteph5(p.pwsefile, p.pwsepath, n, step, t, &p.wsepar(1, j), ierr);
        if (ierr < 0) bnd_lib::error_invalid_dataset(p.pwsefile, p.pwsepath, "Water Elevation");
      } else {
        array1<float> w("parsim.step");
        w.allocate(n);
        int ierr = 0;
        in_lib::readstep63(*p.wsestream, n, t, w, ierr);
        for (int i = 1; i <= n; ++i) p.wsepar(i, j) = w(i);
      }
    } else {
      const int n = p.ncellspar;
      if (kind == 1) {
        int ierr = 0;
        nest_lib::readparvecsteph5(p.pvelfile, p.pvelpath, step, n, t, &p.upar(1, j), &p.vpar(1, j), ierr);
        if (ierr < 0) bnd_lib::error_invalid_dataset(p.pvelfile, p.pvelpath, "Current Velocity");
      } else {
        array1<float> u("parsim.ustep"), v("parsim.vstep");
        u.allocate(n);
        v.allocate(n);
        int ierr = 0;
        in_lib::readstep64(*p.velstream, n, t, u, v, ierr);
        for (int i = 1; i <= n; ++i) {
          p.upar(i, j) = u(i);
          p.vpar(i, j) = v(i);
        }
      }
    }
  }
};

// The window of one quantity of one parent: fill on the first call, then move while the current time has
// reached the step at position max(order, 2).
void par_eval(parsim_type& p, bool vel) {
  const float t = zefrin_def.timehrs;
  const int order = vel ? p.ordervel : p.order;
  // The number of steps read so far, kept in the parent record. Zero doubles as the mark that the
  // window has not been filled yet.
  int& nstep = vel ? p.nstepvel : p.nstep;
  array1<float>& times = vel ? p.timesvel : p.times;
  const std::string& file = vel ? p.pvelfile : p.pwsefile;
  step_reader rd{p, vel};
  if (nstep == 0) {
    rd.kind = solution_kind(file);
    if (rd.kind == 2) (vel ? p.velstream : p.wsestream) = open_stream(file);
    for (int i = 1; i <= order + 1; ++i) {
      ++nstep;
      rd.read(nstep, i, times(i));
    }
    // Scaling and shifting turn stored times into hours after this run's start. It is done once
    // per time read; the shift below moves times that are already converted.
    for (int i = 1; i <= order + 1; ++i) times(i) = times(i) * p.tscale + p.toffset;
  }
  // With order 2 and held steps at 0, 1 and 2 h, k is 2, so at t = 1 the window becomes 1, 2, 3 h
  // and t lies in its first interval. With order 1 and steps 0 and 1 h it becomes 1, 2 h. The
  // order must be at least 1, or k would point past the held steps.
  const int k = std::max(order, 2);
  // One call may move several steps when the run's time step is longer than the parent's output
  // interval. An ORVID file that ends before the needed step stops the run through the failed
  // read.
  while (t >= times(k)) {
    // The reader object is new on each call, so its kind has to be found again outside the first
    // fill.
    rd.kind = fileext(file).rfind("h5", 0) == 0 ? 1 : 2;
    if (rd.kind == 2 && !(vel ? p.velstream : p.wsestream)) (vel ? p.velstream : p.wsestream) = open_stream(file);
    ++nstep;
    // Columns move down starting with the oldest, so each source column is still intact when it is
    // copied. The last column is then free for the new step.
    for (int i = 1; i <= order; ++i) {
      times(i) = times(i + 1);
      for (int c = 1; c <= p.ncellspar; ++c) {
        if (!vel) {
          p.wsepar(c, i) = p.wsepar(c, i + 1);
        } else {
          p.upar(c, i) = p.upar(c, i + 1);
          p.vpar(c, i) = p.vpar(c, i + 1);
        }
      }
    }
    rd.read(nstep, order + 1, times(order + 1));
    times(order + 1) = times(order + 1) * p.tscale + p.toffset;
  }
}

// Turns a velocity pair by a (degrees): the components along axes turned by a from the present ones.
void turn(float a, float& u, float& v) {
  // A grid angle of 360 (the card's 0) is no turn: aligned grids keep their components as they are.
  a = std::fmod(a, 360.0f);
  // fmod keeps the sign, so -90 arrives here as -90 and becomes 270.
  if (a < 0.0f) a += 360.0f;
  // Both ends are tested because rounding can leave an aligned grid just above 0 or just below
  // 360.
  if (a < 1.0e-4f || 360.0f - a < 1.0e-4f) return;
  const float r = a * deg2rad_f;
  const float c = std::cos(r), s = std::sin(r);
  // The old u is needed for the new v after u has been overwritten. For a = 90 the pair (1, 0)
  // becomes (0, -1).
  const float u0 = u;
  u = u0 * c + v * s;
  v = v * c - u0 * s;
}

}  // namespace

void par_wse_eval(parsim_type& p) { par_eval(p, false); }
void par_vel_eval(parsim_type& p) { par_eval(p, true); }

namespace nest_lib {

namespace {

// Opens the ORVID group at path, checks that it holds step `step`, takes that step's time and hands the
// open group to read_values; ierr is the first failure (-999: the file ends before the step).
template <class F>
void read_parent_step(const std::string& file, const std::string& path, int step, float& time, int& ierr,
                      F read_values) {
  hid_t fid = -1, gid = -1;
  orvid::ov_err_t err = 0;
  ierr = 0;
  orvid::ov_open_file(file, true, fid, err);
  // A file that did not open leaves nothing to close, hence the early return; later failures fall
  // through to the closing calls.
  if (err < 0) {
    ierr = static_cast<int>(err);
    return;
  }
  orvid::ov_open_group(fid, path, gid, err);
  if (err >= 0) {
    int nt = 0;
    orvid::ov_get_property_number(gid, "Times", nt, err);
    // Steps count from 1, so a file with 3 times gives -999 for step 4. The check must precede the
    // indexing of t below.
    if (err >= 0 && nt < step) {
      err = -999;
    } else if (err >= 0) {
      std::vector<double> t(static_cast<std::size_t>(nt));
      orvid::ov_get_dataset_times(gid, nt, t, err);
      if (err >= 0) {
        // The time is handed out before the values are read, so a failure in the values can leave
        // time already changed. Callers must go by ierr.
        time = static_cast<float>(t[static_cast<std::size_t>(step - 1)]);
        read_values(gid, err);
      }
    }
    // Closing uses error variables of its own, so a successful close cannot hide an earlier
    // failure held in err.
    orvid::ov_err_t e2 = 0;
    orvid::ov_close_group(gid, e2);
  }
  ierr = static_cast<int>(err);
  orvid::ov_err_t e3 = 0;
  orvid::ov_close_file(fid, e3);
}

}  // namespace

void readparscalsteph5(const std::string& file, const std::string& path, int n, int step, float& time, float* values,
                       int& ierr) {
  // Values go straight into the caller's memory, which must have room for n floats.
  read_parent_step(file, path, step, time, ierr, [&](hid_t gid, orvid::ov_err_t& err) {
    orvid::ov_read_scalar_values_timestep(gid, step, n, {values, static_cast<std::size_t>(n)}, err);
  });
}

void readparvecsteph5(const std::string& file, const std::string& path, int step, int n, float& time, float* u,
                      float* v, int& ierr) {
  read_parent_step(file, path, step, time, ierr, [&](hid_t gid, orvid::ov_err_t& err) {
    // The file's pairs arrive interleaved as u1, v1, u2, v2 and are split after a successful read;
    // on failure u and v stay as they were.
    std::vector<float> uv(2 * static_cast<std::size_t>(n));
    orvid::ov_read_vector_values_timestep(gid, step, n, 2, uv, err);
    if (err >= 0)
      for (int i = 0; i < n; ++i) {
        u[i] = uv[2 * static_cast<std::size_t>(i)];
        v[i] = uv[2 * static_cast<std::size_t>(i) + 1];
      }
  });
}

void interp_nest(int ncells, const array2<int>& idx, const array2<float>& wgt, float fill, const float* column,
                 float* result) {
  for (int i = 1; i <= ncells; ++i) {
    const int m = idx(1, i);
    float sw = 0.0f, sv = 0.0f;
    for (int k = 1; k <= m; ++k) {
      // Point k stands in row k + 1 because row 1 holds the count. Point numbers start at 1 while
      // column is a plain pointer, hence the -1.
      const float val = column[idx(k + 1, i) - 1];
      if (val > -90.0f) {
        sw += wgt(k, i);
        sv += wgt(k, i) * val;
      }
    }
    // Dividing by the used weights keeps the level when points drop out. With weights 0.5, 0.3 and
    // 0.2, values 1.0 and 2.0 and the third missing, the result is 1.1 / 0.8 = 1.375 and not 1.1.
    result[i - 1] = sw >= 1.0e-4f ? sv / sw : fill;
  }
}

void interp_gap(int n, const array1<int>& flags, array1<float>& values) {
  for (int i = 1; i <= n; ++i) {
    if (flags(i) != 1) continue;
    // Zero means no donor found on that side. The flags are not changed as gaps are filled, so a
    // filled gap does not become a donor and the order of the cells has no influence.
    int l = 0, r = 0;
    for (int k = i - 1; k >= 1 && l == 0; --k)
      if (flags(k) == 0) l = k;
    for (int k = i + 1; k <= n && r == 0; ++k)
      if (flags(k) == 0) r = k;
    if (l > 0 && r > 0) {
      // The position is the index along the string, not a distance. With donors at 2 and 6, cell 3
      // gets f = 0.25, that is three quarters of value 2 and one quarter of value 6.
      const float f = std::clamp(static_cast<float>(i - l) / static_cast<float>(r - l), 0.0f, 1.0f);
      values(i) = (1.0f - f) * values(l) + f * values(r);
    } else if (r > 0) {
      // Beyond the outermost donor its value is carried on unchanged, with no extrapolation.
      values(i) = values(r);
    } else if (l > 0) {
      values(i) = values(l);
    } else {
      diag_lib::diag_print_warning("Could not fill-in gap", "  Boundary String Cell:" + ffmt::i(i, 6));
    }
  }
}

}  // namespace nest_lib

namespace {

// One echo line: the step's time in seconds from the run's start and its values (velocity pairs u, v).
void echo_step(const std::string& file, float hours, int ncells, const array2<float>& a, const array2<float>* b,
               int j) {
  const int per = b ? 2 : 1;
  array1<float> v("nest.echo");
  v.allocate(per * ncells);
  for (int i = 1; i <= ncells; ++i) {
    // With pairs, cell 3 fills places 5 and 6; without them, place i holds cell i.
    v(per * (i - 1) + 1) = a(i, j);
    if (b) v(2 * i) = (*b)(i, j);
  }
  out_lib::append_tsd(file, per * ncells, hours * 3600.0f, v);
}

// The run's start as an 8-byte day number, for the echo files' reference date.
double run_start_day() {
  const zefrin_def_t& z = zefrin_def;
  // Without a calendar year the start day already held in jdstart is used.
  if (z.iyr <= 0) return static_cast<double>(z.jdstart);
  // The clock time is added as a fraction of a day: 06:30:00 gives 23400 / 86400, about 0.2708.
  return time_lib::julday(z.iyr, z.imon, z.iday) + (z.ihr * 3600.0 + z.imin * 60.0 + z.isec) / 86400.0;
}

// The index of the first held parent step later than `after`, 0 when none.
int next_parent_step(const array1<float>& tpar, int n, float after) {
  // The times must be rising for the first hit to be the nearest later step. The strict comparison
  // keeps a step the string already holds from being taken twice.
  for (int q = 1; q <= n; ++q)
    if (tpar(q) > after) return q;
  return 0;
}

// Fit over the string's held times at t with room for three coefficients: returns the degree and window.
void fit3(int n, const array1<float>& times, float t, int order, float coef[3], int& nd, int& start) {
  // The caller pairs coef[c - 1] with held column start + c - 1, for c from 1 to nd + 1.
  start = 1;
  nd = 0;
  plagr_lib::plagr_fit(n, times.data(), t, 3, coef, order, nd, start);
}

// i is the position along the string, not a cell number. The index row is printed whole, so its
// first entry is the point count, and unused places of the tables appear too.
void large_velocity(const char* title, int i, float u, float v, const array2<int>& idx, const array2<float>& wgt) {
  std::string ids, ws;
  for (int k = 1; k <= idx.size(1); ++k) ids += " " + std::to_string(idx(k, i));
  for (int k = 1; k <= wgt.size(1); ++k) ws += " " + ffmt::num(wgt(k, i));
  diag_lib::diag_print_warning(title, "   Cell: " + std::to_string(i),
                               "   Velocities: " + ffmt::num(u) + " " + ffmt::num(v), "   Interpolation Index: " + ids,
                               "   Interpolation Coeff: " + ws);
}

}  // namespace

namespace nest_lib {

// The string's window is brought up to date first, then the level is interpolated in time, and
// last the gaps are filled, since only the finished level shows which cells have no value. The
// parent's window must have been moved to the current time before the call.
void nest_wse_eval(const parsim_type& p, int ncells, const array1<int>& cells, const array2<int>& idx,
                   const array2<float>& wgt, int order, array1<float>& tnest, array2<float>& wsenest,
                   array1<float>& wsebnd, bool wseout, const std::string& wseoutfile) {
  const float t = zefrin_def.timehrs;
  const int np = p.order + 1;
  if (ncells < 1) return;
  // A second held time of practically zero is taken to mean that the window is still empty.
  if (tnest(2) < 1.0e-5f) {
    // The string takes the parent's first order + 1 columns, so the parent's order must not be
    // below the string's.
    for (int j = 1; j <= order + 1; ++j) {
      interp_nest(ncells, idx, wgt, -999.0f, &p.wsepar(1, j), &wsenest(1, j));
      tnest(j) = p.times(j);
    }
    if (wseout) {
      out_lib::open_tsd(wseoutfile, "Boundary WSE", "m", ncells, 0, run_start_day(), tnest(1) * 3600.0f);
      for (int j = 1; j <= order + 1; ++j) echo_step(wseoutfile, tnest(j), ncells, wsenest, nullptr, j);
    }
  }
  const int k = std::max(order, 2);
  while (t > tnest(k)) {
    // The parent may hold more steps than the string: with parent steps 0, 1, 2 h and a string
    // window of 0, 1 h, q is 3. Steps the parent has already dropped are not available here.
    const int q = next_parent_step(p.times, np, tnest(order + 1));
    if (q == 0) break;  // the parent holds nothing later yet
    for (int j = 1; j <= order; ++j) {
      tnest(j) = tnest(j + 1);
      for (int i = 1; i <= ncells; ++i) wsenest(i, j) = wsenest(i, j + 1);
    }
    tnest(order + 1) = p.times(q);
    interp_nest(ncells, idx, wgt, -999.0f, &p.wsepar(1, q), &wsenest(1, order + 1));
    if (wseout) echo_step(wseoutfile, tnest(order + 1), ncells, wsenest, nullptr, order + 1);
  }

  // Outside the window the end column is held instead of extrapolated.
  if (t <= tnest(1) + 1.0e-5f) {
    for (int i = 1; i <= ncells; ++i) wsebnd(i) = wsenest(i, 1);
  } else if (t >= tnest(order + 1)) {
    for (int i = 1; i <= ncells; ++i) wsebnd(i) = wsenest(i, order + 1);
  } else {
    float coef[3] = {};
    int nd = 0, start = 1;
    fit3(order + 1, tnest, t, order, coef, nd, start);
    for (int i = 1; i <= ncells; ++i) {
      float sa = 0.0f, sv = 0.0f;
      for (int c = 1; c <= nd + 1; ++c) {
        const float v = wsenest(i, start + c - 1);
        // A held step without a value is left out and the rest rescaled: with coefficients 0.4 and
        // 0.6 and the second step missing, the result is 0.4 v / 0.4 = v. If no step has a value,
        // sa stays 0 and the cell is marked -999.
        if (v > -99.0f) {
          sa += coef[c - 1];
          sv += coef[c - 1] * v;
        }
      }
      wsebnd(i) = std::fabs(sa) < 1.0e-15f ? -999.0f : sv / sa;
    }
  }

  // Gaps: wet cells without a value, filled along the string from valued cells. A dry cell without a
  // value is neither a gap nor a donor.
  const array1<int>& iwet = flow_def.iwet;
  array1<int> flags("nest.gaps");
  flags.allocate(ncells);
  for (int i = 1; i <= ncells; ++i) {
    // The exact comparison works because -999 is representable in a float and is assigned or
    // copied here without arithmetic.
    const bool missing = wsebnd(i) == -999.0f;
    // Until the wet flags are allocated, missing cells get 2 and stay unfilled.
    flags(i) = !missing ? 0 : (iwet.allocated() && iwet(cells(i)) == 1) ? 1 : 2;
  }
  interp_gap(ncells, flags, wsebnd);
}

void nest_vel_eval(const parsim_type& p, int ncells, const array1<int>& /*cells*/, const array2<int>& idx,
                   const array2<float>& wgt, int orderv, array1<float>& tnestv, array2<float>& unest,
                   array2<float>& vnest, array1<float>& ubnd, array1<float>& vbnd, bool velout,
                   const std::string& veloutfile) {
  const float t = zefrin_def.timehrs;
  const int np = p.ordervel + 1;
  if (ncells < 1) return;
  // Column j of the string's window from parent column q, in this grid's axes.
  auto take = [&](int q, int j) {
    // Cells without usable parent points get zero velocity rather than a missing mark, which is
    // why the sum over time below needs no rescaling.
    interp_nest(ncells, idx, wgt, 0.0f, &p.upar(1, q), &unest(1, j));
    interp_nest(ncells, idx, wgt, 0.0f, &p.vpar(1, q), &vnest(1, j));
    // Turning happens as a column enters the window. The shift then moves components already in
    // this grid's axes, so none is turned twice.
    for (int i = 1; i <= ncells; ++i) turn(p.velangle, unest(i, j), vnest(i, j));
  };
  if (tnestv(2) < 1.0e-5f) {
    for (int j = 1; j <= orderv + 1; ++j) {
      take(j, j);
      tnestv(j) = p.timesvel(j);
    }
    if (velout) {
      out_lib::open_tsd(veloutfile, "Boundary Vel", "m/s", 2 * ncells, 0, run_start_day(),
                        tnestv(1) * 3600.0f);
      for (int j = 1; j <= orderv + 1; ++j) echo_step(veloutfile, tnestv(j), ncells, unest, &vnest, j);
    }
  }
  // The velocity window follows the same rule as the level's, but with its own order and times, so
  // the two may stand at different steps.
  const int k = std::max(orderv, 2);
  while (t > tnestv(k)) {
    const int q = next_parent_step(p.timesvel, np, tnestv(orderv + 1));
    if (q == 0) break;
    for (int j = 1; j <= orderv; ++j) {
      tnestv(j) = tnestv(j + 1);
      for (int i = 1; i <= ncells; ++i) {
        unest(i, j) = unest(i, j + 1);
        vnest(i, j) = vnest(i, j + 1);
      }
    }
    tnestv(orderv + 1) = p.timesvel(q);
    take(q, orderv + 1);
    if (velout) echo_step(veloutfile, tnestv(orderv + 1), ncells, unest, &vnest, orderv + 1);
  }

  const char* title = "Large forcing velocities found";
  if (t <= tnestv(1)) {
    title = "Large forcing velocities";
    for (int i = 1; i <= ncells; ++i) {
      ubnd(i) = unest(i, 1);
      vbnd(i) = vnest(i, 1);
    }
  } else if (t >= tnestv(orderv + 1)) {
    for (int i = 1; i <= ncells; ++i) {
      ubnd(i) = unest(i, orderv + 1);
      vbnd(i) = vnest(i, orderv + 1);
    }
  } else {
    float coef[3] = {};
    int nd = 0, start = 1;
    fit3(orderv + 1, tnestv, t, orderv, coef, nd, start);
    for (int i = 1; i <= ncells; ++i) {
      float su = 0.0f, sv = 0.0f;
      for (int c = 1; c <= nd + 1; ++c) {
        su += coef[c - 1] * unest(i, start + c - 1);
        sv += coef[c - 1] * vnest(i, start + c - 1);
      }
      ubnd(i) = su;
      vbnd(i) = sv;
    }
  }
  // The limit applies to each component, not to the speed, and leads to warnings alone; the values
  // go on unchanged. It is tested before the ramp reduces them.
  auto large = [&](int i) { return std::fabs(ubnd(i)) > 3.0f || std::fabs(vbnd(i)) > 3.0f; };
  for (int i = 1; i <= ncells; ++i)
    if (large(i)) large_velocity(title, i, ubnd(i), vbnd(i), idx, wgt);
  for (int i = 1; i <= ncells; ++i)
    if (large(i)) large_velocity("Large forcing velocities found", i, ubnd(i), vbnd(i), idx, wgt);
}

}  // namespace nest_lib

void bnd_eval_nested() {
  bnd_def_t& b = bnd_def;
  const float ramp = zefrin_def.ramp;
  // All parents move before the first string is evaluated, because strings sharing a parent read
  // the same held steps and do not advance it themselves.
  for (int k = 1; k <= b.nparsim; ++k) {
    parsim_type& p = b.parsim(k);
    par_wse_eval(p);
    if (p.parvel) par_vel_eval(p);
  }
  for (int s = 1; s <= b.nnestwse; ++s) {
    nestwse_bnd_type& r = b.nestwsebnd(s);
    const parsim_type& p = b.parsim(r.iparsim);
    nest_lib::nest_wse_eval(p, r.ncells, r.cells, r.idxpar, r.wgtpar, r.order, r.partimes, r.parwse, r.wsebnd,
                            r.wseout, r.wseoutfile);
    // The offset lies inside the ramp, so it grows in with the level. With ramp 0.25, initial
    // level 0.1, level 0.5 and offset 0.1 the result is 0.075 + 0.15 = 0.225. wsebnd is computed
    // afresh in each call, so the offset does not add up.
    for (int j = 1; j <= r.ncells; ++j)
      r.wsebnd(j) = (1.0f - ramp) * r.wseini(j) + ramp * (r.wsebnd(j) + r.wseoffset);
  }
  for (int s = 1; s <= b.nnestwsevel; ++s) {
    nestwsevel_bnd_type& r = b.nestwsevelbnd(s);
    const parsim_type& p = b.parsim(r.iparsim);
    nest_lib::nest_wse_eval(p, r.ncells, r.cells, r.idxpar, r.wgtpar, r.order, r.partimes, r.parwse, r.wsebnd,
                            r.wseout, r.wseoutfile);
    for (int j = 1; j <= r.ncells; ++j)
      r.wsebnd(j) = (1.0f - ramp) * r.wseini(j) + ramp * (r.wsebnd(j) + r.wseoffset);
    nest_lib::nest_vel_eval(p, r.ncells, r.cells, r.idxpar, r.wgtpar, r.ordervel, r.partimesvel, r.paru, r.parv,
                            r.ubnd, r.vbnd, r.velout, r.veloutfile);
    for (int j = 1; j <= r.ncells; ++j) {
      // Velocities ramp from their own initial values and take no offset.
      r.ubnd(j) = (1.0f - ramp) * r.uini(j) + ramp * r.ubnd(j);
      r.vbnd(j) = (1.0f - ramp) * r.vini(j) + ramp * r.vbnd(j);
    }
  }
}

}  // namespace zefrin
