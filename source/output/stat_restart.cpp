// The statistics' part of the restart state (hot_kept_group): the accumulators of every group's current
// period and its update counts, so that a period a restart splits goes on as the run straight through
// gathers it; the first update of the restart is its start time's (stat_restart_update()). A file without them
// (an earlier release's) restarts the statistics as stat_read() does.
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "output/hotstart_def.h"
#include "output/stat.h"
#include "output/stat_def.h"
#include "salinity/sal_def.h"
#include "sediment/sed_def.h"
#include "utilities/restart_state.h"

namespace zefrin {

namespace {

// The accumulators with their names in the file (the smoothness is the set-up's, not a period's).
std::vector<std::pair<const char*, array1<float>*>> accumulators() {
  stat_def_t& s = stat_def;
  return {{"Water_Elevation_Max", &s.wse_max},
          {"Water_Elevation_Min", &s.wse_min},
          {"Water_Elevation_Max_Time", &s.wse_max_time},
          {"Water_Elevation_Min_Time", &s.wse_min_time},
          {"Water_Elevation_Avg", &s.wse_avg},
          {"Hydroperiod", &s.hydroperiod},
          {"Water_Elevation_Grad_Max_Mag", &s.wse_grad_max},
          {"Current_Velocity_Max_X", &s.vel_max_x},
          {"Current_Velocity_Max_Y", &s.vel_max_y},
          {"Current_Velocity_Max_Mag", &s.vel_max_mag},
          {"Current_Velocity_Max_Time", &s.vel_max_time},
          {"Current_Residual_X", &s.res_x},
          {"Current_Residual_Y", &s.res_y},
          {"Current_Residual_Mag", &s.res_mag},
          {"Flow_Curvature", &s.curvature},
          {"Cur_Grad_Max_Mag", &s.cur_grad_max},
          {"Vx_Norm_Res_Avg", &s.rsu_avg},
          {"Vy_Norm_Res_Avg", &s.rsv_avg},
          {"Pres_Norm_Res_Avg", &s.rsp_avg},
          {"Vx_Norm_Res_Max", &s.rsu_max},
          {"Vy_Norm_Res_Max", &s.rsv_max},
          {"Pres_Norm_Res_Max", &s.rsp_max},
          {"Froude_Max_X", &s.froude_x},
          {"Froude_Max_Y", &s.froude_y},
          {"dudx_Max", &s.dudx},
          {"dudy_Max", &s.dudy},
          {"dvdx_Max", &s.dvdx},
          {"dvdy_Max", &s.dvdy},
          {"Courant_Max_X", &s.courant_x},
          {"Courant_Max_Y", &s.courant_y},
          {"Grid_Qual_Courant_X", &s.gq_courant_x},
          {"Grid_Qual_Courant_Y", &s.gq_courant_y},
          {"Grid_Qual_Froude_X", &s.gq_froude_x},
          {"Grid_Qual_Froude_Y", &s.gq_froude_y},
          {"Sed_Transp_Max_X", &s.qs_max_x},
          {"Sed_Transp_Max_Y", &s.qs_max_y},
          {"Sed_Transp_Max_Mag", &s.qs_max_mag},
          {"Sed_Transp_Net_X", &s.qs_net_x},
          {"Sed_Transp_Net_Y", &s.qs_net_y},
          {"Sed_Transp_Net_Mag", &s.qs_net_mag},
          {"Sed_Transp_Gross_Mag", &s.qs_gross},
          {"Conc_Norm_Res_Avg", &s.conc_res},
          {"Salinity_Max", &s.sal_max},
          {"Salinity_Min", &s.sal_min},
          {"Salinity_Avg", &s.sal_avg},
          {"Salinity_Norm_Res", &s.sal_res},
          {"Wave_Height_Max", &s.whgt_max},
          {"Wave_Breaking_Max", &s.wbrk_max},
          {"Ursell_Max", &s.ursell_max},
          {"Wave_Height_Mean_Vec_X", &s.whgt_vx},
          {"Wave_Height_Mean_Vec_Y", &s.whgt_vy},
          {"Wave_Height_Mean", &s.whgt_mean},
          {"Wave_Period_Mean", &s.wper_mean}};
}

}  // namespace

void stat_restart_state() {
  const int nd = geo_def.ncellsD;
  // Optional and all together: a file of the release before holds none, and restarts from its step with
  // the statistics stat_read() continues.
  for (const auto& [name, a] : accumulators()) {
    restart_piece p = restart_cells(hot_kept_group, std::string("Statistics_") + name, *a, nd, restart_at::start);
    p.optional = true;
    p.together = "statistics";
    restart_declare(std::move(p));
  }
  // The residuals of the restart time's step, which the update of the restart time folds in.
  flow_def_t& f = flow_def;
  const stat_def_t& s = stat_def;
  for (auto [name, a, on] : {std::tuple{"Pressure_Residual", &f.rsp, s.flow_stat},
                             {"Velocity_X_Residual", &f.rsu, s.flow_stat},
                             {"Velocity_Y_Residual", &f.rsv, s.flow_stat},
                             {"Concentration_Residual", &sed_def.rsct, s.sed_stat},
                             {"Salinity_Residual", &sal_def.rssal, s.sal_stat}}) {
    if (!on) continue;
    restart_piece p = restart_cells(hot_kept_group, std::string("Statistics_") + name, *a, nd, restart_at::start);
    p.optional = true;
    p.together = "statistics";
    restart_declare(std::move(p));
  }
  restart_piece counts = restart_members<int>(
      hot_kept_group, "Statistics_Counts",
      [] {
        const stat_def_t& s = stat_def;
        return s.flow_stat || s.sed_stat || s.sal_stat || s.wave_stat;
      },
      {&stat_def.flow_stat_count, &stat_def.sed_stat_count, &stat_def.sal_stat_count, &stat_def.wave_stat_count},
      restart_at::start);
  counts.optional = true;
  counts.together = "statistics";
  restart_declare(counts);
}

}  // namespace zefrin
