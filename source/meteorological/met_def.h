// MET_DEF: the meteorological component's run-long state. Settings from the cards, the curves, the
// stations, the field grid with its interpolation coefficients and records, and the per-cell forcing the
// flow step reads. Wind stresses are kinematic (N/m^2 divided by the water density, m^2/s^2).
#pragma once

#include <string>

#include "geospatial/projection_type.h"
#include "input/card_file.h"
#include "utilities/arrays.h"

namespace zefrin {

// Formats of the wind field files (windformat)
inline constexpr int windfmt_oceanweather = 0;  // Oceanweather wind and pressure files
inline constexpr int windfmt_blended = 1;       // Blended Sea Winds daily files: no card selects it
inline constexpr int windfmt_fleet = 3;         // fleet wind file
inline constexpr int windfmt_windpres = 6;      // single or fleet wind-and-pressure file
inline constexpr int windfmt_stresspres = 7;    // single stress-and-pressure file

// One meteorological station: position, wind series and weighting exponent.
struct met_station_type {
  std::string name;  // station id; forms the yearly file names of standard station files
  std::string file;  // data file
  std::string path;  // dataset path, direction file of an xy-series pair, or folder of yearly files
  int ntimes = 0;
  int itime = 1;     // interpolation window start, kept between evaluations
  float wfac = 1.0f;
  float anem = 10.0f;    // anemometer height, m
  float xsta = -999.0f;  // position in the grid's projection, m
  float ysta = -999.0f;
  float lon = -999.0f;   // degrees
  float lat = -999.0f;
  std::string where;     // "Card C, line N of FILE" of the position
  array1<float> times{"met_station.times"};  // hours from the start
  array1<float> wx{"met_station.wx"};        // speed as read; x wind at 10 m after set-up
  array1<float> wy{"met_station.wy"};        // direction as read; y wind at 10 m after set-up
  float wxcur = 0.0f;    // wind at the current time, ramp applied
  float wycur = 0.0f;
  float power = 1.0f;    // inverse-distance exponent, 1..5
  int nsmooth = 0;       // moving-average passes
  int wsmooth = 0;       // moving-average width
  bool windcards = false;  // a wind file or curve card named the series
  bool prescards = false;  // a pressure curve card named it
};

struct met_def_t {
  // ---- Forcing switches and modes
  bool windcurve = false;
  bool prescurve = false;
  bool windfield = false;
  bool presfield = false;
  bool metstawind = false;
  bool metstapres = false;
  bool rainevap = false;
  int windlagrangian = 0;  // 1: stress from the wind relative to the current
  int windformat = windfmt_oceanweather;  // windfmt_*
  bool outmetgrid = false;
  bool usexyfile = false;
  // Output settings the output component will hold: the time list of the "MET" group and the switches of
  // the wind velocity and magnitude datasets (cleared for a stress file).
  int wind_itlist = 0;
  bool out_windvel = true;
  bool out_windmag = true;

  // ---- Constants of the wind forcing
  float dragfac = 0.4f;       // numerator of the drag law
  float windfac = 1.0f;
  float anemheight = 10.0f;   // m
  float pressamb = 101325.0f; // Pa
  float rhoratio = 0.0012f;   // air-to-water density factor
  int windsmooth = 0;         // smoothing passes of the field wind
  int pressmooth = 5;         // smoothing passes of the pressure gradient

  // ---- Field files: open files (a closed one reads as at its end), grid and validity limits
  card_file windunit;
  bool windunit_open = false;
  card_file presunit;
  bool presunit_open = false;
  float windtimeinc = 0.0f;   // hours between records of the fleet and single files
  int nmetrow = 0;
  int nmetcol = 0;
  std::string metgrid_card;  // the card that gave the grid size and its line, for the errors naming it
  int metgrid_line = 0;
  float metytop = 0.0f;
  float metxleft = 0.0f;
  float metdy = 0.0f;
  float metdx = 0.0f;
  float velundef = -9999.0f;
  float velmin = -100.0f;
  float velmax = 100.0f;
  float veldefault = 0.0f;
  float presundef = -9999.0f;
  // Storm cores lie well below 1000 hPa, so the lower bound leaves room for them.
  float presmin = 80000.0f;
  float presmax = 110000.0f;
  float presdefault = -9999.0f;
  bool presdefault_set = false;  // "DEFAULT_PRESSURE" given; otherwise the ambient pressure is used
  float windtimenew = -1.0f;
  float windtimeold = -1.0f;
  float prestimenew = -1.0f;
  float prestimeold = -1.0f;
  projection_type windproj{2, 22, 0, 2, 9, 2, 0.0f};

