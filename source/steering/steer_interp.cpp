// Interpolation coefficients between the flow grid and the wave grid, their cache files, and the four
// appliers.
//
// A cache file is a sequence of records, each a 4-byte length, its bytes and the length again (integers and
// reals 4-byte little-endian). Flow to wave (version 8): version; grid modification number; ncells, ncellsD,
// nx, ny; distance; nmaxnodecells; the checksum of what the builder reads; then per wave cell (columns
// outer, rows inner) the count n, max(n, 1) cell numbers and as many weights. Wave to flow (version 7):
// version; grid modification number; ncells, ncellsD, nx, ny; distance; checksum; then per flow cell the
// wave column and row and the four weights. A file that does not fit is deleted and rebuilt.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "boundaries/bnd_def.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "interpolation/interp_lib_grids.h"
#include "steering/flow_wavegrid_def.h"
#include "steering/steering.h"
#include "steering/steering_def.h"
#include "steering/wave_flowgrid_def.h"
#include "steering/wave_wavegrid_def.h"
#include "utilities/diag_lib.h"
#include "utilities/fortran_format.h"
#include "utilities/run_files.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

namespace {

// What writes the cache files, for the check that no other output lands on one.
constexpr const char* coef_writer = "interpolation coefficient file";

static_assert(std::endian::native == std::endian::little, "the cache files are little-endian");

constexpr int flwav_version = 8;
constexpr int wavfl_version = 7;
constexpr float fill_value = -999.0f;

// FNV-1a over the bytes the builders read: a moved, turned or reshaped grid gives another sum.
class checksum {
 public:
  void bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t k = 0; k < n; ++k) {
      h_ ^= b[k];
      h_ *= 1099511628211ULL;
    }
  }
  template <class T>
  void value(T v) {
    bytes(&v, sizeof v);
  }
  template <class A>
  void array(const A& a) {
    value(a.allocated() ? static_cast<long long>(a.size()) : -1LL);
    if (a.allocated()) bytes(a.data(), sizeof(*a.data()) * static_cast<std::size_t>(a.size()));
  }
  std::uint64_t sum() const { return h_; }

 private:
  std::uint64_t h_ = 1469598103934665603ULL;
};

void wave_grid_sum(checksum& c) {
  const wave_wavegrid_def_t& w = wave_wavegrid_def;
  c.value(w.nx);
  c.value(w.ny);
  c.value(w.x0w);
  c.value(w.y0w);
  c.value(w.azimw);
  c.array(w.xw);
  c.array(w.yw);
  c.array(w.dxw);
  c.array(w.dyw);
}

void flow_grid_sum(checksum& c) {
  const geo_def_t& g = geo_def;
  c.value(g.ncells);
  c.value(g.ncellsD);
  c.value(g.nmaxfaces);
  c.value(g.nsimplecells);
  c.value(g.npolycells);
  c.value(g.xorigin);
  c.value(g.yorigin);
  c.value(g.gridangle);
  c.array(g.x);
  c.array(g.y);
}

std::uint64_t flwav_sum() {
  const geo_def_t& g = geo_def;
  checksum c;
  c.value(steering_def.flowextrapdist);
  flow_grid_sum(c);
  c.array(g.dx);
  c.array(g.dy);
  c.array(g.cell2cell);
  c.array(g.facedir);
  c.array(g.ncface);
  c.value(g.nnodes);
  c.value(g.nmaxnodecells);
  c.value(g.areamin);
  c.array(g.nncell);
  c.array(g.node2cell);
  // The cells of the open boundary strings decide which outside wave cells taper to them.
  const bnd_def_t& b = bnd_def;
  c.value(b.nbndstr);
  for (int s = 1; s <= b.nbndstr; ++s) c.array(b.bndstr(s).cells);
  wave_grid_sum(c);
  return c.sum();
}

std::uint64_t wavfl_sum() {
  checksum c;
  c.value(steering_def.waveextrapdist);
  flow_grid_sum(c);
  wave_grid_sum(c);
  return c.sum();
}

// ---- Record reader and writer

