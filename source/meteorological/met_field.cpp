// Gridded wind and pressure fields: the field grid, the coefficients that carry it to the flow cells (with
// their cache file), and the evaluation of the records at the current time.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "derivatives/der_def.h"
#include "derivatives/der_lib.h"
#include "flow/flow_smooth.h"
#include "geospatial/geo_def.h"
#include "geospatial/geo_proj_conv.h"
#include "input/card_places.h"
#include "input/in_lib_items.h"
#include "interpolation/interp_lib_grids.h"
#include "main/zefrin_def.h"
#include "meteorological/met_def.h"
#include "meteorological/met_field.h"
#include "meteorological/met_lib.h"
#include "meteorological/met_lib_read.h"
#include "meteorological/meteorological.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/run_files.h"
#include "utilities/series_lib.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

namespace {

constexpr int cache_layout = 4;

// ---- Cache file: sequential records, each framed by its byte length before and after.
void put_record(std::vector<char>& out, const void* data, std::int32_t nbytes) {
  const char* len = reinterpret_cast<const char*>(&nbytes);
  out.insert(out.end(), len, len + 4);
  const char* d = static_cast<const char*>(data);
  out.insert(out.end(), d, d + nbytes);
  out.insert(out.end(), len, len + 4);
}

std::vector<char> cache_image() {
  const auto& m = met_def;
  const auto& g = geo_def;
  std::vector<char> out;
  const std::int32_t layout = cache_layout;
  put_record(out, &layout, 4);
  const std::int32_t counts[4] = {g.ncells, g.ncellsD, m.nmetrow, m.nmetcol};
  put_record(out, counts, 16);
  for (int k = 1; k <= g.ncellsD; ++k) {
    const std::int32_t ij[2] = {m.metcoefij(1, k), m.metcoefij(2, k)};
    put_record(out, ij, 8);
    const float w[4] = {m.metcoefw(1, k), m.metcoefw(2, k), m.metcoefw(3, k), m.metcoefw(4, k)};
    put_record(out, w, 16);
  }
  return out;
}

bool file_bytes(const std::string& name, std::vector<char>& bytes) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

void blank_message(const std::string& text) { diag_lib::diag_print_message("", text, ""); }

}  // namespace

void windpres_init(const blended_grid& bsw) {
  auto& m = met_def;
  const auto& g = geo_def;
  // 1.
  if (m.presfield && !m.windfield) {
    const diag_lib::where named = card_read_place({"OCEANWEATHER_PRES_FILE", "OCEANWEATHER_PRESSURE_FILE"});
    diag_lib::diag_print_error("Cannot have variable pressure field without variable wind field");
  }
  // 2.
  if (m.windpath.empty()) m.windpath = zefrin_def.flowpath;
  m.metcoeffile = rtrim_blanks(m.windpath) + "Intpcoef_wndfl.bin";
  // 3.
  m.metcoefij.allocate(2, g.ncellsD);
  m.metcoefw.allocate(4, g.ncellsD);
  // 4. The Blended Sea Winds file name is the folder and leading part of the daily files, found per record.
  if (m.windformat != windfmt_blended && !file_exists(m.windfile))
    diag_lib::diag_print_error("Could not find wind/pressure file: " + m.windfile);
  if (m.windformat == windfmt_oceanweather && m.presfield) {
    if (!file_exists(m.presfile)) diag_lib::diag_print_error("Could not find pressure file: " + m.presfile);
  }
  // Records of these files carry no date: without a positive step they would all fall at the start.
  if ((m.windformat == windfmt_windpres || m.windformat == windfmt_stresspres) && !(m.windtimeinc > 0.0f))
    diag_lib::diag_print_error("Wind time increment must be positive for file: " + m.windfile);
  // A cell without a valid pressure corner takes the ambient pressure unless a default was given.
  if (!m.presdefault_set) m.presdefault = m.pressamb;
  // 5, 6.
  windpres_grid(bsw);
  interp_coef_windpres2fl();
  // 7, 8.
  if (m.windfield) {
    m.metwindx.allocate(m.nmetrow, m.nmetcol);
    m.metwindy.allocate(m.nmetrow, m.nmetcol);
    for (auto* a : {&m.windxold, &m.windyold, &m.windxnew, &m.windynew}) a->allocate(g.ncellsD);
  }
  if (m.presfield) {
    m.metpres.allocate(m.nmetrow, m.nmetcol);
    for (auto* a : {&m.pressatm, &m.pressold, &m.pressnew, &m.dpressatmx, &m.dpressatmy}) a->allocate(g.ncellsD);
  }
  // 9. The daily Blended Sea Winds files are opened by each read.
  if (m.windformat != windfmt_blended) {
    in_lib::open_or_stop(m.windunit, m.windfile);
    m.windunit_open = true;
  }
  if (m.windformat == windfmt_oceanweather) {
    std::string line;
    m.windunit.read_line(line);
    if (m.presfield) {
      in_lib::open_or_stop(m.presunit, m.presfile);
      m.presunit_open = true;
      m.presunit.read_line(line);
    }
  }
  // 10.
  windpresfield_eval();
}

