// The output component's defaults and card reader, and the time-list cards.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "input/card_values.h"
#include "input/card_boolean.h"
#include "input/card_scalar.h"
#include "main/zefrin_def.h"
#include "output/out_def.h"
#include "output/output.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/unitconv_lib.h"

namespace zefrin {

namespace {

// Selects the branch of the switch in out_cards and with it the fields of a card_entry that count:
// the two group kinds and the two time kinds read n, onoff reads sw, and the others use neither. A
// new kind needs both a branch there and table rows that fill the field it reads.
enum class card_kind {
  label,         // simlabel
  path,          // outpath
  group_file,    // the group's file
  group_list,    // the group's time-list number
  onoff,         // an out_def switch
  compression,   // "ON " or "OFF", case-sensitive
  elapsed,       // telapse, a time with a unit
  accept,        // claimed, nothing read
  accept_onoff,  // the value is read (with its warning) and has no effect
  time_list,     // "TIME_LIST_k"
  time_series,   // "TIME_SERIES_k"
};

// One row of the keyword table. It is an aggregate filled by position, so an onoff row has to
// write the 0 for n to reach sw. The name is a view of a string literal, which lives as long as
// the program, so the row needs no copy of it.
struct card_entry {
  std::string_view name;
  card_kind kind;
  int n = 0;                      // group or list number
  // A pointer to member, applied to out_def when the card is read. out_cards follows it without a
  // null test, so an onoff row that leaves it out would be undefined behaviour as soon as its
  // keyword appeared in a control file.
  bool out_def_t::*sw = nullptr;  // switch of an onoff card
};

using K = card_kind;
using D = out_def_t;

// Every output keyword, exactly as spelled in the control files (including their misspellings).
const std::vector<card_entry>& card_table() {
  // Built at the first call and shared by out_cards and out_card_keywords, so a row added here is
  // both recognised and listed. The search takes the first row that matches: two names alike in
  // their first 37 characters would both lead to the earlier one. Several spellings may share a
  // group or a switch, and then the last card read decides.
  static const std::vector<card_entry> t = {
      {"SIMULATION_LABEL", K::label},
      {"OUTPUT_PATH", K::path},
      {"ORVID_COMPRESSION", K::compression},
      {"ELAPSED_TIME_INTERVAL", K::elapsed},
      // Global switches
      {"OUTPUT_GLOBAL_ORVID", K::onoff, 0, &D::out_global},
      {"GLOBAL_ORVID", K::onoff, 0, &D::out_global},
      {"GLOBAL_ORVID_OUTPUT", K::onoff, 0, &D::out_global},
      {"GLOBAL_TECPLOT_FILES", K::onoff, 0, &D::out_tecplot},
      {"GLOBAL_SUPER_FILES", K::onoff, 0, &D::out_super},
      {"GLOBAL_SUPER_ASCII", K::onoff, 0, &D::out_super},
      {"USE_COMMON_SOLUTION_FILE", K::onoff, 0, &D::out_common},
      {"WRITE_ASCII_INPUT_FILES", K::onoff, 0, &D::out_asciiin},
      {"OUTPUT_ASCII_INPUT", K::onoff, 0, &D::out_asciiin},
      {"OUTPUT_WAVE_DETAILS", K::onoff, 0, &D::out_wavedet},
      {"WAVE_OUTPUT_DETAILS", K::onoff, 0, &D::out_wavedet},
      {"CELL_AREA_OUTPUT", K::onoff, 0, &D::out_cellarea},
      {"OUTPUT_CELL_AREA", K::onoff, 0, &D::out_cellarea},
      {"OUTPUT_AREA", K::onoff, 0, &D::out_cellarea},
      {"AREA_OUTPUT", K::onoff, 0, &D::out_cellarea},
      {"GEOMETRY_OUTPUT", K::onoff, 0, &D::out_geometry},
      {"OUTPUT_GEOMETRY", K::onoff, 0, &D::out_geometry},
      {"GEO_CELLS_OUTPUT", K::onoff, 0, &D::out_geometry},
      {"OUTPUT_GEO_CELLS", K::onoff, 0, &D::out_geometry},
      {"NODE_TO_CELL_OUTPUT", K::onoff, 0, &D::out_node2cell},
      {"OUTPUT_NODE_TO_CELL", K::onoff, 0, &D::out_node2cell},
      {"CELL_TO_NODE_OUTPUT", K::onoff, 0, &D::out_cell2node},
      {"OUTPUT_CELL_TO_NODE", K::onoff, 0, &D::out_cell2node},
      {"CELL_TO_CELL_OUTPUT", K::onoff, 0, &D::out_cell2cell},
      {"OUTPUT_CELL_TO_CELL", K::onoff, 0, &D::out_cell2cell},
      // Group files
      {"GLOBAL_WATER_LEVEL_OUTPUT", K::group_file, grp_wse},
      {"WSE_OUT_FILE", K::group_file, grp_wse},
      {"WSE_SOL_FILE", K::group_file, grp_wse},
      {"GLOBAL_VELOCITY_OUTPUT", K::group_file, grp_vel},
      {"VEL_OUT_FILE", K::group_file, grp_vel},
      {"VEL_SOL_FILE", K::group_file, grp_vel},
      {"GLOBAL_EDDY_VISCOSITY_OUTPUT", K::group_file, grp_eddy},
      {"EDDY_VISCOSITY_OUT_FILE", K::group_file, grp_eddy},
      {"EDDY_OUT_FILE", K::group_file, grp_eddy},
      {"VISC_OUT_FILE", K::group_file, grp_eddy},
      {"VISC_SOL_FILE", K::group_file, grp_eddy},
      {"SED_OUT_FILE", K::group_file, grp_sed},
      {"SED_SOL_FILE", K::group_file, grp_sed},
      {"SEDIMENT_OUTPUT_FILE", K::group_file, grp_sed},
      {"GLOBAL_MORPHOLOGY_OUTPUT", K::group_file, grp_morph},
      {"MORPH_OUT_FILE", K::group_file, grp_morph},
      {"MORPHOLOGY_OUTPUT_FILE", K::group_file, grp_morph},
      {"GLOBAL_SALINITY_OUTPUT", K::group_file, grp_salt},
      {"SAL_OUT_FILE", K::group_file, grp_salt},
      {"SALT_OUT_FILE", K::group_file, grp_salt},
      {"SALINITY_OUTPUT_FILE", K::group_file, grp_salt},
      {"GLOBAL_WAVES_OUTPUT", K::group_file, grp_wave},
      {"GLOBAL_WAVE_OUTPUT", K::group_file, grp_wave},
      {"WAVE_OUT_FILE", K::group_file, grp_wave},
      {"WAVES_OUT_FILE", K::group_file, grp_wave},
      {"WAVE_SOL_FILE", K::group_file, grp_wave},
      {"GLOBAL_WIND_OUTPUT", K::group_file, grp_met},
      {"WIND_OUT_FILE", K::group_file, grp_met},
      {"WIND_SOL_FILE", K::group_file, grp_met},
      {"WIND_OUTPUT_FILE", K::group_file, grp_met},
      {"GLOBAL_TRANS_RATE_OUTPUT", K::group_file, grp_trans},
      {"TRANS_OUT_FILE", K::group_file, grp_trans},
      {"TRANSPORT_OUTPUT_FILE", K::group_file, grp_trans},
      {"BED_OUT_FILE", K::group_file, grp_bedcomp},
      {"BED_SOL_FILE", K::group_file, grp_bedcomp},
      {"BEDCOMP_OUT_FILE", K::group_file, grp_bedcomp},
      {"BEDCOMP_SOL_FILE", K::group_file, grp_bedcomp},
      {"SEDMIX_OUT_FILE", K::group_file, grp_sedfrac},
      {"WAVEADV_OUT_FILE", K::group_file, grp_waveadv},
      {"WAVEADV_OUTPUT_FILE", K::group_file, grp_waveadv},
      {"BED_SHEAR_STRESS_OUT_FILE", K::group_file, grp_fric},
      {"SHEAR_OUT_FILE", K::group_file, grp_fric},
      {"ROUGHNESS_OUT_FILE", K::group_file, grp_fric},
      {"ROUGHNESS_OUTPUT_FILE", K::group_file, grp_fric},
      {"GLOBAL_TEMPERATURE_OUTPUT", K::group_file, grp_temp},
      {"HEAT_OUT_FILE", K::group_file, grp_temp},
      {"TEMPERATURE_OUTPUT_FILE", K::group_file, grp_temp},
      // Group time-list numbers ("SALT_", "WIND_" and "HEAT_OUT_TIMES_LIST" belong to their components)
      {"WSE_OUT_TIMES_LIST", K::group_list, grp_wse},
      {"VEL_OUT_TIMES_LIST", K::group_list, grp_vel},
      {"EDDY_OUT_TIMES_LIST", K::group_list, grp_eddy},
      {"VISC_OUT_TIMES_LIST", K::group_list, grp_eddy},
      {"EDDY_VISCOSITY_OUT_TIMES_LIST", K::group_list, grp_eddy},
      {"SED_OUT_TIMES_LIST", K::group_list, grp_sed},
      {"MORPH_OUT_TIMES_LIST", K::group_list, grp_morph},
      {"WAVE_OUT_TIMES_LIST", K::group_list, grp_wave},
      {"WAVES_OUT_TIMES_LIST", K::group_list, grp_wave},
      {"TRANS_OUT_TIMES_LIST", K::group_list, grp_trans},
      {"BED_OUT_TIMES_LIST", K::group_list, grp_bedcomp},
      {"BEDCOMP_OUT_TIMES_LIST", K::group_list, grp_bedcomp},
      {"SEDMIX_OUT_TIMES_LIST", K::group_list, grp_sedfrac},
      {"FRAC_OUT_TIMES_LIST", K::group_list, grp_sedfrac},
      {"WAVE_DETAILS_OUT_TIMES_LIST", K::group_list, grp_waveadv},
      {"STRESS_OUT_TIMES_LIST", K::group_list, grp_fric},
      {"BED_SHEAR_STRESS_OUT_TIMES_LIST", K::group_list, grp_fric},
      {"ROUGHNESS_OUT_TIMES_LIST", K::group_list, grp_fric},
      {"ROUGH_OUT_TIMES_LIST", K::group_list, grp_fric},
      {"ROUGHNESS_STRESS_OUT_TIMES_LIST", K::group_list, grp_fric},
      {"FRICTION_OUT_TIMES_LIST", K::group_list, grp_fric},
      {"FRIC_OUT_TIMES_LIST", K::group_list, grp_fric},
      // Dataset switches
      {"VEL_MAG_OUTPUT", K::onoff, 0, &D::out_velmag},
      {"OUTPUT_VELOCITY_MAGNITUDE", K::onoff, 0, &D::out_velmag},
      {"VELOCITY_MAGNITUDE_OUTPUT", K::onoff, 0, &D::out_velmag},
      {"TOTAL_VEL_OUTPUT", K::onoff, 0, &D::out_totvel},
      {"OUTPUT_TOTAL_VELOCITY", K::onoff, 0, &D::out_totvel},
      {"TOTAL_FLUX_VELOCITY_OUTPUT", K::onoff, 0, &D::out_totvel},
      {"TOTAL_FLUX_VEL_OUTPUT", K::onoff, 0, &D::out_totvel},
      {"TOTAL_VEL_MAG_OUTPUT", K::onoff, 0, &D::out_totvelmag},
      {"OUTPUT_TOTAL_VELOCITY_MAGNITUDE", K::onoff, 0, &D::out_totvelmag},
      {"TOTAL_FLUX_VELOCITY_MAG_OUTPUT", K::onoff, 0, &D::out_totvelmag},
      {"TOTAL_FLUX_VEL_MAG_OUTPUT", K::onoff, 0, &D::out_totvelmag},
      {"PRED_CUR_VEL_OUTPUT", K::onoff, 0, &D::out_predvel},
      {"PREDICTED_CURRENT_VELOCITY_OUTPUT", K::onoff, 0, &D::out_predvel},
      {"VELOCITY_GRADIENT_OUTPUT", K::onoff, 0, &D::out_velgrad},
      {"OUTPUT_VELOCITY_GRADIENT", K::onoff, 0, &D::out_velgrad},
      {"VELOCITY_CURVATURE_OUTPUT", K::onoff, 0, &D::out_velcurv},
      {"OUTPUT_VELOCITY_CURVATURE", K::onoff, 0, &D::out_velcurv},
      {"STREAMWISE_CURVATURE_OUTPUT", K::onoff, 0, &D::out_streamcurv},
      {"OUTPUT_STREAMWISE_CURVATURE", K::onoff, 0, &D::out_streamcurv},
      {"VELOCITY_RESIDUALS_OUTPUT", K::onoff, 0, &D::out_velres},
      {"OUTPUT_VELOCITY_RESIDUALS", K::onoff, 0, &D::out_velres},
      {"PRESSURE_OUTPUT", K::onoff, 0, &D::out_pres},
      {"WATER_PRESSURE_OUTPUT", K::onoff, 0, &D::out_pres},
      {"OUTPUT_PRESSURE", K::onoff, 0, &D::out_pres},
      {"PRES_OUTPUT", K::onoff, 0, &D::out_pres},
      {"OUTPUT_WATER_PRESSURE", K::onoff, 0, &D::out_pres},
      {"PRESSURE_GRADIENT_OUTPUT", K::onoff, 0, &D::out_presgrad},
      {"WATER_PRES_GRAD_OUTPUT", K::onoff, 0, &D::out_presgrad},
      {"OUTPUT_PRESSURE_GRADIENT", K::onoff, 0, &D::out_presgrad},
      {"PRES_GRAD_OUTPUT", K::onoff, 0, &D::out_presgrad},
      {"TOTAL_DEPTH_OUTPUT", K::onoff, 0, &D::out_depth},
      {"WATER_DEPTH_OUTPUT", K::onoff, 0, &D::out_depth},
      {"TOTAL_WATER_DEPTH_OUTPUT", K::onoff, 0, &D::out_depth},
      {"OUTPUT_WATER_DEPTH", K::onoff, 0, &D::out_depth},
      {"PRED_WATER_DEPTH_OUTPUT", K::onoff, 0, &D::out_preddepth},
      {"PREDICTED_TOTAL_WATER_DEPTH_OUTPUT", K::onoff, 0, &D::out_preddepth},
      {"PREDICTED_WATER_DEPTH_OUTPUT", K::onoff, 0, &D::out_preddepth},
      {"PREDICTED_WATER_LEVEL_OUTPUT", K::onoff, 0, &D::out_predwse},
      {"PREDICTED_WATER_ELEVATION_OUTPUT", K::onoff, 0, &D::out_predwse},
      {"PRED_WATER_LEVEL_OUTPUT", K::onoff, 0, &D::out_predwse},
      {"PREDICTED_WATER_SURFACE_ELEVATION_OUTPUT", K::onoff, 0, &D::out_predwse},
      {"WATER_LEVEL_GRADIENT_OUTPUT", K::onoff, 0, &D::out_wsegrad},
      {"OUTPUT_WATER_LEVEL_GRADIENT", K::onoff, 0, &D::out_wsegrad},
      {"PRESSURE_CORRECTION_OUTPUT", K::onoff, 0, &D::out_prescor},
      {"PRES_COR_OUTPUT", K::onoff, 0, &D::out_prescor},
      {"OUTPUT_PRES_COR", K::onoff, 0, &D::out_prescor},
      {"OUTPUT_PRESSURE_CORRECTION", K::onoff, 0, &D::out_prescor},
      {"PRESSURE_CORRECTION_GRADIENT_OUTPUT", K::onoff, 0, &D::out_prescorgrad},
      {"PRES_COR_GRAD_OUTPUT", K::onoff, 0, &D::out_prescorgrad},
      {"OUTPUT_PRES_COR_GRAD", K::onoff, 0, &D::out_prescorgrad},
      {"OUTPUT_PRESSURE_CORRECTION_GRADIENT", K::onoff, 0, &D::out_prescorgrad},
      {"VOL_RES_OUTPUT", K::onoff, 0, &D::out_volres},
      {"VOLUME_RESIDUAL_OUTPUT", K::onoff, 0, &D::out_volres},
      {"OUTPUT_VOLUME_RESIDUAL", K::onoff, 0, &D::out_volres},
      {"VOLUME_BALANCE_OUTPUT", K::onoff, 0, &D::out_volres},
      {"OUTPUT_VOLUME_BALANCE", K::onoff, 0, &D::out_volres},
      {"PRESSURE_RESIDUALS_OUTPUT", K::onoff, 0, &D::out_presres},
      {"OUTPUT_PRESSURE_RESIDUALS", K::onoff, 0, &D::out_presres},
      {"CONC_OUTPUT", K::onoff, 0, &D::out_conc},
      {"CONCENTRATION_OUTPUT", K::onoff, 0, &D::out_conc},
      {"OUTPUT_CONC", K::onoff, 0, &D::out_conc},
      {"OUTPUT_CONCENTRATION", K::onoff, 0, &D::out_conc},
      {"CAPAC_OUTPUT", K::onoff, 0, &D::out_capac},
      {"CAPACITY_OUTPUT", K::onoff, 0, &D::out_capac},
      {"OUTPUT_CAPAC", K::onoff, 0, &D::out_capac},
      {"OUTPUT_CAPACITY", K::onoff, 0, &D::out_capac},
      {"CONC_FRAC_OUTPUT", K::onoff, 0, &D::out_concfrac},
      {"OUTPUT_CONC_FRAC", K::onoff, 0, &D::out_concfrac},
      {"OUTPUT_CONCENCTRATION_FRACTION", K::onoff, 0, &D::out_concfrac},
      {"FRAC_SUSP_OUTPUT", K::onoff, 0, &D::out_fracsusp},
      {"SUSP_FRAC_OUTPUT", K::onoff, 0, &D::out_fracsusp},
      {"OUTPUT_FRAC_SUSP", K::onoff, 0, &D::out_fracsusp},
      {"FRACTION_SUSPENDED_OUTPUT", K::onoff, 0, &D::out_fracsusp},
      {"ADAPTATION_COEFFICIENT_TOTAL_OUTPUT", K::onoff, 0, &D::out_alphat},
      {"OUTPUT_ADAPTATION_COEFFICIENT_TOTAL", K::onoff, 0, &D::out_alphat},
      {"ADAPTATION_TOTAL_OUTPUT", K::onoff, 0, &D::out_alphat},
      {"OUTPUT_ADAPTATION_TOTAL", K::onoff, 0, &D::out_alphat},
      {"MORPH_OUTPUT", K::onoff, 0, &D::out_morph},
      {"OUTPUT_MORPH", K::onoff, 0, &D::out_morph},
      {"OUTPUT_MORPHOLOGY_CHANGE", K::onoff, 0, &D::out_morph},
      {"THICKNESS_OUTPUT", K::onoff, 0, &D::out_thick},
      {"OUTPUT_THICKNESS", K::onoff, 0, &D::out_thick},
      {"LAYER_THICKNESS_OUTPUT", K::onoff, 0, &D::out_thick},
      {"OUTPUT_LAYER_THICKNESS", K::onoff, 0, &D::out_thick},
      {"BED_FRAC_OUTPUT", K::onoff, 0, &D::out_bedfrac},
      {"BED_FRACTION_OUTPUT", K::onoff, 0, &D::out_bedfrac},
      {"OUTPUT_BED_FRAC", K::onoff, 0, &D::out_bedfrac},
      {"OUTPUT_BED_FRACTION", K::onoff, 0, &D::out_bedfrac},
      {"SIZE_FRACTION_OUTPUT", K::onoff, 0, &D::out_bedfrac},
      {"OUTPUT_SIZE_FRACTION", K::onoff, 0, &D::out_bedfrac},
      {"SED_FRAC_OUTPUT", K::onoff, 0, &D::out_bedfrac},
      {"OUTPUT_SED_FRACTION", K::onoff, 0, &D::out_bedfrac},
      {"WAVE_DISS_OUTPUT", K::onoff, 0, &D::out_wavediss},
      {"WAVE_DISSIP_OUTPUT", K::onoff, 0, &D::out_wavediss},
      {"WAVE_BREAK_DISS_OUTPUT", K::onoff, 0, &D::out_wavediss},
      {"WAVE_DISSIPATION_OUTPUT", K::onoff, 0, &D::out_wavediss},
      {"WAVE_RAD_OUTPUT", K::onoff, 0, &D::out_waverad},
      {"WAVE_STRESS_OUTPUT", K::onoff, 0, &D::out_waverad},
      {"WAVE_RADIATION_STRESS_OUTPUT", K::onoff, 0, &D::out_waverad},
      {"WAVE_BREAK_INDEX_OUTPUT", K::onoff, 0, &D::out_wavebrk},
      {"WAVE_BREAKING_INDEX_OUTPUT", K::onoff, 0, &D::out_wavebrk},
      {"WAVE_BOT_ORB_VEL_OUTPUT", K::onoff, 0, &D::out_waveorb},
      {"WAVE_ORB_VEL_OUTPUT", K::onoff, 0, &D::out_waveorb},
      {"WAVE_LENGTH_OUTPUT", K::onoff, 0, &D::out_wavelen},
      {"OUTPUT_WAVE_LENGTH", K::onoff, 0, &D::out_wavelen},
      {"WAVE_VELOCITY_OUTPUT", K::onoff, 0, &D::out_wavevel},
      {"OUTPUT_WAVE_VELOCITY", K::onoff, 0, &D::out_wavevel},
      {"WAVE_VEL_OUTPUT", K::onoff, 0, &D::out_wavevel},
      {"WAVE_FLUX_VELOCITY_OUTPUT", K::onoff, 0, &D::out_wavevel},
      {"WAVE_VELOCITY_MAGNITUDE_OUTPUT", K::onoff, 0, &D::out_wavevelmag},
      {"OUTPUT_WAVE_VELOCITY_MAGNITUDE", K::onoff, 0, &D::out_wavevelmag},
      {"WAVE_VEL_MAG_OUTPUT", K::onoff, 0, &D::out_wavevelmag},
      {"WAVE_FLUX_VELOCITY_MAG_OUTPUT", K::onoff, 0, &D::out_wavevelmag},
      {"WAVE_FLUX_VEL_MAG_OUTPUT", K::onoff, 0, &D::out_wavevelmag},
      {"ROLLER_ENERGY_OUTPUT", K::onoff, 0, &D::out_rolenergy},
      {"OUTPUT_ROLLER_ENERGY", K::onoff, 0, &D::out_rolenergy},
      {"ROLLER_STRESS_OUTPUT", K::onoff, 0, &D::out_rolstress},
      {"OUTPUT_ROLLER_STRESS", K::onoff, 0, &D::out_rolstress},
      {"ROLLER_DISSIPATION_OUTPUT", K::onoff, 0, &D::out_roldiss},
      {"OUTPUT_ROLLER_DISSIPATION", K::onoff, 0, &D::out_roldiss},
      {"WIND_MAG_OUTPUT", K::onoff, 0, &D::out_windmag},
      {"OUTPUT_WIND_MAG", K::onoff, 0, &D::out_windmag},
      {"WIND_MAGNITUDE_OUTPUT", K::onoff, 0, &D::out_windmag},
      {"OUTPUT_WIND_MAGNITUDE", K::onoff, 0, &D::out_windmag},
      {"WIND_STRESS_OUTPUT", K::onoff, 0, &D::out_windstr},
      {"OUTPUT_WIND_STRESS", K::onoff, 0, &D::out_windstr},
      {"WIND_STRESS_MAG_OUTPUT", K::onoff, 0, &D::out_windstrmag},
      {"OUTPUT_WIND_STRESS_MAG", K::onoff, 0, &D::out_windstrmag},
      {"ATM_PRESS_OUTPUT", K::onoff, 0, &D::out_atmpres},
      {"OUTPUT_ATM_PRESS", K::onoff, 0, &D::out_atmpres},
      {"ATM_PRES_OUTPUT", K::onoff, 0, &D::out_atmpres},
      {"OUTPUT_ATM_PRES", K::onoff, 0, &D::out_atmpres},
      {"OUTPUT_ATMOSPHERIC_PRESSURE", K::onoff, 0, &D::out_atmpres},
      {"ATM_PRESS_GRAD_OUTPUT", K::onoff, 0, &D::out_atmpresgrad},
      {"OUTPUT_ATM_PRESS_GRAD", K::onoff, 0, &D::out_atmpresgrad},
      {"ATM_PRES_GRAD_OUTPUT", K::onoff, 0, &D::out_atmpresgrad},
      {"OUTPUT_ATM_PRES_GRAD", K::onoff, 0, &D::out_atmpresgrad},
      {"OUTPUT_ATMOSPHERIC_PRESSURE_GRADIENT", K::onoff, 0, &D::out_atmpresgrad},
      {"MEAN_BED_SHEAR_STRESS_OUTPUT", K::onoff, 0, &D::out_taumean},
      {"OUTPUT_MEAN_BED_SHEAR_STRESS", K::onoff, 0, &D::out_taumean},
      {"NORMALIZED_BED_ROUGHNESS_OUTPUT", K::onoff, 0, &D::out_normrough},
      {"NORMALIZED_ROUGHNESS_OUTPUT", K::onoff, 0, &D::out_normrough},
      {"NORM_BED_ROUGH_OUTPUT", K::onoff, 0, &D::out_normrough},
      {"NORMALIZED_APPARENT_ROUGHNESS_OUTPUT", K::onoff, 0, &D::out_normapprough},
      {"NORM_BED_APP_ROUGH_OUTPUT", K::onoff, 0, &D::out_normapprough},
      {"ROUGHNESS_HEIGHT_OUTPUT", K::onoff, 0, &D::out_roughhgt},
      {"OUTPUT_ROUGHNESS_HEIGHT", K::onoff, 0, &D::out_roughhgt},
      {"RIPPLE_ROUGHNESS_HEIGHT_OUTPUT", K::onoff, 0, &D::out_ripplehgt},
      {"OUTPUT_RIPPLE_ROUGHNESS_HEIGHT", K::onoff, 0, &D::out_ripplehgt},
      {"MEGARIPPLE_ROUGHNESS_HEIGHT_OUTPUT", K::onoff, 0, &D::out_megarhgt},
      {"OUTPUT_MEGARIPPLE_ROUGHNESS_HEIGHT", K::onoff, 0, &D::out_megarhgt},
      {"DUNE_ROUGHNESS_HEIGHT_OUTPUT", K::onoff, 0, &D::out_dunehgt},
      {"OUTPUT_DUNE_ROUGHNESS_HEIGHT", K::onoff, 0, &D::out_dunehgt},
      {"GRAIN_ROUGHNESS_HEIGHT_OUTPUT", K::onoff, 0, &D::out_grainhgt},
      {"OUTPUT_GRAIN_ROUGHNESS_HEIGHT", K::onoff, 0, &D::out_grainhgt},
      {"TRANSPORT_ROUGHNESS_HEIGHT_OUTPUT", K::onoff, 0, &D::out_transhgt},
      {"OUTPUT_TRANSPORT_ROUGHNESS_HEIGHT", K::onoff, 0, &D::out_transhgt},
      // Claimed without reading anything
      {"END", K::accept},
      {"ELEV_OBS_CELLS_END", K::accept},
      {"FLOW_OBS_CELLS_END", K::accept},
      {"Q_TRANS_OBS_CELLS_END", K::accept},
      {"BED_OBS_CELLS_END", K::accept},
      {"GLBL_CONC_CAPAC_OUTPUT", K::accept},
      {"GLBL_CONCENTRATION_OUTPUT", K::accept},
      {"U_TIME_SERIES_OUTPUT", K::accept},
      {"V_TIME_SERIES_OUTPUT", K::accept},
      {"ETA_TIME_SERIES_OUTPUT", K::accept},
      {"X_FLOW_RATE_OUTPUT", K::accept},
      {"Y_FLOW_RATE_OUTPUT", K::accept},
      {"QX_TRANS_RATE_OUTPUT", K::accept},
      {"QY_TRANS_RATE_OUTPUT", K::accept},
      // ON/OFF cards whose value has no effect
      {"CELL_FROM_CELL_OUTPUT", K::accept_onoff},
      {"OUTPUT_CELL_FROM_CELL", K::accept_onoff},
      {"WAVE_DISSIP_COEF_OUTPUT", K::accept_onoff},
      {"WAVE_DISSIP_COEFF_OUTPUT", K::accept_onoff},
      {"WAVE_FRAC_BREAK_OUTPUT", K::accept_onoff},
      {"BEDLOAD_VELOCITY_OUTPUT", K::accept_onoff},
      {"OUTPUT_BEDLOAD_VELOCITY", K::accept_onoff},
      {"BED_LOAD_VELOCITY_OUTPUT", K::accept_onoff},
      {"OUTPUT_BED_LOAD_VELOCITY", K::accept_onoff},
      {"SEDIMENT_CORRECTION_TOTAL_OUTPUT", K::accept_onoff},
      {"OUTPUT_SEDIMENT_CORRECTION_TOTAL", K::accept_onoff},
      {"SEDIMENT_CORRECTION_SUSPENDED_OUTPUT", K::accept_onoff},
      {"OUTPUT_SEDIMENT_CORRECTION_SUSPENDED", K::accept_onoff},
      {"ADAPTATION_LENGTH_TOTAL_OUTPUT", K::accept_onoff},
      {"OUTPUT_ADAPTATION_LENGTH_TOTAL", K::accept_onoff},
      {"ADAPTATION_LENGTH_SUSPENDED_OUTPUT", K::accept_onoff},
      {"OUTPUT_ADAPTATION_SUSPENDED_TOTAL", K::accept_onoff},
      {"ADAPTATION_LENGTH_BED_OUTPUT", K::accept_onoff},
      {"OUTPUT_ADAPTATION_BED_TOTAL", K::accept_onoff},
      {"CONC_SUSP_OUTPUT", K::accept_onoff},
      {"OUTPUT_CONC_SUSP", K::accept_onoff},
      {"OUTPUT_CONCENCTRATION_SUSPENDED", K::accept_onoff},
      {"OUTPUT_WIND_VELOCITY", K::accept_onoff},
      {"WIND_VELOCITY_OUTPUT", K::accept_onoff},
      // Time lists
      {"TIME_LIST_1", K::time_list, 1},
      {"TIME_LIST_2", K::time_list, 2},
      {"TIME_LIST_3", K::time_list, 3},
      {"TIME_LIST_4", K::time_list, 4},
      {"TIME_SERIES_1", K::time_series, 1},
      {"TIME_SERIES_2", K::time_series, 2},
      {"TIME_SERIES_3", K::time_series, 3},
      {"TIME_SERIES_4", K::time_series, 4},
  };
  // The vector is static and never changed after it is built, so the reference stays valid for the
  // whole run, as do the iterators and views taken from it.
  return t;
}

// The card line again, for the time-list readers.
std::string reread_line(card_file& f) {
  // The keyword has already been read off this line by the time a card reader is called. Stepping
  // back one line and reading it again gives the whole text, keyword included, which is why both
  // callers take a text item off the front before the count.
  f.backspace();
  std::string line;
  // A failed read gives an empty line, with no error raised here; the callers find out when they
  // test their list reader after asking for the count.
  if (!f.read_line(line)) line.clear();
  return line;
}

// Shared by both time-list readers for a line that cannot be used. Callers go straight on after it
// as if the values were good, so it must not return, and that rests on diag_print_error ending the
// run.
[[noreturn]] void time_list_error(const std::string& kw, const card_file& f, const std::string& line,
                                  const std::string& what) {
  // The line number is the one the file reached last, which is the card's own line as long as
  // nothing has been read since reread_line.
  diag_lib::diag_print_error("Could not read ZEFRIN-Flow Control file card: ", kw, what,
                             "  Line " + std::to_string(f.last_line_number()) + ": " + line, "  File: " + f.name());
}

// "TIME_SERIES_k n t1 .. tn": the times as given, in hours.
void read_time_series(card_file& f, const std::string& kw, int k) {
  // The times end up in the same slot that TIME_LIST_k fills, so for one k the later card of the
  // two replaces the earlier. Unlike read_time_list, this reader expands nothing, merges nothing
  // and takes no unit from the line.
  const std::string line = reread_line(f);
  list_reader r(line);
  std::string name;
  int n = 0;
  // The first item is the keyword itself, taken off so that the count comes next; name is not used
  // again.
  r >> text_item{name, 37} >> n;
  if (!r.ok()) time_list_error(kw, f, line, "  Value must be the number of times and the times");
  // The 1 is the item's position after the keyword. The count is checked before it controls the
  // loop below.
  n = static_cast<int>(bounded_item_value(f, kw, "count", line, n, 1));
  // k comes from the table row, 1 to 4, while the array starts at 0.
  timelist_type& tl = out_def.timelist[static_cast<std::size_t>(k - 1)];
  // Grown as read: the count can ask for no more than the line holds.
  std::vector<double> times;
  // Stops at the count, at a failed read or at a null item, whichever comes first. A count below 1
  // would read no time at all.
  for (int j = 0; j < n && r.ok() && !r.last_null(); ++j) {
    double t = 0.0;
    r >> t;
    // Tested before the value is checked or stored: after a failed or null item t still holds the
    // 0.0 it was given above, which would otherwise pass as a time.
    if (!r.ok() || r.last_null()) break;
    // Times follow the count, so time j is item j + 2: in "TIME_SERIES_2 3 0 6 12" the count is
    // item 1 and the times are items 2, 3 and 4. The last argument is the time before this one, 0
    // when 6 is checked; the first time has none before it and passes NaN instead.
    t = bounded_item_value(f, kw, "times", line, t, j + 2, times.empty() ? std::nan("") : times.back());
    times.push_back(t);
  }
  // The loop also ends when the line runs short, so the reader is tested once more here. A count
  // of 5 followed by three times stops with an error and does not become a list of three.
  if (!r.ok() || r.last_null())
    time_list_error(kw, f, line, "  Value must be the number of times and the times");
  // Taken before the move on the next line, which leaves times without its contents; in the other
  // order ntimes would no longer match the list.
  tl.ntimes = static_cast<int>(times.size());
  tl.times = std::move(times);
  // Where the list came from is stored with it: the keyword, line number, text and file of the
  // card. read_time_list fills the same four fields, so a user of the list need not know which
  // card made it.
  tl.card = kw;
  tl.line = f.last_line_number();
  tl.text = line;
  tl.file = f.name();
}

}  // namespace

// The names come in table order and in full spelling. Those longer than 37 characters are not cut
// here, although out_cards compares them in cut form, so a caller matching keywords from the card
// loop has to cut them too.
const std::vector<std::string_view>& out_card_keywords() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> v;
    // Copies views and not text; they point at the literals of the table and remain valid after
    // the loop.
    for (const card_entry& e : card_table()) v.push_back(e.name);
    return v;
  }();
  return names;
}

