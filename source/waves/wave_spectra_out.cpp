// Point output of the wave model: the directional spectra kept by the march at the selected output cells
// and the nest output points, written back on the spectrum file's frequencies and direction bins (nest
// output file, "nst.dat", "wav.spc", observed spectra), and one line of integral results per selected
// cell (selected heights) with the unit discharge over the structure or beach in front of it.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/fortran_format.h"
#include "utilities/math_const.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

namespace zefrin::wave_lib {

namespace {

void put(const wave_out_file& f, const std::string& text) {
  if (!f) return;
  wave_write(f, text);
}

// The local cell of a grid cell (I, J) in the frame of the current spectrum.
void cell_of(int gi, int gj, int& il, int& jl) {
  const wave_def_t& w = wave_def;
  const int nig = w.turned ? w.NJ : w.NI, njg = w.turned ? w.NI : w.NJ;
  local_of(w.imod, nig, njg, gi, gj, il, jl);
}

int observed_count() {
  const wave_def_t& w = wave_def;
  return std::min(std::abs(w.kout), static_cast<int>(w.kout_i.size()));
}

// Time stamp of the point files: a plain index is indented by five blanks.
std::string point_stamp() {
  const wave_def_t& w = wave_def;
  if (w.wave_date < 1) return "     " + ffmt::i(w.wave_index, 8);
  return stamp_record(false);
}

// The run's direction profile of each run frequency on the input's direction bins: R(f, k), f 1..nfreq,
// k 1..ndir_in. After the fast mode merged the bins, the few run bins are spread over the input's bins by
// linear interpolation, and each frequency is scaled so that its energy over the input bins is the run's.
std::vector<float> profiles(int p) {
  const wave_def_t& w = wave_def;
  const int nf = w.nfreq, nd = w.ndir_in, n2 = w.ndir;
  std::vector<float> r(static_cast<std::size_t>((nf + 1) * (nd + 1)), 0.0f);
  auto at = [&](int f, int k) -> float& { return r[static_cast<std::size_t>(f * (nd + 1) + k)]; };
  if (!w.spec_out.allocated() || p < 1 || p > w.spec_out.size() / (wave_limits::mfreq * wave_limits::mdir))
    return r;
  auto e = [&](int f, int d) { return w.spec_out(p, f, d); };
  if (w.fastmode < 2 || n2 < 2) {
    for (int f = 1; f <= nf; ++f)
      for (int k = 1; k <= std::min(nd, wave_limits::mdir); ++k) at(f, k) = e(f, k);
    return r;
  }
  const float rho = static_cast<float>(nd - 1) / static_cast<float>(n2 - 1);
  const float dth_in = w.iview >= view_opposite ? pi_f / static_cast<float>(nd) : pi_f / static_cast<float>(nd + 1);
  for (int f = 1; f <= nf; ++f) {
    double run = 0.0, shape = 0.0;
    for (int d = w.idir1; d <= n2; ++d) run += static_cast<double>(e(f, d));
    for (int k = 1; k <= nd; ++k) {
      const int n = std::min(static_cast<int>(static_cast<float>(k - 1) / rho), n2 - 1);
      const float wt = (static_cast<float>(n + 1) * rho - static_cast<float>(k - 1)) / rho;
      at(f, k) = wt * e(f, n + 1) + (1.0f - wt) * e(f, std::min(n + 2, n2));
      shape += static_cast<double>(at(f, k));
    }
    const float c = shape > 0.0 ? static_cast<float>(run * static_cast<double>(w.dtheta) /
                                                     (shape * static_cast<double>(dth_in)))
                                : 0.0f;
    for (int k = 1; k <= nd; ++k) at(f, k) *= c;
  }
  return r;
}

}  // namespace

// Spectral density of the selected cells and nest points that lie in output column ii, as the march
// leaves the column; the first column clears what an earlier pass kept.
void keep_point_spectra(int ii) {
  wave_def_t& w = wave_def;
  const int nk = std::abs(w.kout), npts = nk + std::max(w.inest, 0);
  if (npts == 0) return;
  constexpr int mf = wave_limits::mfreq, md = wave_limits::mdir;
  if (!w.spec_out.allocated() || w.spec_out.size() != npts * mf * md) {
    w.spec_out.allocate(npts, mf, md);
  } else if (ii == 1) {
    w.spec_out.fill(0.0f);
  }
  auto keep = [&](int p, int gi, int gj) {
    int il = 0, jl = 0;
    cell_of(gi, gj, il, jl);
    if (il != ii || jl < 1 || jl > w.jmax) return;
    for (int d = w.idir1; d <= w.ndir; ++d)
      for (int f = 1; f <= w.nfreq; ++f) w.spec_out(p, f, d) = w.ecol(jl, f, d) / w.dfreq(f) / w.dtheta;
  };
  if (w.kout > 0) {
    for (int k = 0; k < observed_count(); ++k)
      keep(k + 1, w.kout_i[static_cast<std::size_t>(k)], w.kout_j[static_cast<std::size_t>(k)]);
  }
  for (std::size_t m = 0; m < w.inest_i.size(); ++m)
    keep(nk + static_cast<int>(m) + 1, w.inest_i[m], w.inest_j[m]);
}

std::string spectral_lines(int p) {
  const wave_def_t& w = wave_def;
  const int nf = w.nfreq, nd = w.ndir_in, nfin = w.nfreq_in;
  const std::vector<float> r = profiles(p);
  auto at = [&](int f, int k) { return r[static_cast<std::size_t>(f * (nd + 1) + k)]; };
  std::string s;
  for (int m = 1; m <= nfin; ++m) {
    const float phi = w.freq_in(m);
    for (int k = 1; k <= nd; ++k) {
      float v = 0.0f;
      if (nf < 1 || phi < w.freq(1)) {
        v = 0.0f;
      } else if (phi == w.freq(1)) {
        v = at(1, k);
      } else if (phi > w.freq(nf)) {
        // Above the run's last frequency the density falls linearly to zero at the input's last one.
        const float top = w.freq_in(nfin);
        v = at(nf, k) * (top - phi) / (top - w.freq(nf));
      } else {
        int a = 1;
        while (a + 1 < nf && w.freq(a + 1) < phi) ++a;
        const float df = w.freq(a + 1) - w.freq(a);
        v = at(a, k) * (w.freq(a + 1) - phi) / df + at(a + 1, k) * (phi - w.freq(a)) / df;
      }
      s += " " + ffmt::f(v, 8, 3);
      if (k % 17 == 0 || k == nd) s += '\n';
    }
  }
  return s;
}

void nest_spectra() {
  wave_def_t& w = wave_def;
  if (w.inest <= 0) return;
  const int nk = std::abs(w.kout);
  // A calm or skipped pass never turned its wind direction into radians.
  const float wind_deg = w.pass_calm || w.pass_skipped ? w.wind_dir : w.wind_dir / deg2rad_f;
  std::string block;
  for (std::size_t n = 0; n < w.inest_i.size(); ++n) {
    const int gi = w.inest_i[n], gj = w.inest_j[n];
    int il = 0, jl = 0;
    cell_of(gi, gj, il, jl);
    float xc = 0.5f * w.dx_wav(gi), yc = 0.5f * w.dy_wav(gj);
    for (int k = 1; k < gi; ++k) xc += w.dx_wav(k);
    for (int k = 1; k < gj; ++k) yc += w.dy_wav(k);
    const float x = w.x0_wav + xc * w.cosazim_wav - yc * w.sinazim_wav;
    const float y = w.y0_wav + xc * w.sinazim_wav + yc * w.cosazim_wav;
    const float per = w.per_wav(il, jl);
    block += point_stamp() + ffmt::f(w.wind_speed, 8, 2) + ffmt::f(wind_deg, 8, 2) +
             ffmt::f(per > 0.0f ? 1.0f / per : 0.0f, 8, 4) + ffmt::f(w.eta_in, 8, 2) + ffmt::f(x, 15, 2) +
             ffmt::f(y, 15, 2) + ffmt::f(w.hgt_pass(il, jl), 8, 3) + "\n";
    block += spectral_lines(nk + static_cast<int>(n) + 1);
  }
  if (w.iview_pass <= view_pass_first) {
    put(w.nest_out, block);
    if (w.nst_on == 1) put(w.nst_out, block);
  } else {
    put(w.wavspc_out, block);
  }
  for (const wave_out_file* f : {&w.nest_out, &w.nst_out, &w.wavspc_out})
    if (*f) wave_flush(*f);
  // A first view writes nothing more of these spectra; the second view keeps its own.
  if (w.iview_pass == view_pass_first && w.spec_out.allocated()) w.spec_out.fill(0.0f);
}

float unit_discharge(int i, int j, int gi, int gj) {
  const wave_def_t& w = wave_def;
  if (w.dtot(i, j) <= 0.001f) return 0.0f;
  if (w.icur == 0) {
    bool listed = false;
    for (std::size_t k = 0; k < w.runup_i.size() && !listed; ++k) listed = w.runup_i[k] == gi && w.runup_j[k] == gj;
    for (std::size_t k = 0; k < w.mound_i.size() && !listed; ++k) listed = w.mound_i[k] == gi && w.mound_j[k] == gj;
    if (!listed) return 0.0f;
  }
  const bool currents = w.icur >= 1 && w.ucur_loc.allocated();
  float sum = 0.0f;
  int count = 0;
  for (int ip = std::max(1, i - 14); ip <= i; ++ip) {
    const float d = w.dtot(ip, j);
    if (d < 0.01f) continue;
    if (w.icur >= 1) {
      const float u = currents ? w.ucur_loc(ip, j) : 0.0f, v = currents ? w.vcur_loc(ip, j) : 0.0f;
      sum += std::sqrt(u * u + v * v) * d;
    } else {
      const float k = w.ibr_wav(ip, j) != 0 ? 2.2f : 0.18f;
      sum += k * std::pow(wave_const::gravity, 0.55f) * std::pow(w.hgt_wav(ip, j), 1.45f) * std::pow(w.per_wav(ip, j), 0.1f);
    }
    ++count;
  }
  // A window without a cell deep enough carries nothing.
  return count > 0 ? sum / static_cast<float>(count) : 0.0f;
}

void observation_out() {
  wave_def_t& w = wave_def;
  if (observed_count() >= 1 && w.iorvid != 2) {
    std::string spectra, heights;
    for (int k = 0; k < observed_count(); ++k) {
      const int gi = w.kout_i[static_cast<std::size_t>(k)], gj = w.kout_j[static_cast<std::size_t>(k)];
      int il = 0, jl = 0;
      cell_of(gi, gj, il, jl);
      if (w.kout > 0) {
        spectra += point_stamp() + ffmt::i(gi, 5) + ffmt::i(gj, 5) + ffmt::i(w.imod * 90, 5) +
                   ffmt::f(w.hgt_wav(il, jl), 8, 3) + "\n";
        spectra += spectral_lines(k + 1);
      }
      const float run_up = w.runup_wav.allocated() ? w.runup_wav(il, jl) : 0.0f;
      heights += point_stamp() + " " + ffmt::i(gi, 4) + " " + ffmt::i(gj, 4) + ffmt::f(w.hgt_wav(il, jl), 7, 3) +
                 ffmt::f(w.per_wav(il, jl), 6, 2) + ffmt::f(w.dir_wav(il, jl), 7, 1) + " " +
                 ffmt::f(w.hswell(il, jl), 7, 2) + ffmt::f(w.tswell(il, jl), 6, 2) + ffmt::f(w.dirswell(il, jl), 7, 1) +
                 " " + ffmt::f(w.hsea(il, jl), 7, 2) + ffmt::f(w.tsea(il, jl), 6, 2) + ffmt::f(w.dirsea(il, jl), 7, 1) +
                 ffmt::i(w.ibr_wav(il, jl), 6) + ffmt::f(run_up, 7, 3) +
                 ffmt::f(unit_discharge(il, jl, gi, gj), 7, 2) + "\n";
    }
    if (w.kout > 0) put(w.obse_out, spectra);
    put(w.selht_out, heights);
    for (const wave_out_file* f : {&w.obse_out, &w.selht_out})
      if (*f) wave_flush(*f);
  }
  if (w.spec_out.allocated()) w.spec_out.fill(0.0f);
}

void point_cells_check() {
  const wave_def_t& w = wave_def;
  const int nig = w.turned ? w.NJ : w.NI, njg = w.turned ? w.NI : w.NJ;
  auto check = [&](const char* what, int gi, int gj) {
    if (gi >= 1 && gi <= nig && gj >= 1 && gj <= njg) return;
    diag_lib::diag_print_error(std::string(what) + " outside the wave grid: " + std::to_string(gi) + " " +
                                   std::to_string(gj),
                               "  File: " + rtrim_blanks(w.optsfile));
  };
  for (std::size_t k = 0; k < w.kout_i.size(); ++k) check("Selected output cell", w.kout_i[k], w.kout_j[k]);
  for (std::size_t k = 0; k < w.inest_i.size(); ++k) check("Nest output point", w.inest_i[k], w.inest_j[k]);
}

}  // namespace zefrin::wave_lib
