// The debug dump of the solver fields, written when a step runs into trouble (a not-a-number in the
// assembled terms, a diverged iteration, a time step that can no longer be halved). Writing files is the
// output component's work, a layer above the flow step, so the driver hands the writer in at set-up.
#pragma once

namespace zefrin {

using flow_debug_dump_fn = void (*)();

// Sets the routine that writes the dump; nullptr leaves the step without one.
void flow_set_debug_dump(flow_debug_dump_fn fn);
// Writes the dump through the routine set, if any.
void flow_debug_dump();

}  // namespace zefrin
