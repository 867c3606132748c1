// The restart state is whole. Every array and every scalar of a data block that the time loop changes is
// held by a piece of the restart state the components declare (utilities/restart_def.h), or is listed below
// as one the loop makes anew before it reads it, with the reason; and a run stopped at its hot start and
// continued from the file ends with every piece, array and scalar as the run straight through ends, the
// first that differs named. The arrays of the blocks are found by the check build's register of live arrays
// (utilities/array_registry.h), the scalars and the members of the blocks' records by the table
// scripts/block-members makes of the blocks' headers: neither is a list kept by hand, so a member added to a
// block that the loop advances fails here by its name until its component declares it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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
#include "main/zefrin_def.h"
#include "output/hotstart_def.h"
#include "output/output.h"
#include "output/stat.h"
#include "stacking/prestart.h"
#include "stacking/zefrin_flow.h"
#include "steering/steering_settings.h"
#include "test_fixture.h"
#include "test_block_members.h"
#include "test_planted_def.h"
#include "utilities/array_registry.h"
#include "utilities/diag_lib.h"
#include "utilities/restart_def.h"
#include "utilities/restart_state.h"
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
constexpr const char* wet_level =
    "the previous level of the wet flags, which the copy to the previous level makes from the step's wet flags (restart "
    "state), a restart's copy too";
constexpr const char* edges =
    "the wet cells beside a dry or ghost cell, found at the first outer iteration of an attempt before the eddy "
    "viscosity's edge pass reads them";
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
    "the capacity's suspended fractions, bed-load velocity, hiding factor, reference concentration, vertical mixing "
    "and wave-induced potential transport (sed_capacity), the suspended-load correction factor";
constexpr const char* inflow =
    "the coefficients of the inflow faces' concentration rows, which the boundary step keeps for the budget of the "
    "same step";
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
      {"flow_def.visedge", edges},
      {"flow_def.visedgecells", edges},
      {"flow_def.flux1", flux_level},
      {"flow_def.iwet1", wet_level},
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
      {"sed_def.Crefk", capacity},
      {"sed_def.Qwsk", capacity},
      {"sed_def.epsvk", capacity},
      {"sed_def.bndcoef", inflow},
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

// The scalars of the blocks a time step changes without a restart carrying them, by label (or by a label's
// beginning, ending in "." or "("): each follows at once from restart state, or is made anew by the step
// before anything reads it, or is the run's bookkeeping rather than its model's state.
struct test_work_scalar {
  const char* label;
  const char* why;
};

constexpr const char* clock_copies =
    "the clock's 4-byte copies, hours and ramp, which the restart and every step form from the 8-byte time";
constexpr const char* bookkeeping =
    "the run's bookkeeping, not its model's state: stopwatches, the log, the files noted, the cards taken, the "
    "hot-start writer's record of the times it wrote and what a restart read";
constexpr const char* step_figures =
    "figures of the step: its outer iterations, residual norms and extremes, formed by every step before its report "
    "reads them";
constexpr const char* solver_counts =
    "the solvers' counts and timings, and whether a kept factor is valid: the flow step gives every factor up at the "
    "start of each attempt";
constexpr const char* step_boundary_values =
    "the boundary values of the step, which the boundary evaluation sets every step before they are read";
constexpr const char* output_place =
    "the output groups' place in their time lists, which a restart finds again from its clock (out_continue_files)";
constexpr const char* wet_operator =
    "the gradient operator of the wet cells, which der_update() builds again whenever the wet flags (restart state) "
    "change";
constexpr const char* wall_lists = "the wet cells beside a dry one and their count, listed anew by every attempt";
constexpr const char* budget_rows =
    "the sediment budget's rows of the step, made by every step's budget, and their 4-byte cumulative copies, made "
    "from the 8-byte sums (restart state)";
