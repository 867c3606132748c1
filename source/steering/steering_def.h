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

  // Mode 4: paths, inside the flow grid file, of the wave datasets.
  std::string wavhgtpath;
  std::string wavperpath;
  std::string wavdirpath;
  std::string wavdisspath;
  std::string wavstrpath;  // forcing (vector)
};

inline steering_def_t steering_def;

}  // namespace zefrin
