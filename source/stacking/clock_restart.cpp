// The time loop's part of the restart state (hot_kept_group): the clock in 8 bytes, the step counter and
// the adaptive step, with the solver's status and residual norms that the next step's timing() reads to
// halve or double the step. The adaptive step goes on from where it stood only at the time step the run
// was set to; the step the run made last is always the previous one, so that a first step of the same
// length may be three-level.
#include <vector>

#include "main/zefrin_def.h"
#include "output/hotstart_def.h"
#include "solvers/solv_def.h"
#include "stacking/prestart.h"
#include "utilities/restart_state.h"

namespace zefrin {

namespace {

// The file's run was set to this run's time step.
bool same_time_step() {
  const std::vector<double>* set = restart_file_values(hot_kept_group, "Set_Time_Step");
  return set != nullptr && (*set)[0] == zefrin_def.dtime0;
}

bool always() { return true; }

restart_piece one_value(const char* name, std::function<double()> get, std::function<void(double)> put, restart_at at,
                        bool integer, std::vector<restart_member> held) {
  return restart_values(
      hot_kept_group, name, always, [get] { return std::vector<double>{get()}; },
      [put](const std::vector<double>& v) { put(v[0]); }, at, integer, std::move(held));
}

}  // namespace

void clock_restart_state() {
  const restart_at end = restart_at::end;
  restart_declare(one_value(
      "Time", [] { return zefrin_def.timesecd; }, [](double t) { zefrin_def.timesecd = t; }, restart_at::clock, false,
      restart_held<double>({&zefrin_def.timesecd})));
  // Read by the pieces of the adaptive step.
  restart_declare(one_value(
      "Set_Time_Step", [] { return zefrin_def.dtime0; }, [](double) {}, end, false, {}));
  restart_declare(one_value(
      "Time_Step", [] { return zefrin_def.dtimed; },
      [](double dt) {
        zefrin_def_t& z = zefrin_def;
        z.dtime1 = static_cast<float>(dt);
        if (!same_time_step()) return;
        z.dtimed = dt;
        z.dtime = static_cast<float>(dt);
      },
      end, false, {{&zefrin_def.dtimed, sizeof(double)}, {&zefrin_def.dtime, sizeof(float)}, {&zefrin_def.dtime1, sizeof(float)}}));
  restart_declare(one_value(
      "Step_Number", [] { return static_cast<double>(zefrin_def.ntime); },
      [](double n) { zefrin_def.ntime = static_cast<int>(n); }, end, true, restart_held<int>({&zefrin_def.ntime})));
  restart_declare(one_value(
      "Time_Step_Halvings", [] { return static_cast<double>(zefrin_def.ndtred); },
      [](double n) {
        if (same_time_step()) zefrin_def.ndtred = static_cast<int>(n);
      },
      end, true, restart_held<int>({&zefrin_def.ndtred})));
  restart_declare(one_value(
      "Steps_At_Time_Step", [] { return static_cast<double>(zefrin_def.ndtsteps); },
      [](double n) {
        if (same_time_step()) zefrin_def.ndtsteps = static_cast<int>(n);
      },
      end, true, restart_held<int>({&zefrin_def.ndtsteps})));
  restart_declare(one_value(
      "Solution_Status", [] { return static_cast<double>(solv_def.solstat); },
      [](double n) {
        if (same_time_step()) solv_def.solstat = static_cast<int>(n);
      },
      end, true, restart_held<int>({&solv_def.solstat})));
  restart_piece norms = restart_values(
      hot_kept_group, "Residual_Norms", always,
      [] {
        const solv_def_t& sv = solv_def;
        return std::vector<double>{static_cast<double>(sv.rnorm(1)), static_cast<double>(sv.rnorm(2)),
                                   static_cast<double>(sv.rnorm(3))};
      },
      [](const std::vector<double>& v) {
        if (!same_time_step()) return;
        for (int k = 1; k <= 3; ++k) solv_def.rnorm(k) = static_cast<float>(v[static_cast<std::size_t>(k - 1)]);
      },
      end);
  restart_declare(norms);
}

}  // namespace zefrin
