// The explicit solver's own sediment step: total-load transport by the Watanabe or the Lund-KAMO formula,
// suspended sediment carried by advection and diffusion ("A-D"), and cohesive sediment, with the
// morphology that turns their transport and exchange into bed change. The step on a telescoping grid, its
// twin on the face lists, is in exp_tel.h.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "explicit/legacy/exp_legacy_kernels.h"
#include "utilities/arrays.h"

namespace zefrin {

// ---- Set-up
// The formulation's console lines, the grain size and its critical Shields parameter, the constants of the
// formulas, the bulking factor; stops on a grain size that varies over the grid. After prestart_exp().
void prestart_legacy();
// The legacy arrays and clocks, the A-D and cohesive records and the cohesive boundary file. After the
// common transport set-up and before the structures.
void initialize_legacy_transport();
// The same on any grid: dx, dy the cell sizes (every cell), string_cell(m, ydir) the cell whose
// concentration stands for a flux string at its boundary face m (an entry of exp_fluxdir_type::faces).
void initialize_legacy_transport(const array1<float>& dx, const array1<float>& dy,
                                 const std::function<int(int, bool)>& string_cell);
// How far in cell numbers the active neighbours of the active cells lie (the lags of exp_legacy_def.h):
// west and south ones at most behind below and ahead above a cell, east and north ones at most behind
// above and ahead below it.
void exp_neighbour_lags(const array2<int>& cell2cell, int ncells, int& ahead, int& behind);
// The sediment block of the set-up summary (Watanabe; none for the other formulations).
std::vector<std::string> legacy_status_lines();

// ---- One step
// Every step: the discharge sums of the concentration models; at the sediment interval the transport of
// the formulation and its bed change; at the morphology interval the bed.
void update_sedtrans();
// Centre velocities from the new face discharges (one-sided beside extrapolated boundary faces).
void update_q_forsedtrans();
// The velocities, the Watanabe transport and its cut towards dry cells; when finish, also its copy for
// output and the bed-slope factor (the steps that follow when there is no avalanching).
void st_watanabe(bool finish);
// The constants of the Watanabe formula in this run.
exp_watanabe_consts exp_watanabe_run_consts();
// The constants of the cohesive exchange in this run.
exp_cohes_consts exp_cohes_run_consts();
void st_lundkamo();
// Its transport in every active cell from the centre velocities (ucnew, vcnew) and the new levels.
void st_lundkamo_cells();
void st_wet_dry_check();
void st_avalanche();
// The hard bottom: a listed cell whose bed the interval's transport (st_hardbottom: Watanabe, Lund-KAMO)
// or bed load and pickup (st_hardbottom_ad) could take below it at the next morphology update gives none
// of them (the cohesive erosion is held in the interval's own pass). After avalanching; nothing without a
// hard bottom.
void st_hardbottom();
void st_hardbottom_ad();
// The bed change of a transport computation: the bed-slope factor (st_bed_slope), then st_bed_divergence,
// which takes the divergence, the beds that inflow boundaries keep (keep_inflow_beds) and the exchange of
// the concentration models in its fused passes.
void st_bed_slope();
void keep_inflow_beds();
// The divergence, the kept beds and the A-D exchange; with bed, also the bed update (in the divergence
// pass unless a rubble mound divides a deposit first). Returns whether the bed was updated.
bool st_bed_divergence(bool bed);
void st_morphology();
void ghost_beds();
void st_adeq();
// Its pickup, deposition, bed load and diffusion in every active cell from the centre velocities and the
// new levels (the ghost cells' diffusion is the grid's to copy).
void st_adeq_cells();
void update_adss_conc();
// Cohesive: the step's discharges into the sums (steps without a transport computation), and the
// transport computation with its bed change and, with bed, the bed update when it can share the pass.
// Returns whether the bed was updated.
void cohes_sums();
bool cohes_interval(bool bed);
// The boundary file's records on to the model time, the boundary concentrations at the strings' ghosts.
void update_cohes_flow_bc();
// The suspended sediment that culverts carry, after their water exchange (A-D).
void exp_culvert_sediment();

// ---- Pure formulas (double precision where the step computes in double)
// Dimensionless grain size D* = d ((s - 1) g / nu^2)^(1/3).
double exp_dstar(double d, double rhosed, double rhow, double grav, double nu);
// Critical Shields parameter of Soulsby and Whitehouse (1997).
double exp_thetacr_sw(double dstar);
// Wave friction factors from the relative orbital excursion r = A/ks: Nielsen (1992)
// exp(5.5 r^-0.2 - 6.3) with r at least 1; Swart (1974) in the fit exp(5.2 r^-0.194 - 5.98), r at least 1,
// capped at 0.3.
double exp_fw_nielsen(double r);
double exp_fw_swart(double r);
// Wavelength (m) of linear waves of period T (s) in depth h from the explicit Pade fit of the dispersion
// relation.
double exp_dispd_length(double T, double h, double grav);

// The Watanabe and cohesive kernels of the every-cell loops: exp_legacy_kernels.h.

// Lund-KAMO (Camenen and Larson) bed and suspended load of one cell, in double.
struct exp_lk_out {
  double qb = 0.0, qs = 0.0;  // m^2/s
  double Fs = 0.0, cR = 0.0, ws = 0.0, ustc = 0.0, ustw = 0.0, taucr = 0.0, taucwm = 0.0, taucwmax = 0.0;
  double eps = 0.0, fc = 0.0, fw = 0.0;
  double taucs = 0.0;  // Pa, the skin stress of the current alone
};
exp_lk_out exp_lundkamo(double H, double T, double Db, double U, double h, double d, double phi, double nu,
                        double rhow, double rhos, int opt, double grav);
// What of it depends on the grain alone (of diameter d, in water of viscosity nu), formed once for the
// cells of one grain size; the formula from it gives the same bits.
struct exp_lk_grain {
  double d = 0.0, nu = 0.0, rhow = 0.0, rhos = 0.0, grav = 0.0;
  double s = 0.0, dstar = 0.0, ws = 0.0, thetacr = 0.0, taucr = 0.0;
};
exp_lk_grain exp_lk_grain_of(double d, double nu, double rhow, double rhos, double grav);
exp_lk_out exp_lundkamo(const exp_lk_grain& g, double H, double T, double Db, double U, double h, double phi, int opt);

}  // namespace zefrin
