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

  // Flow accumulators (ncellsD), named after their datasets.
  array1<float> wse_max{"stat.wse_max"}, wse_min{"stat.wse_min"}, wse_max_time{"stat.wse_max_time"},
      wse_min_time{"stat.wse_min_time"}, wse_avg{"stat.wse_avg"}, hydroperiod{"stat.hydroperiod"},
      wse_grad_max{"stat.wse_grad_max"}, vel_max_x{"stat.vel_max_x"}, vel_max_y{"stat.vel_max_y"},
      vel_max_mag{"stat.vel_max_mag"}, vel_max_time{"stat.vel_max_time"}, res_x{"stat.res_x"}, res_y{"stat.res_y"},
      res_mag{"stat.res_mag"}, curvature{"stat.curvature"}, cur_grad_max{"stat.cur_grad_max"},
      rsu_avg{"stat.rsu_avg"}, rsv_avg{"stat.rsv_avg"}, rsp_avg{"stat.rsp_avg"}, rsu_max{"stat.rsu_max"},
      rsv_max{"stat.rsv_max"}, rsp_max{"stat.rsp_max"}, froude_x{"stat.froude_x"}, froude_y{"stat.froude_y"},
      dudx{"stat.dudx"}, dudy{"stat.dudy"}, dvdx{"stat.dvdx"}, dvdy{"stat.dvdy"}, courant_x{"stat.courant_x"},
      courant_y{"stat.courant_y"}, gq_courant_x{"stat.gq_courant_x"}, gq_courant_y{"stat.gq_courant_y"},
      gq_froude_x{"stat.gq_froude_x"}, gq_froude_y{"stat.gq_froude_y"}, smoothness{"stat.smoothness"};
  // Sediment.
  array1<float> qs_max_x{"stat.qs_max_x"}, qs_max_y{"stat.qs_max_y"}, qs_max_mag{"stat.qs_max_mag"},
      qs_net_x{"stat.qs_net_x"}, qs_net_y{"stat.qs_net_y"}, qs_net_mag{"stat.qs_net_mag"},
      qs_gross{"stat.qs_gross"}, conc_res{"stat.conc_res"};
  // Salinity.
  array1<float> sal_max{"stat.sal_max"}, sal_min{"stat.sal_min"}, sal_avg{"stat.sal_avg"}, sal_res{"stat.sal_res"};
  // Waves.
  array1<float> whgt_max{"stat.whgt_max"}, wbrk_max{"stat.wbrk_max"}, ursell_max{"stat.ursell_max"},
      whgt_vx{"stat.whgt_vx"}, whgt_vy{"stat.whgt_vy"}, whgt_mean{"stat.whgt_mean"}, wper_mean{"stat.wper_mean"};
};

inline stat_def_t stat_def;

}  // namespace zefrin