class record_in {
 public:
  explicit record_in(const std::string& name) : in_(name, std::ios::binary) {}
  bool is_open() const { return in_.is_open(); }
  // The next record into bytes; false when it is cut short or its two lengths differ.
  bool next(std::vector<char>& bytes) {
    std::int32_t n = 0, m = 0;
    if (!in_.read(reinterpret_cast<char*>(&n), 4) || n < 0 || n > (1 << 26)) return false;
    bytes.resize(static_cast<std::size_t>(n));
    if (n > 0 && !in_.read(bytes.data(), n)) return false;
    return static_cast<bool>(in_.read(reinterpret_cast<char*>(&m), 4)) && m == n;
  }
  // A record of exactly n values of T.
  template <class T>
  bool values(T* out, int n) {
    if (!next(buf_) || buf_.size() != sizeof(T) * static_cast<std::size_t>(n)) return false;
    std::memcpy(out, buf_.data(), buf_.size());
    return true;
  }
  template <class T>
  bool value(T& out) {
    return values(&out, 1);
  }

 private:
  std::ifstream in_;
  std::vector<char> buf_;
};

class record_out {
 public:
  // The cache is an output like any other: never written over one of the run's inputs.
  explicit record_out(const std::string& name) : out_((note_output(name, coef_writer), name), std::ios::binary | std::ios::trunc) {}
  bool good() const { return out_.good(); }
  template <class T>
  void values(const T* v, int n) {
    const auto len = static_cast<std::int32_t>(sizeof(T) * static_cast<std::size_t>(n));
    out_.write(reinterpret_cast<const char*>(&len), 4);
    out_.write(reinterpret_cast<const char*>(v), len);
    out_.write(reinterpret_cast<const char*>(&len), 4);
  }
  template <class T>
  void value(T v) {
    values(&v, 1);
  }
  bool close() {
    out_.close();
    return !out_.fail();
  }

 private:
  std::ofstream out_;
};

// Opens an existing cache file; one that exists but cannot be opened (a folder in its place, no permission)
// stops the run. Gives false when there is no file.
bool open_existing(const std::string& name, record_in& in) {
  std::error_code ec;
  if (!std::filesystem::exists(name, ec)) return false;
  if (std::filesystem::is_directory(name, ec) || !in.is_open())
    diag_lib::diag_print_error("Could not open interpolation coefficient file: " + name);
  return true;
}

void drop(const std::string& name) {
  note_output(name, coef_writer);
  std::error_code ec;
  std::filesystem::remove(name, ec);
}

[[noreturn]] void write_failed(const std::string& name) {
  diag_lib::diag_print_error("Could not write interpolation coefficient file: " + name);
}

std::string distance_text(float d) { return "   Extrapolation distance: " + ffmt::f(d, 9, 3) + " m"; }

// ---- Header records shared by both files: version, grid modification number, the four sizes, the
// distance (equal within tol).
bool header_fits(record_in& in, int version, float dist, float tol) {
  const geo_def_t& g = geo_def;
  const wave_wavegrid_def_t& w = wave_wavegrid_def;
  int stored = 0, modnum = 0, sizes[4] = {};
  float d = 0.0f;
  if (!in.value(stored) || stored != version) return false;
  if (!in.value(modnum) || modnum != g.gridmodnum) return false;
  if (!in.values(sizes, 4) || sizes[0] != g.ncells || sizes[1] != g.ncellsD || sizes[2] != w.nx || sizes[3] != w.ny)
    return false;
  return in.value(d) && std::fabs(d - dist) < tol;
}

void header_write(record_out& out, int version, float dist) {
  const geo_def_t& g = geo_def;
  const wave_wavegrid_def_t& w = wave_wavegrid_def;
  out.value(version);
  out.value(g.gridmodnum);
  const int sizes[4] = {g.ncells, g.ncellsD, w.nx, w.ny};
  out.values(sizes, 4);
  out.value(dist);
}

// ---- Flow to wave

// The first index of the count in iflwav: 1 in the layout of the grids of cells, 0 in that of meshes.
int count_slot() { return flow_wavegrid_def.iflwav.lbound(1); }

