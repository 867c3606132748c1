// The restart state is whole: every array of a data block that the time loop changes is held by a piece of
// the restart state the components declare (utilities/restart_def.h), or is listed below as one the loop
// makes anew before it reads it, with the reason. The arrays of the blocks are found by the check build's
// register of live arrays (utilities/array_registry.h), not by a list: an array added to a block that the
// loop advances fails here by its name until its component declares it or it joins the list with its reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "flow/flow_state.h"
#include "main/get_com_arg.h"
#include "stacking/prestart.h"
#include "stacking/zefrin_flow.h"
#include "steering/steering_settings.h"
#include "test_fixture.h"
#include "utilities/array_registry.h"
#include "utilities/diag_lib.h"
#include "utilities/restart_def.h"
#include "utilities/test_diag_fixture.h"

using namespace zefrin;

namespace {

// The arrays of the blocks a time step may change without a restart carrying them: each is made anew by the
// step before anything reads it, or follows from restart state at once. Each reason is its why.
struct test_work_array {
  const char* label;
  const char* why;
};

constexpr const char* rows =
    "the rows and sources of the shared linear system: every equation assembles them before its solve";
constexpr const char* static_sources =
    "the time-derivative sources of the step, formed at the start of every attempt (flow_srcsnk_static)";
constexpr const char* coupling =
    "the pressure-velocity coupling and pseudo-velocities, formed with the pressure-correction rows of every outer "
    "iteration before the fluxes read them";
constexpr const char* residuals =
    "the residuals per cell of the last solve, written by each solve (with statistics the restart time's are "
    "restart state: the update of the restart time folds them in)";
constexpr const char* skew =
    "work of the skewness sources, kept allocated between steps and filled by each outer iteration";
constexpr const char* walls = "the wet cells beside a dry one, listed at the start of every attempt (list_wall_cells)";
constexpr const char* flux_level =
    "the previous level of the face fluxes, which the copy to the previous level makes from the step's fluxes (restart "
    "state), a restart's copy too";
constexpr const char* visk_end =
    "the face viscosity of the step's end for the scalar transports, which the flow step writes before they read it";
constexpr const char* stress =
    "the bed stress of the current iterate: every outer iteration's friction evaluation forms it before the eddy "
    "viscosity and the sediment read it";
constexpr const char* friction_rows = "the friction term of the momentum rows, formed with them";
constexpr const char* total =
    "the total concentration, which sed_total() sums from the classes at the end of every sediment step and a restart "
    "from the restored classes";
constexpr const char* capacity =
    "formed at the start of every sediment step before its iterations read it: the adaptation coefficient (adaptcoef), "
    "the capacity's suspended fractions, bed-load velocity and hiding factor (sed_capacity), the suspended-load "
    "correction factor";
constexpr const char* inflow =
    "the coefficients of the inflow faces' concentration rows, which the boundary step keeps for the budget of the "
    "same step";
constexpr const char* percentiles =
    "the bed surface's percentile diameters, which sedpercentile() forms from the composition at the end of every "
    "sediment step and a restart from the restored composition";
constexpr const char* bed_change =
    "formed by every iteration of the bed change before it reads it: the bed change per class, the bed-load rate, the "
    "composition that crossed the mixing layer's bottom";
constexpr const char* solver_work = "the solvers' work, made anew by every solve";
constexpr const char* factors =
    "the kept incomplete factors of each equation: the flow step gives them all up at the start of every attempt "
    "(solv_refactor), so a step's first solve of an equation factorises anew";
constexpr const char* norms =
    "the residual norm of each equation's last solve; the flow's three, which the next step's timing() reads, are "
    "restart state (Residual_Norms)";
constexpr const char* to_waves = "the flow's fields on the wave grid, which setwave() makes before each wave run";
constexpr const char* wave_step =
    "the wave fields of the step, formed at every step from the two wave levels (restart state) by wave_eval() and "
    "wave_wetdry() before the flow reads them";
constexpr const char* handed_current =
    "the current handed to a wave run, which setwave() forms before each from the flow's current less the wave "
    "mass-flux velocities (restart state)";
constexpr const char* wave_results =
    "a wave run's results on the wave grid, which getwave() takes from each run (and the roller adds to) before the "
    "levels on the flow grid are made from them";
constexpr const char* wave_run =
    "the wave model's inputs, work and results of a run, each run making them anew from its inputs: the flow's fields "
    "on the wave grid, its spectrum and its depths (restart state)";

const std::vector<test_work_array>& test_work_arrays() {
  static const std::vector<test_work_array> list = {
      {"flow_def.acoef", rows},
      {"flow_def.su", rows},
      {"flow_def.sv", rows},
      {"flow_def.sp", rows},
      {"flow_def.spu", rows},
      {"flow_def.spv", rows},
      {"sal_def.susal", rows},
      {"heat_def.suheat", rows},
      {"flow_def.su0u", static_sources},
      {"flow_def.su0v", static_sources},
      {"flow_def.su0p", static_sources},
      {"flow_def.sp0uv", static_sources},
      {"flow_def.sp0p", static_sources},
      {"flow_def.dcoef", coupling},
      {"flow_def.ddcoefx", coupling},
      {"flow_def.ddcoefy", coupling},
      {"flow_def.dsumap", coupling},
      {"flow_def.uhat", coupling},
      {"flow_def.vhat", coupling},
      {"flow_def.rsp", residuals},
      {"flow_def.rsu", residuals},
      {"flow_def.rsv", residuals},
      {"sal_def.rssal", residuals},
      {"heat_def.rsheat", residuals},
      {"sed_def.rsc", residuals},
      {"sed_def.rsct", residuals},
      {"flow_def.skewsrc", skew},
      {"flow_def.wallcells", walls},
      {"flow_def.flux1", flux_level},
      {"flow_def.visk1", visk_end},
      {"fric_def.taubm", stress},
      {"fric_def.ustar", stress},
      {"fric_def.cbfric", friction_rows},
      {"sed_def.Ct", total},
      {"sed_def.alphat", capacity},
      {"sed_def.rs", capacity},
      {"sed_def.rsk", capacity},
      {"sed_def.ubk", capacity},
      {"sed_def.varsigma", capacity},
      {"sed_def.bsk", capacity},
      {"sed_def.bndcoef", inflow},
      {"sed_def.d50", percentiles},
      {"sed_def.d90", percentiles},
      {"sed_def.dzbk", bed_change},
      {"sed_def.qbk", bed_change},
      {"sed_def.pbkexch", bed_change},
      {"solv_def.csr_a", solver_work},
      {"solv_def.ilu_blockstart", solver_work},
      {"solv_def.ilu_iperm_spare", solver_work},
      {"solv_def.ilu_jw", solver_work},
      {"solv_def.ilu_w", solver_work},
      {"solv_def.kry_v1", solver_work},
      {"solv_def.kry_v2", solver_work},
      {"solv_def.kry_v3", solver_work},
      {"solv_def.kry_v4", solver_work},
      {"solv_def.kry_z", solver_work},
      {"solv_def.kry_zs1", solver_work},
      {"solv_def.kry_zs2", solver_work},
      {"solv_def.lu_work", solver_work},
      {"solv_def.ord_t", solver_work},
      {"solv_def.solve_ap", solver_work},
      {"solv_def.rnorm0", solver_work},
      {"solv_def.rnormold", solver_work},
      {"solv_def.ilu_saved.lu_a", factors},
      {"solv_def.ilu_saved.lu_ja", factors},
      {"solv_def.ilu_saved.lu_ustart", factors},
      {"solv_def.rnorm", norms},
      {"flow_wavegrid_def.etaw", to_waves},
      {"flow_wavegrid_def.htotw", to_waves},
      {"flow_wavegrid_def.uw", to_waves},
      {"flow_wavegrid_def.vw", to_waves},
      {"wave_flowgrid_def.Whgt", wave_step},
      {"wave_flowgrid_def.Wlen", wave_step},
      {"wave_flowgrid_def.Worb", wave_step},
      {"wave_flowgrid_def.Worbrep", wave_step},
      {"wave_flowgrid_def.waveangle", wave_step},
      {"wave_flowgrid_def.wavediss", wave_step},
      {"wave_flowgrid_def.wavestrx", wave_step},
      {"wave_flowgrid_def.wavestry", wave_step},
      {"wave_flowgrid_def.wunitx", wave_step},
      {"wave_flowgrid_def.wunity", wave_step},
      {"wave_flowgrid_def.Eroller", wave_step},
      {"wave_flowgrid_def.ucurfl", handed_current},
      {"wave_flowgrid_def.vcurfl", handed_current},
      {"wave_wavegrid_def.dirxw", wave_results},
      {"wave_wavegrid_def.diryw", wave_results},
      {"wave_wavegrid_def.dissw", wave_results},
      {"wave_wavegrid_def.fxw", wave_results},
      {"wave_wavegrid_def.fyw", wave_results},
      {"wave_wavegrid_def.hgtw", wave_results},
      {"wave_def.acoef_w", wave_run},
      {"wave_def.cg_cor", wave_run},
      {"wave_def.cph_cell", wave_run},
      {"wave_def.cph_cor", wave_run},
      {"wave_def.dep_cell", wave_run},
      {"wave_def.dep_in", wave_run},
      {"wave_def.dir_wav", wave_run},
      {"wave_def.diss_wav", wave_run},
      {"wave_def.dmin_col", wave_run},
      {"wave_def.dtot", wave_run},
      {"wave_def.dtot2", wave_run},
      {"wave_def.dvar3_col", wave_run},
      {"wave_def.dvar_col", wave_run},
      {"wave_def.eta_grid", wave_run},
      {"wave_def.eta_wav", wave_run},
      {"wave_def.flux_x", wave_run},
      {"wave_def.flux_y", wave_run},
      {"wave_def.fx_wav", wave_run},
      {"wave_def.fy_wav", wave_run},
      {"wave_def.hcol", wave_run},
      {"wave_def.hgt_pass", wave_run},
      {"wave_def.hgt_wav", wave_run},
      {"wave_def.rhs_w", wave_run},
      {"wave_def.runup_wav", wave_run},
      {"wave_def.sig_cell", wave_run},
      {"wave_def.slope_cell", wave_run},
      {"wave_def.sxx", wave_run},
      {"wave_def.sxy", wave_run},
      {"wave_def.syy", wave_run},
      {"wave_def.ucur_cor", wave_run},
      {"wave_def.ucur_loc", wave_run},
      {"wave_def.ucur_wav", wave_run},
      {"wave_def.vcur_cor", wave_run},
      {"wave_def.vcur_loc", wave_run},
      {"wave_def.vcur_wav", wave_run},
      {"wave_def.wkl", wave_run},
      {"wave_def.wlen_cell", wave_run},
      {"wave_def.wnum", wave_run},
      {"wave_def.xsol_w", wave_run},
  };
  return list;
}

// One run of a few steps: an example's folder, its control file, the card lines that replace (by their
// keyword) or join its own, and the steps to take.
struct test_run {
  const char* name;
  const char* example;
  const char* control;
  std::vector<std::string> cards;
  int steps;
};

// The control file with each card line in place of the example's line of its keyword, or before
// END_PARAMETERS.
std::string test_edit_cards(std::string text, const std::vector<std::string>& cards) {
  for (const std::string& line : cards) {
    const std::string keyword = line.substr(0, line.find(' '));
    const std::regex own("^" + keyword + "\\b.*$", std::regex::multiline);
    if (std::regex_search(text, own))
      text = std::regex_replace(text, own, line, std::regex_constants::format_first_only);
    else
      text.replace(text.find("END_PARAMETERS"), 0, line + "\n");
  }
  return text;
}

using test_snapshot = std::map<std::string, std::string>;

test_snapshot test_take_snapshot() {
  test_snapshot out;
  for (const block_array& a : block_arrays()) {
    std::string bytes(static_cast<const char*>(a.data), a.bytes);
    for (std::size_t d = 0; d < a.lb.size(); ++d)
      bytes += "|" + std::to_string(a.lb[d]) + ":" + std::to_string(a.ub[d]);
    std::string key = a.label;
    while (out.count(key)) key += "'";
    out.emplace(key, std::move(bytes));
  }
  return out;
}

// The labels of the block arrays the pieces of this run hold.
std::set<std::string> test_declared() {
  std::set<const void*> held;
  for (const restart_piece& p : restart_def.pieces)
    if (!p.in_run || p.in_run()) held.insert(p.arrays.begin(), p.arrays.end());
  std::set<std::string> out;
  for (const block_array& a : block_arrays())
    if (held.count(a.self)) out.insert(a.label);
  return out;
}

class test_restart_state : public test_diag_fixture {};

}  // namespace

