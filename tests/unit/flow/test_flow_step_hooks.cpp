// The component routines of the flow step are handed in by run set-up; a step without them stops instead
// of skipping the boundaries, forcing or friction.
#include "flow/flow_step_hooks.h"
#include "test_flow_fixture.h"

namespace zefrin {
namespace {

int hook_calls = 0;
void count_call() { ++hook_calls; }

TEST_F(test_flow, a_step_routine_not_handed_in_stops_the_run_and_one_handed_in_is_called) {
  EXPECT_THROW(flow_step::fric_eval(), run_stopped);
  EXPECT_NE(test_take_log().find("the flow step has no routine for fric_eval"), std::string::npos);
  flow_step_hooks h;
  h.fric_eval = &count_call;
  h.bndflux = &count_call;
  flow_set_step_hooks(h);
  hook_calls = 0;
  flow_step::fric_eval();
  flow_step::bndflux();
  EXPECT_EQ(hook_calls, 2);
  EXPECT_THROW(flow_step::bnd_eval(), run_stopped);
}

}  // namespace
}  // namespace zefrin
