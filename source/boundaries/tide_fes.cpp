// FES-family tidal databases (FES95.2, FES2004, LEPROVOST): one text file per constituent holding a
// regular longitude-latitude grid of amplitudes (cm) and phases (degrees), interpolated bilinearly as
// complex numbers to the points. Errors go to the console alone and stop the run.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "boundaries/tide_lib.h"
#include "boundaries/tide_stream.h"
#include "input/card_file.h"
#include "utilities/diag_def.h"
#include "utilities/diag_lib.h"
#include "utilities/fortran_format.h"
#include "utilities/math_const.h"
#include "utilities/run_files.h"

namespace zefrin::tide_lib {

namespace {

// Brings gridded tidal constituents to arbitrary points. tide_fes settles the constituent list,
// sizes the outputs and calls fes_interp, which handles one file at a time: header, grid rows
// through read_block, then every point, before the next constituent reuses the two grids. Reading
// is strictly sequential, with amplitude and phase records alternating, so a record skipped or
// read twice would shift all that follows.
constexpr int fes_block = 30;  // values per amplitude or phase record

bool starts(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// One record of up to 30 values into columns first..first+29 of row iy (columns past nlon dropped). A
// column the record lacks keeps the missing-value marker the grid was filled with.
void read_block(tdb_stream& f, array2<float>& g, int first, int iy, int nlon) {
  list_reader r(f.next());
  for (int c = 0; c < fes_block; ++c) {
    // A fresh v for each item keeps an earlier number from standing in for one the record lacks.
    float v = 0.0f;
    r >> v;
    // The end of the record is normal and is tested first; any other failed read stops the run. A
    // null item leaves its cell untouched.
    if (r.status() == io_end) break;
    if (!r.ok()) f.fail("expected a number");
    if (r.last_null()) continue;
    if (first + c <= nlon) g(first + c, iy) = v;
  }
}

}  // namespace

// FES2004 with path "db" and constituent M2 gives "db/M2_fes2004.asc". An empty path gets no
// slash, so the name is then relative to the current folder.
std::string fes_file_name(const std::string& dbname, const std::string& dbpath, const std::string& con) {
  std::string path = rtrim(dbpath);
  if (!path.empty() && path.back() != '/') path += '/';
  const std::string c3 = rtrim(con.substr(0, 3));
  const char* suffix = starts(dbname, "FES95") ? ".fes95.2" : starts(dbname, "FES2004") ? "_fes2004.asc" : ".legi";
  return path + c3 + suffix;
}

void fes_interp(const std::string& dbpath, const std::string& dbname, int npts, const array1<float>& x,
                const array1<float>& y, int ncon, const array1<std::string>& names, array2<float>& amp,
                array2<float>& pha) {
  const bool fes2004 = starts(dbname, "FES2004");
  float xmin = 0.0f, xmax = 0.0f, ymin = 0.0f, ymax = 0.0f;
  for (int i = 1; i <= npts; ++i) {
    // The first point replaces the zeros, which would otherwise stretch the box to the origin. The
    // box serves only the debug grids below.
    xmin = i == 1 ? x(i) : std::fmin(xmin, x(i));
    xmax = i == 1 ? x(i) : std::fmax(xmax, x(i));
    ymin = i == 1 ? y(i) : std::fmin(ymin, y(i));
    ymax = i == 1 ? y(i) : std::fmax(ymax, y(i));
  }
  diag_lib::diag_console_line("Reading in Tidal Database File(s): ");
  array2<float> ga("fes_interp.amp"), gp("fes_interp.pha");
  for (int c = 1; c <= ncon; ++c) {
    const std::string file = fes_file_name(dbname, dbpath, names(c));
    // With the error code given, a failing file query returns false instead of throwing, so it
    // ends in the message below.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
      diag_lib::diag_console_stop({"Could not find tidal database file: " + file, "  Press any key to continue."});
    diag_lib::diag_console_line("  " + file);

    tdb_stream f(file);
    if (!f.is_open())
      diag_lib::diag_console_stop({"Could not find tidal database file: " + file, "  Press any key to continue."});
    float lon0 = 0.0f, lon1 = 0.0f, lat0 = 0.0f, lat1 = 0.0f, dlon = 0.0f, dlat = 0.0f, undefa = 0.0f, undefp = 0.0f;
    int nlon = 0, nlat = 0;
    f.header("the first and last longitudes", lon0, lon1);
    f.header("the first and last latitudes", lat0, lat1);
    f.header("the longitude and latitude spacings", dlon, dlat);
    f.header("the numbers of columns and rows", nlon, nlat);
    f.header("the two missing-value markers", undefa, undefp);
    // The markers must agree because both grids are filled with undefa and tested against it when
    // interpolating.
    if (std::fabs(undefa - undefp) > 1.0e-5f) diag_lib::diag_console_stop({" FATAL ERROR: UNDEFa <> UNDEFp "});
    // The spacings are divisors in the index formulas below, so zero or a non-finite value must
    // stop here.
    if (nlon < 0 || nlat < 0 || dlon == 0.0f || dlat == 0.0f || !std::isfinite(dlon) || !std::isfinite(dlat))
      f.fail("invalid grid dimensions or spacings");
    // Moves the longitude axis one turn west, so a header of 0 to 360 serves points from -360 to
    // 0. With spacing 0.125, longitude -75 then falls on column 285 / 0.125 + 1 = 2281.
    if (fes2004) {
      lon0 -= 360.0f;
      lon1 -= 360.0f;
    }
    ga.allocate(std::max(nlon, 1), std::max(nlat, 1));
    gp.allocate(std::max(nlon, 1), std::max(nlat, 1));
    // Cells that no record fills count as missing.
    ga.fill(undefa);
    gp.fill(undefa);
    if (nlon > 1) {
      // Rounds (nlon - 1) / 30 up. With nlon 61 this is 89 / 30 = 2 blocks, so columns 1 to 60 are
      // read and column 61 keeps the marker; nlon 62 gives 3 blocks.
      const int nblk = (nlon - 1 + fes_block - 1) / fes_block;
      for (int iy = 1; iy <= nlat; ++iy) {
        for (int b = 0; b < nblk; ++b) {
          read_block(f, ga, b * fes_block + 1, iy, nlon);
          read_block(f, gp, b * fes_block + 1, iy, nlon);
        }
        // Each FES2004 row is followed by two more records, dropped here so that the next row
        // starts at its own first record.
        if (fes2004) {
          f.next();
          f.next();
        }
      }
    }

    if (diag_def.debug_mode) {
      const std::string stem = rtrim(dbname) + "_" + rtrim(names(c).substr(0, 3));
      note_output(stem + "_Amp.xyz", "tidal database amplitude grid");
      note_output(stem + "_Pha.xyz", "tidal database phase grid");
      std::ofstream fa(stem + "_Amp.xyz"), fp(stem + "_Pha.xyz");
      // The debug files cover the points' box widened by 100 cells on each side and clipped to the
      // grid.
      const int iy1 = std::max(1, static_cast<int>((ymin - lat0) / dlat + 1.0f) - 100);
      const int iy2 = std::min(nlat, static_cast<int>((ymax - lat0) / dlat + 2.0f) + 100);
      const int ix1 = std::max(1, static_cast<int>((xmin - lon0) / dlon + 1.0f) - 100);
      const int ix2 = std::min(nlon, static_cast<int>((xmax - lon0) / dlon + 2.0f) + 100);
      for (int iy = iy1; iy <= iy2; ++iy)
        for (int ix = ix1; ix <= ix2; ++ix) {
          const std::string xy = ffmt::f(static_cast<float>(ix - 1) * dlon + lon0, 9, 3) +
                                 ffmt::f(static_cast<float>(iy - 1) * dlat + lat0, 9, 3);
          if (std::fabs(ga(ix, iy) - undefa) > 1.0e-4f) fa << xy << ffmt::f(ga(ix, iy), 9, 3) << '\n';
          if (std::fabs(gp(ix, iy) - undefp) > 1.0e-4f) fp << xy << ffmt::f(gp(ix, iy), 9, 3) << '\n';
        }
    }

    for (int i = 1; i <= npts; ++i) {
      const float fx = (x(i) - lon0) / dlon, fy = (y(i) - lat0) / dlat;
      // Truncation finds the cell's lower corner. With lon0 0 and dlon 0.5, longitude 10.3 gives
      // fx 20.6 and column 21, which starts at 10.0, so a is 0.6.
      const int ix = static_cast<int>(fx + 1.0f);
      const int iy = static_cast<int>(fy + 1.0f);
      const float a = (x(i) - (static_cast<float>(ix - 1) * dlon + lon0)) / dlon;
      const float b = (y(i) - (static_cast<float>(iy - 1) * dlat + lat0)) / dlat;
      // A point on the last row needs no row above it; any other point must lie within the grid.
      const bool on_top = iy == nlat && b <= 0.0f;
      // The sign tests are needed beside the index tests: a tiny negative fx plus 1 can round to 1
      // and pass as column 1.
      if (nlon < 1 || ix < 1 || ix > nlon || iy < 1 || (iy + 1 > nlat && !on_top) || fx < 0.0f || fy < 0.0f)
        diag_lib::diag_console_stop({"ERROR: Point outside the Tidal Database grid of file: " + file,
                                     "  Point " + std::to_string(i) + ": longitude " + ffmt::f(x(i), 0, 5) +
                                         ", latitude " + ffmt::f(y(i), 0, 5)});
      const int ix2 = ix == nlon ? 1 : ix + 1;
      // On the last row both corner pairs use that row, so no index passes nlat.
      const int iy2 = on_top ? iy : iy + 1;
      // cx, cy and w share one corner order, running round the cell. With a 0.6 and b 0.25 the
      // weights are 0.3, 0.45, 0.15 and 0.1.
      const int cx[4] = {ix, ix2, ix2, ix};
      const int cy[4] = {iy, iy, iy2, iy2};
      float w[4] = {(1.0f - a) * (1.0f - b), a * (1.0f - b), a * b, (1.0f - a) * b};
      float wsum = 0.0f;
      for (int k = 0; k < 4; ++k) {
        if (ga(cx[k], cy[k]) == undefa || gp(cx[k], cy[k]) == undefa) w[k] = 0.0f;
        wsum += w[k];
      }
      // The floor avoids dividing by zero when all four corners are missing; the point then gets
      // amplitude 0 and phase 0.
      wsum = std::fmax(wsum, 1.0e-10f);
      // Summing vectors handles the jump at 360 degrees: equal amplitudes at 350 and 10 degrees
      // give phase 0, where averaging the angles would give 180.
      float re = 0.0f, im = 0.0f;
      for (int k = 0; k < 4; ++k) {
        if (w[k] == 0.0f) continue;
        const float wk = w[k] / wsum, phi = gp(cx[k], cy[k]) * deg2rad_f;
        re += wk * ga(cx[k], cy[k]) * std::cos(phi);
        im += wk * ga(cx[k], cy[k]) * std::sin(phi);
      }
      const float m = std::sqrt(re * re + im * im);
      float ph = 0.0f;
      if (m > 1.0e-6f) {
        // The arccosine covers only 0 to 180 degrees, so a negative imaginary part selects the
        // other half: 90 becomes 270. The clamp absorbs a ratio pushed past 1 by rounding.
        ph = std::acos(std::fmax(-1.0f, std::fmin(1.0f, re / m))) * rad2deg_f;
        if (im < 0.0f) ph = 360.0f - ph;
        if (ph >= 360.0f) ph -= 360.0f;
      }
      amp(i, c) = m / 100.0f;
      pha(i, c) = ph;
    }
  }
}

void tide_fes(const std::string& dbname, const std::string& dbpath, int npts, const array1<float>& x,
              const array1<float>& y, int nreq, const array1<std::string>& reqnames, int& ncon,
              array1<std::string>& names, array2<float>& amp, array2<float>& pha) {
  std::vector<std::string> list;
  // Requested names are taken in their order without a check against the lists below; one without
  // a file stops the run in fes_interp.
  if (nreq != 0) {
    for (int k = 1; k <= nreq; ++k) list.push_back(reqnames(k));
  } else if (starts(dbname, "FES95")) {
    list = {"M2", "S2", "N2", "K1", "O1", "2N2", "Q1", "K2"};
  } else if (starts(dbname, "FES2004")) {
    list = {"M2", "S2", "N2", "K1", "M4", "O1", "2N2", "S1", "MM", "MF", "Q1", "P1", "K2"};
  } else if (dbname == "LEPROVOST") {
    list = {"M2", "S2", "N2", "K1", "O1", "NU2", "MU2", "2N2", "Q1", "T2", "P1", "L2", "K2"};
  } else {
    diag_lib::diag_console_stop({"ERROR: Invalid Tidal Database Name " + dbname, "Press any key to continue."});
  }
  ncon = static_cast<int>(list.size());
  names.allocate(ncon);
  for (int k = 1; k <= ncon; ++k) names(k) = list[static_cast<std::size_t>(k - 1)];
  // fes_interp only writes elements, so the outputs must have their size before the call.
  amp.allocate(npts, ncon);
  pha.allocate(npts, ncon);
  fes_interp(dbpath, dbname, npts, x, y, ncon, names, amp, pha);
}

}  // namespace zefrin::tide_lib