// label: simulation
TEST_F(test_restart_state, every_array_the_time_loop_changes_is_restart_state_or_listed_work) {
  if (!array_registry_on()) GTEST_SKIP() << "the register of live arrays is kept by the check build";
  const std::vector<test_run> runs = {
      // Three classes in five layers over a hard bottom, the bed moving from the start, with the budget; every
      // run with statistics gathers them over its steps.
      {"sediment",
       "sediment",
       "mixed.zfcards",
       {"HARDBOTTOM_DATASET \"hard.h5\" \"Channel/Hard_Bottom\"", "MORPH_START_TIME 0.0 hrs", "DURATION_RAMP 0.01 hrs",
        "GLOBAL_SEDIMENT_BUDGET ON", "DURATION_RUN 0.1 hrs", "GLOBAL_STATISTICS 0 1 0.01 hrs"},
       5},
      // Inline waves every two steps with the roller and the wave and roller mass fluxes.
      {"coupled",
       "coupled",
       "beach_roller.zfcards",
       {"STEERING_INTERVAL 20.0 sec", "DURATION_RUN 0.05 hrs", "GLOBAL_STATISTICS 0 1 0.01 hrs"},
       5},
      // Salinity and temperature with their strings and the surface heat exchange.
      {"salt", "salt_estuary", "salt_estuary.zfcards", {"DURATION_RUN 0.5 hrs", "GLOBAL_STATISTICS 0 1 0.01 hrs"}, 4},
      // A telescoping grid under wind.
      {"telescoping", "telescoping", "bay.zfcards", {"DURATION_RUN 2.0 hrs"}, 4},
      // A weir and a culvert, from an initial condition.
      {"structures", "reservoir", "reservoir.zfcards", {"DURATION_RUN 0.2 hrs"}, 4},
      // A mesh.
      {"mesh", "mesh", "channel.zfcards", {"DURATION_RUN 1.0 hrs"}, 4},
      // Dredging of a sediment bed.
      {"dredging", "dredge", "channel.zfcards", {"DURATION_RUN 1.0 hrs"}, 4},
  };
  std::set<std::string> listed_seen;
  const std::filesystem::path top = dir_;
  for (const test_run& run : runs) {
    SCOPED_TRACE(run.name);
    const std::filesystem::path dir = top / run.name;
    std::filesystem::create_directories(dir);
    const std::filesystem::path src = std::filesystem::path(ZEFRIN_TEST_SOURCE_DIR) / "examples" / run.example;
    for (const auto& entry : std::filesystem::directory_iterator(src))
      std::filesystem::copy_file(entry.path(), dir / entry.path().filename());
    const std::string cards = test_edit_cards(test_read(dir / run.control), run.cards);
    std::ofstream(dir / run.control) << cards;
    test_reset_keeping_log();
    steering_default();
    get_com_arg({(dir / run.control).string()});
    testing::internal::CaptureStdout();
    prestart();
    setup_end();
    const test_snapshot before = test_take_snapshot();
    for (int n = 0; n < run.steps; ++n) time_step();
    const test_snapshot after = test_take_snapshot();
    testing::internal::GetCapturedStdout();
    const std::set<std::string> declared = test_declared();
    for (const auto& [label, bytes] : after) {
      const auto was = before.find(label);
      if (was != before.end() && was->second == bytes) continue;
      const auto& list = test_work_arrays();
      // Records of one kind in a block share their label: the snapshot tells them apart by quotes.
      const std::string member = label.substr(0, label.find('\''));
      const auto work =
          std::find_if(list.begin(), list.end(), [&](const test_work_array& w) { return member == w.label; });
      // An array may be restart state in some runs (the residuals with statistics) and work in others.
      if (work != list.end()) listed_seen.insert(member);
      if (declared.count(label) || work != list.end()) continue;
      ADD_FAILURE() << run.name << ": " << label
                    << " changes in the time loop, but no piece of the restart state holds it and it is not "
                       "listed as made anew before it is read";
    }
    flow_cleanup();
  }
  for (const test_work_array& w : test_work_arrays())
    EXPECT_TRUE(listed_seen.count(w.label)) << w.label << " is listed as work but no run changed it";
}
