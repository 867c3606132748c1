// Meteorological stations: the station block, set-up of series and weights, and the per-step wind.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "geospatial/geo_def.h"
#include "geospatial/geo_proj_conv.h"
#include "geospatial/geospatial.h"
#include "input/card_blocks.h"
#include "input/card_bounds.h"
#include "input/card_scalar.h"
#include "input/card_values.h"
#include "input/in_lib.h"
#include "interpolation/dataset_readers.h"
#include "interpolation/plagr_lib.h"
#include "main/zefrin_def.h"
#include "meteorological/met_def.h"
#include "meteorological/met_lib.h"
#include "meteorological/met_lib_read.h"
#include "meteorological/meteorological.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/fortran_format.h"
#include "utilities/math_const.h"
#include "utilities/series_lib.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

namespace {

// Builds wind over the grid from point stations. metsta_block appends one station to met_def per
// card block, metsta_init turns positions, series and weights into a form ready for stepping, and
// metsta_eval interpolates in time and space on each call. The state passes through met_def: the
// series start as speed and direction and leave the set-up as x and y components in wx and wy, so
// the set-up must run once, after all blocks are read and before the first evaluation. Arrays
// count from 1. A station without records counts as calm.
constexpr int filename_len = 200;

// West longitudes are written positive in station lists; values of 180 and more are kept.
float station_longitude(float lon) { return lon < 180.0f ? -lon : lon; }

// Names the line read last, so it has to be called while the position card is still the current
// one; the text is kept for the distance error raised at the set-up.
std::string position_card(const card_file& f, const std::string& kw) {
  return "Card " + kw + ", line " + std::to_string(f.last_line_number()) + " of " + f.name();
}

// Acts on the one projection shared by all stations: a single latitude or longitude card makes
// metsta_init convert every station from lat and lon.
void set_geographic(projection_type& proj) {
  proj.hsystem = hsystem_geographic;
  proj.hunits = hunits_degrees;
}

}  // namespace

