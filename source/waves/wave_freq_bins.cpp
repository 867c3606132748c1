// The frequency bins the march uses: seed of an empty spectrum, peak, lumping of weak tails (calm) or a
// wind sea, three-to-one merging of fine lists, wind-growth bins, densities turned into bin energies, and
// the wind inflation of the incident height.
#include <algorithm>
#include <cmath>
#include <vector>

#include "main/zefrin_def.h"
#include "steering/steering_def.h"
#include "utilities/fortran_format.h"
#include "utilities/math_const.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

namespace zefrin::wave_lib {

namespace {

// Report lines go to the log as well in a stand-alone run and at the first call of a coupled run.
void report(const std::string& line) {
  // The first coupled call, nsteer 1, still reaches the log; later calls print to the console
  // only, so the log doesn't repeat these lines at every coupling step.
  if (zefrin_def.noptset != optset_inline_waves || steering_def.nsteer == 1) {
    logged_line(line);
  } else {
    console_line(line);
  }
}

// Puts a blank before each value, so the result can follow a label directly; it is empty when last
// is below first.
std::string list_of(int first, int last, float (*value)(int)) {
  std::string s;
  for (int k = first; k <= last; ++k) s += " " + list_text(value(k));
  return s;
}

float freq_k(int k) { return wave_def.freq(k); }

// "Normalized 1-D spec =" over bins first..last against the peak value.
std::string normalized(int first, int last, float peak) {
  // A peak of zero gives a row of zeros instead of a division by zero.
  std::string s = "Normalized 1-D spec =";
  for (int k = first; k <= last; ++k) s += " " + list_text(peak > 0.0f ? wave_def.spec1d(k) / peak : 0.0f);
  return s;
}

// Plain sum over the directions, without dtheta: enough for finding the peak and for ratios
// between bins, but not an energy by itself.
void compute_spec1d() {
  wave_def_t& w = wave_def;
  for (int k = 1; k <= w.nfreq; ++k) {
    float s = 0.0f;
    for (int d = w.idir1; d <= w.ndir; ++d) s += w.spec(k, d);
    w.spec1d(k) = s;
  }
}

// Prints the peak bin; with nested_fp set, a nested boundary (ibnd from nest_factors up) also
// takes that bin's frequency as its fp_in.
void peak_report(const char* label, bool nested_fp) {
  wave_def_t& w = wave_def;
  console_line(label + ffmt::i(w.kp, 5) + " " + list_text(w.freq(w.kp)));
  if (nested_fp && w.ibnd >= nest_factors) w.fp_in = w.freq(w.kp);
}

// Weak tails on both sides of the peak are lumped into the peak bin and the list is cut to what is left.
void calm_tails() {
  wave_def_t& w = wave_def;
  const int kp = w.kp;
  const float peak0 = w.spec1d(kp);
  float lower = 0.0f, upper = 0.0f;
  int klo = 1;
  // Walks in from the low end and stops at the first bin above 5% of the peak. Bins kp-2 and kp-1
  // are left out of the walk, so the near flank of the peak always stays.
  for (int k = 1; k <= kp - 3; ++k) {
    if (w.spec1d(k) / peak0 > 0.05f) break;
    // The width ratio keeps the energy: a density of 2 in a bin half as wide as the peak bin adds
    // 1 to the peak bin.
    const float r = w.dfreq(k) / w.dfreq(kp);
    lower += r * w.spec1d(k);
    for (int d = w.idir1; d <= w.ndir; ++d) w.spec(kp, d) += r * w.spec(k, d);
    klo = k + 1;
  }
  int khi = w.nfreq;
  // The same from the high end, where only kp+1 is protected. With kp = 10 of 20 bins the shortest
  // list left is 8 to 11, and the peak moves to index 3.
  for (int k = w.nfreq; k >= kp + 2; --k) {
    if (w.spec1d(k) / (peak0 + lower) > 0.05f) break;
    const float r = w.dfreq(k) / w.dfreq(kp);
    upper += r * w.spec1d(k);
    for (int d = w.idir1; d <= w.ndir; ++d) w.spec(kp, d) += r * w.spec(k, d);
    khi = k - 1;
  }
  w.spec1d(kp) += lower + upper;
  if (klo == kp) klo = std::max(kp - 1, 1);
  if (khi == kp) khi = std::min(kp + 1, w.nfreq);
  const int n = khi - klo + 1;
  // Nothing was lumped on either side here, so the spectrum is still as it came and can be left
  // alone.
  if (n >= w.nfreq) {
    console_line("NO CHANGE OF INPUT SPECTRUM");
    return;
  }
  console_line(" ");
  console_line("Renew frequency bin =" + ffmt::i(n, 5));
  console_line("Write frequency bin =" + list_of(klo, khi, freq_k));
  console_line(normalized(klo, khi, w.spec1d(kp)));
  console_line("New Peak Index=" + ffmt::i(kp - klo + 1, 5) + " " + list_text(w.freq(kp)));
  if (w.ibnd >= nest_factors) w.fp_in = w.freq(kp);
  // The sum includes what was lumped into the peak bin, so the height printed is that of the
  // shortened list with the tails' energy still in it.
  double e = 0.0;
  for (int d = w.idir1; d <= w.ndir; ++d)
    for (int k = klo; k <= khi; ++k) e += static_cast<double>(w.spec(k, d)) * static_cast<double>(w.dfreq(k));
  console_line("Truncated 4*sqrt(E) = " + list_text(4.0f * std::sqrt(static_cast<float>(e) * w.dtheta)) + " m");
  // Moves the kept bins to the front in place. Going upward is safe because m never exceeds k, so
  // no bin is overwritten before it has been read.
  for (int k = klo; k <= khi; ++k) {
    const int m = k - klo + 1;
    w.freq(m) = w.freq(k);
    w.dfreq(m) = w.dfreq(k);
    w.spec1d(m) = w.spec1d(k);
    for (int d = 1; d <= wave_limits::mdir; ++d) w.spec(m, d) = w.spec(k, d);
  }
  for (int k = n + 1; k <= wave_limits::mfreq; ++k) {
    w.freq(k) = 0.0f;
    w.spec1d(k) = 0.0f;
    for (int d = 1; d <= wave_limits::mdir; ++d) w.spec(k, d) = 0.0f;
  }
  w.nfreq = n;
  w.kp = kp - klo + 1;
}

// Neighbouring bins merged three to one, the peak bin in the middle of its group.
void merge_three() {
  wave_def_t& w = wave_def;
  const int n = w.nfreq;
  const int mdir = wave_limits::mdir;
  // The remainder decides where the groups start so that kp falls on a centre: kp = 7 gives
  // centres 1, 4, 7 and kp = 8 gives 2, 5, 8. For kp = 9 the centres are 3, 6, 9, which leaves bin
  // 1 outside, so it is first added to bin 2.
  int r = w.kp % 3;
  if (r == 0) {
    r = 3;
    for (int d = 1; d <= mdir; ++d) w.spec(2, d) += w.spec(1, d);
    w.spec1d(2) += w.spec1d(1);
  }
  // The groups read the list as it was.
  std::vector<float> f0(static_cast<std::size_t>(n + 2)), s1(static_cast<std::size_t>(n + 2));
  std::vector<float> s2(static_cast<std::size_t>((n + 2) * mdir));
  for (int k = 1; k <= n; ++k) {
    f0[static_cast<std::size_t>(k)] = w.freq(k);
    s1[static_cast<std::size_t>(k)] = w.spec1d(k);
    for (int d = 1; d <= mdir; ++d) s2[static_cast<std::size_t>(k * mdir + d - 1)] = w.spec(k, d);
  }
  auto F = [&](int k) { return f0[static_cast<std::size_t>(k)]; };
  auto S1 = [&](int k) { return s1[static_cast<std::size_t>(k)]; };
  auto S2 = [&](int k, int d) { return s2[static_cast<std::size_t>(k * mdir + d - 1)]; };
  auto weight = [&](int k) { return 0.5f * (F(k + 1) - F(k - 1)); };

  // With 20 bins, r = 1 gives 7 groups ending exactly at bin 20; r = 2 gives 7, the last centred
  // on bin 20 with no upper neighbour; r = 3 gives 6 ending at bin 19, with bin 20 left over.
  const int groups = (n - r + 3) / 3;
  int m = 0, new_kp = 0;
  float last_e = 0.0f, last_w = 0.0f;
  int last_u = 0;
  for (int g = 0; g < groups; ++g) {
    // u is the upper bin of the group, so the group covers u-2 to u and its centre is u-1.
    const int u = r + 1 + 3 * g;
    ++m;
    // Centre on bin 1: there is no lower neighbour, and the divisor stays 3 as if that neighbour
    // were empty. The branch below does the same at the top of the list.
    if (u == 2) {
      w.spec1d(m) = (S1(1) + S1(2)) / 3.0f;
      for (int d = 1; d <= mdir; ++d) w.spec(m, d) = (S2(1, d) + S2(2, d)) / 3.0f;
      w.freq(m) = F(1);
    } else if (u - 1 == n) {
      w.spec1d(m) = (S1(n - 1) + S1(n)) / 3.0f;
      for (int d = 1; d <= mdir; ++d) w.spec(m, d) = (S2(n - 1, d) + S2(n, d)) / 3.0f;
      w.freq(m) = F(n);
    } else {
      const float b = weight(u - 1);
      // At either end of the list a central width would reach the zero entry beyond it, so the
      // outer bin borrows the centre bin's width.
      const float a = u == 3 ? b : weight(u - 2);
      const float e = u >= n ? b : weight(u);
      const float wsum = a + b + e;
      w.spec1d(m) = (a * S1(u - 2) + b * S1(u - 1) + e * S1(u)) / wsum;
      for (int d = 1; d <= mdir; ++d) w.spec(m, d) = (a * S2(u - 2, d) + b * S2(u - 1, d) + e * S2(u, d)) / wsum;
      w.freq(m) = F(u - 1);
      if (u - 1 == w.kp) new_kp = m;
      last_e = e;
      last_w = wsum;
    }
    last_u = u;
  }
  // One bin above the last full group is left over; it joins that group with the group's own upper
  // weight and weight sum.
  if (last_u == n - 1 && last_w > 0.0f) {
    w.spec1d(m) += last_e * S1(n) / last_w;
    for (int d = 1; d <= mdir; ++d) w.spec(m, d) += last_e * S2(n, d) / last_w;
  }
  for (int k = m + 1; k <= wave_limits::mfreq; ++k) {
    w.freq(k) = 0.0f;
    w.spec1d(k) = 0.0f;
    for (int d = 1; d <= mdir; ++d) w.spec(k, d) = 0.0f;
  }
  w.nfreq = m;
  // new_kp is set only by full groups. A peak in bin 1 keeps index 1, and a peak in the old last
  // bin is brought down to the new last bin.
  w.kp = std::min(new_kp > 0 ? new_kp : w.kp, w.nfreq);
  console_line(" ");
  console_line("New group total frequency bin =" + ffmt::i(w.nfreq, 5));
  console_line("New group fixed frequency bin =" + list_of(1, w.nfreq, freq_k));
  console_line(normalized(1, w.nfreq, w.spec1d(w.kp)));
  peak_report("New Peak Index=", true);
}

// Spacing of the last two frequencies (the bin width of a lone frequency).
float last_spacing() {
  const wave_def_t& w = wave_def;
  return w.nfreq >= 2 ? w.freq(w.nfreq) - w.freq(w.nfreq - 1) : w.dfreq(1);
}

}  // namespace

// Works on wave_def in place: spec comes in as densities and leaves as bin energies, and wind_dir
// comes in as degrees and leaves as radians. Calling it again without fresh input would apply both
// conversions twice.
void freq_bins() {
  wave_def_t& w = wave_def;
  const float g = wave_const::gravity;

  // 1. Seed of an empty spectrum.
  if (w.hs_in < 1.0e-4f) {
    int kd = w.kpeak_dir;
    if (w.wind_speed >= 0.1f) {
      // wind_dir is still in degrees here. With 5 degree bins a wind of 12 gives 102 / 5 = 20.4,
      // so bin 20, then limited to the directions in use.
      kd = static_cast<int>((w.wind_dir * pi_f / 180.0f + halfpi_f) / w.dtheta);
      kd = std::clamp(kd, w.idir1, w.ndir);
    }
    w.spec(w.nfreq, kd) = 1.0e-4f;
    w.fp_in = w.freq(w.nfreq);
  }

  // 2. One-dimensional spectrum and its peak.
  compute_spec1d();
  w.kp = w.nfreq;
  float best = 0.0f;
  bool any = false;
  for (int k = 1; k <= w.nfreq; ++k) {
    // Strictly greater, so of two equal peaks the lower frequency wins.
    if (w.spec1d(k) > best) {
      best = w.spec1d(k);
      w.kp = k;
      any = true;
    }
  }
  if (!any) w.kp = w.nfreq;
  report("Total frequency bin =" + ffmt::i(w.nfreq, 5));
  report("exist frequency bin =" + list_of(1, w.nfreq, freq_k));
  report(normalized(1, w.nfreq, w.spec1d(w.kp)));
  report("Peak Index=" + ffmt::i(w.kp, 5) + " " + list_text(w.fp_in) + " " + list_text(w.freq(w.kp)));
  // Only a missing peak frequency is filled in, and after the report above, which shows the value
  // as it came.
  if (w.fp_in == 0.0f) w.fp_in = w.freq(w.kp);

  // 4-5. Breaking formula for strong wind; the wind direction in radians from here on.
  if (w.windfile_on == 1 || w.wind_speed > 10.0f) w.iwvbk = wbrk_bore78;
  w.wind_dir *= pi_f / 180.0f;

  if (w.wind_speed < 0.1f) {
    calm_tails();
  } else {
    // A wind speed of 10 gives about 0.88; for weak winds the cap of two pi keeps it at 1 Hz.
    w.omega_wind = std::min(0.9f * g / w.wind_speed, twopi_f);
    const float amp = 1.333f * g * 0.0002f / pi_f;
    float w0 = halfpi_f + w.wind_dir;
    if (w.iview >= view_opposite) w0 += 0.5f * w.dtheta;
    w.wind_spread.fill(0.0f);
    for (int d = w.idir1; d <= w.ndir; ++d) {
      // Fourth power of the cosine of half the angle to w0: 1 along it, 0.25 at 90 degrees and 0
      // opposite.
      const float c = std::cos((static_cast<float>(d) * w.dtheta - w0) / 2.0f);
      w.wind_spread(d) = amp * c * c * c * c;
    }
    if (w.hs_in < 0.05f) {
      // No incident swell: a wind sea takes its place.
      const float fw = std::min(3.0f * w.omega_wind / twopi_f, 0.33f);
      const float delta = last_spacing();
      for (int k = 1; k <= w.nfreq; ++k) {
        const float om = twopi_f * w.freq(k);
        const float q = std::min(std::pow(fw / w.freq(k), 4.0f), 10.0f);
        for (int d = w.idir1; d <= w.ndir; ++d) {
          const float a = static_cast<float>(d) * w.dtheta - halfpi_f - 0.5f * w.dtheta - 0.5f * w.wind_dir;
          if (std::fabs(a) < halfpi_f) {
            w.spec(k, d) = w.wind_spread(d) * 2000.0f * g * w.dtheta * delta / (std::pow(om, 5.0f) * std::exp(0.74f * q));
          }
        }
      }
    }
  }

  // Comes after the calm lumping, which may already have brought the list below 18, and before the
  // wind bins, which then take the merged spacing. A list of 18 becomes 6 groups.
  if (w.nfreq >= 18 && w.dfreq(2) <= 2.0f) merge_three();

  if (w.wind_speed >= 0.1f) {
    const int n = w.nfreq;
    // last_spacing reads nfreq, so the count is raised only after the new bin is filled. A list
    // ending 0.30, 0.32 gains 0.34 with half the density of its neighbour.
    w.freq(n + 1) = w.freq(n) + last_spacing();
    w.spec1d(n + 1) = 0.5f * w.spec1d(n);
    for (int d = 1; d <= wave_limits::mdir; ++d) w.spec(n + 1, d) = 0.5f * w.spec(n, d);
    w.nfreq = n + 1;
    // Continues the first spacing downward: 0.12 and 0.14 give 0.10. A lone frequency gives 0,
    // which rules out the extra low bin.
    const float f0 = n >= 2 ? 2.0f * w.freq(1) - w.freq(2) : 0.0f;
    if (w.wind_speed >= 25.0f && f0 > 0.001f && w.freq(1) > 0.1f) {
      // Runs from the top down, since each bin moves into the place above it; the freed first bin
      // starts empty and kp follows its bin.
      for (int k = w.nfreq; k >= 1; --k) {
        w.freq(k + 1) = w.freq(k);
        w.spec1d(k + 1) = w.spec1d(k);
        for (int d = 1; d <= wave_limits::mdir; ++d) w.spec(k + 1, d) = w.spec(k, d);
      }
      w.freq(1) = f0;
      w.spec1d(1) = 0.0f;
      for (int d = 1; d <= wave_limits::mdir; ++d) w.spec(1, d) = 0.0f;
      w.kp += 1;
      w.nfreq += 1;
    }
    console_line(" ");
    console_line("Final total frequency bin =" + ffmt::i(w.nfreq, 5));
    console_line("Final fixed frequency bin =" + list_of(1, w.nfreq, freq_k));
    console_line(normalized(1, w.nfreq, w.spec1d(w.kp)));
    peak_report("New Peak Index=", true);
  }

  // 10. Densities become bin energies.
  freq_widths();
  double e = 0.0, es = 0.0, ec = 0.0;
  for (int k = 1; k <= w.nfreq; ++k) {
    for (int d = w.idir1; d <= w.ndir; ++d) {
      w.spec(k, d) *= w.dtheta * w.dfreq(k);
      // From here spec holds energies, so a plain sum gives the total, and the sine and cosine
      // sums give the mean direction.
      e += static_cast<double>(w.spec(k, d));
      es += static_cast<double>(w.spec(k, d) * w.sin_theta(d));
      ec += static_cast<double>(w.spec(k, d) * w.cos_theta(d));
    }
  }
  const float theta_m = static_cast<float>(std::atan2(es, ec));
  w.hs_in = 4.0f * std::sqrt(static_cast<float>(e));
  console_line(" ");
  console_line("Check 4*sqrt(E) = " + ffmt::f(w.hs_in, 10, 4) + " m, wind speed,dirs = " +
               list_text(w.wind_speed) + " " + list_text(w.wind_dir) + " " + list_text(theta_m));

  // 11. A strong onshore wind may raise the incident height.
  if (w.hs_in_orig > 0.01f && w.ibnd == nest_none && w.wind_speed >= 5.0f && w.iwnd <= 1 && w.hs_in > 0.0f) {
    w.wind_speed = std::min(w.wind_speed, 50.0f);
    const float c = std::cos(w.wind_dir - theta_m);
    float hw = std::pow(w.wind_speed, 1.5f) / std::sqrt(g * w.fp_in) / 17.8f * c * c * c * c *
               std::fabs(std::sin(w.wind_dir));
    // At most twice the incident height, so the energies grow by no more than a factor of 4.
    hw = std::min(hw, 2.0f * w.hs_in);
    if (hw > w.hs_in) {
      console_line("Max Windwave(m) = " + list_text(hw));
      console_line("*** Inflat incident wave ***");
      // Energy goes with the square of the height: 1.5 times the height needs 2.25 times the
      // energy.
      const float r = (hw / w.hs_in) * (hw / w.hs_in);
      for (float& v : w.spec) v *= r;
      w.hs_in = hw;
      float dmax = 0.0f;
      for (int j = 1; j <= w.NJ; ++j) dmax = std::max(dmax, w.dtot(1, j));
      if (dmax > 0.0f) {
        // The column with the largest dtot keeps its factor; one with a sixteenth of it gets half.
        for (int j = 1; j <= w.NJ; ++j) w.e_bnd(j) *= std::pow(std::fabs(w.dtot(1, j)) / dmax, 0.25f);
      }
    }
  }

  // 12. The solver's incident height.
  w.hsdiv = 4.0f;
  // Filled only now, because the energy sum and the wind inflation above both change hs_in.
  w.hcol.fill(w.hs_in);
  console_line(" ");
  if (!(w.iview_pass >= view_pass_second && w.spec2_on == 0)) {
    console_line("*** Completion of Reading Spectrum ***");
    console_line(" ");
  }
  w.hlim_col.fill(w.hs_in);
}

}  // namespace zefrin::wave_lib