constexpr const char* morph_switch = "whether the bed moves, which every sediment step decides from the clock";
constexpr const char* wave_counts =
    "the wave runs' counts, which a restart's wave set-up finds again from its clock, passing over the spectra the "
    "runs before it read";
constexpr const char* said_once =
    "whether a warning given once a run (the spectrum file's end) has been said: the log's bookkeeping";
constexpr const char* dredged = "the volume of the latest event, which every event sets before its placement reads it";

const std::vector<test_work_scalar>& test_work_scalars() {
  static const std::vector<test_work_scalar> list = {
      {"zefrin_def.timesec", clock_copies},
      {"zefrin_def.timehrs", clock_copies},
      {"zefrin_def.ramp", clock_copies},
      {"hot_def.", bookkeeping},
      {"flow_def.iter", step_figures},
      {"flow_def.prnorm", step_figures},
      {"flow_def.uvnorm", step_figures},
      {"flow_def.prdrop", step_figures},
      {"flow_def.uvdrop", step_figures},
      {"flow_def.pmaxstep", step_figures},
      {"flow_def.umaxstep", step_figures},
      {"flow_def.vmaxstep", step_figures},
      {"flow_def.crmaxstep", step_figures},
      {"flow_def.ipmaxstep", step_figures},
      {"flow_def.iumaxstep", step_figures},
      {"flow_def.ivmaxstep", step_figures},
      {"flow_def.icrmaxstep", step_figures},
      {"sed_def.itsed", step_figures},
      {"sed_def.rnormsed", step_figures},
      {"sed_def.rnormcomp", step_figures},
      {"rol_def.roller_niter", step_figures},
      {"solv_def.nitlast", solver_counts},
      {"solv_def.nmatvec", solver_counts},
      {"solv_def.nmatvecs", solver_counts},
      {"solv_def.nsolves", solver_counts},
      {"solv_def.tfactor", solver_counts},
      {"solv_def.tsolve", solver_counts},
      {"solv_def.kry_r0_sum", solver_counts},
      {"solv_def.ilu_saved[*].", solver_counts},
      {"bnd_def.fluxbnd(*).qcur", step_boundary_values},
      {"sal_def.salstr(*).salbnd", step_boundary_values},
      {"heat_def.heatstr(*).heatbnd", step_boundary_values},
      {"heat_def.tair", step_boundary_values},
      {"heat_def.tdew", step_boundary_values},
      {"heat_def.cloud", step_boundary_values},
      {"out_def.outgrp[*].icur", output_place},
      {"out_def.outgrp[*].idue", output_place},
      {"der_def.nwetchg", wet_operator},
      {"der_def.iwetgop", wet_operator},
      {"der_def.gopwet.", wet_operator},
      {"flow_def.nwallcells", wall_lists},
      {"flow_def.nvisedge", wall_lists},
      {"sed_def.balcur(*).", budget_rows},
      {"sed_def.balnet(*).", budget_rows},
      {"sed_def.balcum(*).", budget_rows},
      {"sed_def.calcmorph", morph_switch},
      {"steering_def.nsteer", wave_counts},
      {"steering_def.wavindex", wave_counts},
      {"wave_def.itms", wave_counts},
      {"wave_def.wave_index", wave_counts},
      {"wave_def.spec_wrapped", said_once},
      {"dredge_def.dredge_operations(*).dredgedvol", dredged},
  };
  return list;
}

