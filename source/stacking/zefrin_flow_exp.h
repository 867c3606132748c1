// The explicit solver's drivers: the entry by grid type and the Cartesian-grid run from set-up to the end
// block.
#pragma once

namespace zefrin {

void zefrin_flow_exp_gridtype();
void zefrin_flow_exp_c();
// The explicit set-up after the common one: its card pass, derived settings, arrays, summary and flags.
void exp_setup_c();

}  // namespace zefrin