// Has to run before any output card is read, since it replaces the whole of out_def and would wipe
// out what the cards had set. It also needs zefrin_def.flowpath to be known already, because the
// path is copied here and does not follow later changes.
void out_default() {
  out_def = out_def_t{};
  // Default names use the control file's folder (blank when it was named without one).
  out_def.outpath = zefrin_def.flowpath;
}

// Turns rows of start, end and increment into one merged list of times in hours. The steps depend
// on their order: read the rows, settle the unit, count the times of each row, merge them in the
// card's own unit, then convert. out_def is written at the very end, so an error on the way leaves
// the list of k as it was.
void read_time_list(card_file& f, const std::string& kw, int k) {
  note_card_units("hrs");
  const std::string line = reread_line(f);
  list_reader r(line);
  std::string name;
  int n = 0;
  r >> text_item{name, 37} >> n;
  if (!r.ok())
    time_list_error(kw, f, line, "  Value must be the number of rows, then start, end and increment of each");
  // The rows are grown as they are read: the count can ask for no more than the line holds.
  std::vector<double> start, end, inc;
  // A count of zero or less reads no row. The steps below then run on empty vectors and the list
  // ends with no times.
  for (int j = 0; j < n && r.ok() && !r.last_null(); ++j) {
    double a = 0.0, b = 0.0, c = 0.0;
    r >> a >> b >> c;
    // A time that is not a number would give a row of no time and only a warning.
    if (r.ok() && !r.last_null() && !(std::isfinite(a) && std::isfinite(b) && std::isfinite(c)))
      time_list_error(kw, f, line, "  Value must be finite numbers: the start, end and increment of each row");
    // Stored even if the read has just failed or met a null item. The loop then ends, and the test
    // after it stops the run before such a row can be used.
    start.push_back(a);
    end.push_back(b);
    inc.push_back(c);
  }
  // A row without its three numbers would be used with contents nobody gave.
  if (!r.ok() || r.last_null())
    time_list_error(kw, f, line, "  Value must be the number of rows, then start, end and increment of each");
  // The unit is optional and follows the last row. If the line ends there, or the item is null or
  // blank, the times are taken as hours.
  std::string units = "hrs";
  {
    std::string u;
    // Reading past the end of the line may leave the reader in a failed state. That is harmless
    // for the rows, which were tested above, but it means r must not be tested again for them
    // afterwards.
    r >> text_item{u, 10};
    if (r.ok() && !r.last_null() && !u.empty()) units = u;
  }
  // The unit is checked before the rows are expanded, so a word that cannot be converted to hours
  // is reported with the card's line and file added to the converter's own message.
  std::vector<std::string> problem = unitconv_lib::unitconv_problem(units, "hrs");
  if (!problem.empty()) {
    problem.insert(problem.end(), {"  Card: " + kw, "  Line " + std::to_string(f.last_line_number()) + ": " + line,
                                   "  File: " + f.name()});
    diag_lib::diag_print_error_v(problem);
  }

  // Rows expanded: a positive increment gives trunc((end - start) / inc) + 1 times, any other one the start.
  // An end that the increment misses by less than the dropping tolerance (1 % of the increment) is one of
  // the row's times: "0 1 0.1666667" means every sixth of an hour up to 1, and six increments of 0.1666667
  // land 2e-7 past the end, which a plain quotient would cut off (and with it the run's last output).
  std::vector<int> count(start.size());
  int total = 0;
  for (std::size_t j = 0; j < start.size(); ++j) {
    // For "0 1 0.25" the quotient is 4, with the tolerance 4.01, cut to 4, so 5 times: 0, 0.25,
    // 0.5, 0.75 and 1. For "0 1 0.1666667" it is 5.9999988 + 0.01 = 6.0099988, cut to 6, so 7
    // times; without the 0.01 it would be 6.
    count[j] = inc[j] > 0.0 ? static_cast<int>(std::trunc((end[j] - start[j]) / inc[j] + 0.01)) + 1 : 1;
    // A row running backwards by more than about one increment gives a count below 1: "10 8 0.5"
    // gives trunc(-3.99) + 1 = -2. Zero keeps it from lowering total and makes the message below
    // say "no time". A smaller step back, such as "10 9.9 0.5", truncates to 0 and counts 1, the
    // start.
    if (count[j] < 1) count[j] = 0;
    total += count[j];
    // A row that runs backwards or has no increment would give its start alone, or no time at all, and
    // the outputs on the list would be missing without a word: it stops, naming the row. A row shorter
    // than its increment gives its start only, which may be meant: it is said once and the run goes on.
    if (end[j] != start[j] && (end[j] < start[j] || !(inc[j] > 0.0))) {
      char row[160];
      // Rows are numbered from 1 in the message. snprintf cuts the text to the buffer and still
      // ends it with a null, so a long keyword shortens the message and cannot overrun it.
      std::snprintf(row, sizeof row, "%s row %d runs from %g to %g by %g: it gives %s", kw.c_str(),
                    static_cast<int>(j + 1), start[j], end[j], inc[j], count[j] == 0 ? "no time" : "its start only");
      diag_lib::diag_print_error(row, "  Value must be a row whose end is after its start, with an increment above 0",
                                 "  Line " + std::to_string(f.last_line_number()) + ": " + line,
                                 "  File: " + f.name());
    }
    // Rows that get here with a different end run forwards with a positive increment, so a count
    // of 1 means the increment is longer than the row: "0 0.5 1" gives trunc(0.51) + 1 = 1, the
    // time 0 and nothing at 0.5.
    if (count[j] <= 1 && end[j] != start[j]) {
      char row[160];
      std::snprintf(row, sizeof row, "%s row %d runs from %g to %g by %g: it gives its start only", kw.c_str(),
                    static_cast<int>(j + 1), start[j], end[j], inc[j]);
      diag_lib::diag_print_warning(row, "  Line " + std::to_string(f.last_line_number()) + ": " + line,
                                   "  File: " + f.name());
    }
  }
  // Merge: the smallest next time of the rows; ties go to the later row. A time within 1 % of its row's
  // increment of the last kept one is dropped (in the card's unit). Both limits are the single-precision constants of
  // the files this reproduces.
  constexpr double no_time = static_cast<double>(1.0e25f);
  // A fraction of the increment of the row that supplies the time, so the limit varies along the
  // list: with an increment of 0.5 a time within 0.005 of the last kept one is dropped, with 0.25
  // within 0.0025.
  constexpr double drop_fac = static_cast<double>(0.01f);
  // For each row the number, from 1, of its next time not yet merged. A row is used up when this
  // passes its count, and a row with count 0 is so from the start.
  std::vector<int> next(start.size(), 1);
  std::vector<double> merged;
  // Each pass uses up one time of one row, kept or not, so total passes are enough to empty them
  // all. Rows "0 2 1" and "1 3 0.5" have 3 and 5 times: eight passes leave 0, 1, 1.5, 2, 2.5 and
  // 3, as the second 1 and the second 2 are dropped.
  for (int m = 0; m < total; ++m) {
    double tmin = no_time;
    int jmin = -1;
    for (std::size_t j = 0; j < start.size(); ++j) {
      if (next[j] > count[j]) continue;
      // The last time of a row that reaches its end is the end itself.
      const double t = inc[j] > 0.0
                           ? std::min(start[j] + static_cast<double>(next[j] - 1) * inc[j], std::max(end[j], start[j]))
                           : start[j];
      // The <= is what gives a tie to the later row, and so lets that row's increment set the
      // dropping limit. The equal time of the earlier row comes up in the next pass. A time of
      // 1e25 or more is never chosen.
      if (t < no_time && t <= tmin) {
        tmin = t;
        jmin = static_cast<int>(j);
      }
    }
    // Happens when the rows not yet used up have nothing below no_time. Without this exit the -1
    // would be cast to a huge index on the next line.
    if (jmin < 0) break;
    const auto js = static_cast<std::size_t>(jmin);
    // The first time is always kept: compared with a start value it could be lost (0 s against -1 with an
    // increment of 1800 s).
    if (merged.empty() || std::fabs(tmin - merged.back()) > drop_fac * inc[js]) merged.push_back(tmin);
    // Advanced for a dropped time as well; otherwise the same time would be the smallest again in
    // each later pass and the rest of the list would never be reached.
    ++next[js];
  }

  // Applied after the merge, since the dropping limit is measured in the card's unit. The factor
  // and offset are single precision and are widened before use, so a converted time carries their
  // rounding: 30 minutes become 0.5 hours to about seven digits.
  float fac = 1.0f, offset = 0.0f;
  unitconv_lib::unitconv_var(units, "hrs", fac, offset);
  timelist_type& tl = out_def.timelist[static_cast<std::size_t>(k - 1)];
  // A second card for the same list replaces the first one's times; without the clear they would
  // be added to the end and the list would no longer be in order.
  tl.times.clear();
  for (double t : merged) tl.times.push_back(static_cast<double>(fac) * t + static_cast<double>(offset));
  tl.ntimes = static_cast<int>(tl.times.size());
  tl.card = kw;
  tl.line = f.last_line_number();
  tl.text = line;
  tl.file = f.name();
}

