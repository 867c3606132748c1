// The explicit solver's own sediment step: total-load transport by the Watanabe or the Lund-KAMO formula,
// suspended sediment carried by advection and diffusion ("A-D"), and cohesive sediment, with the
// morphology that turns their transport and exchange into bed change. Regular Cartesian grid only.
#pragma once

#include <string>
#include <vector>

namespace zefrin {

// ---- Set-up
// The formulation's console lines, the grain size and its critical Shields parameter, the constants of the
// formulas, the bulking factor; stops on a grain size that varies over the grid. After prestart_exp().
void prestart_legacy();
// The legacy arrays and clocks, the A-D and cohesive records and the cohesive boundary file. After the
// common transport set-up and before the structures.
void initialize_legacy_transport();
// The sediment block of the set-up summary (Watanabe; none for the other formulations).
std::vector<std::string> legacy_status_lines();

// ---- One step
// Every step: the discharge sums of the concentration models; at the sediment interval the transport of
// the formulation and its bed change; at the morphology interval the bed.
void update_sedtrans();
void update_q_forsedtrans();
void st_watanabe();
void st_lundkamo();
void st_wet_dry_check();
void st_avalanche();
void st_bed_changes_3();
void st_morphology();
void st_adeq();
void update_adss_conc();
void st_cohesive();
void update_cohes_conc();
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

// Constants of the Watanabe formula.
struct exp_watanabe_consts {
  float rhosed = 2650.0f, rhow = 1025.0f, grav = 9.81f, thetacr = 0.05f;
  double rhoeighth = 0.0, rhohalf = 0.0, twopi = 0.0, awatrg = 0.0;
  bool waves = false;
};
// Watanabe total load (m^2/s of solids) along the current (u, v) in depth h over grain d, with the wave
// height H, period T and length L when waves act. No transport where 12 h <= 2.5 d (no log profile).
void exp_watanabe_k(const exp_watanabe_consts& c, float u, float v, float h, float d, float H, float T, float L,
                    float& qx, float& qy);

// Lund-KAMO (Camenen and Larson) bed and suspended load of one cell, in double.
struct exp_lk_out {
  double qb = 0.0, qs = 0.0;  // m^2/s
  double Fs = 0.0, cR = 0.0, ws = 0.0, ustc = 0.0, ustw = 0.0, taucr = 0.0, taucwm = 0.0, taucwmax = 0.0;
  double eps = 0.0, fc = 0.0, fw = 0.0;
  double taucs = 0.0;  // Pa, the skin stress of the current alone
};
exp_lk_out exp_lundkamo(double H, double T, double Db, double U, double h, double d, double phi, double nu,
                        double rhow, double rhos, int opt, double grav);

// Cohesive exchange of one cell: the bed shear stress of the current (and of waves when waves), the
// erosion or deposition and the diffusion coefficient.
struct exp_cohes_consts {
  float rhow = 1025.0f, viskin = 1.0e-6f;
  float e = 0.0f, wsmax = 0.0f, cmax = 0.0f, cpeak = 0.0f, difffac = 1.0f;
  bool waves = false;
};
struct exp_cohes_out {
  float taub = 0.0f, ero = 0.0f, dep = 0.0f, diff = 0.0f;
};
exp_cohes_out exp_cohesive_k(const exp_cohes_consts& c, float h, float u, float v, float H, float T, float L,
                             float conc, float tce, float tcd);

}  // namespace zefrin
