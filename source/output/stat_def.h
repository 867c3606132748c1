// STAT_DEF: statistics of the flow, sediment, salinity and wave fields over time windows. stat_default()
// and stat_cards() fill the settings, stat_init() resolves the windows and allocates the accumulators,
// stat_update() folds the fields in every step and writes each finished period to the statistics file.
#pragma once

#include <array>
#include <string>

#include "utilities/arrays.h"

namespace zefrin {

// One group's window: start, end and update interval, seconds of model time; -1 unset.
using stat_window = std::array<float, 3>;

struct stat_def_t {
  bool glob_stat = false, flow_stat = false, sed_stat = false, sal_stat = false, wave_stat = false;
  stat_window glob_stat_time{-1.0f, -1.0f, -1.0f};
  stat_window flow_stat_time{-1.0f, -1.0f, -1.0f};
  stat_window sed_stat_time{-1.0f, -1.0f, -1.0f};
  stat_window sal_stat_time{-1.0f, -1.0f, -1.0f};
  stat_window wave_stat_time{-1.0f, -1.0f, -1.0f};
  int flow_stat_count = 0, sed_stat_count = 0, sal_stat_count = 0, wave_stat_count = 0;
  std::string statfile;  // control-file folder + case name + "_stat.h5"
  std::string statpath;  // simulation label + "/"
  bool written = false;  // this run has written the file (a cold start's first write starts it afresh)
  bool restart_update = false;  // the update of a restart's start time: a period it ends is written already

  // Flow accumulators (ncellsD), named after their datasets.
  array1<float> wse_max{"stat_def.wse_max"}, wse_min{"stat_def.wse_min"}, wse_max_time{"stat_def.wse_max_time"},
      wse_min_time{"stat_def.wse_min_time"}, wse_avg{"stat_def.wse_avg"}, hydroperiod{"stat_def.hydroperiod"},
      wse_grad_max{"stat_def.wse_grad_max"}, vel_max_x{"stat_def.vel_max_x"}, vel_max_y{"stat_def.vel_max_y"},
      vel_max_mag{"stat_def.vel_max_mag"}, vel_max_time{"stat_def.vel_max_time"}, res_x{"stat_def.res_x"}, res_y{"stat_def.res_y"},
      res_mag{"stat_def.res_mag"}, curvature{"stat_def.curvature"}, cur_grad_max{"stat_def.cur_grad_max"},
      rsu_avg{"stat_def.rsu_avg"}, rsv_avg{"stat_def.rsv_avg"}, rsp_avg{"stat_def.rsp_avg"}, rsu_max{"stat_def.rsu_max"},
      rsv_max{"stat_def.rsv_max"}, rsp_max{"stat_def.rsp_max"}, froude_x{"stat_def.froude_x"}, froude_y{"stat_def.froude_y"},
      dudx{"stat_def.dudx"}, dudy{"stat_def.dudy"}, dvdx{"stat_def.dvdx"}, dvdy{"stat_def.dvdy"}, courant_x{"stat_def.courant_x"},
      courant_y{"stat_def.courant_y"}, gq_courant_x{"stat_def.gq_courant_x"}, gq_courant_y{"stat_def.gq_courant_y"},
      gq_froude_x{"stat_def.gq_froude_x"}, gq_froude_y{"stat_def.gq_froude_y"}, smoothness{"stat_def.smoothness"};
  // Sediment.
  array1<float> qs_max_x{"stat_def.qs_max_x"}, qs_max_y{"stat_def.qs_max_y"}, qs_max_mag{"stat_def.qs_max_mag"},
      qs_net_x{"stat_def.qs_net_x"}, qs_net_y{"stat_def.qs_net_y"}, qs_net_mag{"stat_def.qs_net_mag"},
      qs_gross{"stat_def.qs_gross"}, conc_res{"stat_def.conc_res"};
  // Salinity.
  array1<float> sal_max{"stat_def.sal_max"}, sal_min{"stat_def.sal_min"}, sal_avg{"stat_def.sal_avg"}, sal_res{"stat_def.sal_res"};
  // Waves.
  array1<float> whgt_max{"stat_def.whgt_max"}, wbrk_max{"stat_def.wbrk_max"}, ursell_max{"stat_def.ursell_max"},
      whgt_vx{"stat_def.whgt_vx"}, whgt_vy{"stat_def.whgt_vy"}, whgt_mean{"stat_def.whgt_mean"}, wper_mean{"stat_def.wper_mean"};
};

inline stat_def_t stat_def;

}  // namespace zefrin