// Appends a default station and fills it from the cards that follow, until an end card, the end of
// the file or 20 lines. Cards may come in any order; where two write the same field, the later one
// wins.
void metsta_block(card_file& ctl) {
  auto& m = met_def;
  // The array is rebuilt one longer and the old stations are moved over, so references to stations
  // taken before this call no longer hold. The reference s below is taken after the swap and stays
  // good for the whole block.
  array1<met_station_type> grown{"met_def.metsta"};
  grown.allocate(m.nmetsta + 1);
  for (int k = 1; k <= m.nmetsta; ++k) grown(k) = std::move(m.metsta(k));
  m.metsta = std::move(grown);
  m.nmetsta += 1;
  met_station_type& s = m.metsta(m.nmetsta);

  std::string line;
  // Comment lines and lines without a keyword use up the 20 as well.
  for (int n = 1; n <= 20; ++n) {
    if (!ctl.read_line(line)) break;
    if (is_comment(line)) continue;
    std::string kw;
    list_read_text(line, text_item{kw, 37});
    if (is_card(kw, {"NAME", "STATION_NAME"})) {
      card_values(ctl, kw).word(s.name, 100);
    } else if (is_card(kw, {"MET_FILE", "METEOROLOGICAL_FILE", "FILE", "WIND_DATASET", "WIND_DATA"})) {
      card_values(ctl, kw).word(s.file, filename_len);
      s.file = card_input_name(ctl, kw, s.file);
      // metstawind turns station wind on for the run, while windcards marks this station;
      // metsta_init uses the latter to tell it from a station with pressure cards alone.
      m.metstawind = s.windcards = true;
    } else if (is_card(kw, {"WIND_PATH", "PATH"})) {
      card_values(ctl, kw).word(s.path, filename_len);
      m.metstawind = s.windcards = true;
    } else if (is_card(kw, {"WIND_INPUT_CURVE", "WIND_CURVE"})) {
      card_values(ctl, kw).word(s.file, filename_len).word(s.path, filename_len);
      s.file = card_input_name(ctl, kw, s.file);
      m.metstawind = s.windcards = true;
    } else if (is_card(kw, {"WIND_SPEED_CURVE", "WIND_DIRECTION_CURVE"})) {
      std::string name;
      card_values(ctl, kw).word(name, filename_len);
      // The extension decides what the card holds: an h5 name is followed by a dataset path, so
      // the card is read again for two words; other names are single files, speeds going to s.file
      // and directions to s.path.
      std::string ext = fileext(name);
      lowercase(ext);
      if (ext.starts_with("h5")) {
        card_values(ctl, kw).word(s.file, filename_len).word(s.path, filename_len);
        s.file = card_input_name(ctl, kw, s.file);
      } else if (kw == "WIND_SPEED_CURVE") {
        s.file = card_input_name(ctl, kw, name);
      } else {
        // The file of directions: a name, taken by the one rule at the set-up (the path card names a
        // dataset path or a folder there).
        s.path = name;
      }
      m.metstawind = s.windcards = true;
    } else if (kw == "PRESSURE_INPUT_CURVE") {
      card_values(ctl, kw).word(s.file, filename_len).word(s.path, filename_len);
      s.file = card_input_name(ctl, kw, s.file);
      m.metstapres = s.prescards = true;
    } else if (kw == "COORDINATES") {
      card_values(ctl, kw).real(s.xsta).real(s.ysta);
      s.where = position_card(ctl, kw);
    } else if (kw == "LATITUDE_LONGITUDE") {
      card_values(ctl, kw).real(s.lat).real(s.lon);
      s.where = position_card(ctl, kw);
      // The sign is turned after reading: 97.5 becomes -97.5 (west), while 200 stays 200. An input
      // of -10 becomes 10, which is east.
      s.lon = station_longitude(s.lon);
      set_geographic(m.windproj);
    } else if (kw == "LATITUDE") {
      card_values(ctl, kw).real(s.lat);
      set_geographic(m.windproj);
    } else if (kw == "LONGITUDE") {
      card_values(ctl, kw).real(s.lon);
      s.where = position_card(ctl, kw);
      s.lon = station_longitude(s.lon);
      set_geographic(m.windproj);
    } else if (is_card(kw, {"WIND_FACTOR", "WIND_VELOCITY_FACTOR"})) {
      card_values(ctl, kw).real(s.wfac);
    } else if (kw == "ANEMOMETER_HEIGHT") {
      int ierr = 0;
      card_scalar(ctl, "m", "m", s.anem, ierr);
    } else if (is_card(kw, {"TIME_SMOOTH_ITER", "SMOOTHING_ITERATIONS"})) {
      card_values(ctl, kw).integer(s.nsmooth);
    } else if (is_card(kw, {"TIME_SMOOTH_WIDTH", "SMOOTHING_WIDTH"})) {
      card_values(ctl, kw).integer(s.wsmooth);
      // An odd width is raised to the next even one, 5 to 6, and 1 becomes 2, which is enough to
      // pass the test for smoothing at the set-up.
      if (s.wsmooth % 2 != 0) s.wsmooth += 1;
    } else if (kw == "POWER_PARAMETER") {
      card_values(ctl, kw).real(s.power);
      // Kept within 1 to 5, so a weight always falls with distance: 0.5 is taken as 1 and 8 as 5.
      s.power = std::clamp(s.power, 1.0f, 5.0f);
    } else if (is_card(kw, {"MET_STATION_END", "METEOROLOGICAL_STATION_END", "MET_STA_END", "END"})) {
      break;
    } else if (is_card(kw, {"HORIZONTAL_PROJECTION_BEGIN", "HORIZ_PROJ_BEGIN"})) {
      proj_horiz_block(ctl, m.windproj);
    } else if (!kw.empty()) {
      warn_unknown_block_card(ctl, "MET_STATION_BEGIN", kw);
    }
  }
}