// Offers one card to the output component. On return found tells the caller whether the keyword
// belongs here; if not, neither f nor any setting has been touched and the card can be offered to
// another reader. It is set before the value is read, so a card whose value draws a warning still
// counts as found.
void out_cards(card_file& f, const std::string& keyword, bool& found) {
  found = false;
  const std::vector<card_entry>& table = card_table();
  // The card loop cuts keywords to 37 characters; a longer keyword is matched in that cut form.
  const auto it =
      std::find_if(table.begin(), table.end(), [&](const card_entry& e) { return keyword == e.name.substr(0, 37); });
  // The keyword is compared exactly, case included. A table name of 40 characters such as
  // PREDICTED_WATER_SURFACE_ELEVATION_OUTPUT is met as PREDICTED_WATER_SURFACE_ELEVATION_OUT, and
  // a keyword passed in uncut would not match it.
  if (it == table.end()) return;
  found = true;
  out_def_t& o = out_def;
  int ierr = 0;
  switch (it->kind) {
    case K::label: {
      std::string s;
      // The value is read through a temporary that is gone after this statement; the path case
      // below keeps its reader because it needs the line text as well.
      card_values(f, keyword).word(s, -1);
      o.simlabel = rtrim_blanks(s);
      break;
    }
    case K::path: {
      std::string s;
      // Held in a variable so that the line can be asked for after the word has been read. The
      // line number, text and file are stored beside the path, so that a later message about the
      // folder can point to the card.
      card_values v(f, keyword);
      v.word(s, -1);
      o.outpath = rtrim_blanks(s);
      o.outpath_line = f.last_line_number();
      o.outpath_text = rtrim_blanks(v.line());
      o.outpath_file = f.name();
      break;
    }
    // Names the file of group n. Clearing defname marks the name as given by a card, which
    // separates it from a default name; both must change together.
    case K::group_file: {
      std::string s;
      card_values(f, keyword).word(s, -1, card_values::file_name);
      outgrp(it->n).file = card_output_name(f, keyword, s);
      outgrp(it->n).defname = false;
      break;
    }
    case K::group_list: {
      int k = 0;
      // k starts at 0, and 0 is accepted as a number that names none of the lists. The range test
      // comes before the value is stored in the group.
      card_values(f, keyword).integer(k);
      // Only the lists there are can be named; any other number would select nothing.
      if (k < 0 || k > out_nlists)
        diag_lib::diag_print_error("Could not read ZEFRIN-Flow Control file card: ", keyword,
                                   "  Value must be a time list number from 0 to 4", "  Value: " + std::to_string(k));
      outgrp(it->n).itlist = k;
      break;
    }
    case K::onoff:
      // The table row says which switch is meant: for GLOBAL_SUPER_ASCII this is o.out_super. The
      // present value is passed in by reference, so the switch is changed in place.
      card_boolean(f, o.*(it->sw), ierr);
      break;
    case K::compression: {
      std::string s;
      card_values(f, keyword).word(s, -1);
      // Case-sensitive on the first three characters of the blank-padded value.
      s.resize(std::max<std::size_t>(s.size(), 3), ' ');
      if (s.compare(0, 3, "ON ") == 0)
        o.compress = 1;
      else if (s.compare(0, 3, "OFF") == 0)
        o.compress = 0;
      else
        warn_unknown_word(f, keyword, rtrim_blanks(s), "nothing changed", {"ON", "OFF"});
      break;
    }
    case K::elapsed:
      // Goes into zefrin_def and not out_def, so out_default does not reset it. The card's name,
      // line and file are kept next to it as ready text for messages.
      card_scalar(f, "sec", "sec", zefrin_def.telapse, ierr);
      zefrin_def.telapse_card = keyword + ", line " + std::to_string(f.last_line_number()) + " of " + f.name();
      break;
    // Nothing is done, but found is already true, so the caller takes the keyword as known. Any
    // value on the line is ignored without a check.
    case K::accept:
      break;
    case K::accept_onoff: {
      // A throwaway target: the card goes through the same reader as a real switch, so a bad value
      // is reported in the same way, and the result is then forgotten.
      bool unused = false;
      card_boolean(f, unused, ierr);
      break;
    }
    // The list number comes from the table row and not from the keyword's last digit, so a row for
    // a further list must give its number, and out_def must have a slot for it.
    case K::time_list:
      read_time_list(f, keyword, it->n);
      break;
    case K::time_series:
      read_time_series(f, keyword, it->n);
      break;
  }
}

}  // namespace zefrin
