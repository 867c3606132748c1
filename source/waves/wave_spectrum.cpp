// The incident spectrum of a pass: the record read from the spectrum input, its time stamp, the direction
// and frequency bins, the repairs of a spectrum without waves, fast mode, the peak direction, the height
// limit and the calm test.
#include <algorithm>
#include <cmath>

#include "main/zefrin_def.h"
#include "steering/steering_def.h"
#include "utilities/diag_lib.h"
#include "utilities/fortran_format.h"
#include "utilities/math_const.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

namespace zefrin::wave_lib {

namespace {

// Header line of a "nest.dat" record: up to eight values; false at the end of the file.
bool nest_header_line(card_file& f, bool take_stamp) {
  wave_def_t& w = wave_def;
  w.h_nest[1 - 1] = 0.0f;
  record_header h;
  h.values = {w.wind_speed, w.wind_dir, w.fp_in, w.eta_in, w.x_nest[0], w.y_nest[0], w.h_nest[0]};
  if (!read_record_header(f, 8, h)) return false;
  w.wind_speed = h.values[0];
  w.wind_dir = h.values[1];
  w.fp_in = h.values[2];
  w.eta_in = h.values[3];
  w.x_nest[0] = h.values[4];
  w.y_nest[0] = h.values[5];
  w.h_nest[0] = h.values[6];
  if (take_stamp) split_stamp(h.stamp);
  return true;
}

// A coupled run that needs more spectra than its file holds goes on with records used before: said once, with
// the file, the records it holds and the wave run that found its end.
void spectrum_wraps(const card_file& f, const std::string& instead) {
  wave_def_t& w = wave_def;
  if (w.spec_wrapped) return;
  w.spec_wrapped = true;
  diag_lib::diag_print_warning("The spectrum file " + f.name() + " ends before the run: wave run " +
                                   std::to_string(w.itms) + " finds no record after line " +
                                   std::to_string(f.line_count()) + "; " + instead,
                               "  Give one record for each wave run (each steering interval) to run each on its own");
}

// Rewinds the spectrum input to its first record.
void rewind_spectrum() {
  wave_def_t& w = wave_def;
  card_file& f = w.spec_in;
  f.rewind();
  std::string skip;
  f.read_line(skip);
  std::vector<float> freq(static_cast<std::size_t>(w.nfreq_in));
  read_frequency_list(f, w.nfreq_in, freq.data());
}

// Record header of ways 2 and 3: stamp, wind speed, wind direction, peak frequency, water level; false at
// the end of the file.
bool plain_header(card_file& f, double& stamp) {
  wave_def_t& w = wave_def;
  record_header h;
  if (!read_record_header(f, 5, h)) return false;
  stamp = h.stamp;
  w.wind_speed = h.values[0];
  w.wind_dir = h.values[1];
  w.fp_in = h.values[2];
  w.eta_in = h.values[3];
  return true;
}

// Densities of one record of the spectrum input: false at the end of the file, after the message.
bool record_densities() {
  wave_def_t& w = wave_def;
  if (read_record_densities(w.spec_in)) return true;
  spectrum_ended(w.spec_in);
  return false;
}

// Skips n spectra of the spectrum input (whole records); false when a header or the densities run out.
bool skip_records(int n) {
  wave_def_t& w = wave_def;
  for (int k = 0; k < n; ++k) {
    // The first spectrum of a record in the spectrum file has the five values of a plain header.
    record_header h;
    if (!read_record_header(w.spec_in, w.nest_on || k % w.npts_nest != 0 ? 8 : 5, h)) return false;
    if (!read_densities(w.spec_in, w.nfreq_in, w.ndir_in, nullptr)) return false;
  }
  return true;
}

}  // namespace

void pass_reset() {
  wave_def_t& w = wave_def;
  w.nfreq = w.nfreq_in;
  w.ndir = w.ndir_in;
  w.freq.fill(0.0f);
  for (int k = 1; k <= w.nfreq_in; ++k) w.freq(k) = w.freq_in(k);
  w.idir1 = 1;
  w.fastmode = 0;
  w.spec.fill(0.0f);
  w.e_bnd.fill(1.0f);
  w.d_bnd.fill(0.0f);
  w.nest_locs = 1;
  w.iprp_run = w.iprp;
  w.pass_calm = false;
  w.ibr_wav.fill(0);
  w.diss_wav.fill(0.0f);
  if (w.iview_pass <= view_pass_first) {
    w.fx_wav.fill(0.0f);
    w.fy_wav.fill(0.0f);
  }
  w.bw_acted = 0;
  w.rfac_col.fill(1.0f);
  w.iactive.fill(wave_cell::open);
  w.dmin_col.fill(999.0f);
  std::fill(w.mound_flag.begin(), w.mound_flag.end(), 0);
  w.icol_struct = 10000;
  console_line(" ");
  logged_line("inside time loop, itms = " + list_text(w.itms));
  console_line(" ");
}

void split_stamp(double stamp) {
  wave_def_t& w = wave_def;
  if (stamp < 1.0e8) {
    w.wave_date = 0;
    w.wave_index = static_cast<int>(stamp);
  } else {
    w.wave_index = static_cast<int>(std::fmod(stamp, 100000.0));
    w.wave_date = static_cast<int>(stamp / 100000.0);
  }
}

std::string index_line() {
  const wave_def_t& w = wave_def;
  if (w.wave_date < 1) return "Wave Input Index =" + ffmt::i(w.wave_index, 8);
  // The date code in two pieces whose digits together are the whole code.
  if (w.wave_index > 9999) return "Wave Input Index =" + ffmt::i(w.wave_date, 8) + ffmt::i(w.wave_index, 5);
  return "Wave Input Index =" + ffmt::i(w.wave_date / 10, 7) +
         ffmt::i(w.wave_index + (w.wave_date % 10) * 100000, 6);
}

bool read_record() {
  wave_def_t& w = wave_def;
  card_file& f = w.spec_in;
  const bool coupled = zefrin_def.noptset == optset_inline_waves;

  if (w.ibnd != nest_none && w.ncycle_done > 0) {
    if (!skip_records(w.ncycle_done * w.npts_nest)) {
      if (!w.nest_on) {
        spectrum_ended(f);
        return false;
      }
    }
  }

  double stamp = 0.0;
  if (w.nest_on) {
    if (!nest_header_line(f, true)) {
      // A stand-alone run that has used records of the file ends with them, as with a spectrum file:
      // using the last one again would repeat it without end.
      if (!coupled && w.itms > 1) return false;
      // The last complete record is used again; a file without one would repeat this without end.
      const int k = w.ncycle_done + 1;
      console_line(" ");
      console_line(" *** Reset Input Spectrum to No." + ffmt::i(k - 1, 5));
      console_line(" ");
      spectrum_wraps(f, "the run uses its last complete record again");
      rewind_spectrum();
      if (!skip_records(std::max(k - 2, 0) * w.npts_nest) || !nest_header_line(f, true)) {
        diag_lib::diag_print_error("nest.dat holds no complete spectrum record to use again",
                                   "  Cycles done (nest1.dat): " + list_text(w.ncycle_done), "  File: " + f.name());
      }
    }
  } else if (coupled) {
    if (!plain_header(f, stamp)) {
      console_line(" ");
      console_line(" *** Reset Input Spectrum ***");
      console_line(" ");
      spectrum_wraps(f, "the run goes on from its first record again");
      rewind_spectrum();
      if (!plain_header(f, stamp)) diag_lib::diag_print_error("The spectrum file holds no record", "  File: " + f.name());
      w.wave_index = static_cast<int>(std::fmod(stamp, 100000.0)) + w.itms - 1;
      w.wave_date = static_cast<int>(stamp / 100000.0);
    } else {
      split_stamp(stamp);
    }
  } else {
    if (!plain_header(f, stamp)) return false;
    split_stamp(stamp);
  }

  if (w.iprp_run == -2 || w.iprp_run == 1) w.wind_speed = 0.0f;
  if (w.wave_date < 1) {
    w.wave_index = std::max({w.itms, w.wave_index, w.iidate});
  }
  console_line(index_line());
  console_line(" ");
  if (!record_densities()) return false;
  return w.ibnd == nest_none || nest_read_locations(f);
}

void dir_bins() {
  wave_def_t& w = wave_def;
  const bool view = w.iview >= view_opposite;
  w.dtheta = view ? pi_f / static_cast<float>(w.ndir) : pi_f / static_cast<float>(w.ndir + 1);
  for (int k = 1; k <= w.ndir; ++k) {
    w.theta(k) = static_cast<float>(k) * w.dtheta - halfpi_f;
    if (view) w.theta(k) -= 0.5f * w.dtheta;
  }
  w.imid = (w.ndir + 1) / 2;
}

void freq_widths() {
  wave_def_t& w = wave_def;
  const int n = w.nfreq;
  if (n == 1) {
    w.dfreq(1) = 0.01f;  // a lone frequency: a narrow bin of its own
    return;
  }
  for (int k = 2; k <= n - 1; ++k) w.dfreq(k) = 0.5f * (w.freq(k + 1) - w.freq(k - 1));
  if (n == 2) {
    w.dfreq(1) = w.freq(2) - w.freq(1);
    w.dfreq(2) = w.dfreq(1);
    return;
  }
  w.dfreq(1) = w.dfreq(2);
  w.dfreq(n) = w.dfreq(n - 1);
}

void fast_mode() {
  wave_def_t& w = wave_def;
  console_line("********************** ");
  console_line("* FAST MODE SELECTED * ");
  console_line("********************** ");
  w.ndir = w.wind_speed >= 0.1f ? 7 : 5;
  const int g = 35 / w.ndir;
  for (int k = 1; k <= wave_limits::mfreq; ++k) {
    for (int b = 0; b < 35; ++b) {
      const int t = b / g + 1;
      if (b % g == 0) {
        w.spec(k, t) = w.spec(k, b + 1);
      } else {
        w.spec(k, t) += w.spec(k, b + 1);
      }
    }
    for (int d = w.ndir + 1; d <= wave_limits::mdir; ++d) w.spec(k, d) = 0.0f;
  }
  // The bins widen from pi/36 to pi/(ndir+1): densities scale so that the energy stays.
  const float scale = static_cast<float>(w.ndir + 1) / 36.0f;
  for (float& v : w.spec) v *= scale;
  w.fastmode = 2;
  console_line("New Total Direction Bins =" + ffmt::i(w.ndir, 5));
  dir_bins();
}

bool prepare_spectrum() {
  wave_def_t& w = wave_def;
  auto energy = [&w]() {
    double e = 0.0;
    for (int d = w.idir1; d <= w.ndir; ++d)
      for (int k = 1; k <= w.nfreq; ++k) e += static_cast<double>(w.spec(k, d)) * static_cast<double>(w.dfreq(k));
    return static_cast<float>(e) * w.dtheta;
  };

  dir_bins();
  if (w.wind_dir > 270.0f) w.wind_dir -= 360.0f;
  if (w.wind_dir < -270.0f) w.wind_dir += 360.0f;
  freq_widths();
  w.hs_in = 4.0f * std::sqrt(energy());

  // A spectrum without waves.
  if (w.hs_in < 0.01f && w.fp_in > w.freq(1)) w.fp_in = 0.04f;
  if (w.ibnd <= nest_none && w.hs_in < 0.02f && w.wind_speed >= 0.1f) {
    int first = w.nfreq + 1;
    for (int k = 1; k <= w.nfreq; ++k) {
      if (w.freq(k) >= 0.1f) {
        first = k;
        break;
      }
    }
    std::vector<float> kept;
    for (int k = first; k <= w.nfreq; ++k) kept.push_back(w.freq(k));
    if (kept.empty() || kept.front() != 0.1f) kept.insert(kept.begin(), 0.1f);
    w.freq.fill(0.0f);
    w.nfreq = static_cast<int>(kept.size());
    for (int k = 1; k <= w.nfreq; ++k) w.freq(k) = kept[static_cast<std::size_t>(k - 1)];
    freq_widths();
  }
  if ((w.hs_in < 0.01f || w.iview >= view_opposite) && std::fabs(w.wind_speed - 2.0f) < 1.99f) w.wind_speed = 4.0f;

  if (w.iprp_run < 0 && w.ndir_in == 35) fast_mode();
  for (int d = 1; d <= w.ndir; ++d) {
    w.cos_theta(d) = std::cos(w.theta(d));
    w.sin_theta(d) = std::sin(w.theta(d));
  }

  // Seed of an empty spectrum: a wind-only run starts from a small density in the middle bin.
  double total = 0.0;
  for (int d = w.idir1; d <= w.ndir; ++d)
    for (int k = 1; k <= w.nfreq; ++k) total += static_cast<double>(w.spec(k, d));
  if (total < 1.0e-4) {
    const float fs = w.wind_speed > 0.0f ? std::min(0.9f * wave_const::gravity / w.wind_speed, 0.36f) : 0.36f;
    int ks = w.nfreq;
    for (int k = 1; k <= w.nfreq; ++k) {
      if (w.freq(k) > fs) {
        ks = k;
        break;
      }
    }
    w.spec(ks, (w.idir1 + w.ndir) / 2) = 1.0e-4f;
  }

  if (w.ibnd >= nest_factors) {
    nest_combine();
    nest_rotate();
  }

  // Peak direction: the first bin with the largest energy.
  w.kpeak_dir = 1;
  double best = 0.0;
  for (int d = w.idir1; d <= w.ndir; ++d) {
    double s = 0.0;
    for (int k = 1; k <= w.nfreq; ++k) s += static_cast<double>(w.spec(k, d));
    if (s > best) {
      best = s;
      w.kpeak_dir = d;
    }
  }
  w.peak_dir = w.theta(w.kpeak_dir);
  w.peak_dir_out = w.peak_dir;

  freq_widths();
  w.hs_in = 4.0f * std::sqrt(energy());
  if (w.hs_cap < 1.0e-4f) w.hs_cap = w.hs_in;
  if ((w.ibnd >= nest_factors || w.hs_in > w.hs_cap) && w.hs_in > 0.0f) {
    const float r = (w.hs_cap / w.hs_in) * (w.hs_cap / w.hs_in);
    for (float& v : w.spec) v *= r;
    w.hs_in = w.hs_cap;
  }

  if (w.iview_pass < view_pass_second) {
    logged_line("Original 4*sqrt(E) : " + ffmt::f(w.hs_in, 10, 4) + " m");
    console_line("isteer,iidate =" + ffmt::i(w.isteer, 5) + ffmt::i(w.iidate, 8));
    w.hs_in_orig = w.hs_in;
    if (w.windfile_on == 1) w.wind_speed = 1.0f;
    if (w.wind_speed < 0.1f && w.isteer == 0 && w.hs_in < w.hs_calm) {
      calm_fields();
      return false;
    }
  }
  return true;
}

void calm_fields() {
  wave_def_t& w = wave_def;
  w.pass_calm = true;
  for (int j = 1; j <= w.NJ; ++j) {
    for (int i = 1; i <= w.NI; ++i) {
      w.dtot(i, j) = w.dep_in(i, j) + w.eta_in;
      w.hgt_pass(i, j) = 0.01f;
      w.per_wav(i, j) = 1.0f;
      w.dir_wav(i, j) = 0.0f;
      w.hgt_second(i, j) = 0.0f;
      w.per_second(i, j) = 1.0f;
      w.dir_second(i, j) = 0.0f;
    }
  }
  // A calm spectrum has no sea or swell either; the fields would otherwise repeat the last march's.
  clear_sea_swell();
  w.imax = w.NI;
  w.jmax = w.NJ;
  for (int i = 1; i <= w.NI; ++i) {
    console_line("Column " + list_text(i));
    console_line("Average wave height = " + ffmt::f(0.01f, 10, 4));
  }
}

}  // namespace zefrin::wave_lib
