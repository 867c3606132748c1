// Nested spectrum input: a grid nested in a parent wave run gets, per record, the spectra the parent saved
// at several locations near this grid's offshore edge, in the parent grid's directions. They are
// combined into one incident spectrum; every offshore row gets an energy factor and a direction shift
// from the spread of the locations; the spectrum is turned from the parent's orientation into this
// grid's. The first column of the march applies the row factors (and, with ibnd 2, the row shifts).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "utilities/fortran_format.h"
#include "utilities/math_const.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

namespace zefrin::wave_lib {

namespace {

// The input ended inside a record: the run fails after the message.
bool ended_inside_record(const card_file& f) {
  spectrum_ended(f);
  return false;
}

// Density of location p (2..nest_locs) at frequency k and bin d of the pass: the bins as read, or merged
// into the fast-mode bins (the merged bins are wider, so the densities scale with the width).
float location_density(int p, int k, int d) {
  const wave_def_t& w = wave_def;
  const std::size_t per = static_cast<std::size_t>(w.nfreq_in * w.ndir_in);
  const float* raw = w.nest_loc_spec.data() + per * static_cast<std::size_t>(p - 2) +
                     static_cast<std::size_t>((k - 1) * w.ndir_in);
  if (w.fastmode != 2) return raw[d - 1];
  const int g = w.ndir_in / w.ndir;
  float s = 0.0f;
  for (int b = (d - 1) * g; b < d * g; ++b) s += raw[b];
  return s * static_cast<float>(w.ndir + 1) / static_cast<float>(w.ndir_in + 1);
}

}  // namespace

bool nest_read_locations(card_file& f) {
  wave_def_t& w = wave_def;
  w.nest_locs = 1;
  if (w.npts_nest <= 1) return true;
  const std::size_t np = static_cast<std::size_t>(w.npts_nest);
  w.nest_loc_spec.assign(static_cast<std::size_t>(w.nfreq_in * w.ndir_in) * (np - 1), 0.0f);
  w.nest_loc_wind.assign(np + 1, 0.0f);
  w.nest_loc_fp.assign(np + 1, 0.0f);
  w.nest_loc_eta.assign(np + 1, 0.0f);
  for (int p = 2; p <= w.npts_nest; ++p) {
    const std::size_t q = static_cast<std::size_t>(p - 1);
    // Values the line does not give keep what the record's first location gave (or the location's earlier
    // position), so they do not change the combination.
    record_header h;
    h.values = {w.wind_speed, w.wind_dir, w.fp_in, w.eta_in, w.x_nest[q], w.y_nest[q], 0.0f};
    // A record cut short after its first location is not a normal end of the input.
    if (!read_record_header(f, 8, h)) return ended_inside_record(f);
    w.x_nest[q] = h.values[4];
    w.y_nest[q] = h.values[5];
    w.h_nest[q] = h.values[6];
    // No wind with these options, whatever a location carries.
    w.nest_loc_wind[q] = (w.iprp_run == -2 || w.iprp_run == 1) ? 0.0f : h.values[0];
    w.nest_loc_fp[q] = h.values[2];
    w.nest_loc_eta[q] = h.values[3];
    // The second view keeps the time of its spectrum.
    if (w.iview_pass < view_pass_second) {
      split_stamp(h.stamp);
      if (w.wave_date < 1) w.wave_index = std::max({w.itms, w.wave_index, w.iidate});
    }
    float* into = w.nest_loc_spec.data() + static_cast<std::size_t>(w.nfreq_in * w.ndir_in) * (q - 1);
    if (!read_densities(f, w.nfreq_in, w.ndir_in, into)) return ended_inside_record(f);
    w.nest_locs = p;
  }
  return true;
}

void nest_combine() {
  wave_def_t& w = wave_def;
  const int n = w.nest_locs;
  const std::size_t np = static_cast<std::size_t>(std::max(w.npts_nest, n));
  w.e_nest.assign(np + 2, 0.0f);
  w.d_nest.assign(np + 2, 0.0f);
  if (w.x_nest.size() < np + 2) {
    w.x_nest.resize(np + 2, 0.0f);
    w.y_nest.resize(np + 2, 0.0f);
    w.h_nest.resize(np + 2, 0.0f);
  }

  // Energy (unweighted sum of densities) and mean direction of each location; the sine and cosine sums
  // add up to the direction of the combined spectrum.
  double sin_all = 0.0, cos_all = 0.0;
  auto location = [&](int p, auto density) {
    double e = 0.0, s = 0.0, c = 0.0;
    for (int k = 1; k <= w.nfreq; ++k) {
      for (int d = w.idir1; d <= w.ndir; ++d) {
        const double v = static_cast<double>(density(k, d));
        e += v;
        s += v * static_cast<double>(w.sin_theta(d));
        c += v * static_cast<double>(w.cos_theta(d));
      }
    }
    w.e_nest[static_cast<std::size_t>(p - 1)] = static_cast<float>(e);
    w.d_nest[static_cast<std::size_t>(p - 1)] = static_cast<float>(std::atan2(s, c));
    sin_all += s;
    cos_all += c;
  };
  location(1, [&w](int k, int d) { return w.spec(k, d); });
  for (int p = 2; p <= n; ++p) {
    const std::size_t q = static_cast<std::size_t>(p - 1);
    w.wind_speed = std::max(w.wind_speed, w.nest_loc_wind[q]);
    w.fp_in = w.iview_pass == view_pass_second ? w.nest_loc_fp[q] : std::min(w.fp_in, w.nest_loc_fp[q]);
    w.eta_in = std::max(w.eta_in, w.nest_loc_eta[q]);
    for (int k = 1; k <= w.nfreq; ++k)
      for (int d = w.idir1; d <= w.ndir; ++d) w.spec(k, d) += location_density(p, k, d);
    location(p, [p](int k, int d) { return location_density(p, k, d); });
  }

  // The mean spectrum; each location's direction against it in bins, its energy against the mean.
  const float theta_m = static_cast<float>(std::atan2(sin_all, cos_all));
  const float rn = 1.0f / static_cast<float>(n);
  for (int k = 1; k <= w.nfreq; ++k)
    for (int d = w.idir1; d <= w.ndir; ++d) w.spec(k, d) *= rn;
  double h2 = 0.0, esum = 0.0;
  for (std::size_t q = 0; q < static_cast<std::size_t>(n); ++q) {
    w.d_nest[q] = (w.d_nest[q] - theta_m) / w.dtheta;
    h2 += static_cast<double>(w.h_nest[q]) * static_cast<double>(w.h_nest[q]);
    esum += static_cast<double>(w.e_nest[q]);
  }
  w.hs_cap = static_cast<float>(std::sqrt(h2 / n));
  const float emean = static_cast<float>(esum / n);
  for (std::size_t q = 0; q < static_cast<std::size_t>(n); ++q) w.e_nest[q] = emean > 0.0f ? w.e_nest[q] / emean : 1.0f;
  nest_boundary();
}

void nest_boundary() {
  wave_def_t& w = wave_def;
  const int n = w.nest_locs;
  const std::size_t e1 = static_cast<std::size_t>(n), e2 = e1 + 1;  // the two end points of the boundary
  const float a = w.azim_wav * deg2rad_f;
  const float sa = std::sin(a), ca = std::cos(a);
  float ly = 0.0f, lx = 0.0f;
  for (int j = 1; j <= w.NJ; ++j) ly += w.dy_wav(j);
  for (int i = 1; i <= w.NI; ++i) lx += w.dx_wav(i);
  w.x_nest[e1] = w.x0_wav;
  w.y_nest[e1] = w.y0_wav;
  w.x_nest[e2] = w.x0_wav - ly * sa;
  w.y_nest[e2] = w.y0_wav + ly * ca;
  auto dist2 = [&w](std::size_t q, float x, float y) {
    const float dx = w.x_nest[q] - x, dy = w.y_nest[q] - y;
    return dx * dx + dy * dy;
  };
  for (std::size_t e : {e1, e2}) {
    std::size_t best = 0;
    for (std::size_t q = 1; q < e1; ++q)
      if (dist2(q, w.x_nest[e], w.y_nest[e]) < dist2(best, w.x_nest[e], w.y_nest[e])) best = q;
    w.e_nest[e] = w.e_nest[best];
    w.d_nest[e] = w.d_nest[best];
  }

  // The rows' centres along the offshore edge; the second view enters at the opposite edge, from the
  // grid's far corner backwards over the rows.
  const bool second = w.iview_pass == view_pass_second;
  const float xf = w.x0_wav + lx * ca - ly * sa, yf = w.y0_wav + lx * sa + ly * ca;
  float s = 0.0f;
  for (int j = 1; j <= w.NJ; ++j) {
    const float dy = w.dy_wav(second ? w.NJ + 1 - j : j);
    const float sc = s + 0.5f * dy;
    s += dy;
    const float x = second ? xf + sc * sa : w.x0_wav - sc * sa;
    const float y = second ? yf - sc * ca : w.y0_wav + sc * ca;
    double wsum = 0.0, esum = 0.0, dsum = 0.0;
    bool near = false;
    for (std::size_t q = 0; q <= e2; ++q) {
      const float d2 = dist2(q, x, y);
      if (d2 < 25.0f) {
        near = true;
        w.e_bnd(j) = w.e_nest[q];
        w.d_bnd(j) = w.d_nest[q];
      } else {
        const double wt = 1.0 / static_cast<double>(d2);
        wsum += wt;
        esum += wt * static_cast<double>(w.e_nest[q]);
        dsum += wt * static_cast<double>(w.d_nest[q]);
      }
    }
    if (!near) {
      w.e_bnd(j) = static_cast<float>(esum / wsum);
      w.d_bnd(j) = static_cast<float>(dsum / wsum);
    }
  }
}

void nest_rotate() {
  wave_def_t& w = wave_def;
  float delta = w.nest_angle - w.azim_wav;
  w.wind_dir += delta;
  if (delta > 360.0f) delta -= 360.0f;
  if (delta < -360.0f) delta += 360.0f;
  const int n = w.fastmode == 2 ? w.ndir : w.ndir_in;
  const float r = static_cast<float>(n + 1) * delta / 180.0f;
  if (std::fabs(r) < 0.01f) return;
  console_line(" ");
  console_line("Child Grid total rotation bin(s) =" + ffmt::i(std::lround(r), 5));
  console_line(" ");
  std::vector<float> row(static_cast<std::size_t>(wave_limits::mdir + 1), 0.0f);
  for (int k = 1; k <= w.nfreq; ++k) {
    for (int d = w.idir1; d <= w.ndir; ++d) row[static_cast<std::size_t>(d)] = w.spec(k, d);
    shift_bins(row, w.idir1, w.ndir, r);
    for (int d = w.idir1; d <= w.ndir; ++d) w.spec(k, d) = row[static_cast<std::size_t>(d)];
  }
}

void shift_bins(std::vector<float>& e, int first, int last, float r) {
  if (std::fabs(r) < 0.01f || last < first) return;
  auto at = [&e](int d) -> float& { return e[static_cast<std::size_t>(d)]; };
  std::vector<float> work(e.size(), 0.0f);
  auto wk = [&work](int d) -> float& { return work[static_cast<std::size_t>(d)]; };
  const int m = static_cast<int>(r);  // towards zero
  const float phi = r - static_cast<float>(m);
  if (m != 0) {
    for (int d = first; d <= last; ++d) wk(std::clamp(d + m, first, last)) += at(d);
    for (int d = first; d <= last; ++d) at(d) = wk(d);
  }
  if (std::fabs(phi) >= 0.01f) {
    if (phi > 0.0f) {
      wk(first) = (1.0f - phi) * at(first);
      for (int d = first + 1; d <= last; ++d) wk(d) = phi * at(d - 1) + (1.0f - phi) * at(d);
    } else {
      const float s = -phi;
      for (int d = first; d <= last - 1; ++d) wk(d) = (1.0f - s) * at(d) + s * at(d + 1);
      wk(last) = (1.0f - s) * at(last);
    }
    for (int d = first; d <= last; ++d) at(d) = wk(d);
  }
}

void boundary_shift() {
  wave_def_t& w = wave_def;
  std::vector<float> row(static_cast<std::size_t>(wave_limits::mdir + 1), 0.0f);
  for (int j = 1; j <= w.jmax; ++j) {
    const float r = w.d_bnd(j);
    if (std::fabs(r) < 0.01f) continue;
    float total = 0.0f;
    for (int n = 1; n <= w.nfreq; ++n) {
      for (int d = w.idir1; d <= w.ndir; ++d) row[static_cast<std::size_t>(d)] = w.ecol(j, n, d);
      shift_bins(row, w.idir1, w.ndir, r);
      for (int d = w.idir1; d <= w.ndir; ++d) {
        w.ecol(j, n, d) = row[static_cast<std::size_t>(d)];
        total += row[static_cast<std::size_t>(d)];
      }
    }
    w.etot(j) = total;
  }
}

}  // namespace zefrin::wave_lib