// What the two runs of the continued comparison may end with apart: what says how each run was made.
const std::vector<test_work_scalar>& test_run_members() {
  static const std::vector<test_work_scalar> list = {
      {"watch_def.", bookkeeping},
      {"diag_def.", bookkeeping},
      {"run_files_def.", bookkeeping},
      {"card_pass_def.", bookkeeping},
      {"hot_def.", "how the run started: cold, or from the file"},
      {"restart_def.", "what the continued run read of the file"},
      {"zefrin_def.coldstart", "how the run started"},
      {"zefrin_def.timestart", "the time the run started at"},
      {"zefrin_def.cpu_start", bookkeeping},
      {"zefrin_def.clock_start", bookkeeping},
      {"zefrin_def.clock_last", bookkeeping},
      {"zefrin_def.simtime_last", bookkeeping},
      {"out_def.first_due_hrs", "the first output time of the run"},
      {"stat_def.written", "whether the run has written the statistics file itself"},
      {"wave_def.continued_runs", "the wave runs of the result files the run continues"},
      {"wave_def.setup_ahead_ok", "whether the wave model's set-up of a restart passed over the spectra read before"},
  };
  return list;
}

// Whether a list gives the label: as it stands, with "*" for the index of a record, or by its beginning (an
// entry ending in ".").
bool test_listed(const std::vector<test_work_scalar>& list, const std::string& label) {
  static const std::regex round(R"(\(\d+\))"), square(R"(\[\d+\])");
  const std::string general = std::regex_replace(std::regex_replace(label, round, "(*)"), square, "[*]");
  return std::any_of(list.begin(), list.end(), [&](const test_work_scalar& w) {
    const std::string l = w.label;
    return label == l || general == l || (l.back() == '.' && (label.rfind(l, 0) == 0 || general.rfind(l, 0) == 0));
  });
}

