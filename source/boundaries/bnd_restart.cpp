// The boundaries' part of the restart state (hot_kept_group): the search cursors of the strings' time
// series, where an interpolation of a degree above one looks for its window from, which the wave coupling's
// look-ahead moves too, so that the window of the next step depends on them.
#include <vector>

#include "boundaries/bnd_def.h"
#include "boundaries/boundaries.h"
#include "output/hotstart_def.h"
#include "utilities/restart_state.h"

namespace zefrin {

namespace {

std::vector<int*> series_cursors() {
  bnd_def_t& b = bnd_def;
  std::vector<int*> out;
  for (int s = 1; s <= b.nflux; ++s) out.push_back(&b.fluxbnd(s).inc);
  for (int s = 1; s <= b.nsinglewse; ++s) out.push_back(&b.singlewsebnd(s).inc);
  for (int s = 1; s <= b.nmultiwse; ++s) out.push_back(&b.multiwsebnd(s).inc);
  for (int s = 1; s <= b.nmultiwsevel; ++s) {
    out.push_back(&b.multiwsevelbnd(s).inc);
    out.push_back(&b.multiwsevelbnd(s).incvel);
  }
  return out;
}

}  // namespace

void bnd_restart_state() {
  std::vector<restart_member> held;
  for (const int* c : series_cursors()) held.push_back({c, sizeof(int)});
  restart_declare(restart_values(
      hot_kept_group, "Series_Cursors", [] { return !series_cursors().empty(); },
      [] {
        std::vector<double> v;
        for (const int* c : series_cursors()) v.push_back(static_cast<double>(*c));
        return v;
      },
      [](const std::vector<double>& v) {
        const std::vector<int*> cursors = series_cursors();
        for (std::size_t m = 0; m < cursors.size(); ++m) *cursors[m] = static_cast<int>(v[m]);
      },
      restart_at::end, true, std::move(held)));
}

}  // namespace zefrin
