// The set-up and run-up results of a spectrum: the run-up level of every cell (set-up plus half the wave
// height, raised to 2.5 times the set-up where the set-up zone ends, plus the water level), the block of
// "setup.wav", and in the two-view mode the scratch file "setup.dat" through which the first view hands
// its set-up, run-up and breaking flags to the second, which keeps the larger of each.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "input/card_file.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/fortran_format.h"
#include "utilities/run_files.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

namespace zefrin::wave_lib {

namespace {

constexpr const char* pass_file = "setup.dat";

void put(const wave_out_file& f, const std::string& line) { wave_write(f, line + '\n'); }

// The stamp of a "setup.wav" block: unlike the other ".wav" files a date of 0 has no form of its own.
std::string setup_stamp() {
  const wave_def_t& w = wave_def;
  const int d = w.wave_date, n = w.wave_index;
  if (w.isteer == 1 && n <= 9999) return " " + list_text(w.iidate);
  if (n > 9999) return ffmt::i(d, 8) + ffmt::i(n, 10);
  return ffmt::i(d / 10, 7) + ffmt::i(n + (d % 10) * 100000, 6);
}

// n values free-format from the reader's next line on; a value that cannot be read stops the run.
void read_row(card_file& f, int n, float* out, const std::string& item) {
  list_reader r(f);
  for (int k = 0; k < n; ++k) {
    r.read(out[k]);
    if (!r.ok() || r.last_null()) {
      r.finish();
      read_stop(item, f);
    }
  }
  r.finish();
}

// The depths of the depth file in grid orientation, with the structure cells' depths over them: a
// feature its depth, a run-up cell its top and a mound its crest as negative depths.
std::vector<float> user_depths(int nig, int njg) {
  const wave_def_t& w = wave_def;
  card_file f;
  if (!f.open(rtrim_blanks(w.depfile))) missing_input(&wave_def_t::depfile);
  int ni = 0, nj = 0;
  {
    std::string first;
    if (!f.read_line(first)) read_stop("NI, NJ", f);
    list_reader r(first);
    r >> ni >> nj;
    if (!r.ok() || ni != nig || nj != njg) read_stop("NI, NJ", f);
  }
  std::vector<float> dep(static_cast<std::size_t>(ni) * static_cast<std::size_t>(nj));
  auto at = [&dep, ni](int i, int j) -> float& {
    return dep[static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(ni) + static_cast<std::size_t>(i - 1)];
  };
  for (int j = nj; j >= 1; --j) read_row(f, ni, &at(1, j), "depth row j = " + std::to_string(j));
  for (std::size_t n = 0; n < w.feat_i.size(); ++n) at(w.feat_i[n], w.feat_j[n]) = w.feat_d[n];
  for (std::size_t n = 0; n < w.runup_i.size(); ++n) at(w.runup_i[n], w.runup_j[n]) = -w.runup_elev[n];
  for (std::size_t n = 0; n < w.mound_i.size(); ++n) at(w.mound_i[n], w.mound_j[n]) = -w.mound_crest[n];
  return dep;
}

// One block of "setup.dat": a record per column from the far column back, each record the column's rows
// from the far row back, 16 values a line.
void write_pass_block(const wave_out_file& f, int nxl, int nyl, int width, int decimals, float (*value)(int, int)) {
  for (int i = nxl; i >= 1; --i) {
    std::string s;
    for (int j = nyl, k = 1; j >= 1; --j, ++k) {
      s += ffmt::f(value(i, j), width, decimals);
      if (k % 16 == 0 && j > 1) s += '\n';
    }
    put(f, s);
  }
}

// The first view's set-up, run-up and breaking flags, in the second view's frame (turned by half a turn:
// the first view wrote from its far corner), merged into this view's by the larger value.
void merge_first_view(card_file& f, int nxl, int nyl) {
  wave_def_t& w = wave_def;
  std::vector<float> rec(static_cast<std::size_t>(nyl));
  for (int b = 1; b <= 3; ++b) {
    for (int i = 1; i <= nxl; ++i) {
      read_row(f, nyl, rec.data(), "first view block " + std::to_string(b) + ", column " + std::to_string(i));
      for (int j = 1; j <= nyl; ++j) {
        const float v = rec[static_cast<std::size_t>(j - 1)];
        if (b == 1) w.setup_wav(i, j) = std::max(v, w.setup_wav(i, j));
        if (b == 2) w.runup_wav(i, j) = std::max(v, w.runup_wav(i, j));
        if (b == 3 && static_cast<int>(std::lround(v)) > w.ibr_wav(i, j)) w.ibr_wav(i, j) = 1;
      }
    }
  }
}

}  // namespace

void setup_results() {
  wave_def_t& w = wave_def;
  const int nxl = w.imax, nyl = w.jmax;
  // A spectrum without a march (calm, or a second view with nothing to transform) has no set-up.
  if (!w.setup_wav.allocated() || w.setup_wav.size() != w.nmax * w.nmax || w.pass_calm || w.pass_skipped)
    setup_start();
  array2<float>& s_w = w.setup_wav;
  array2<float>& ru = w.runup_wav;
  ru.fill(0.0f);
  const float wl = w.irunup == 2 ? 0.0f : w.eta_in;
  if (w.irs < 2) {
    for (int j = 1; j <= nyl; ++j)
      for (int i = 1; i <= nxl; ++i) ru(i, j) = s_w(i, j) + wl + w.hgt_wav(i, j) / 2.0f;
    return;
  }

  if (w.setup_out && w.kout >= 0 && w.iview_pass != view_pass_first && w.iorvid == 0)
    put(w.setup_out, setup_stamp());
  wave_out_file pass_out;
  card_file pass_in;
  if (w.iview_pass == view_pass_first) {
    note_output(pass_file, "wave model's two-pass set-up file");
    pass_out = open_wave_output(pass_file, false);
    const int n = w.wave_index;
    put(pass_out, " " + list_text(w.isteer == 1 && n < 10000 ? w.iidate : n));
  } else if (w.iview_pass == view_pass_second) {
    if (!pass_in.open_own(pass_file)) diag_lib::diag_print_error(std::string("Could not find file: ") + pass_file);
    double t = 0.0;
    {
      list_reader r(pass_in);
      r >> t;
      if (!r.ok() || r.last_null()) {
        r.finish();
        read_stop("time stamp", pass_in);
      }
    }
    const long long stamp = static_cast<long long>(t);
    w.wave_index = static_cast<int>(stamp % 100000);
    w.wave_date = static_cast<int>(stamp / 100000);
  }

  const int nig = w.turned ? w.NJ : w.NI, njg = w.turned ? w.NI : w.NJ;
  const std::vector<float> dep = user_depths(nig, njg);
  const float hs0 = w.hs_in;
  auto ge = [&](int i, int j) { return i >= 1 && i <= nxl && j >= 1 && j <= nyl && s_w(i, j) >= 0.01f; };
  for (int j = 1; j <= nyl; ++j) {
    for (int i = 1; i <= nxl; ++i) {
      const float h = w.hgt_wav(i, j);
      int gi = 0, gj = 0;
      grid_of(w.imod, nig, njg, i, j, gi, gj);
      const float df =
          std::max(-20.0f, dep[static_cast<std::size_t>(gj - 1) * static_cast<std::size_t>(nig) + static_cast<std::size_t>(gi - 1)]);
      const float s0 = s_w(i, j);
      if (s0 == 0.0f && h > 0.001f && hs0 > w.dtot(i, j)) {
        s_w(i, j) = h / 2.0f;
        w.dtot(i, j) = h / 2.0f;
      }
      const float s = s_w(i, j);
      float r = h / 2.0f + s;
      if (s == 0.0f && h < hs0 / 4.0f) r = 0.0f;
      float& rv = ru(i, j);
      if (s0 > 0.01f) {
        if (i == 1 || i == nxl) {
          rv = r;
        } else if (j == 1 || j == nyl) {
          // At the edge of the set-up zone on the first and last rows.
          rv = r;
          const int ja = j == 1 ? j + 1 : j - 1;
          if (w.iactive(i, j) != wave_cell::edge_open && !(ge(i - 1, j) && ge(i + 1, j) && ge(i, ja))) rv = std::max(2.5f * s0, rv);
        } else {
          rv = h <= 1.0e-5f ? 0.0f : std::max(2.5f * s0, r);
        }
      } else {
        rv = r;
      }
      if (s + w.eta_in + df < 0.0f && w.dtot(i, j) > 0.0f) s_w(i, j) = w.dtot(i, j) - df - w.eta_in;
      if (rv >= 1.0e-7f && w.irunup != 2) {
        s_w(i, j) += w.eta_in;
        rv += w.eta_in;
      }
    }
  }

  if (pass_out) {
    write_pass_block(pass_out, nxl, nyl, 7, 3, [](int i, int j) { return wave_def.setup_wav(i, j); });
    write_pass_block(pass_out, nxl, nyl, 9, 4, [](int i, int j) { return wave_def.runup_wav(i, j); });
    write_pass_block(pass_out, nxl, nyl, 6, 0,
                     [](int i, int j) { return static_cast<float>(wave_def.ibr_wav(i, j)); });
    wave_flush(pass_out);
  } else if (w.iview_pass == view_pass_second) {
    merge_first_view(pass_in, nxl, nyl);
  }
}

void setup_block() {
  const wave_def_t& w = wave_def;
  if (!w.setup_out || w.irs < 2 || w.kout < 0 || w.iorvid != 0 || w.iview_pass == view_pass_first) return;
  const wave_out_file& f = w.setup_out;
  const int njg = w.turned ? w.NI : w.NJ;
  for (int jg = njg; jg >= 1; --jg) put(f, field_row(w.setup_wav, jg, 7, 3));
  for (int jg = njg; jg >= 1; --jg) put(f, field_row(w.runup_wav, jg, 9, 4));
  // Where the level falls the direction is turned back.
  array2<float> dir("setup_dir");
  dir.allocate(w.nmax, w.nmax);
  for (int j = 1; j <= w.jmax; ++j)
    for (int i = 1; i <= w.imax; ++i) dir(i, j) = w.setup_wav(i, j) >= 0.0f ? w.dir_wav(i, j) : w.dir_wav(i, j) - 180.0f;
  for (int jg = njg; jg >= 1; --jg) put(f, field_row(dir, jg, 6, 0));
  wave_flush(f);
}

}  // namespace zefrin::wave_lib
