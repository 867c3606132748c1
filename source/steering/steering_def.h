// Steering settings: how the flow and wave models are coupled. The coupling mode, the two model flags,
// the steering interval, the three flow-to-wave methods and the file names live in the run control's
// zefrin_def; this block holds the rest. steering_default() sets all of them at program start, and
// steering_cards() fills them from the control file while the command line is read; afterwards they are
// fixed for the run, except nsteer (counted by the steering cycle) and izb_f2w (the steering set-up may
// clear it).
#pragma once

#include <string>

namespace zefrin {

struct steering_def_t {
  int nsteer = 0;  // steering cycles begun

  // The two wave states on the flow grid hold the waves of twave1 (level 1) and twave2 (level 2), seconds of
  // model time; an inline wave run is made for twave2, one interval ahead of the flow. The tide levels at
  // the flow time and at twave2 correct the water level handed to the wave model.
  float twave1 = 0.0f, twave2 = 0.0f;
  float tide_flow = 0.0f, tide_wave = 0.0f;
  int wavindex = 0;  // time stamp of the spectrum of the last wave run

  // Extrapolation beyond the grid edge when the interpolation coefficients are built, m. Flag 1: the
  // distance was given by card; 2: derive it from the grid when the coefficients are built.
  float flowextrapdist = 0.0f;  // flow grid -> wave grid
  int flowextrapflag = 2;
  float waveextrapdist = 0.0f;  // wave grid -> flow grid
  int waveextrapflag = 2;

  // Smoothing passes of the wave results on the wave grid, each 0..10.
  int nsmoothbrk = 3;   // breaking index
  int nsmoothdiss = 3;  // dissipation
  int nsmoothper = 4;   // period
  int nsmoothstr = 1;   // wave forcing (stresses)
  float brkdissmin = 0.001f;  // dissipation at or below which the breaking index is cleared; no card

  bool wavetimeinterp = true;  // forcing interpolated in time between the two wave states; off holds the earlier

  // Mode 4: the file each wave dataset card names (found at the wave start-up: as given, else in the
  // control file's folder) and the dataset's path inside it.
  std::string wavhgtfile, wavhgtpath;
  std::string wavperfile, wavperpath;
  std::string wavdirfile, wavdirpath;
  std::string wavdissfile, wavdisspath;
  std::string wavstrfile, wavstrpath;  // forcing (vector)
  // Seconds per stored time unit of each dataset, from its "TimeUnits" (seconds when it names none known).
  float wavhgtsec = 1.0f, wavpersec = 1.0f, wavdirsec = 1.0f, wavdisssec = 1.0f, wavstrsec = 1.0f;
  // Set when a read found no further step (or could not be read): the levels hold the last step read
  // and no further read is tried.
  bool wavdataend = false;

  // Mode 5: one wave condition for every cell and the whole run, from the constant-wave cards. Any of
  // them switches wavconst on; the wave start-up then runs mode 5 whatever else was asked for.
  bool wavconst = false;
  float Whgt_const = 0.08f;  // m
  float Wper_const = 1.5f;   // s
  float Wdir_const = 0.0f;   // degrees; gridangle is taken off for flow-grid axes
};

inline steering_def_t steering_def;

}  // namespace zefrin
