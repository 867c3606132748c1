// OUT_DEF: every output setting of the flow model for the run. out_default() sets the defaults before the
// card loop, out_cards() fills it from the control file, out_init() turns it into file names, group states
// and output times once the grid is read; from then on the writers read it every step and only the
// groups' next-time indices (icur) move.
//
// Texts hold their trimmed values; the widths of the fixed fields are applied where they are read.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace zefrin {

inline constexpr int out_ngroups = 14;
inline constexpr int out_nlists = 4;

// Group numbers, as the cards and writers name them.
enum out_group : int {
  grp_wse = 1,
  grp_vel = 2,
  grp_eddy = 3,
  grp_sed = 4,
  grp_morph = 5,
  grp_salt = 6,
  grp_wave = 7,
  grp_met = 8,
  grp_trans = 9,
  grp_bedcomp = 10,
  grp_sedfrac = 11,
  grp_waveadv = 12,
  grp_fric = 13,
  grp_temp = 14,
};

// One solution file and the time list that says when it is written.
struct outgroup_type {
  std::string code;     // group code (10 characters), set by out_init
  bool on = false;      // the group writes output; decided by out_init
  bool defname = true;  // the file name is still the default; a file card clears it
  int itlist = 0;       // time list 1..4; 0 none
  int icur = 1;         // index of the next output time
  int idue = 0;         // index of the last time the group was due at
  int ntimes = 0;
  std::vector<double> times;  // output times, hours, ascending; times[k - 1] is time k
  std::string file;           // solution file
};

// One numbered time list: the merged times of its card, in hours.
struct timelist_type {
  int ntimes = 0;
  std::vector<double> times;
  // Where the list was given, for the messages about it: its card, the line and the file.
  std::string card;
  int line = 0;
  std::string text;
  std::string file;
};

struct out_def_t {
  std::string outpath;                  // output folder; first part of every default file name
  // Where "OUTPUT_PATH" was given, for the message about its folder: the line number (0: no card), its
  // text and the file.
  int outpath_line = 0;
  std::string outpath_text, outpath_file;
  std::string simlabel = "Simulation";  // group of the solution datasets inside the files
  int compress = 0;                     // ORVID dataset compression: 1 on, 0 off

  // Names built by out_init.
  std::string outprefix;   // outpath + casename
  std::string tecfiledat;  // outprefix + "_tecplot.dat"
  std::string tecfilehis;  // outprefix + "_tecplot.his"
  std::string solfile;     // outprefix + "_sol.h5": the common solution file and the cell areas
  std::string diagh5file;  // outprefix + "_diag.h5": the solver debug dumps
  double reftime = 0.0;    // Julian day of the start date and time: every new dataset's reference time

  std::array<outgroup_type, out_ngroups> outgrp{};   // outgrp[g - 1] is group g
  std::array<timelist_type, out_nlists> timelist{};  // timelist[k - 1] is "TIME_LIST_k"

  // Global switches.
  bool out_global = true;
  bool out_tecplot = false;
  bool out_super = false;
  bool out_common = false;
  bool out_asciiin = false;
  bool out_wavedet = false;
  bool out_cellarea = false;
  bool out_geometry = false;
  bool out_node2cell = false;
  bool out_cell2node = false;
  bool out_cell2cell = false;

  // Dataset switches (the group each adds to in brackets).
  bool out_velmag = true;         // (VEL)
  bool out_totvel = false;        // (VEL)
  bool out_totvelmag = false;     // (VEL)
  bool out_predvel = false;       // (VEL)
  bool out_velgrad = false;       // (VEL)
  bool out_velcurv = false;       // (VEL)
  bool out_streamcurv = false;    // (VEL)
  bool out_velres = false;        // (VEL)
  bool out_pres = false;          // (WSE)
  bool out_presgrad = false;      // (WSE)
  bool out_depth = false;         // (WSE)
  bool out_preddepth = false;     // (WSE)
  bool out_predwse = false;       // (WSE)
  bool out_wsegrad = false;       // (WSE)
  bool out_prescor = false;       // (WSE)
  bool out_prescorgrad = false;   // (WSE)
  bool out_volres = false;        // (WSE)
  bool out_presres = false;       // (WSE)
  bool out_conc = true;           // (SED)
  bool out_capac = true;          // (SED)
  bool out_concfrac = false;      // (SED)
  bool out_fracsusp = false;      // (SED)
  bool out_alphat = false;        // (SED)
  bool out_morph = true;          // (MORPH)
  bool out_thick = false;         // (BEDCOMP)
  bool out_bedfrac = false;       // (BEDCOMP)
  bool out_wavediss = false;      // (WAVE)
  bool out_waverad = false;       // (WAVE)
  bool out_wavebrk = false;       // (WAVE)
  bool out_waveorb = false;       // (WAVE)
  bool out_wavelen = false;       // (WAVE)
  bool out_wavevel = false;       // (WAVE)
  bool out_wavevelmag = false;    // (WAVE)
  bool out_rolenergy = false;     // (WAVE)
  bool out_rolstress = false;     // (WAVE)
  bool out_roldiss = false;       // (WAVE)
  bool out_windmag = false;       // (MET)
  bool out_windstr = false;       // (MET)
  bool out_windstrmag = false;    // (MET)
  bool out_atmpres = false;       // (MET)
  bool out_atmpresgrad = false;   // (MET)
  bool out_taumean = false;       // (FRIC)
  bool out_normrough = false;     // (FRIC)
  bool out_normapprough = false;  // (FRIC)
  bool out_roughhgt = false;      // (FRIC)
  bool out_ripplehgt = false;     // (FRIC)
  bool out_megarhgt = false;      // (FRIC)
  bool out_dunehgt = false;       // (FRIC)
  bool out_grainhgt = false;      // (FRIC)
  bool out_transhgt = false;      // (FRIC)
  bool out_manning = false;       // (FRIC) no card: set with the roughness heights when FRIC has a list

  // Observation cells and save points are written (obs_cards sets them; obs_def.h holds the groups).
  bool obscell_on = false;
  bool savept_on = false;

  // The Tecplot history file has been started by this run (it is appended to from then on).
  bool tecplot_his_started = false;
  // The ASCII dataset files this run has written a step into: a file's first step of the run starts it
  // afresh on a cold start and continues it on a restart.
  std::vector<std::string> dat_begun;
  // Output times no step meets, of each list: named in a warning once, at the end of the set-up for the
  // set time step (out_start), or when the time loop passes one at a shortened step. From first_due_hrs
  // on (the run's start, or the last time its continued files hold): earlier times are not the run's.
  std::array<std::vector<double>, out_nlists> unmet{};
  double first_due_hrs = 0.0;
};

inline out_def_t out_def;

inline outgroup_type& outgrp(int g) { return out_def.outgrp[static_cast<std::size_t>(g - 1)]; }

}  // namespace zefrin
