// The waves' two time levels in a hot-start file: the group hot_wave_group at the file's root, its
// properties the cell count ("Cells", ghost cells included) and the pieces the coupling, the wave model and
// the roller declare for it (utilities/restart_def.h): the two wave times and every cell's level fields, from
// datasets the dataset step of the later level, inline the wave model's depths on its grid and, with the
// roller, its fields on the wave grid. A restart from the file carries the coupling on where the run that
// wrote it stood, instead of a start-up wave run on the restored flow or the datasets read again and masked
// with the restored wet cells; the wave start-up puts the pieces back (restart_at::waves).
#include <algorithm>
#include <string>
#include <vector>

#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "orvid.h"
#include "output/hotstart.h"
#include "output/hotstart_def.h"
#include "output/hotstart_props.h"
#include "utilities/diag_lib.h"
#include "utilities/restart_state.h"

namespace zefrin {

namespace {

bool wave_levels_run() {
  const zefrin_def_t& z = zefrin_def;
  return (z.noptset == optset_inline_waves || z.noptset == optset_dataset_waves) && z.waveflag;
}

}  // namespace

void hot_write_waves(const std::string& file) {
  if (!wave_levels_run()) return;
  const std::vector<const restart_piece*> pieces = restart_pieces(hot_wave_group);
  // The levels exist once the wave start-up has made them.
  if (std::none_of(pieces.begin(), pieces.end(),
                   [](const restart_piece* p) { return !p->optional && restart_valid(*p); }))
    return;
  const int nd = geo_def.ncellsD;
  hot_write_property_group(file, hot_wave_group, "wave levels",
                           [&](hid_t pid, orvid::ov_err_t& err) { return hot_write_pieces(pid, pieces, nd, err); });
}

void hot_read_waves(const std::string& file) {
  hot_wave_levels& hw = hot_def.waves;
  hw = hot_wave_levels{};
  if (!wave_levels_run()) return;
  const std::vector<const restart_piece*> wanted = restart_pieces(hot_wave_group);
  const hot_group_read got = hot_read_property_group(file, hot_wave_group, [&](hid_t pid, orvid::ov_err_t& err) {
    if (!hot_read_pieces(pid, hot_wave_group, wanted, geo_def.ncellsD, err)) return false;
    // Every piece but the optional ones, or none.
    for (const restart_piece* p : wanted)
      if (!p->optional && restart_file_values(hot_wave_group, p->name) == nullptr) return false;
    return true;
  });
  if (got.ok) {
    hw.read = true;
    const std::vector<double>& times = *restart_file_values(hot_wave_group, "Times");
    hw.twave1 = times[0];
    hw.twave2 = times[1];
    diag_lib::diag_print_message("Read the wave levels: " + std::string(hot_wave_group));
  } else {
    for (const restart_piece* p : wanted) restart_def.file.erase({hot_wave_group, p->name});
    // A file of an earlier release holds no levels: the wave model runs at the start time, on the restored flow.
    if (got.held)
      diag_lib::diag_print_warning("Unable to read the wave levels of this grid: " + std::string(hot_wave_group),
                                   zefrin_def.noptset == optset_dataset_waves
                                       ? "   The wave datasets are read again at the start time"
                                       : "   The wave model runs at the start time on the restored flow");
  }
}

}  // namespace zefrin
