// The property groups of the hot-start file (the 8-byte fields, the ramp's start values, the wave levels,
// the dredging state): one group at the file's root each, its values held as properties. These two routines
// open the file and the group, hand the property group to the caller's body and close everything in order.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "orvid.h"
#include "utilities/restart_def.h"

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

// The declared pieces of a group (utilities/restart_def.h) in its open property group pid: "Cells", the cell
// count cells of the fields (none for a group of no fields, cells -1), then every piece that holds a value, each as the piece says (8-byte or 4-byte
// reals, or integers). False when a write failed.
bool hot_write_pieces(hid_t pid, const std::vector<const restart_piece*>& pieces, int cells, orvid::ov_err_t& err);
// Reads the pieces wanted of the group into restart_def.file: each one the group holds with its count (any
// count for a piece of count -1) and finite values the piece accepts; a piece of another count counts as
// missing, and optional pieces of one tag are kept only all together. False when the group's "Cells" is not
// cells (not read for cells -1), a read failed or a value is not a finite number or not accepted: then nothing of the group is kept.
bool hot_read_pieces(hid_t pid, const std::string& group, const std::vector<const restart_piece*>& wanted, int cells,
                     orvid::ov_err_t& err);

}  // namespace zefrin