// Prepares all stations in a fixed order: positions first, since both the distance check and the
// weights use xsta and ysta; then each station's series is read, checked, turned into components
// and smoothed; the weights come last. The series are changed in place, so a second run would take
// components for speeds and directions.
void metsta_init() {
  auto& m = met_def;
  const auto& g = geo_def;
  const auto& z = zefrin_def;

  // The evaluation yields wind only: a station named by a pressure curve alone would have nothing to give.
  for (int k = 1; k <= m.nmetsta; ++k) {
    const met_station_type& s = m.metsta(k);
    if (s.prescards && !s.windcards)
      diag_lib::diag_print_error("Met stations supply wind only: " + (s.name.empty() ? s.file : s.name));
  }

  // 1. Positions.
  if (m.windproj.hsystem == hsystem_geographic) {
    // The cards give no datum with a latitude and longitude, so the grid's own is used.
    m.windproj.hdatum = g.gridproj.hdatum;
    array1<float> lon{"metsta.lon"}, lat{"metsta.lat"};
    lon.allocate(m.nmetsta);
    lat.allocate(m.nmetsta);
    for (int k = 1; k <= m.nmetsta; ++k) {
      lon(k) = m.metsta(k).lon;
      lat(k) = m.metsta(k).lat;
    }
    // Converts in place: afterwards lon holds x and lat holds y in the grid's projection. The
    // stations keep their own lat and lon, which the error below prints.
    geo_lib::proj_horiz_conv(m.windproj, g.gridproj, m.nmetsta, lon, lat);
    for (int k = 1; k <= m.nmetsta; ++k) {
      m.metsta(k).xsta = lon(k);
      m.metsta(k).ysta = lat(k);
    }
  }

  // A station may stand off the grid (an airport inland), but not a world away: that is a coordinate in
  // another frame or a longitude of the wrong sign, and its wind would weigh in from nowhere.
  {
    const grid_box box = active_extent();
    const double span = std::hypot(box.xmax - box.xmin, box.ymax - box.ymin);
    // The allowance is the diagonal of the active extent, but at least 100 km: an extent of 30 by
    // 40 km has a diagonal of 50 km and gets 100 km, one of 120 by 160 km gets 200 km.
    const double limit = std::max(span, 100000.0);
    for (int k = 1; k <= m.nmetsta; ++k) {
      const met_station_type& s = m.metsta(k);
      const double off = box.distance(s.xsta, s.ysta);
      // Written as a pass test so that a distance that is not a number fails it and is reported
      // too.
      if (off <= limit) continue;
      std::vector<std::string> lines = {
          "Met station far outside the grid: " + s.name,
          "  Position in the grid's projection: " + metres_text(s.xsta) + " " + metres_text(s.ysta) + " m, " +
              std::to_string(static_cast<long long>(std::llround(off / 1000.0))) + " km from the active cells",
          "  Active cells from " + box.text()};
      if (m.windproj.hsystem == hsystem_geographic)
        lines.push_back("  Latitude " + ffmt::f(s.lat, 0, 4) + ", longitude taken as " + ffmt::f(std::fabs(s.lon), 0, 4) +
                        (s.lon < 0.0f ? " W" : " E") + ": the card takes west longitudes as positive numbers");
      if (!s.where.empty()) lines.push_back("  " + s.where);
      diag_lib::diag_print_error_v(lines);
    }
  }

  // Directions tell where the wind comes from; the 180 degrees turn them to where it blows, and
  // the grid angle turns them into the grid's axes.
  const float f_dir0 = (g.gridangle + 180.0f) * deg2rad_f;
  for (int k = 1; k <= m.nmetsta; ++k) {
    met_station_type& s = m.metsta(k);
    // 2. File check.
    std::string folder, base, ext;
    fileparts(s.file, folder, base, ext);
    // Without a file name there is nothing to check here; the series is then looked up by the
    // station's name.
    if (!base.empty()) {
      if (!file_exists(s.file)) diag_lib::diag_print_error("Could not Find Meteorological File: " + s.file);
    }
    // 3. Series.
    if (ext.starts_with("h5")) {
      int n = 0;
      in_lib::read_dataseth5(s.file, s.path, "Times", s.ntimes, s.times);
      in_lib::read_dataseth5(s.file, s.path, "Magnitude", n, s.wx);
      in_lib::read_dataseth5(s.file, s.path, "Direction", n, s.wy);
      // Cut to the shortest of the three arrays, so the loops below stay inside each of them; a
      // missing one gives 0 records and thus a calm station.
      s.ntimes = std::min({s.ntimes, s.wx.allocated() ? s.wx.size() : 0, s.wy.allocated() ? s.wy.size() : 0});
      met_lib::check_series_finite(s.file, s.path, "Times", s.ntimes, s.times);
      met_lib::check_series_finite(s.file, s.path, "Magnitude", s.ntimes, s.wx);
      met_lib::check_series_finite(s.file, s.path, "Direction", s.ntimes, s.wy);
    } else if (ext.empty()) {
      // The station's files lie in its folder, taken as a name is.
      s.file = s.name;
      // The station's own path comes first, then the common wind path, then the flow path.
      if (!s.path.empty())
        s.path = name_in_folder(s.path, z.flowpath);
      else
        s.path = m.windpath.empty() ? z.flowpath : m.windpath;
      met_lib::read_stdmetfile(s.file, s.path, z.jdstart, z.jdstart + static_cast<float>(z.tdurhrs) / 24.0f, s.ntimes, s.times, s.wx,
                               s.wy);
    } else if (ext.starts_with("tsd")) {
      std::string sname, units;
      int nvals = 0;
      float reftime = 0.0f;
      array2<float> values;
      in_lib::read_tsd(s.file, sname, units, nvals, s.ntimes, reftime, s.times, values);
      if (nvals < 2)
        diag_lib::diag_print_error("Met station time series needs speed and direction columns: " + s.file);
      s.wx.allocate(s.ntimes);
      s.wy.allocate(s.ntimes);
      for (int i = 1; i <= s.ntimes; ++i) {
        // Seconds from the file's reference day become hours from the start of the run, the clock
        // metsta_eval asks with: 7200 s with a reference one day after the start gives 2 + 24 = 26
        // h.
        s.times(i) = s.times(i) / 3600.0f + 24.0f * (reftime - z.jdstart);
        s.wx(i) = values(i, 1);
        s.wy(i) = values(i, 2);
      }
    } else if (ext.starts_with("xys")) {
      int n2 = 0;
      // Two xy-series: speeds, then directions. Without the second the reader would look for a file of no
      // name.
      if (filepath(s.path).size() == s.path.size())
        diag_lib::diag_print_error("Met station wind curve of speeds needs a curve of directions: " + s.file,
                                   "  Station: " + s.name, "  Give the directions with the card WIND_DIRECTION_CURVE");
      s.path = name_in_folder(s.path, z.flowpath);
      in_lib::read_xys(s.file, s.ntimes, s.times, s.wx);
      // This read fills s.times again, so speeds are paired by index with the times of the
      // direction file: both files need the same time points.
      in_lib::read_xys(s.path, n2, s.times, s.wy);
      if (n2 != s.ntimes)
        diag_lib::diag_print_error("Time series length in wind speed and direction ", "  files do not match",
                                   "  Station: " + s.name, "  Speeds: " + std::to_string(s.ntimes) + " in " + s.file,
                                   "  Directions: " + std::to_string(n2) + " in " + s.path);
    }
    // 4. Missing values give calm records. 5. Components at 10 m in the grid frame.
    const float fac = s.wfac * met_lib::wind_heightcorr(s.anem);
    // A speed no wind reaches (a missing-value marker other than the calm one, a unit slip) stops here, as
    // the wind curve's does: it would only show as a diverged step.
    const card_bound& wind = file_value_bound("WIND_SPEED_CURVE");
    double moved = 0.0;
    // Has to run before the next loop, while wx is still a speed. Records marked as missing are
    // passed over, and the limit applies to the speed after factor and height correction, though
    // the message gives the value as read.
    for (int i = 1; i <= s.ntimes; ++i)
      if (!(s.wx(i) < -90.0f || s.wy(i) < -900.0f) && !inside(wind.range, static_cast<double>(s.wx(i) * fac), moved))
        diag_lib::diag_print_error("Met station wind speed beyond " + bound_number(wind.range.hi) +
                                       " m/s (at 10 m) at point " + std::to_string(i) + ": " + ffmt::num(s.wx(i)),
                                   "  Station: " + rtrim_blanks(s.name),
                                   "  File: " + (ext.empty() ? rtrim_blanks(s.path) + rtrim_blanks(s.file) + "h<year>.txt"
                                                             : rtrim_blanks(s.file)));
    for (int i = 1; i <= s.ntimes; ++i) {
      // A marker in either column makes the record calm. The direction may keep its marker,
      // because a speed of zero makes both components zero.
      if (s.wx(i) < -90.0f || s.wy(i) < -900.0f) s.wx(i) = 0.0f;
      // With no grid angle, 10 m/s from 270 degrees gives theta = 450 degrees, hence wx = 10 and
      // wy = 0: a west wind blows along positive x. Both theta and e are taken before wx and wy
      // are overwritten.
      const float theta = s.wy(i) * deg2rad_f + f_dir0;
      const float e = s.wx(i) * fac;
      s.wx(i) = e * std::sin(theta);
      s.wy(i) = e * std::cos(theta);
    }
    // 6. Smoothing in time.
    if (s.nsmooth > 0 && s.wsmooth > 1 && s.ntimes > 0) {
      // Smoothing works on components because directions do not average across north: the mean of
      // 350 and 10 degrees would be 180.
      moving_average(s.nsmooth, s.wsmooth, s.ntimes, s.wx);
      moving_average(s.nsmooth, s.wsmooth, s.ntimes, s.wy);
    }
  }

  // 7. Inverse-distance weights. A station on a cell centre takes that cell's whole weight.
  m.metstawgt.allocate(g.ncells, m.nmetsta);
  // Each cell's weights sum to 1. For stations 1000 m and 2000 m away with power 2, the raw
  // weights 1e-6 and 0.25e-6 become 0.8 and 0.2. Each station brings its own power.
  for (int i = 1; i <= g.ncells; ++i) {
    int exact = 0;
    double sum = 0.0;
    for (int j = 1; j <= m.nmetsta; ++j) {
      const float dx = m.metsta(j).xsta - g.xglob(i);
      const float dy = m.metsta(j).ysta - g.yglob(i);
      const float d = std::sqrt(dx * dx + dy * dy);
      // A distance of zero would give an infinite weight. If several stations share the spot, the
      // first one takes the cell; the entries skipped here are filled by the loop below.
      if (d <= 0.0f) {
        if (exact == 0) exact = j;
        continue;
      }
      m.metstawgt(i, j) = std::pow(d, -m.metsta(j).power);
      sum += static_cast<double>(m.metstawgt(i, j));
    }
    for (int j = 1; j <= m.nmetsta; ++j) {
      if (exact != 0)
        m.metstawgt(i, j) = j == exact ? 1.0f : 0.0f;
      else
        m.metstawgt(i, j) = static_cast<float>(static_cast<double>(m.metstawgt(i, j)) / sum);
    }
  }
}