// One configuration: an example's folder (or a case's input script run in the folder, with its arguments),
// its control file, the card lines that replace (by their keyword) or join its own, its time step (the
// cards give it), the steps of the run straight through and the step at whose end it writes its hot start.
struct test_run {
  const char* name;
  const char* example;
  const char* control;
  std::vector<std::string> cards;
  double dt;
  int steps;
  int restart;
  const char* script = nullptr;  // a case's make_inputs.py and its arguments, in place of the example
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

test_snapshot test_take_scalars() {
  test_snapshot out;
  for (const test_block_member& m : test_block_members())
    out.emplace(m.label, std::string(static_cast<const char*>(m.at), m.bytes));
  return out;
}

// The labels of the block arrays and of the scalars the pieces of this run hold.
std::set<std::string> test_declared() {
  std::set<const void*> held;
  for (const restart_piece& p : restart_def.pieces) {
    if (p.in_run && !p.in_run()) continue;
    held.insert(p.arrays.begin(), p.arrays.end());
    for (const restart_member& m : p.members) held.insert(m.at);
  }
  std::set<std::string> out;
  for (const block_array& a : block_arrays())
    if (held.count(a.self)) out.insert(a.label);
  for (const test_block_member& m : test_block_members())
    if (held.count(m.at)) out.insert(m.label);
  return out;
}

// The state a run ends with: every piece that holds a value, in the order of declaration, and every array
// and scalar of the blocks.
struct test_state {
  std::vector<std::pair<std::string, std::vector<double>>> pieces;
  test_snapshot arrays, scalars;
};

test_state test_take_state() {
  test_state s;
  for (const restart_piece& p : restart_def.pieces)
    if (restart_valid(p)) s.pieces.emplace_back(p.group + "/" + p.name, p.get());
  s.arrays = test_take_snapshot();
  s.scalars = test_take_scalars();
  return s;
}

bool test_same_values(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

// What the comparison of the two runs sets apart: what says how a run was made, and the work the loop makes
// anew before it reads it (its storage past what the step used may hold what an earlier step left).
bool test_set_apart(const std::string& member) {
  const auto& work = test_work_arrays();
  return test_listed(test_run_members(), member) || test_listed(test_work_scalars(), member) ||
         std::any_of(work.begin(), work.end(), [&member](const test_work_array& w) { return member == w.label; });
}

// The first piece, then the first array or scalar (those set apart aside), of the run straight
// through that the continued run does not end with; empty when none.
std::string test_first_difference(const test_state& full, const test_state& continued) {
  for (const auto& [name, values] : full.pieces) {
    const auto it = std::find_if(continued.pieces.begin(), continued.pieces.end(),
                                 [&name](const auto& q) { return q.first == name; });
    if (it == continued.pieces.end()) return "piece " + name + " (held by the run straight through only)";
    if (!test_same_values(values, it->second)) {
      std::size_t k = 0;
      while (k < values.size() && k < it->second.size() && std::memcmp(&values[k], &it->second[k], sizeof(double)) == 0)
        ++k;
      if (k >= values.size() || k >= it->second.size())
        return "piece " + name + " (" + std::to_string(values.size()) + " values against " +
               std::to_string(it->second.size()) + ")";
      char at[160];
      std::snprintf(at, sizeof at, " (value %zu: %.9g against %.9g)", k + 1, values[k], it->second[k]);
      return "piece " + name + at;
    }
  }
  for (auto kind : {&test_state::arrays, &test_state::scalars}) {
    const test_snapshot& a = full.*kind;
    const test_snapshot& b = continued.*kind;
    for (const auto& [label, bytes] : a) {
      const std::string member = label.substr(0, label.find('\''));
      if (test_set_apart(member)) continue;
      const auto it = b.find(label);
      if (it == b.end()) return member + " (in the run straight through only)";
      if (it->second != bytes) return member;
    }
    for (const auto& [label, bytes] : b)
      if (!a.count(label) && !test_set_apart(label.substr(0, label.find('\''))))
        return label.substr(0, label.find('\'')) + " (in the continued run only)";
  }
  return "";
}

class test_restart_state : public test_diag_fixture {
 protected:
  // Sets a run up in folder dir (made from the configuration at its first run) with its own cards and
  // these, takes `steps` steps and leaves its state in `state`; with `plant` the planted component counts
  // each step, and with `declare` its count is restart state. Before and after the steps: snapshots for
  // the check of what the loop changes.
  void test_run_steps(const std::filesystem::path& dir, const test_run& run, const std::vector<std::string>& cards,
                      int steps, bool plant, bool declare, test_state& state, test_snapshot* arrays_before = nullptr,
                      test_snapshot* scalars_before = nullptr) {
    std::filesystem::create_directories(dir);
    const std::filesystem::path control = dir / run.control;
    if (!std::filesystem::exists(control)) {
      if (run.script) {
        const std::string command = "cd '" + dir.string() + "' && /usr/bin/python3 " + ZEFRIN_TEST_SOURCE_DIR +
                                    "/tests/cases/" + run.script + " > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
      } else {
        const std::filesystem::path src = std::filesystem::path(ZEFRIN_TEST_SOURCE_DIR) / "examples" / run.example;
        for (const auto& entry : std::filesystem::directory_iterator(src))
          std::filesystem::copy_file(entry.path(), dir / entry.path().filename());
      }
      std::vector<std::string> own = run.cards;
      char dt[64];
      std::snprintf(dt, sizeof dt, "HYDRO_TIMESTEP %.17g sec", run.dt);
      own.emplace_back(dt);
      std::ofstream(control.string() + ".base") << test_edit_cards(test_read(control), own);
    }
    std::ofstream(control) << test_edit_cards(test_read(control.string() + ".base"), cards);
    test_reset_keeping_log();
    test_planted_def = test_planted_def_t{};
    if (plant && declare)
      restart_declare(restart_members<int>(hot_kept_group, "Test_Planted_Steps", [] { return true; },
                                           {&test_planted_def.steps}));
    steering_default();
    get_com_arg({control.string()});
    testing::internal::CaptureStdout();
    prestart();
    setup_end();
    // The start of the time loop, as the driver makes it: the output and statistics of the start time, or
    // on a restart into the files of the run it continues the restart time folded into the statistics.
    if (zefrin_def.timehrs > hot_def.timelastout) {
      write_output();
      stat_update();
    } else {
      stat_restart_update();
    }
    if (arrays_before) *arrays_before = test_take_snapshot();
    if (scalars_before) *scalars_before = test_take_scalars();
    for (int n = 0; n < steps; ++n) {
      // The planted component counts at the start of the step, before the step's hot start holds the count.
      if (plant) ++test_planted_def.steps;
      time_step();
    }
    state = test_take_state();
    declared_ = test_declared();
    console_ = testing::internal::GetCapturedStdout();
    flow_cleanup();
  }

  static std::string test_hours(double seconds) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g hrs", seconds / 3600.0);
    return text;
  }

  // The problems of one configuration: every array and scalar the loop changes that no piece holds and no
  // list gives (each list entry met is added to listed_seen), and the first piece, array or scalar the
  // continued run ends with apart from the run straight through.
  std::vector<std::string> test_check(const test_run& run, bool plant, bool declare, std::set<std::string>& listed_seen) {
    std::vector<std::string> problems;
    const std::filesystem::path top = dir_ / run.name;
    const double end = run.steps * run.dt, restart = run.restart * run.dt;
    test_state full, part, continued;
    test_snapshot arrays_before, scalars_before;
    test_run_steps(top / "full", run, {"DURATION_RUN " + test_hours(end), "HOT_START_TIME " + test_hours(restart)},
                   run.steps, plant, declare, full, &arrays_before, &scalars_before);
    const std::set<std::string> declared = declared_;
    for (auto kind : {&test_state::arrays, &test_state::scalars}) {
      const test_snapshot& before = kind == &test_state::arrays ? arrays_before : scalars_before;
      for (const auto& [label, bytes] : full.*kind) {
        const auto was = before.find(label);
        if (was != before.end() && was->second == bytes) continue;
        // Records of one kind in a block share their label: the snapshot tells them apart by quotes.
        const std::string member = label.substr(0, label.find('\''));
        bool listed = false;
        const auto& list = test_work_arrays();
        const auto work =
            std::find_if(list.begin(), list.end(), [&](const test_work_array& w) { return member == w.label; });
        // An array may be restart state in some runs (the residuals with statistics) and work in others.
        if (work != list.end()) {
          listed = true;
          listed_seen.insert(member);
        }
        for (const test_work_scalar& w : test_work_scalars())
          if (test_listed({w}, member)) {
            listed = true;
            listed_seen.insert(w.label);
          }
        if (declared.count(label) || listed) continue;
        problems.push_back(member +
                           " changes in the time loop, but no piece of the restart state holds it and it is not listed "
                           "as made anew before it is read");
      }
    }
    test_run_steps(top / "split", run,
                   {"DURATION_RUN " + test_hours(restart), "HOT_START_TIME " + test_hours(restart)}, run.restart,
                   plant, declare, part);
    test_run_steps(top / "split", run,
                   {"DURATION_RUN " + test_hours(end), "INITIAL_CONDITION_FILE \"Hot_Start.h5\" Datasets/",
                    "HOT_START_TIME 0 hrs"},
                   run.steps - run.restart, plant, declare, continued);
    if (!hot_def.step.taken) problems.push_back("the continued run did not take the step of its hot start: " + console_);
    for (const char* fallback : {"does not round to its 4-byte dataset", "is not the one its run wrote"})
      if (console_.find(fallback) != std::string::npos)
        problems.push_back(std::string("the continued run took a 4-byte dataset of its own file: ") + fallback);
    const std::string differs = test_first_difference(full, continued);
    if (!differs.empty()) problems.push_back("the continued run ends apart from the run straight through: " + differs);
    return problems;
  }

  std::string console_;
  std::set<std::string> declared_;  // what the pieces of the last run held
};

}  // namespace