void windpres_grid(const blended_grid& bsw) {
  auto& m = met_def;
  const auto& g = geo_def;
  const bool blended = m.windformat == windfmt_blended;
  // 2. The fixed global grid of the Blended Sea Winds files.
  if (blended) {
    m.nmetrow = bsw.nrow;
    m.nmetcol = bsw.ncol;
    m.metytop = 89.75f;
    m.metxleft = 0.0f;
    m.metdy = 0.25f;
    m.metdx = 0.25f;
    m.windproj = projection_type{1, 0, 0, 4, 9, 2, 0.0f};
  }
  // 1. The Oceanweather grid comes from the first snapshot header.
  if (m.windformat == windfmt_oceanweather) {
    card_file f;
    in_lib::open_or_stop(f, m.windfile);
    std::string line;
    float ysouth = 0.0f;
    bool ok = f.read_line(line) && f.read_line(line);
    if (ok) ok = owi_grid_header(line, m.nmetrow, m.nmetcol, m.metdx, m.metdy, ysouth, m.metxleft);
    if (!ok) diag_lib::diag_print_error("Problem reading wind grid from Oceanweather file", "  File: " + m.windfile);
    m.windproj = projection_type{1, 0, 0, 4, 9, 2, 0.0f};
    m.metytop = static_cast<float>(m.nmetrow - 1) * m.metdy + ysouth;
  }
  // 3.
  const std::string card = m.windformat == windfmt_oceanweather ? "  Grid header of the Oceanweather file"
                           : m.metgrid_card.empty()
                               ? "  Card: WIND_GRID_PARAMETERS"
                               : "  Card: " + m.metgrid_card + "  Line " + std::to_string(m.metgrid_line);
  if (m.nmetrow <= 0 || m.nmetcol <= 0)
    diag_lib::diag_print_error("Must specify wind grid size", card, "  File: " + m.windfile);
  // The card's spacings place the points when no coordinates file does: a spacing of 0 would put every
  // row (or column) on one line.
  if (!m.usexyfile && !blended && m.windformat != windfmt_oceanweather && !m.metgrid_card.empty() &&
      !(m.metdx > 0.0f && m.metdy > 0.0f))
    diag_lib::diag_print_error("Wind grid spacing must be above 0 without a coordinates file (WIND_PRESSURE_XY_FILE)",
                               card, "  File: " + rtrim_blanks(zefrin_def.ctlfile));
  // Every grid point takes at least two characters of each record, so a grid larger than that is a count
  // the file cannot meet; it is refused before it becomes the size of a request.
  if (!blended) {
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(m.windfile, ec);
    const long long points = static_cast<long long>(m.nmetrow) * static_cast<long long>(m.nmetcol);
    if (!ec && points > static_cast<long long>(bytes / 2))
      diag_lib::diag_print_error("Wind grid is larger than the wind file holds",
                                 "  Rows: " + std::to_string(m.nmetrow) + "  Columns: " + std::to_string(m.nmetcol),
                                 card, "  File: " + m.windfile);
  }
  // 4, 5.
  m.metgridx.allocate(m.nmetrow, m.nmetcol);
  m.metgridy.allocate(m.nmetrow, m.nmetcol);
  if (!m.usexyfile && blended) {
    // The files' first index runs along the longitudes (1440 of them) and the second down the latitudes
    // (719): the rows of the other formats' layout (y from i) would put latitudes down to -270 degrees.
    for (int j = 1; j <= m.nmetcol; ++j)
      for (int i = 1; i <= m.nmetrow; ++i) {
        m.metgridx(i, j) = static_cast<float>(i - 1) * m.metdx + m.metxleft;
        m.metgridy(i, j) = m.metytop - static_cast<float>(j - 1) * m.metdy;
      }
  } else if (!m.usexyfile) {
    for (int j = 1; j <= m.nmetcol; ++j)
      for (int i = 1; i <= m.nmetrow; ++i) {
        m.metgridx(i, j) = static_cast<float>(j - 1) * m.metdx + m.metxleft;
        m.metgridy(i, j) = m.metytop - static_cast<float>(i - 1) * m.metdy;
      }
  } else {
    // 6.
    if (!file_exists(m.metxyfile))
      diag_lib::diag_print_error("Could not find wind location/coordinate file: " + m.metxyfile);
    card_file f;
    in_lib::open_or_stop(f, m.metxyfile);
    for (int i = 1; i <= m.nmetrow; ++i)
      for (int j = 1; j <= m.nmetcol; ++j) {
        std::string line;
        if (!f.read_line(line))
          diag_lib::diag_print_error("Wind location/coordinate file ends before the grid is complete",
                                     "  File: " + m.metxyfile, "  Points expected: " +
                                     std::to_string(m.nmetrow * m.nmetcol));
        float x = 0.0f, y = 0.0f;
        list_reader r(line);
        r >> x >> y;
        if (!r.ok() || r.last_null())
          diag_lib::diag_print_error("Problem reading wind location/coordinate file: " + m.metxyfile,
                                     "  at line " + std::to_string(f.last_line_number()),
                                     "  Each line must begin with the x and y of a grid point");
        for (const float c : {x, y})
          if (!std::isfinite(c))
            diag_lib::diag_print_error("Value is not a finite number in wind location/coordinate file: " +
                                           m.metxyfile,
                                       "  at line " + std::to_string(f.last_line_number()), in_lib::value_piece(c));
        m.metgridx(i, j) = x;
        m.metgridy(i, j) = y;
      }
  }
  // 7. A field grid given by cards or a coordinates file with no projection of its own lies in the grid's
  // projection, as its coordinates do: it takes the grid's record. Left local it would be "converted" from
  // LOCAL into a projected grid, which stops the run for a datum the user never chose.
  if (m.windproj.hdatum == hdatum_local && m.windproj.hsystem == hsystem_local) {
    m.windproj.hdatum = g.gridproj.hdatum;
    m.windproj.hsystem = g.gridproj.hsystem;
    m.windproj.hzone = g.gridproj.hzone;
    m.windproj.hunits = g.gridproj.hunits;
  }
  // Only the coordinate systems are compared.
  if (m.windproj.hsystem != g.gridproj.hsystem) {
    const int n = m.nmetrow * m.nmetcol;
    array1<float> px{"metgrid.x"}, py{"metgrid.y"};
    px.allocate(n);
    py.allocate(n);
    for (int k = 1; k <= n; ++k) {
      px(k) = m.metgridx.data()[k - 1];
      py(k) = m.metgridy.data()[k - 1];
    }
    geo_lib::proj_horiz_conv(m.windproj, g.gridproj, n, px, py);
    for (int k = 1; k <= n; ++k) {
      m.metgridx.data()[k - 1] = px(k);
      m.metgridy.data()[k - 1] = py(k);
    }
  }
  // 8.
  if (m.outmetgrid) {
    // A card's name was taken by the one rule for names as it was read; the default lies beside the
    // control file.
    if (m.metgridfile == met_def_t{}.metgridfile) m.metgridfile = name_in_folder(m.metgridfile, zefrin_def.flowpath);
    note_output(m.metgridfile, "wind field grid file");
    std::FILE* out = std::fopen(m.metgridfile.c_str(), "w");
    if (!out) diag_lib::diag_print_error("Could not create wind grid file: " + m.metgridfile);
    for (int i = 1; i <= m.nmetrow; ++i)
      for (int j = 1; j <= m.nmetcol; ++j)
        std::fprintf(out, "%.4f %.4f %.3f\n", static_cast<double>(m.metgridx(i, j)),
                     static_cast<double>(m.metgridy(i, j)), static_cast<double>(m.anemheight));
    if (std::fclose(out) != 0) diag_lib::diag_print_error("Could not write wind grid file: " + m.metgridfile);
  }
}