bool read_flwav(record_in& in) {
  const geo_def_t& g = geo_def;
  const wave_wavegrid_def_t& w = wave_wavegrid_def;
  flow_wavegrid_def_t& f = flow_wavegrid_def;
  int nmaxnc = 0;
  std::uint64_t sum = 0;
  if (!header_fits(in, flwav_version, steering_def.flowextrapdist, 0.001f)) return false;
  if (!in.value(nmaxnc) || nmaxnc != g.nmaxnodecells) return false;
  if (!in.value(sum) || sum != flwav_sum()) return false;

  diag_lib::diag_print_message(" ", "Reading flow-to-wave interpolation coefficients", " ");
  const int lb = count_slot();
  const int slots = f.iflwav.ubound(1) - lb;  // cell entries after the count
  std::vector<int> cells;
  std::vector<float> wts;
  for (int i = 1; i <= w.nx; ++i)
    for (int j = 1; j <= w.ny; ++j) {
      int n = 0;
      if (!in.value(n) || n < -1 || n > g.nmaxnodecells) return false;
      const int m = std::max(n, 1);
      if (m > slots || m > f.cflwav.ubound(1)) return false;
      cells.resize(static_cast<std::size_t>(m));
      wts.resize(static_cast<std::size_t>(m));
      if (!in.values(cells.data(), m) || !in.values(wts.data(), m)) return false;
      for (int c : cells)
        if (c > g.ncellsD || c < (n == -1 ? 0 : 1)) return false;
      f.iflwav(lb, i, j) = n;
      for (int k = 1; k <= m; ++k) {
        f.iflwav(lb + k, i, j) = cells[static_cast<std::size_t>(k - 1)];
        f.cflwav(k, i, j) = wts[static_cast<std::size_t>(k - 1)];
      }
    }
  return true;
}

void write_flwav(const std::string& name) {
  const geo_def_t& g = geo_def;
  const wave_wavegrid_def_t& w = wave_wavegrid_def;
  const flow_wavegrid_def_t& f = flow_wavegrid_def;
  record_out out(name);
  if (!out.good()) write_failed(name);
  header_write(out, flwav_version, steering_def.flowextrapdist);
  out.value(g.nmaxnodecells);
  out.value(flwav_sum());
  const int lb = count_slot();
  std::vector<int> cells;
  std::vector<float> wts;
  for (int i = 1; i <= w.nx; ++i)
    for (int j = 1; j <= w.ny; ++j) {
      const int n = f.iflwav(lb, i, j);
      const int m = std::max(n, 1);
      cells.resize(static_cast<std::size_t>(m));
      wts.resize(static_cast<std::size_t>(m));
      for (int k = 1; k <= m; ++k) {
        cells[static_cast<std::size_t>(k - 1)] = f.iflwav(lb + k, i, j);
        wts[static_cast<std::size_t>(k - 1)] = f.cflwav(k, i, j);
      }
      out.value(n);
      out.values(cells.data(), m);
      out.values(wts.data(), m);
    }
  if (!out.close()) write_failed(name);
}

// ---- Wave to flow

bool read_wavfl(record_in& in) {
  const geo_def_t& g = geo_def;
  const wave_wavegrid_def_t& w = wave_wavegrid_def;
  wave_flowgrid_def_t& f = wave_flowgrid_def;
  std::uint64_t sum = 0;
  if (!header_fits(in, wavfl_version, steering_def.waveextrapdist, 0.0001f)) return false;
  if (!in.value(sum) || sum != wavfl_sum()) return false;

  diag_lib::diag_print_message(" ", "Reading wave-to-flow interpolation coefficients", " ");
  for (int i = 1; i <= g.ncellsD; ++i) {
    int ij[2];
    float wt[4];
    if (!in.values(ij, 2) || !in.values(wt, 4)) return false;
    // Inside the wave grid, or both negated for the nearest wave cell outside it.
    const bool inside = ij[0] >= 1 && ij[0] <= w.nx && ij[1] >= 1 && ij[1] <= w.ny;
    const bool outside = ij[0] <= -1 && ij[0] >= -w.nx && ij[1] <= -1 && ij[1] >= -w.ny;
    if (!inside && !outside) return false;
    f.iwavfl(1, i) = ij[0];
    f.iwavfl(2, i) = ij[1];
    for (int k = 1; k <= 4; ++k) f.cwavfl(k, i) = wt[k - 1];
  }
  return true;
}

void write_wavfl(const std::string& name) {
  const geo_def_t& g = geo_def;
  const wave_flowgrid_def_t& f = wave_flowgrid_def;
  record_out out(name);
  if (!out.good()) write_failed(name);
  header_write(out, wavfl_version, steering_def.waveextrapdist);
  out.value(wavfl_sum());
  for (int i = 1; i <= g.ncellsD; ++i) {
    const int ij[2] = {f.iwavfl(1, i), f.iwavfl(2, i)};
    const float wt[4] = {f.cwavfl(1, i), f.cwavfl(2, i), f.cwavfl(3, i), f.cwavfl(4, i)};
    out.values(ij, 2);
    out.values(wt, 4);
  }
  if (!out.close()) write_failed(name);
}

