// OUTFILE: the result fields of a pass finished in place (second wave field combined, alongshore-uniform
// fill, directions turned to the grid) and the wave field file and "total.wav", "swell.wav", "sea.wav"
// appended with one block per spectrum; the point spectra and selected heights come first and last
// (wave_spectra_out.cpp). The coupling and the data-file output read the finished fields.
#include <cmath>
#include <string>

#include "utilities/diag_lib.h"
#include "utilities/fortran_format.h"
#include "utilities/math_const.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

namespace zefrin::wave_lib {

namespace {

void write_line(const wave_out_file& f, const std::string& line) {
  wave_write(f, line + '\n');
}

// Step 1: the second wave field of the pass joins the run's field.
void combine_second() {
  wave_def_t& w = wave_def;
  const int nxl = w.imax, nyl = w.jmax;
  const float k = deg2rad_f;
  const bool reflected = w.iarkr > 0;
  for (int j = 1; j <= nyl; ++j) {
    for (int i = 1; i <= nxl; ++i) {
      const float hw = w.hgt_pass(i, j);
      if (reflected) {
        // The forward and the reflected train make one sea of both spectra: their energies add (the
        // phase-averaged sum of two trains), and the direction is that sea's energy-weighted mean.
        const float a = hw * hw, b = w.hgt_second(i, j) * w.hgt_second(i, j);
        const float ds = w.dir_second(i, j) * k, d = w.dir_wav(i, j) * k;
        if (b > 0.0f)
          w.dir_wav(i, j) = std::atan2(a * std::sin(d) + b * std::sin(ds), a * std::cos(d) + b * std::cos(ds)) / k;
      }
      if (w.iview == view_none) {
        const float hs = w.hgt_second(i, j);
        w.hgt_wav(i, j) = hs > 0.0f ? std::sqrt(hw * hw + hs * hs) : hw;
      } else if (w.iview_pass == view_pass_second) {
        // The first view ran from the opposite corner: its cell is mirrored through the grid centre, and its
        // direction (radians) is turned by half a turn.
        const int mi = nxl + 1 - i, mj = nyl + 1 - j;
        const float a = hw * hw, b = w.hgt_second(mi, mj) * w.hgt_second(mi, mj);
        const float d = w.dir_wav(i, j) * k, ds = w.dir_second(mi, mj) + pi_f;
        w.hgt_wav(i, j) = std::sqrt(a + b);
        w.dir_wav(i, j) = std::atan2(a * std::sin(d) + b * std::sin(ds), a * std::cos(d) + b * std::cos(ds)) / k;
        w.per_wav(i, j) = (w.per_wav(i, j) * a + w.per_second(mi, mj) * b) / (a + b + 1.0e-10f);
      } else {
        w.hgt_wav(i, j) = hw;
      }
    }
  }
}

// Step 3: where neither currents, wind direction, reflection, blocked rows nor structures break the
// alongshore symmetry, the columns up to the first whose depth varies along the rows take their middle row.
void alongshore_fill() {
  wave_def_t& w = wave_def;
  if (w.icur > 0 || w.wind_dir != 0.0f || w.iarkr > 0 || w.block_on != 0 || !w.bw_i.empty() ||
      !w.runup_i.empty() || !w.mound_i.empty())
    return;
  const int nyl = w.jmax, jm = nyl / 2;
  if (jm < 1) return;  // a single row: already uniform
  for (int i = 1; i <= w.imax - 1; ++i) {
    if (w.dvar_col(i) == 1) return;
    for (int j = 1; j <= nyl; ++j) {
      w.hgt_wav(i, j) = w.hgt_wav(i, jm);
      w.per_wav(i, j) = w.per_wav(i, jm);
      w.dir_wav(i, j) = w.dir_wav(i, jm);
      if (w.ibk == brk_out_flags) w.ibr_wav(i, j) = w.ibr_wav(i, jm);
      if (w.ibk >= brk_out_diss) w.diss_wav(i, j) = w.diss_wav(i, jm);
      if (w.irs > 0 && !(i + 2 <= w.imax - 1 && w.dvar3_col(i) == 1)) {
        w.fx_wav(i, j) = w.fx_wav(i, jm);
        w.fy_wav(i, j) = w.fy_wav(i, jm);
      }
    }
  }
}

// Step 4: directions back in grid axes; without the view mode none lies below -99.9.
void turn_directions() {
  wave_def_t& w = wave_def;
  const float r = static_cast<float>(w.imod) * 90.0f;
  const bool split = w.iwet == -1 || w.iwet == -3;
  for (int j = 1; j <= w.jmax; ++j) {
    for (int i = 1; i <= w.imax; ++i) {
      w.dir_wav(i, j) += r;
      if (split) {
        w.dirswell(i, j) += r;
        w.dirsea(i, j) += r;
      }
      if (w.iview == view_none) {
        w.dir_wav(i, j) = std::max(w.dir_wav(i, j), -99.9f);
        w.dirswell(i, j) = std::max(w.dirswell(i, j), -99.9f);
        w.dirsea(i, j) = std::max(w.dirsea(i, j), -99.9f);
      }
    }
  }
}

}  // namespace

std::string stamp_record(bool wav_file) {
  const wave_def_t& w = wave_def;
  const int d = w.wave_date, n = w.wave_index;
  if (wav_file) {
    if (w.isteer == 1 && n <= 9999) return " " + list_text(w.iidate);
    if (d < 1) return " " + ffmt::i(n, 8);
  }
  if (d < 1) return ffmt::i(n, 8);
  if (n > 9999) return ffmt::i(d, 8) + ffmt::i(n, 5);
  return ffmt::i(d / 10, 7) + ffmt::i(n + (d % 10) * 100000, 6);
}

std::string field_row(const array2<float>& a, int jg, int w_, int d_) {
  const wave_def_t& w = wave_def;
  const int nig = w.turned ? w.NJ : w.NI, njg = w.turned ? w.NI : w.NJ;
  std::string s;
  for (int ig = 1; ig <= nig; ++ig) {
    int il = 0, jl = 0;
    local_of(w.imod, nig, njg, ig, jg, il, jl);
    s += ffmt::f(a(il, jl), w_, d_);
    if (ig % 16 == 0 && ig < nig) s += '\n';
  }
  return s;
}

// Breaking dissipation (ibk >= 2, free-format rows) or flags (ibk = 1, I5 sixteen a line) in grid order.
void breaking_block(bool flags) {
  const wave_def_t& w = wave_def;
  const int nig = w.turned ? w.NJ : w.NI, njg = w.turned ? w.NI : w.NJ;
  write_line(w.brk_out, stamp_record(false));
  for (int jg = njg; jg >= 1; --jg) {
    std::string s;
    for (int ig = 1; ig <= nig; ++ig) {
      int il = 0, jl = 0;
      local_of(w.imod, nig, njg, ig, jg, il, jl);
      if (flags) {
        s += ffmt::i(w.ibr_wav(il, jl), 5);
        if (ig % 16 == 0 && ig < nig) s += '\n';
      } else {
        s += " " + list_text(w.diss_wav(il, jl) + 0.0f);  // no "-0" where nothing breaks
      }
    }
    write_line(w.brk_out, s);
  }
  wave_flush(w.brk_out);
}

void outfile() {
  wave_def_t& w = wave_def;
  nest_spectra();
  combine_second();
  points_out();
  alongshore_fill();
  const bool brk_on = w.brk_out != nullptr && w.iorvid == 0;
  if (brk_on && w.ibk >= brk_out_diss && w.iview_pass != view_pass_first) breaking_block(false);
  rads_block();
  setup_results();
  if (w.iview_pass == view_pass_first) return;
  turn_directions();
  if (brk_on && w.ibk == brk_out_flags) breaking_block(true);

  const int njg = w.turned ? w.NI : w.NJ;
  const bool wave_on = w.wave_out != nullptr && w.iorvid == 0;
  const bool total_on = w.total_out != nullptr && w.iwet < 0 && w.iwet != -1;
  const bool split_on = w.swell_out != nullptr && w.iwet < 0 && w.iwet != -2;
  if (wave_on) write_line(w.wave_out, stamp_record(false));
  if (total_on) write_line(w.total_out, stamp_record(true));
  if (split_on) {
    write_line(w.swell_out, stamp_record(true));
    write_line(w.sea_out, stamp_record(true));
  }
  // Heights, then periods, then directions; each row to every open file in turn.
  const int per_width = w.depmax >= 1.0f ? 5 : 7, per_dec = w.depmax >= 1.0f ? 1 : 3;
  struct field {
    const array2<float>& total;
    const array2<float>& swell;
    const array2<float>& sea;
    int width, decimals;
  };
  const field fields[3] = {{w.hgt_wav, w.hswell, w.hsea, 7, 3},
                           {w.per_wav, w.tswell, w.tsea, 5, 1},
                           {w.dir_wav, w.dirswell, w.dirsea, 6, 1}};
  for (int q = 0; q < 3; ++q) {
    const field& fd = fields[q];
    for (int jg = njg; jg >= 1; --jg) {
      if (wave_on) {
        write_line(w.wave_out, q == 1 ? field_row(fd.total, jg, per_width, per_dec)
                                      : field_row(fd.total, jg, fd.width, fd.decimals));
      }
      if (total_on) write_line(w.total_out, field_row(fd.total, jg, fd.width, fd.decimals));
      if (split_on) {
        write_line(w.swell_out, field_row(fd.swell, jg, fd.width, fd.decimals));
        write_line(w.sea_out, field_row(fd.sea, jg, fd.width, fd.decimals));
      }
    }
  }
  setup_block();
  for (const wave_out_file* f : {&w.wave_out, &w.total_out, &w.swell_out, &w.sea_out})
    if (*f) wave_flush(*f);
  observation_out();
  if (w.iorvid >= 1) orvidout();
}

}  // namespace zefrin::wave_lib
