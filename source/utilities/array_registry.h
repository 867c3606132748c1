// The arrays of the data blocks as the check build's register of live arrays finds them: every owning array
// alive whose label names a member of a block ("flow_def.p", "sed_def.pbk"), with its shape and storage.
// A test compares them with what a restart declares, or between two runs, without a list of its own.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zefrin {

struct block_array {
  std::string label;      // "<block>_def.<member>"
  const char* type = "";  // element type: "float", "double", "int", "char", "bool" or "other"
  int rank = 0;
  std::vector<int> lb, ub;     // bounds per dimension
  const void* self = nullptr;  // the array object
  const void* data = nullptr;  // its storage
  std::size_t bytes = 0;       // of the storage; 0 for "other" elements, whose bytes mean nothing
};

// Whether this build keeps the register (the check build does); without it block_arrays() is empty.
bool array_registry_on();
// The allocated arrays of the data blocks, in label order.
std::vector<block_array> block_arrays();
// Whether label names a member of a data block: "<name>_def.<member>" (or a member of a record the block
// holds, "solv_def.ilu_saved.lu_ustart").
bool block_array_label(const std::string& label);

}  // namespace zefrin
