// The wave model's part of the restart state (hot_wave_group): its depths on its own grid. A coupled run
// keeps the depth of a cell the flow left well wet, so the next run reads what the earlier runs left.
#include <string>
#include <vector>

#include "main/zefrin_def.h"
#include "output/hotstart_def.h"
#include "utilities/diag_lib.h"
#include "utilities/restart_state.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

namespace zefrin {

namespace {

void no_depths() {
  diag_lib::diag_print_warning(
      "The hot-start file holds no depths of the wave model for its grid: " + std::string(hot_wave_group),
      "   Its next run starts from the depths of its depth file");
}

}  // namespace

void wave_restart_state() {
  restart_piece p;
  p.group = hot_wave_group;
  p.name = "Wave_Model_Depths";
  p.bytes = 4;
  p.at = restart_at::waves;
  // A file of an earlier release holds the levels without them: the depth file stands in.
  p.optional = true;
  p.in_run = [] { return zefrin_def.noptset == optset_inline_waves && zefrin_def.waveflag; };
  // The grid is the wave model's set-up's, made after the file is read.
  p.count = [] { return -1; };
  p.valid = [] {
    const wave_def_t& w = wave_def;
    return w.dep_wav.allocated() && w.NI * w.NJ > 0 && w.dep_wav.size() >= w.NI * w.NJ;
  };
  p.get = [] {
    const wave_def_t& w = wave_def;
    const float* d = w.dep_wav.data();
    return std::vector<double>(d, d + w.NI * w.NJ);
  };
  p.put = [](const std::vector<double>& v) {
    wave_def_t& w = wave_def;
    const int nw = w.NI * w.NJ;
    if (static_cast<int>(v.size()) != nw || w.dep_wav.size() < nw) return no_depths();
    float* d = w.dep_wav.data();
    for (int k = 0; k < nw; ++k) d[k] = static_cast<float>(v[static_cast<std::size_t>(k)]);
  };
  p.missing = no_depths;
  p.arrays = {&wave_def.dep_wav};
  restart_declare(p);
}

}  // namespace zefrin