bool owi_grid_header(const std::string& line, int& nrow, int& ncol, float& dx, float& dy, float& ysouth,
                     float& xleft) {
  auto text = [&](int first, int last) {
    std::string s;
    for (int c = first; c <= last && c <= static_cast<int>(line.size()); ++c)
      if (line[static_cast<std::size_t>(c - 1)] != ' ') s += line[static_cast<std::size_t>(c - 1)];
    return s.empty() ? std::string("0") : s;
  };
  long long ni = 0, nj = 0;
  double a = 0.0, b = 0.0, c = 0.0, d = 0.0;
  if (!parse_int_item(text(6, 9), ni) || !parse_int_item(text(16, 19), nj) || !parse_real_item(text(23, 28), a) ||
      !parse_real_item(text(32, 37), b) || !parse_real_item(text(44, 49), c) || !parse_real_item(text(58, 63), d))
    return false;
  nrow = static_cast<int>(ni);
  ncol = static_cast<int>(nj);
  dx = static_cast<float>(a);
  dy = static_cast<float>(b);
  ysouth = static_cast<float>(c);
  xleft = static_cast<float>(d);
  return true;
}

void interp_coef_windpres2fl() {
  auto& m = met_def;
  const auto& g = geo_def;
  // The coefficients are always built (the builder is fast); the cache is kept only when it holds the
  // same entries, so a moved or reshaped field grid never reuses stale ones.
  m.metcoefij.fill(0);
  m.metcoefw.fill(0.0f);
  const bool mesh = g.npolycells > 0;
  // A flow cell the field's grid does not cover names the file of the grid and its card.
  const std::string& grid_file = m.usexyfile ? m.metxyfile : m.windfile;
  const diag_lib::where named = card_naming(grid_file);
  const diag_lib::where at = diag_lib::where::file(grid_file);
  interp_lib::interp_coef_curv2pts(m.nmetrow, m.nmetcol, m.metgridx, m.metgridy, g.ncellsD, g.ncellsD,
                                   mesh ? g.x : g.xglob, mesh ? g.y : g.yglob, m.metcoefij, m.metcoefw);
  const std::vector<char> image = cache_image();
  std::vector<char> old;
  if (file_exists(m.metcoeffile) && file_bytes(m.metcoeffile, old) && old == image) {
    blank_message(" Reading wind-to-flow interpolation coefficients");
    return;
  }
  note_output(m.metcoeffile, "wind interpolation coefficient file");
  delete_file(m.metcoeffile);
  blank_message(" Calculating wind-to-flow interpolation coefficients");
  blank_message(" Saving wind-to-flow interpolation coefficients");
  std::ofstream out(m.metcoeffile, std::ios::binary | std::ios::trunc);
  out.write(image.data(), static_cast<std::streamsize>(image.size()));
  out.close();
  if (!out) diag_lib::diag_print_error("Could not write interpolation coefficient file: " + m.metcoeffile);
}

