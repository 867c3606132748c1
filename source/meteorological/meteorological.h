// The meteorological component: wind, atmospheric pressure and rain from cards, curves, stations and
// gridded field files, turned into per-cell forcing of the flow model (met_def).
#pragma once

#include <string>

namespace zefrin {

class card_file;

// ---- Settings and cards
void met_default();
// Claims the meteorological cards of the control file; the card line is the one just read.
void met_cards(card_file& ctl, const std::string& card, bool& found);
void windcurve_block(card_file& ctl);
void oceanweather_block(card_file& ctl);
void windpresfield_block(card_file& ctl);
// One station block: appends a station to met_def.metsta.
void metsta_block(card_file& ctl);

// ---- Set-up, summary and per-step forcing
void met_init();
void met_print();
// The forcing of the current time, in the order the flow step needs it: wind curve, pressure curve, fields,
// stations (each when on). Called at set-up and at the start of every flow step, after the boundary
// evaluation and the wetting and drying.
void met_eval();
// Lagrangian stress coefficient per active cell from the wind relative to the current.
void wind_lagrangian_update();
// Next hourly rain/evaporation line, when the file is open; the end of the file stops the run.
void rainevap_read_next();

// ---- Curves
void windcurve_init();
void prescurve_init();
void windcurve_eval();
// Adds the inverse-barometer rise of the curve pressure to this step's water levels of the tidal and
// single water-level strings: to run after the boundary evaluation of the step.
void prescurve_eval();

// ---- Stations
void metsta_init();
void metsta_eval();

// ---- Field grid, coefficients and evaluation
// The Blended Sea Winds grid (format 1, which no card selects): 1440 x 719 points of 0.25 degrees from
// longitude 0 and latitude 89.75 down. A test hands in a smaller one to run the same road on small files.
struct blended_grid {
  int nrow = 1440;  // along x (longitude), the files' first index
  int ncol = 719;   // along y (latitude), from the north
};
void windpres_init(const blended_grid& bsw = {});
void windpres_grid(const blended_grid& bsw = {});
void interp_coef_windpres2fl();
void windpresfield_eval();

}  // namespace zefrin
