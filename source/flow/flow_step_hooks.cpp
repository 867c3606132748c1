/*
 * Forwards each flow_step call to the routine stored for it in one table shared by the whole
 * program. The table must be filled before the first step.
 */
#include "flow/flow_step_hooks.h"

#include <string>

#include "utilities/diag_lib.h"

namespace zefrin {

namespace {

flow_step_hooks hooks;

void call(flow_hook_fn fn, const char* name) {
  // The call after this test relies on diag_print_error not returning when fn is null.
  if (fn == nullptr)
    diag_lib::diag_print_error(std::string("Internal error: the flow step has no routine for ") + name,
                               "  Run set-up must hand the component routines to the flow step");
  fn();
}

}  // namespace

// Replaces the whole table, so a member left null in h also clears the routine set earlier.
void flow_set_step_hooks(const flow_step_hooks& h) { hooks = h; }

namespace flow_step {
void bnd_eval() { call(hooks.bnd_eval, "bnd_eval"); }
void bndriver_vel() { call(hooks.bndriver_vel, "bndriver_vel"); }
void bound_uv() { call(hooks.bound_uv, "bound_uv"); }
void bound_pp() { call(hooks.bound_pp, "bound_pp"); }
void bndflux() { call(hooks.bndflux, "bndflux"); }
void met_eval() { call(hooks.met_eval, "met_eval"); }
void wind_lagrangian_update() { call(hooks.wind_lagrangian_update, "wind_lagrangian_update"); }
void rainevap_read_next() { call(hooks.rainevap_read_next, "rainevap_read_next"); }
void fric_eval() { call(hooks.fric_eval, "fric_eval"); }
}  // namespace flow_step

}  // namespace zefrin
