// The property groups of the hot-start file (the 8-byte fields, the ramp's start values, the wave levels,
// the dredging state): one group at the file's root each, its values held as properties. These two routines
// open the file and the group, hand the property group to the caller's body and close everything in order.
#pragma once

#include <functional>
#include <string>

#include "orvid.h"

namespace zefrin {

// Makes the group in the file and calls write(pid, err), which returns false when a write failed; on any
// failure prints "Could not write the <what>: <file>".
void hot_write_property_group(const std::string& file, const char* group, const std::string& what,
                              const std::function<bool(hid_t, orvid::ov_err_t&)>& write);

// Whether the file holds the group, and whether read(pid, err) read it (false where the file or its
// property group cannot be opened, or where read returns false).
struct hot_group_read {
  bool held = false;
  bool ok = false;
};
hot_group_read hot_read_property_group(const std::string& file, const char* group,
                                       const std::function<bool(hid_t, orvid::ov_err_t&)>& read);

}  // namespace zefrin
