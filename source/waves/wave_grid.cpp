// The wave grid: the depth file (size, depths, clipping, thresholds, cell widths), the water-level file of
// a stand-alone run, and the depth and water level refreshed at the start of every pass.
#include <algorithm>
#include <cmath>

#include "main/zefrin_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "waves/wave_column.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

namespace zefrin::wave_lib {

namespace {

// One free-format read of n values starting on the next line; false at the end of the file (a value
// that is not a number stops the run).
bool read_values(card_file& f, int n, float* out, const std::string& item) {
  // A row may run over several lines, since one reader serves all n values. finish() is called on
  // every way out, before the file is used again or named in a stop.
  list_reader r(f);
  for (int k = 0; k < n; ++k) {
    r.read(out[k]);
    // The end of the file is tested before the general failure below, so that it comes back as
    // false and the caller can decide whether it is an error.
    if (r.status() == io_end) {
      r.finish();
      return false;
    }
    // A null entry counts as an unreadable number, not as zero or as a repeat of what out[k] held
    // from the row before.
    if (!r.ok() || r.last_null()) {
      r.finish();
      read_stop(item, f);
    }
    if (!std::isfinite(out[k])) {
      r.finish();
      check_value(item, out[k], f);
    }
  }
  r.finish();
  return true;
}

// Limits land to 20 m above the datum and, with iwet 1, turns all cells shallower than 0.01 m into
// land at -10. A depth of -35 becomes -20, or -10 with iwet 1; 0.005 stays as it is unless iwet is
// 1.
float clip_depth(float d) {
  d = std::max(d, -20.0f);
  if (wave_def.iwet == 1 && d < 0.01f) d = -10.0f;
  return d;
}

// Missing water levels (magnitude 900 or more) inside a column take the mean of their neighbours, the
// edge rows follow their inner neighbours where the depth is the same, and what stays missing is 0.
void fill_water_level() {
  wave_def_t& w = wave_def;
  const int ni = w.NI, nj = w.NJ;
  for (int i = 1; i <= ni; ++i) {
    // Only gaps of one cell are filled, because both neighbours must hold a level: 0.4, 999, 0.6
    // gives 0.5 in the middle, while two missing cells side by side both stay missing here.
    for (int j = 2; j <= nj - 1; ++j) {
      if (std::fabs(w.eta_grid(i, j)) >= 900.0f && std::fabs(w.eta_grid(i, j - 1)) < 900.0f &&
          std::fabs(w.eta_grid(i, j + 1)) < 900.0f) {
        w.eta_grid(i, j) = 0.5f * (w.eta_grid(i, j - 1) + w.eta_grid(i, j + 1));
      }
    }
  }
  // The edge rows copy the inner level even where they hold one of their own. The depths compared
  // must still be without water level, so this comes before the sum below.
  if (nj >= 2) {
    for (int i = 1; i <= ni; ++i) {
      if (w.dep_in(i, 2) == w.dep_in(i, 1)) w.eta_grid(i, 1) = w.eta_grid(i, 2);
      if (w.dep_in(i, nj - 1) == w.dep_in(i, nj)) w.eta_grid(i, nj) = w.eta_grid(i, nj - 1);
    }
  }
  for (int j = 1; j <= nj; ++j) {
    for (int i = 1; i <= ni; ++i) {
      if (std::fabs(w.eta_grid(i, j)) >= 900.0f) w.eta_grid(i, j) = 0.0f;
      // The level is added in place, so dep_in must hold fresh depths at each call; a second call
      // on the same depths would count the level twice.
      w.dep_in(i, j) += w.eta_grid(i, j);
    }
  }
}

// The 2500 in this text is written out, while grid_read tests wave_limits::max_cells; a new limit
// has to be set in both places.
void grid_size_block() {
  const std::string stars(52, '*');
  diag_lib::diag_print_lines({stars, "This version of ZEFRIN-Wave is statically dimensioned",
                              "and has a limit of NI = 2500, NJ = 2500",
                              "in the near future a dynamically dimensioned version", "will become available. ",
                              stars});
  diag_lib::diag_console_stop({"   Press any key to continue."});
}

}  // namespace

void allocate_grid(int ni, int nj) {
  wave_def_t& w = wave_def;
  w.NI = ni;
  w.NJ = nj;
  // The square arrays below take the longer side plus one, so that they hold the grid in either
  // orientation: 300 x 200 cells give nmax 301.
  w.nmax = std::max(ni, nj) + 1;
  const int m = w.nmax;
  w.dx_wav.allocate(ni);
  w.dy_wav.allocate(nj);
  for (array2<float>* a : {&w.dep_wav, &w.dep_in, &w.eta_grid, &w.eta_wav, &w.ucur_wav, &w.vcur_wav})
    a->allocate(ni, nj);
  for (array2<float>* a : {&w.dtot, &w.dtot2, &w.fric, &w.mud, &w.hgt_pass, &w.per_wav, &w.dir_wav,
                           &w.hgt_second, &w.per_second, &w.dir_second, &w.diss_wav, &w.fx_wav, &w.fy_wav})
    a->allocate(m, m);
  w.iactive.allocate(m, m);
  w.ibr_wav.allocate(m, m);
  w.wkl.allocate(m, m);
  for (array1<float>* a : {&w.dx_loc, &w.dy_loc, &w.e_bnd, &w.d_bnd, &w.hcol, &w.dmin_col, &w.rfac_col,
                           &w.hlim_col})
    a->allocate(m);
  w.dvar_col.allocate(m);
  w.dvar3_col.allocate(m);
  column_allocate();
}

// The order follows the depth file: header, depth rows, then the optional cell widths. The sizes
// are checked before anything is allocated, and the bare depths are copied to dep_wav before a
// water level is added to dep_in.
void grid_read() {
  wave_def_t& w = wave_def;
  card_file dep;
  if (!dep.open(w.depfile)) missing_input(&wave_def_t::depfile);

  std::string first;
  if (!dep.read_line(first)) read_stop("NI, NJ, dx", dep);
  int ni = 0, nj = 0;
  float dx = 0.0f, dy = 0.0f;
  {
    list_reader r(first.substr(0, 150));
    r.read(ni).read(nj).read(dx);
    if (!r.ok() || r.last_null()) read_stop("NI, NJ, dx", dep);
    // dy may be left out of the header, which gives 0 and so square cells; text that is not a
    // number still stops the run.
    r.read(dy);
    if (r.status() == io_error) read_stop("dy", dep);
    if (r.status() != io_ok || r.last_null()) dy = 0.0f;
  }
  check_value("dx", dx, dep);
  check_value("dy", dy, dep);
  if (ni >= wave_limits::max_cells + 1 || nj >= wave_limits::max_cells + 1) grid_size_block();
  if (ni < 1 || nj < 1) read_stop("NI, NJ (at least 1 each)", dep);
  allocate_grid(ni, nj);
  w.dx_in = dx;
  w.dy_in = dy;

  w.depmax = 0.0f;
  w.depmax1 = 0.0f;
  w.depmin = 10000.0f;
  w.depmin1 = 10000.0f;
  std::vector<float> row(static_cast<std::size_t>(ni));
  // The first row in the file is j = nj, so the rows are stored from the top down.
  for (int j = nj; j >= 1; --j) {
    if (!read_values(dep, ni, row.data(), "depth row j = " + std::to_string(j))) {
      read_stop("depth row j = " + std::to_string(j), dep);
    }
    // These two extremes use the depths of column i = 1 as read, before clip_depth; depmax and
    // depmin below use the clipped depths of the whole grid.
    w.depmax1 = std::max(w.depmax1, row[0]);
    w.depmin1 = std::min(w.depmin1, row[0]);
    for (int i = 1; i <= ni; ++i) {
      const float d = clip_depth(row[static_cast<std::size_t>(i - 1)]);
      w.dep_in(i, j) = d;
      w.depmax = std::max(w.depmax, d);
      w.depmin = std::min(w.depmin, d);
    }
  }
  w.hs_calm = w.depmax > 3.0f ? 0.05f : 0.001f;
  // The height cap follows the deepest cell of the first column: 10 m there gives 7.8 m.
  w.hs_cap = 0.78f * w.depmax1;
  for (int j = 1; j <= nj; ++j)
    for (int i = 1; i <= ni; ++i) w.dep_wav(i, j) = w.dep_in(i, j);

  if (zefrin_def.noptset == optset_inline_waves) {
    w.eta_wav = w.eta_grid;
  } else if (file_exists(rtrim_blanks(w.etafile))) {
    // Stand-alone: the first water-level field is added to the depths; the file stays at its position so
    // that each later spectrum reads its own field.
    card_file& eta = w.eta_in_file;
    eta.open(rtrim_blanks(w.etafile));
    std::string title, index_line;
    if (!eta.read_line(title) || !eta.read_line(index_line)) read_stop("water-level header", eta);
    long long idx = 0;
    if (list_read_text(index_line, idx) != io_ok) read_stop("water-level index", eta);
    w.eta_index = idx;
    // The whole field is read as one list, so its line breaks need not match the grid rows.
    std::vector<float> field(static_cast<std::size_t>(ni) * static_cast<std::size_t>(nj));
    if (!read_values(eta, ni * nj, field.data(), "water-level field")) read_stop("water-level field", eta);
    std::size_t k = 0;
    for (int j = nj; j >= 1; --j)
      for (int i = 1; i <= ni; ++i) w.eta_grid(i, j) = field[k++];
    w.eta_on = true;
    fill_water_level();
    w.eta_wav = w.eta_grid;
  } else {
    w.eta_wav = w.eta_grid;
  }

  // Square cells of dx are the starting point, and they remain when dy is 0 or the width lists
  // turn out incomplete. A dy of 999 is a code for widths listed after the depth rows; other
  // nonzero values are the constant dy.
  w.dx_wav.fill(w.dx_in);
  w.dy_wav.fill(w.dx_in);
  if (dy != 0.0f && dy != 999.0f) {
    w.dy_wav.fill(dy);
    logged_line(" ");
    logged_line("Constant dx=" + list_text(w.dx_in));
    logged_line("Constant dy=" + list_text(dy));
  } else if (dy == 999.0f) {
    console_line(" ");
    // The widths go into temporary arrays first, so that a list that breaks off leaves the square
    // grid whole instead of partly overwritten.
    std::vector<float> xs(static_cast<std::size_t>(ni)), ys(static_cast<std::size_t>(nj));
    bool whole = false;
    {
      list_reader r(dep);
      bool ok = true;
      for (float& v : xs) {
        r.read(v);
        ok = ok && r.ok() && !r.last_null();
      }
      r.finish();
      if (ok) {
        list_reader r2(dep);
        for (float& v : ys) {
          r2.read(v);
          ok = ok && r2.ok() && !r2.last_null();
        }
        r2.finish();
      }
      whole = ok;
    }
    if (whole) {
      for (int i = 1; i <= ni; ++i) w.dx_wav(i) = xs[static_cast<std::size_t>(i - 1)];
      for (int j = 1; j <= nj; ++j) w.dy_wav(j) = ys[static_cast<std::size_t>(j - 1)];
      console_line(" *** Variable dx and dy arrays ***");
      if (zefrin_def.noptset == optset_inline_waves) {
        log_only(" ");
        log_only("*** Variable dx & dy arrays ***");
        log_only(" ");
      }
    } else {
      console_line("*** Incomplete dx dy arrays ***");
      console_line("  So switch to square cell grid");
    }
  }
  w.xlen_grid = 0.0f;
  for (int i = 1; i <= ni; ++i) w.xlen_grid += w.dx_wav(i);
  w.ylen_grid = 0.0f;
  for (int j = 1; j <= nj; ++j) w.ylen_grid += w.dy_wav(j);
}

// Rebuilds dep_in as bare depth plus the water level of this pass: inline from the fields dep_wav
// and eta_wav, stand-alone from the two files.
void pass_depth() {
  wave_def_t& w = wave_def;
  const int ni = w.NI, nj = w.NJ;
  // The second view of a spectrum sees the fields of the first: reading here would take the water level
  // of the next spectrum.
  if (w.iview_pass == view_pass_second) return;
  if (zefrin_def.noptset == optset_inline_waves) {
    for (int j = 1; j <= nj; ++j) {
      for (int i = 1; i <= ni; ++i) {
        // Starting from dep_wav keeps the levels of successive passes from piling up in dep_in.
        // Only levels below -900 count as missing here, and they become 0.
        w.dep_in(i, j) = w.dep_wav(i, j);
        w.eta_grid(i, j) = w.eta_wav(i, j) < -900.0f ? 0.0f : w.eta_wav(i, j);
        w.dep_in(i, j) += w.eta_grid(i, j);
      }
    }
    struct_depths();  // the depths read again hold no structures
    return;
  }
  // The first spectrum already has its level from grid_read, so the next field is read from the
  // second spectrum on.
  if (!w.eta_on || w.itms < 2) return;
  std::string index_line;
  if (!w.eta_in_file.read_line(index_line)) {
    w.eta_grid.fill(0.0f);
    return;
  }
  // dep_in still carries the level of an earlier pass, so the depths are read again and clipped as
  // at set-up. The header line is passed over, as the grid size is known.
  card_file dep;
  if (!dep.open(w.depfile)) missing_input(&wave_def_t::depfile);
  std::string skip;
  dep.read_line(skip);
  std::vector<float> row(static_cast<std::size_t>(ni));
  for (int j = nj; j >= 1; --j) {
    if (!read_values(dep, ni, row.data(), "depth row j = " + std::to_string(j))) {
      read_stop("depth row j = " + std::to_string(j), dep);
    }
    for (int i = 1; i <= ni; ++i) w.dep_in(i, j) = clip_depth(row[static_cast<std::size_t>(i - 1)]);
    if (!read_values(w.eta_in_file, ni, row.data(), "water-level row j = " + std::to_string(j))) {
      struct_depths();
      return;  // the water-level file has ended: this refresh stops here
    }
    for (int i = 1; i <= ni; ++i) w.eta_grid(i, j) = row[static_cast<std::size_t>(i - 1)];
  }
  // The level is added first and the structures' depths are set afterwards, so that the refreshed
  // depths do not replace them.
  fill_water_level();
  struct_depths();
}

}  // namespace zefrin::wave_lib
