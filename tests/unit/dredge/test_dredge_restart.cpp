// Dredging's running state in the restart state: the state the hot-start file holds for these operations is
// put back; a file without it, or with the state of other operations, leaves every operation to begin
// afresh, with a warning that says so.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dredge/dredge.h"
#include "dredge/dredge_def.h"
#include "output/hotstart_def.h"
#include "test_dredge_fixture.h"
#include "utilities/restart_def.h"
#include "utilities/restart_state.h"

namespace zefrin {

TEST_F(test_dredge, running_state_put_back_or_every_operation_begins_afresh) {
  dredge_def.dredging = true;
  dredge_restart_state();
  const std::string afresh =
      "WARNING: Unable to find the dredging state of these operations: Dredging_State\n"
      "   Every dredge operation begins afresh";
  struct row {
    const char* what;
    bool ints, reals;
    std::vector<double> int_values, real_values;
    float elapsed;
  };
  // No operation block here: the state is the operation count and the seconds since the last event.
  const std::vector<row> rows = {
      {"none in the file", false, false, {}, {}, 60.0f},
      {"reals without their integers", false, true, {}, {7.5}, 60.0f},
      {"two other operations'", true, true, {2}, {7.5}, 60.0f},
      {"these operations'", true, true, {0}, {7.5}, 7.5f},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    dredge_def.dredge_elapsed = 60.0f;
    restart_def.file.clear();
    if (r.ints) restart_def.file[{hot_dredge_group, "Integers"}] = r.int_values;
    if (r.reals) restart_def.file[{hot_dredge_group, "Reals"}] = r.real_values;
    test_take_log();
    restart_put(hot_dredge_group, restart_at::start);
    const std::string log = test_take_log();
    const bool read = r.elapsed != 60.0f;
    EXPECT_EQ(log.find(afresh) == std::string::npos, read) << log;
    EXPECT_EQ(log.find("Read the dredging state: Dredging_State") != std::string::npos, read) << log;
    EXPECT_EQ(dredge_def.dredge_elapsed, r.elapsed);
  }
}

}  // namespace zefrin