  // ---- File names
  std::string windfile;
  std::string windpath;
  std::string presfile;
  std::string prespath;
  std::string metxyfile;
  std::string metcoeffile;
  std::string metgridfile = "wind_grid.xyz";
  std::string rainevapfile;
  std::string rainfile;
  std::string evapfile;

  // ---- Curves
  int nwindcurve = 0;
  int nprescurve = 0;
  int iwindcurve = 1;
  int iprescurve = 1;
  array1<float> windcurvetime{"met_def.windcurvetime"};
  array1<float> windcurvex{"met_def.windcurvex"};
  array1<float> windcurvey{"met_def.windcurvey"};
  array1<float> prescurvetime{"met_def.prescurvetime"};
  array1<float> prescurveval{"met_def.prescurveval"};
  float windxcurve = 0.0f;     // m/s, not ramped
  float windycurve = 0.0f;
  float tauwindxcurve = 0.0f;  // ramped
  float tauwindycurve = 0.0f;
  float prescurvecur = 0.0f;   // current curve pressure, Pa
  float prescurvedz = 0.0f;    // inverse-barometer rise it gives the water-level boundaries, m

  // ---- Per-cell forcing (ncellsD)
  array1<float> windx{"met_def.windx"};
  array1<float> windy{"met_def.windy"};
  array1<float> tauwindx{"met_def.tauwindx"};
  array1<float> tauwindy{"met_def.tauwindy"};
  array1<float> tauwindcoef{"met_def.tauwindcoef"};  // Lagrangian coefficient times cell area, m^3/s
  array1<float> pressatm{"met_def.pressatm"};        // Pa
  array1<float> dpressatmx{"met_def.dpressatmx"};    // Pa/m
  array1<float> dpressatmy{"met_def.dpressatmy"};

  // ---- Rain and evaporation
  float rain = 0.0f;  // m/hr
  float evap = 0.0f;  // m/hr
  card_file rainevapunit;      // the open rain/evaporation file
  bool rainevap_open = false;
  float rainevaptime = 0.0f;   // s since the last line was read

  // ---- Stations
  int nmetsta = 0;
  array1<met_station_type> metsta{"met_def.metsta"};
  array2<float> metstawgt{"met_def.metstawgt"};  // (ncells, nmetsta)

  // ---- Field grid, coefficients and records
  array2<float> metgridx{"met_def.metgridx"};  // (nmetrow, nmetcol)
  array2<float> metgridy{"met_def.metgridy"};
  array2<int> metcoefij{"met_def.metcoefij"};  // (2, ncellsD) row and column of the holding quadrilateral
  // (4, ncellsD) corner weights of (i, j), (i+1, j), (i, j+1), (i+1, j+1)
  array2<float> metcoefw{"met_def.metcoefw"};
  array2<float> metwindx{"met_def.metwindx"};  // (nmetrow, nmetcol) latest record
  array2<float> metwindy{"met_def.metwindy"};
  array2<float> metpres{"met_def.metpres"};
  array1<float> windxold{"met_def.windxold"};  // (ncellsD) records in force on the flow cells
  array1<float> windyold{"met_def.windyold"};
  array1<float> windxnew{"met_def.windxnew"};
  array1<float> windynew{"met_def.windynew"};
  array1<float> pressold{"met_def.pressold"};
  array1<float> pressnew{"met_def.pressnew"};
};

inline met_def_t met_def;

}  // namespace zefrin
