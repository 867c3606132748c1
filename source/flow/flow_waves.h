// Whether the waves act on the flow: the one test every component makes before it reads the wave fields on
// the flow grid.
#pragma once

namespace zefrin {

// True when waves act on the flow (coupling modes 3 to 5) and their fields on the flow grid exist.
bool waves_on_flow_grid();

}  // namespace zefrin
