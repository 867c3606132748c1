// Diagnostics data: the diagnostic log's name and unit, the shared message buffers and the debug switch.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace zefrin {

struct diag_file_closer {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};

// The log while a writer has it open: the stream and the name it was opened under. Resetting the block
// closes it.
struct diag_log_t {
  std::unique_ptr<std::FILE, diag_file_closer> fp;
  std::string name;
};

// A debug check may find every cell of a large grid at fault in every iteration; whole dumps of the first
// few of a step show the fault, the rest only bury it.
inline constexpr int debug_reports_per_step = 10;

// Where the run is reading or computing, as a reader or the time loop holds it (diag_lib::where): the message
// service names the innermost place in a message whose own lines do not name it. A place of kind
//   place_card     is a card of a control file: file, card and the line of its keyword (for a card inside
//                  a block, block and block_line are the block's opening card and its line), the line;
//   place_file     a line of a data file: file, line (0 while none is read);
//   place_dataset  a dataset of an ORVID file: file, path, the 1-based index of a value (0 for none);
//   place_run      the run's clock: the time and step, and what is being computed.
// A line or clock a reader moves on is read through a pointer to the reader's own counter at the moment a
// message is written.
enum diag_place_kind : int { place_card = 1, place_file = 2, place_dataset = 3, place_run = 4 };

struct diag_place {
  int kind = place_file;
  std::string file;
  std::string card;
  int card_line = 0;
  std::string block;
  int block_line = 0;
  int line = 0;
  const int* line_now = nullptr;  // when set, the last line read, in place of line
  const void* source = nullptr;   // the reader the place follows (the block readers' keywords move its card)
  std::string path;
  long long index = 0;
  const double* seconds = nullptr;  // the clock of a run place
  const int* step = nullptr;
  std::string doing;
};

struct diag_def_t {
  int dgunit = 9;
  std::string dgfile = "ZEFRIN_DIAG.txt";
  // The log the control file names ("DIAGNOSTIC_FILE"), until every input the cards name is known: only
  // then is it checked against them and written. The lines logged meanwhile go to dgfile and are kept
  // here, to be appended to it when it takes over.
  std::string dgfile_pending;
  std::vector<std::string> pending_lines;
  // Shared message buffers: a caller formats a line into one and passes it as a piece of a message.
  std::string msg, msg2, msg3, msg4, msg5, msg6, msg7, msg8;
  // What the run is doing, for a message that can say nothing more of where it stopped ("set-up step
  // FLOW_INIT"); empty when not known. Set through diag_lib::diag_set_phase.
  std::string phase;
  bool debug_mode = false;
  // The log is another run's (run_hold.h): messages go to the console alone.
  bool console_only = false;
  int diag_level = 0;  // value of "DIAGNOSTIC_LEVEL"; nothing reads it
  // Debug reports of one time step (a check's line with its cell dump): the step they count for, and how
  // many it has had. A step prints at most debug_reports_per_step of them; the rest are counted.
  int debug_step = -1;
  int debug_reports = 0;
  diag_log_t dglog;
  // From the banner until the set-up knows whether the run continues an earlier one (the start mode, once the
  // control file is read): the log's lines are held here, so that a continued run's log follows the lines of
  // the run it continues and a cold start's replaces an earlier log (diag_lib::diag_log_start).
  bool log_held = false;
  bool log_held_open = false;  // a writer has the held log open
  std::vector<std::string> held_lines;
  // The places in force, outermost first; each belongs to the scope that pushed it (diag_lib::where).
  std::vector<diag_place*> places;
};

inline diag_def_t diag_def;

}  // namespace zefrin