// Sets the wind of every cell for the current time, and the stress with it unless the Lagrangian
// form is on. It relies on the components and weights left by metsta_init.
void metsta_eval() {
  auto& m = met_def;
  const int ncells = geo_def.ncells;
  const float ramp = zefrin_def.ramp;
  for (int k = 1; k <= m.nmetsta; ++k) {
    met_station_type& s = m.metsta(k);
    float coef[3] = {0.0f, 0.0f, 0.0f};
    // Stays negative when the station has no records, which leads to the calm branch below.
    int nd = -1;
    if (s.ntimes > 0) plagr_lib::plagr_fit(s.ntimes, s.times.data(), zefrin_def.timehrs, 3, coef, 1, nd, s.itime);
    if (nd < 0) {
      s.wxcur = s.wycur = 0.0f;
    } else {
      // One fit serves both components, as they share their times. The ramp scales the wind before
      // the stress is formed, so with an equal drag coefficient half the wind gives a quarter of
      // the stress.
      s.wxcur = ramp * plagr_lib::plagr_eval(s.ntimes, s.wx.data(), 3, coef, nd, s.itime);
      s.wycur = ramp * plagr_lib::plagr_eval(s.ntimes, s.wy.data(), 3, coef, nd, s.itime);
    }
  }
  const int nsta = m.nmetsta;
  // Cells can be shared among threads because each pass writes only its own cell and the station
  // values are finished before the loop starts.
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= ncells; ++i) {
    float wx = 0.0f, wy = 0.0f;
    for (int j = 1; j <= nsta; ++j) {
      wx += m.metstawgt(i, j) * m.metsta(j).wxcur;
      wy += m.metstawgt(i, j) * m.metsta(j).wycur;
    }
    // Assigned, not added: any wind already standing in these arrays is replaced.
    m.windx(i) = wx;
    m.windy(i) = wy;
  }
  if (m.windlagrangian == 0) {
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= ncells; ++i) {
      const float w = std::sqrt(m.windx(i) * m.windx(i) + m.windy(i) * m.windy(i));
      // Holds one factor of the speed and the components bring the other, so the stress grows with
      // the square of the wind and points along it: for a wind of (6, 8), w is 10 and the stress
      // is (6d, 8d).
      const float d = m.rhoratio * met_lib::wind_drag_hsu(w) * w;
      m.tauwindx(i) = d * m.windx(i);
      m.tauwindy(i) = d * m.windy(i);
    }
  }
}

}  // namespace zefrin