// Reads the cache when it fits; otherwise deletes it (when present) and tells the caller to rebuild.
template <class Read>
bool cache_read(const std::string& name, Read read) {
  bool ok = false;
  {
    record_in in(name);
    if (!open_existing(name, in)) return false;
    ok = read(in);
  }
  if (!ok) drop(name);
  return ok;
}

}  // namespace

void interp_coef_flwav() {
  const geo_def_t& g = geo_def;
  const wave_wavegrid_def_t& w = wave_wavegrid_def;
  flow_wavegrid_def_t& f = flow_wavegrid_def;
  steering_def_t& s = steering_def;
  if (s.flowextrapflag == 2) s.flowextrapdist = 2.0f * std::sqrt(g.areaavg);
  const std::string& name = f.flwavfile;
  if (cache_read(name, read_flwav)) return;

  f.iflwav.fill(0);
  f.cflwav.fill(0.0f);
  diag_lib::diag_print_message(" ", "Calculating flow-to-wave interpolation coefficients",
                               distance_text(s.flowextrapdist));
  if (g.nsimplecells > 0) {
    interp_lib::interp_coef_tel2cart(g.ncells, g.ncellsD, g.nmaxfaces, g.xorigin, g.yorigin, g.gridangle, g.x, g.y,
                                     g.dx, g.dy, g.cell2cell, g.facedir, g.ncface, w.nx, w.ny, w.x0w, w.y0w, w.azimw,
                                     w.xw, w.yw, s.flowextrapdist, bnd_def.nbndstr, bnd_def.bndstr, f.iflwav,
                                     f.cflwav);
  } else if (g.npolycells > 0) {
    interp_lib::interp_coef_poly2cart(g.ncells, g.ncellsD, g.nmaxfaces, g.x, g.y, g.ncface, g.cell2cell, g.nnodes,
                                      g.nmaxnodecells, g.nncell, g.node2cell, w.nx, w.ny, w.x0w, w.y0w, w.azimw,
                                      w.xw, w.yw, s.flowextrapdist, f.iflwav, f.cflwav);
  }
  diag_lib::diag_print_message(" ", "Saving flow-to-wave interpolation coefficients", " ");
  write_flwav(name);
}

void interp_coef_wavfl() {
  const geo_def_t& g = geo_def;
  const wave_wavegrid_def_t& w = wave_wavegrid_def;
  wave_flowgrid_def_t& f = wave_flowgrid_def;
  steering_def_t& s = steering_def;
  if (s.waveextrapflag == 2) {
    float m = 0.0f;
    for (int i = 1; i <= w.nx; ++i) m = std::max(m, w.dxw(i));
    for (int j = 1; j <= w.ny; ++j) m = std::max(m, w.dyw(j));
    s.waveextrapdist = 2.0f * m;
  }
  const std::string& name = f.wavflfile;
  if (cache_read(name, read_wavfl)) return;

  f.iwavfl.fill(0);
  f.cwavfl.fill(0.0f);
  diag_lib::diag_print_message("Calculating wave-to-flow interpolation coefficients", distance_text(s.waveextrapdist));
  if (g.nsimplecells > 0) {
    interp_lib::interp_coef_cart2tel(w.nx, w.ny, w.x0w, w.y0w, w.azimw, w.xw, w.yw, w.dxw, w.dyw, g.ncellsD,
                                     g.ncellsD, g.xorigin, g.yorigin, g.gridangle, g.x, g.y, s.waveextrapdist,
                                     f.iwavfl, f.cwavfl);
  } else if (g.npolycells > 0) {
    interp_lib::interp_coef_cart2pts(w.nx, w.ny, w.x0w, w.y0w, w.azimw, w.xw, w.yw, w.dxw, w.dyw, g.ncellsD,
                                     g.ncellsD, g.x, g.y, s.waveextrapdist, f.iwavfl, f.cwavfl);
  }
  diag_lib::diag_print_message(" ", "Saving wave-to-flow interpolation coefficients", " ");
  write_wavfl(name);
}

// ---- Appliers

namespace {
array2<int> all_wet() {
  array2<int> m("steer.wetall");
  m.allocate(wave_wavegrid_def.nx, wave_wavegrid_def.ny);
  m.fill(1);
  return m;
}
}  // namespace

