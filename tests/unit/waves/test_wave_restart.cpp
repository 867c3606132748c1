// The wave model's depths in the restart state: a coupled run puts back the depths the hot-start file holds
// for its grid; a file that holds none (one of an earlier release), or holds them for a grid of another size,
// leaves the depths of the depth file, with a warning that says so.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/zefrin_def.h"
#include "output/hotstart_def.h"
#include "test_wave_fixture.h"
#include "utilities/restart_def.h"
#include "utilities/restart_state.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

using namespace zefrin;

using wave_restart = test_wave_fixture;

TEST_F(wave_restart, depths_put_back_or_the_depth_file_kept_with_a_warning) {
  zefrin_def.noptset = optset_inline_waves;
  zefrin_def.waveflag = true;
  wave_def_t& w = wave_def;
  w.NI = 3;
  w.NJ = 2;
  w.dep_wav.allocate(3, 2);
  wave_restart_state();
  const std::string warning =
      "WARNING: The hot-start file holds no depths of the wave model for its grid: Wave_Levels\n"
      "   Its next run starts from the depths of its depth file";
  struct row {
    const char* what;
    bool given;
    std::vector<double> file;
    std::vector<float> depths;
    bool warns;
  };
  const std::vector<row> rows = {
      {"none in the file", false, {}, {5, 5, 5, 5, 5, 5}, true},
      {"another grid's", true, {1, 2, 3, 4}, {5, 5, 5, 5, 5, 5}, true},
      {"this grid's", true, {1, 2, 3, 4, 5.5, 6}, {1, 2, 3, 4, 5.5, 6}, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    w.dep_wav.fill(5.0f);
    restart_def.file.clear();
    if (r.given) restart_def.file[{hot_wave_group, "Wave_Model_Depths"}] = r.file;
    test_take_log();
    restart_put(hot_wave_group, restart_at::waves);
    const std::string log = test_take_log();
    EXPECT_EQ(log.find(warning) != std::string::npos, r.warns) << log;
    EXPECT_EQ(std::vector<float>(w.dep_wav.data(), w.dep_wav.data() + 6), r.depths);
  }
}