// label: simulation
TEST_F(test_restart_state, every_piece_of_state_the_time_loop_changes_is_carried_and_continues_bit_for_bit) {
  if (!array_registry_on()) GTEST_SKIP() << "the register of live arrays is kept by the check build";
  const std::vector<test_run> runs = {
      // Three classes in five layers over a hard bottom, the bed moving from the start, with the budget; every
      // run with statistics gathers them over its steps.
      {"sediment",
       "sediment",
       "mixed.zfcards",
       {"HARDBOTTOM_DATASET \"hard.h5\" \"Channel/Hard_Bottom\"", "MORPH_START_TIME 0.0 hrs", "DURATION_RAMP 0.01 hrs",
        "GLOBAL_SEDIMENT_BUDGET ON", "GLOBAL_STATISTICS 0 1 0.01 hrs"},
       72.0,
       6,
       3},
      // Inline waves every two steps with the roller and the wave and roller mass fluxes.
      {"coupled",
       "coupled",
       "beach_roller.zfcards",
       {"STEERING_INTERVAL 20.0 sec", "GLOBAL_STATISTICS 0 1 0.01 hrs"},
       10.0,
       6,
       3},
      // Salinity and temperature with their strings and the surface heat exchange.
      {"salt", "salt_estuary", "salt_estuary.zfcards", {"GLOBAL_STATISTICS 0 1 0.01 hrs"}, 300.0, 5, 2},
      // A telescoping grid under wind.
      {"telescoping", "telescoping", "bay.zfcards", {}, 1800.0, 4, 2},
      // A weir and a culvert, from an initial condition.
      {"structures", "reservoir", "reservoir.zfcards", {}, 60.0, 6, 3},
      // A mesh, with sediment: its datasets hold the nodes.
      {"mesh", "mesh", "channel.zfcards", {"CALC_SEDIMENT_TRANSPORT ON", "SEDIMENT_GRAIN_SIZE 0.2 mm"}, 600.0, 4, 2},
      // Dredging of a sediment bed.
      {"dredging", "dredge", "channel.zfcards", {}, 600.0, 6, 3},
      // Constant waves stirring sand, with their transport.
      {"constant_waves", "", "beach.zfcards", {}, 20.0, 6, 3, "sediment_constant_waves/make_inputs.py waves"},
      // A mesh with a drying front.
      {"mesh_dry", "", "channel.zfcards", {}, 10.0, 6, 3, "mesh_dry_channel/make_inputs.py 1"},
  };
  std::set<std::string> listed_seen;
  for (const test_run& run : runs) {
    SCOPED_TRACE(run.name);
    for (const std::string& p : test_check(run, false, false, listed_seen)) ADD_FAILURE() << run.name << ": " << p;
  }
  for (const test_work_array& w : test_work_arrays())
    EXPECT_TRUE(listed_seen.count(w.label)) << w.label << " is listed as work but no run changed it";
  for (const test_work_scalar& w : test_work_scalars())
    EXPECT_TRUE(listed_seen.count(w.label)) << w.label << " is listed as work but no run changed it";
}

// A component that carries a count from step to step without declaring it fails both checks by its name;
// declared, it passes them.
// label: simulation
TEST_F(test_restart_state, a_scalar_not_declared_fails_the_check_by_its_name) {
  if (!array_registry_on()) GTEST_SKIP() << "the register of live arrays is kept by the check build";
  const test_run run{"planted", "basin", "basin.zfcards", {}, 300.0, 4, 2};
  std::set<std::string> seen;
  const std::vector<std::string> undeclared = test_check(run, true, false, seen);
  const auto names = [](const std::vector<std::string>& problems, const std::string& what) {
    return std::any_of(problems.begin(), problems.end(),
                       [&what](const std::string& p) { return p.find(what) != std::string::npos; });
  };
  EXPECT_TRUE(names(undeclared, "test_planted_def.steps changes in the time loop, but no piece"));
  EXPECT_TRUE(names(undeclared, "ends apart from the run straight through: test_planted_def.steps"));
  std::filesystem::remove_all(dir_ / run.name);
  EXPECT_EQ(test_check(run, true, true, seen), std::vector<std::string>{});
}
