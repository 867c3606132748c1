// The texts that frame a run, each written to the console and then to the diagnostic log.
#pragma once

namespace zefrin {

// The banner; it starts the diagnostic log afresh.
void print_header();
// Run summary of the run-control settings: folders, files, format version, steering or wave datasets.
void zefrin_print();
// How the thread team is chosen (fitted to the free processors, or as asked), after the flow summary.
void thread_print();
// Start-of-simulation block with the date and time; records the processor and clock times at start.
void sim_start_print();
// End-of-simulation block: date and time, clock time, speed (flow runs) and processor time.
void sim_end_print();

}  // namespace zefrin
