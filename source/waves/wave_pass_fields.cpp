// Per-pass inputs of the local frame: the current field (from the flow model or the current file), the
// wind field of a wind field file, the block cells of "block.dat" and the lists of reflecting cells the
// column march uses.
#include <algorithm>
#include <cmath>
#include <string>

#include "main/zefrin_def.h"
#include "steering/steering_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/fortran_format.h"
#include "utilities/math_const.h"
#include "waves/wave_column.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

namespace zefrin::wave_lib {

namespace {

// Grid vector (u, v) as seen in the local frame of corner imod.
void turn_vector(int imod, float u, float v, float& ul, float& vl) {
  switch (imod) {
    case 1: ul = v; vl = -u; break;
    case 2: ul = -u; vl = -v; break;
    case 3: ul = -v; vl = u; break;
    default: ul = u; vl = v; break;
  }
}

// Grid sizes in grid orientation while a pass may have turned NI and NJ.
void grid_sizes_now(int& nif, int& njf) {
  const wave_def_t& w = wave_def;
  nif = w.turned ? w.NJ : w.NI;
  njf = w.turned ? w.NI : w.NJ;
}

// The current at cell corners: the mean of the cells that meet there.
void corner_currents() {
  wave_def_t& w = wave_def;
  const int ni = w.NI, nj = w.NJ;
  for (int j = 1; j <= nj + 1; ++j) {
    for (int i = 1; i <= ni + 1; ++i) {
      float su = 0.0f, sv = 0.0f;
      int n = 0;
      for (int jc = j - 1; jc <= j; ++jc) {
        for (int ic = i - 1; ic <= i; ++ic) {
          if (ic < 1 || jc < 1 || ic > ni || jc > nj) continue;
          su += w.ucur_loc(ic, jc);
          sv += w.vcur_loc(ic, jc);
          ++n;
        }
      }
      w.ucur_cor(i, j) = n > 0 ? su / static_cast<float>(n) : 0.0f;
      w.vcur_cor(i, j) = n > 0 ? sv / static_cast<float>(n) : 0.0f;
    }
  }
}

// First value of an index line; false when the line holds none that reads.
bool index_of(const std::string& line, long long& idx) {
  return list_read_text(std::string_view(line).substr(0, std::min<std::size_t>(line.size(), 180)), idx) == io_ok;
}

void read_current_record() {
  wave_def_t& w = wave_def;
  int nif = 0, njf = 0;
  grid_sizes_now(nif, njf);
  card_file& f = w.cur_in;
  const bool opened = !w.cur_open;
  if (opened) {
    const std::string n = rtrim_blanks(w.curfile);
    f = card_file{};
    if (!f.open(n)) missing_input(&wave_def_t::curfile);
    w.cur_open = true;
  }
  if (opened || w.icur >= 2) {
    int nx = 0, ny = 0;
    if (list_read(f, nx, ny) != io_ok) read_stop("current field size", f);
    if (nx != nif || ny != njf) {
      diag_lib::diag_print_error(" current field size does not match depth grid size",
                                 "  File: " + f.name() + ", line " + std::to_string(f.last_line_number()));
    }
  }
  std::string line;
  long long idx = 0;
  if (!f.read_line(line) || !index_of(line, idx)) read_stop("current field index", f);
  console_line("Current Index =" + ffmt::i(idx, 12));
  for (int j = njf; j >= 1; --j) {
    list_reader r(f);
    for (int i = 1; i <= nif; ++i) {
      float u = 0.0f, v = 0.0f;
      r >> u >> v;
      if (!r.ok() || r.last_null())
        read_stop("current (" + std::to_string(i) + ", " + std::to_string(j) + ")", f);
      if (!std::isfinite(u) || !std::isfinite(v)) {
        r.finish();
        check_value("current (" + std::to_string(i) + ", " + std::to_string(j) + ")", std::isfinite(u) ? v : u, f);
      }
      int il = 0, jl = 0;
      local_of(w.imod, nif, njf, i, j, il, jl);
      turn_vector(w.imod, u, v, w.ucur_loc(il, jl), w.vcur_loc(il, jl));
    }
  }
  if (w.igrav >= 1) {
    for (int j = 1; j <= w.NJ; ++j) {
      for (int i = 1; i <= w.NI; ++i) {
        w.ucur_loc(i, j) *= 1.2f;
        w.vcur_loc(i, j) *= 1.2f;
      }
    }
  }
  // Look ahead: the next record's index line stays for the next pass; at the end the file starts over.
  if (f.read_line(line)) {
    if (!index_of(line, idx) && !(w.icur >= 2 && list_read_text(line, idx, idx) == io_ok)) {
      diag_lib::diag_print_error("Current Input Index Error",
                                 "  File: " + f.name() + ", line " + std::to_string(f.last_line_number()));
    }
    f.backspace();
  } else {
    f = card_file{};
    w.cur_open = false;
    w.icur = 3;
  }
}

// One record of the wind field file: its index line, then NY rows of NX pairs, top row first. An index
// line that does not read (the end of the file among them) starts the file over after its header line.
// A kept record is turned into the local frame; the cell with the strongest wind gives its direction
// (local frame, degrees), the first such cell in the file's order.
void read_wind_record(bool keep, float& top, float& top_dir) {
  wave_def_t& w = wave_def;
  int nif = 0, njf = 0;
  grid_sizes_now(nif, njf);
  card_file& f = w.wind_in;
  std::string line;
  long long idx = 0;
  if (!f.read_line(line) || !index_of(line, idx)) {
    f.rewind();
    f.read_line(line);
    if (!f.read_line(line) || !index_of(line, idx)) read_stop("wind field index", f);
  }
  console_line("Wind Index =" + ffmt::i(idx, 12));
  for (int j = njf; j >= 1; --j) {
    list_reader r(f);
    for (int i = 1; i <= nif; ++i) {
      float u = 0.0f, v = 0.0f;
      r >> u >> v;
      if (!r.ok() || r.last_null()) read_stop("wind (" + std::to_string(i) + ", " + std::to_string(j) + ")", f);
      if (!std::isfinite(u) || !std::isfinite(v)) {
        r.finish();
        check_value("wind (" + std::to_string(i) + ", " + std::to_string(j) + ")", std::isfinite(u) ? v : u, f);
      }
      if (!keep) continue;
      int il = 0, jl = 0;
      local_of(w.imod, nif, njf, i, j, il, jl);
      float& ul = w.wx_loc(il, jl);
      float& vl = w.wy_loc(il, jl);
      turn_vector(w.imod, u, v, ul, vl);
      const float sp = std::sqrt(ul * ul + vl * vl);
      if (sp > top) {
        top = sp;
        top_dir = std::atan2(vl, ul + 0.0001f) / deg2rad_f;
      }
    }
  }
}

// The wind field of a pass: the records of the wind cycles already done are passed over (a later call of
// a coupled run passes over none), then one is read into the local frame. The pass wind is half the mean
// speed, blowing as the strongest cell. Without incident waves the first column is left dry and the
// waves start from the wind's direction.
void wind_fields() {
  wave_def_t& w = wave_def;
  if (w.windfile_on < 1) return;
  if (!w.wx_loc.allocated() || w.wx_loc.ubound(1) != w.nmax) {
    w.wx_loc.allocate(w.nmax, w.nmax);
    w.wy_loc.allocate(w.nmax, w.nmax);
    w.wx_loc.fill(0.0f);
    w.wy_loc.fill(0.0f);
  }
  if (w.iview_pass == view_pass_second) {
    // The second view runs from the opposite corner of the first's: the first view's field, half a turn
    // round, so that the wind keeps its place and its direction on the grid.
    const int ni = w.NI, nj = w.NJ;
    array2<float> u, v;
    u = w.wx_loc;
    v = w.wy_loc;
    for (int j = 1; j <= nj; ++j) {
      for (int i = 1; i <= ni; ++i) {
        w.wx_loc(i, j) = -u(ni + 1 - i, nj + 1 - j);
        w.wy_loc(i, j) = -v(ni + 1 - i, nj + 1 - j);
      }
    }
    return;
  }
  w.wx_loc.fill(0.0f);
  w.wy_loc.fill(0.0f);
  const bool later_call = zefrin_def.noptset == optset_inline_waves && steering_def.nsteer >= 2;
  float top = -1.0f, top_dir = 0.0f, unused = 0.0f;
  for (int k = 1; k <= (later_call ? 0 : w.ncycle_wind); ++k) read_wind_record(false, unused, unused);
  read_wind_record(true, top, top_dir);
  float sum = 0.0f;
  for (int j = 1; j <= w.NJ; ++j)
    for (int i = 1; i <= w.NI; ++i) sum += std::sqrt(w.wx_loc(i, j) * w.wx_loc(i, j) + w.wy_loc(i, j) * w.wy_loc(i, j));
  w.wind_speed = sum / static_cast<float>(2 * w.NI * w.NJ);
  w.wind_dir = top_dir;
  console_line("Max internal-grid wind (m/sec, deg)=" + ffmt::f(top, 10, 3) + ffmt::f(top_dir, 10, 3));
  console_line(" ");
  if (w.hs_in < 0.005f && w.wind_speed >= 0.1f) {
    for (int j = 1; j <= w.NJ; ++j) w.dtot(1, j) = -100.0f;
    w.peak_dir = w.wind_dir * deg2rad_f;
    w.peak_dir_out = w.peak_dir;
  }
}

}  // namespace

void current_fields() {
  wave_def_t& w = wave_def;
  column_allocate();
  w.ucur_loc.fill(0.0f);
  w.vcur_loc.fill(0.0f);
  int nif = 0, njf = 0;
  grid_sizes_now(nif, njf);
  if (zefrin_def.noptset == optset_inline_waves) {
    if (w.ucur_wav.allocated()) {
      for (int j = 1; j <= njf; ++j) {
        for (int i = 1; i <= nif; ++i) {
          int il = 0, jl = 0;
          local_of(w.imod, nif, njf, i, j, il, jl);
          float u = w.ucur_wav(i, j), v = w.vcur_wav(i, j);
          turn_vector(w.imod, u, v, u, v);
          w.ucur_loc(il, jl) = u < -900.0f ? 0.0f : u;
          w.vcur_loc(il, jl) = v < -900.0f ? 0.0f : v;
        }
      }
    }
  } else if (w.icur >= 1 && w.iview_pass != view_pass_second) {
    read_current_record();
  }
  corner_currents();
  wind_fields();
}

void block_cells() {
  wave_def_t& w = wave_def;
  w.block_on = 0;
  w.block_i.clear();
  w.block_j.clear();
  if (!file_exists("block.dat")) return;
  w.block_on = 1;
  console_line(" *** block.dat FILE FOUND ***");
  console_line("     Read block cell file");
  console_line(" ");
  card_file f;
  if (!f.open("block.dat")) diag_lib::diag_print_error("Could not open file: block.dat");
  int n = 0;
  if (list_read(f, n) != io_ok) read_stop("number of block cells", f);
  for (int k = 1; k <= n; ++k) {
    int i = 0, j = 0;
    if (list_read(f, i, j) != io_ok) read_stop("block cell " + std::to_string(k), f);
    if (i < 1 || i > w.NI || j < 1 || j > w.NJ) {
      diag_lib::diag_print_error("Cell outside the wave grid: " + std::to_string(i) + " " + std::to_string(j),
                                 "  File: block.dat, line " + std::to_string(f.last_line_number()));
    }
    if (i == 1) continue;  // the offshore column is never blocked
    w.dtot(i, j) = 0.0f;
    w.block_i.push_back(i);
    w.block_j.push_back(j);
  }
}

void block_codes() {
  wave_def_t& w = wave_def;
  array2<int>& code = w.iactive;
  for (std::size_t n = 0; n < w.block_i.size(); ++n) {
    const int i = w.block_i[n], j = w.block_j[n];
    code(i, j) = wave_cell::blocked;
    if (j + 1 <= w.NJ && code(i, j + 1) == wave_cell::wall_below) code(i, j + 1) = wave_cell::edge_open;
    if (j - 1 >= 1 && code(i, j - 1) == wave_cell::wall_above) code(i, j - 1) = wave_cell::edge_open;
  }
}

void reflection_lists() {
  wave_def_t& w = wave_def;
  const int ni = w.NI, nj = w.NJ;
  const array2<int>& code = w.iactive;
  auto wall = [&](int i, int j) {
    return i >= 1 && i <= ni && j >= 1 && j <= nj && wave_cell::beside_land(code(i, j));
  };
  auto open = [&](int i, int j) { return i >= 1 && i <= ni && j >= 1 && j <= nj && code(i, j) == wave_cell::dry; };
  // A cell's reflection coefficient: from the field file (option 2 or more) at its grid cell, the option's
  // single value where there is no file or the file's value is above 1.
  auto coef = [&](int option, const array2<float>& field, float single, int i, int j) {
    if (option < 2 || !field.allocated()) return single;
    int gi = 0, gj = 0, nif = 0, njf = 0;
    grid_sizes_now(nif, njf);
    grid_of(w.imod, nif, njf, i, j, gi, gj);
    const float c = field(gi, gj);
    return c > 1.0f ? single : c;
  };
  w.fref_i.clear();
  w.fref_j.clear();
  w.fref_ang.clear();
  if (w.iark >= 1) {
    for (int j = 2; j <= nj; ++j) {
      for (int i = 2; i <= ni; ++i) {
        if (code(i, j) != wave_cell::wall_below && code(i, j) != wave_cell::wall_above) continue;
        if (static_cast<int>(w.fref_i.size()) >= wave_limits::nfref) {
          console_line("Total forward reflection cells  =" + ffmt::i(static_cast<long long>(w.fref_i.size()) + 1, 8));
          diag_lib::diag_print_error("Total forward reflection cells >" + ffmt::i(wave_limits::nfref, 8),
                                     "Need to increase total reflection cells", "allowed -- Stop run");
        }
        // The wall's slope against the march axis, from the reflecting cells around it: a diagonal
        // neighbour alone makes it 45 degrees (positive when the wall rises along the march), a diagonal
        // and a straight neighbour 30.
        float ang = 0.0f;
        const bool rise = wall(i + 1, j + 1) || wall(i - 1, j - 1);
        const bool fall = wall(i + 1, j - 1) || wall(i - 1, j + 1);
        if (rise != fall) {
          ang = rise ? 45.0f : -45.0f;
          if (wall(i - 1, j) || wall(i + 1, j)) ang = rise ? 30.0f : -30.0f;
        }
        const float c = coef(w.iark, w.fref_field, w.ark, i, j);
        w.fref_i.push_back(i);
        w.fref_j.push_back(j);
        w.fref_ang.push_back(ang);
        w.fref_coef(static_cast<int>(w.fref_i.size())) = c;
      }
    }
    console_line("Total forward reflection cells  =" + ffmt::i(static_cast<long long>(w.fref_i.size()), 8));
    console_line(" ");
  }
  w.bref_i.clear();
  w.bref_j.clear();
  w.bref_ang.clear();
  if (w.iarkr >= 1) {
    for (int j = 1; j <= nj; ++j) {
      for (int i = 1; i <= ni - 1; ++i) {
        if (code(i, j) == wave_cell::dry || code(i + 1, j) != wave_cell::dry) continue;
        if (static_cast<int>(w.bref_i.size()) >= wave_limits::nbref) {
          console_line("Total backward reflection cells =" + ffmt::i(static_cast<long long>(w.bref_i.size()) + 1, 8));
          diag_lib::diag_print_error("Total backward reflection cells >" + ffmt::i(wave_limits::nbref, 8),
                                     "Need to increase total reflection cells", "allowed -- Stop run");
        }
        // The wall's slope from the land beside the cell (30 degrees) or beside the cell behind it (45).
        // Beyond the grid's sides the wall goes on as in the side row: a wall that meets a side of the
        // grid ends there in the grid only, and its last cell sends the waves straight back like the others
        // (turned by 60 degrees they would run along the open side and come back in as new energy).
        auto dry_side = [&](int ic, int jc) { return open(ic, std::clamp(jc, 1, nj)); };
        float ang = 0.0f;
        if (dry_side(i, j + 1) != dry_side(i, j - 1)) {
          ang = dry_side(i, j + 1) ? -30.0f : 30.0f;
        } else if (dry_side(i - 1, j + 1) != dry_side(i - 1, j - 1)) {
          ang = dry_side(i - 1, j + 1) ? -45.0f : 45.0f;
        }
        const float c = coef(w.iarkr, w.bref_field, w.arkr, i, j);
        w.bref_i.push_back(i);
        w.bref_j.push_back(j);
        w.bref_ang.push_back(ang);
        w.bref_coef(static_cast<int>(w.bref_i.size())) = c;
      }
    }
    console_line("Total backward reflection cells =" + ffmt::i(static_cast<long long>(w.bref_i.size()), 8));
    console_line(" ");
  }
}

}  // namespace zefrin::wave_lib
