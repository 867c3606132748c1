// The scalar members of the data blocks and of the records they hold, by the name code writes them
// ("flow_def.nvisedge", "bnd_def.fluxbnd(2).inc"), as scripts/block-members finds them in the blocks'
// headers at every build: a member added to a block is in the table without a list kept by hand. The
// arrays of the blocks are in the check build's register of live arrays (utilities/array_registry.h).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zefrin {

struct test_block_member {
  std::string label;
  const char* type;  // as declared: "int", "float", "bool", ...
  const void* at;    // the member itself
  std::size_t bytes;
};

// Every member of a plain type of every block, the records of its arrays as they are allocated now.
std::vector<test_block_member> test_block_members();

}  // namespace zefrin
