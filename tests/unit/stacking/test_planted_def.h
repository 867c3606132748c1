// A data block of the completeness test's own, standing in for a component that carries a count from one
// step to the next: the test advances it once per step when it plants it, with or without declaring it
// as restart state, and the check must name it when it is not declared.
#pragma once

namespace zefrin {

struct test_planted_def_t {
  int steps = 0;  // steps the planted component has counted
};

inline test_planted_def_t test_planted_def;

}  // namespace zefrin