void interp_met2hr(float time, float t1, float t2, float ramp, int n, array1<float>& outx, const array1<float>& x1,
                   const array1<float>& x2, array1<float>* outy, const array1<float>* y1, const array1<float>* y2) {
  float a = 0.0f, b = 0.0f;
  if (t1 < time && time <= t2) {
    float f = (time - t1) / (t2 - t1);
    f = std::fmin(std::fmax(f, 0.0f), 1.0f);
    a = (1.0f - f) * ramp;
    b = f * ramp;
  } else if (t1 < time) {
    b = ramp;  // no newer record: the latest holds
  } else {
    a = ramp;
  }
  const bool two = outy != nullptr;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= n; ++i) {
    outx(i) = a * x1(i) + b * x2(i);
    if (two) (*outy)(i) = a * (*y1)(i) + b * (*y2)(i);
  }
}

void windpresfield_eval() {
  auto& m = met_def;
  const auto& g = geo_def;
  const auto& z = zefrin_def;
  const int ncellsD = g.ncellsD;
  const float mult = m.windfac * met_lib::wind_heightcorr(m.anemheight);
  const float due = z.timehrs + 1e-5f;

  auto scale_and_shift_wind = [&](int status) {
    if (status == 0) {
      for (float& v : m.metwindx) v *= mult;
      for (float& v : m.metwindy) v *= mult;
    }
    m.windxold = m.windxnew;
    m.windyold = m.windynew;
  };
  auto carry_wind = [&]() {
    interp_lib::interp_vec_curv2tel(m.nmetrow, m.nmetcol, ncellsD, ncellsD, m.metcoefij, m.metcoefw, m.velundef,
                                    m.velmin, m.velmax, m.veldefault, m.metwindx, m.windxnew, m.metwindy,
                                    m.windynew);
  };
  auto carry_pres = [&]() {
    interp_lib::interp_scal_curv2tel(m.nmetrow, m.nmetcol, ncellsD, ncellsD, m.metcoefij, m.metcoefw, m.presundef,
                                     m.presmin, m.presmax, m.presdefault, m.metpres, m.pressnew);
  };

  // 2. Records that have come due.
  int status = 0;
  if (m.windformat == windfmt_oceanweather || m.windformat == windfmt_fleet) {
    while (m.windtimenew < due && status == 0) {
      m.windtimeold = m.windtimenew;
      if (m.windformat == windfmt_oceanweather)
        met_lib::read_wind_owi(m.windunit, m.windunit_open, m.nmetrow, m.nmetcol, m.windtimenew, m.metwindx,
                               m.metwindy, status);
      else
        met_lib::read_met_spddir(m.windunit, m.windunit_open, m.nmetrow, m.nmetcol, m.windtimenew, m.metwindx,
                                 m.metwindy, status);
      scale_and_shift_wind(status);
      carry_wind();
      rotate_vector(ncellsD, g.ncells, g.gridangle, m.windxnew, m.windynew);
    }
    if (m.windformat == windfmt_oceanweather && m.presfield) {
      status = 0;
      while (m.prestimenew < due && status == 0) {
        m.prestimeold = m.prestimenew;
        m.pressold = m.pressnew;
        met_lib::read_pres_owi(m.presunit, m.presunit_open, m.nmetrow, m.nmetcol, m.prestimenew, m.metpres, status);
        carry_pres();
      }
    }
  } else if (m.windformat == windfmt_blended) {
    // 6-hourly records; the first one read is the last at or before the start, so that the records in
    // force bracket the start instead of a zero field before it.
    m.velundef = -9999.0f;
    if (m.windtimeold < 0.0f && m.windtimenew < 0.0f) m.windtimenew = met_lib::blended_record_before_start() - 6.0f;
    while (m.windtimenew < due && status == 0) {
      m.windtimeold = m.windtimenew;
      m.windtimenew += 6.0f;
      met_lib::read_blended_winds(m.windfile, m.windtimenew, m.metwindx, m.metwindy, status);
      m.prestimeold = m.windtimeold;
      m.prestimenew = m.windtimenew;
      scale_and_shift_wind(status);
      carry_wind();
      rotate_vector(ncellsD, g.ncells, g.gridangle, m.windxnew, m.windynew);
    }
  } else if (m.windformat == windfmt_windpres || m.windformat == windfmt_stresspres) {
    if (m.windtimeold < 0.0f && m.windtimenew < 0.0f) m.windtimenew = -m.windtimeinc;
    while (m.windtimenew < due && status == 0) {
      m.windtimeold = m.windtimenew;
      m.prestimeold = m.windtimenew;
      met_lib::read_met_uvp(m.windunit, m.windunit_open, m.nmetrow, m.nmetcol, m.windtimenew, m.metwindx, m.metwindy,
                            m.metpres, m.windtimeinc, status);
      scale_and_shift_wind(status);
      m.pressold = m.pressnew;
      m.prestimenew = m.windtimenew;
      carry_wind();
      carry_pres();
      rotate_vector(ncellsD, g.ncells, g.gridangle, m.windxnew, m.windynew);
    }
  }

  // 3, 4. Wind at the current time, ramped, smoothed.
  interp_met2hr(z.timehrs, m.windtimeold, m.windtimenew, z.ramp, ncellsD, m.windx, m.windxold, m.windxnew, &m.windy,
                &m.windyold, &m.windynew);
  smooth_flowgrid_vec(m.windx, m.windy, m.windsmooth);

  // 5. Stress on the active cells; the Lagrangian frame makes it each outer iteration instead.
  const int ncells = g.ncells;
  if (m.windformat == windfmt_stresspres) {
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= ncells; ++i) {
      m.tauwindx(i) = m.windx(i);
      m.tauwindy(i) = m.windy(i);
    }
  } else if (m.windlagrangian == 0) {
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= ncells; ++i) {
      const float w = std::sqrt(m.windx(i) * m.windx(i) + m.windy(i) * m.windy(i));
      const float d = m.rhoratio * met_lib::wind_drag_hsu(w) * w;
      m.tauwindx(i) = m.windx(i) * d;
      m.tauwindy(i) = m.windy(i) * d;
    }
  }

  // 6. Pressure: ramp x field + (1 - ramp) x ambient, its gradient over all cells, smoothed.
  if (m.presfield) {
    interp_met2hr(z.timehrs, m.prestimeold, m.prestimenew, z.ramp, ncellsD, m.pressatm, m.pressold, m.pressnew);
    const float amb = (1.0f - z.ramp) * m.pressamb;
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= ncellsD; ++i) m.pressatm(i) += amb;
    der_lib::der_grad_eval(der_def.gopall, 0, m.pressatm, m.dpressatmx, m.dpressatmy);
    smooth_flowgrid_vec(m.dpressatmx, m.dpressatmy, m.pressmooth);
  }
}

}  // namespace zefrin