void interp_scal_wavfl(const array2<float>& fw, array1<float>& ff) {
  const wave_flowgrid_def_t& f = wave_flowgrid_def;
  const int nd = geo_def.ncellsD;
  const array2<int> wet = all_wet();
  interp_lib::interp_scal_cart2tel(wave_wavegrid_def.nx, wave_wavegrid_def.ny, fw, wet, f.iwavfl, f.cwavfl, nd, nd,
                                   ff, fill_value, 1);
}

void interp_vec_wavfl(const array2<float>& fxw, const array2<float>& fyw, array1<float>& fx, array1<float>& fy) {
  const wave_flowgrid_def_t& f = wave_flowgrid_def;
  const int nd = geo_def.ncellsD;
  const array2<int> wet = all_wet();
  interp_lib::interp_vec_cart2tel(wave_wavegrid_def.nx, wave_wavegrid_def.ny, fxw, fyw, wet, f.iwavfl, f.cwavfl, nd,
                                  nd, fx, fy, fill_value, 1);
}

namespace {

// A mesh's wave point that the table extrapolated (one cell at a taper weight below 1) takes the out-of-grid
// mode of the call, as a point beyond a grid of cells does; the polygon applier has given it the cell's value
// at full weight, or the fill value beyond the distance. old holds the values before the applier ran.
template <int NC>
void mesh_outside(const std::array<const array1<float>*, NC>& phi, const std::array<array2<float>*, NC>& out,
                  const std::array<array2<float>, NC>& old, int mode) {
  const flow_wavegrid_def_t& f = flow_wavegrid_def;
  const array1<int>& iwet = flow_def.iwet;
  const int nx = wave_wavegrid_def.nx, ny = wave_wavegrid_def.ny;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int j = 1; j <= ny; ++j)
    for (int i = 1; i <= nx; ++i) {
      const int m = f.iflwav(1, i, j);
      const float w = f.cflwav(1, i, j);
      if (f.iflwav(0, i, j) != 1 || w >= 1.0f || m < 1) continue;
      for (std::size_t c = 0; c < NC; ++c) {
        float& v = (*out[c])(i, j);
        const float before = old[c](i, j);
        if (mode < 1 || mode > 3) {
          v = before;
        } else if (iwet(m) != 1) {
          v = fill_value;
        } else {
          const float p = (*phi[c])(m);
          v = mode == 1 ? w * p : mode == 2 ? (1.0f - w) * before + w * p : p;
        }
      }
    }
}

array2<float> copy_of(const array2<float>& a) {
  array2<float> c("steer.before");
  c.allocate(a.ubound(1), a.ubound(2));
  std::copy(a.data(), a.data() + a.size(), c.data());
  return c;
}

}  // namespace

void interp_scal_flwav(const array1<float>& ff, array2<float>& fw, int mode) {
  const flow_wavegrid_def_t& f = flow_wavegrid_def;
  const wave_wavegrid_def_t& w = wave_wavegrid_def;
  if (count_slot() == 1) {
    interp_lib::interp_scal_tel2cart(geo_def.ncellsD, ff, flow_def.iwet, w.nx, w.ny, f.iflwav, f.cflwav, fw,
                                     fill_value, mode);
  } else {
    const std::array<array2<float>, 1> old = {copy_of(fw)};
    interp_lib::interp_scal_poly2cart(geo_def.ncellsD, ff, flow_def.iwet, w.nx, w.ny, f.iflwav, f.cflwav, fw,
                                      fill_value);
    mesh_outside<1>({&ff}, {&fw}, old, mode);
  }
}

void interp_vec_flwav(const array1<float>& fx, const array1<float>& fy, array2<float>& fxw, array2<float>& fyw,
                      int mode) {
  const flow_wavegrid_def_t& f = flow_wavegrid_def;
  const wave_wavegrid_def_t& w = wave_wavegrid_def;
  if (count_slot() == 1) {
    interp_lib::interp_vec_tel2cart(geo_def.ncellsD, fx, fy, flow_def.iwet, w.nx, w.ny, f.iflwav, f.cflwav, fxw,
                                    fyw, fill_value, mode);
  } else {
    const std::array<array2<float>, 2> old = {copy_of(fxw), copy_of(fyw)};
    interp_lib::interp_vec_poly2cart(geo_def.ncellsD, fx, fy, flow_def.iwet, w.nx, w.ny, f.iflwav, f.cflwav, fxw,
                                     fyw, fill_value);
    mesh_outside<2>({&fx, &fy}, {&fxw, &fyw}, old, mode);
  }
}

}  // namespace zefrin
