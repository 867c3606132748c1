/*
 * Holds one replaceable writer for the whole program; dumping does nothing while it is null.
 */
#include "flow/flow_debug_dump.h"

namespace zefrin {

namespace {

flow_debug_dump_fn debug_dump_writer = nullptr;

}  // namespace

void flow_set_debug_dump(flow_debug_dump_fn fn) { debug_dump_writer = fn; }

void flow_debug_dump() {
  if (debug_dump_writer != nullptr) debug_dump_writer();
}

}  // namespace zefrin
