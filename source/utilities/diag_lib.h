// The message service: every message goes to the console and is appended to the diagnostic log.
//
// The log (diag_def.dgfile) is open only while something is written to it, so the file on disk is
// complete after every message; a writer of a block of lines may hold it open meanwhile (diag_log_hold),
// and messages issued in between go to the same open file. Lines reach the file unbuffered.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "utilities/diag_def.h"

namespace zefrin::diag_lib {

// Each piece is one line, written with its trailing blanks removed.
void diag_print_message_v(const std::vector<std::string>& pieces);
void diag_print_warning_v(const std::vector<std::string>& pieces);
[[noreturn]] void diag_print_error_v(const std::vector<std::string>& pieces);

template <class... P>
void diag_print_message(std::string_view p1, const P&... rest) {
  static_assert(sizeof...(P) <= 7, "a message has at most 8 pieces");
  diag_print_message_v({std::string(p1), std::string(std::string_view(rest))...});
}
template <class... P>
void diag_print_warning(std::string_view p1, const P&... rest) {
  static_assert(sizeof...(P) <= 7, "a warning has at most 8 pieces");
  diag_print_warning_v({std::string(p1), std::string(std::string_view(rest))...});
}
// Writes the error block, waits for one line of input (end of input counts), and throws run_stopped.
template <class... P>
[[noreturn]] void diag_print_error(std::string_view p1, const P&... rest) {
  static_assert(sizeof...(P) <= 8, "an error has at most 9 pieces");
  diag_print_error_v({std::string(p1), std::string(std::string_view(rest))...});
}

// Failure dump of active cell i for the equation ieq (1 pressure, 2 U-momentum, 3 V-momentum, 4 sediment,
// 5 salinity, 6 temperature): the cell's flow, friction and eddy-viscosity state and its neighbours' (and
// for equation 4 its sediment state), to the console and the log. Decides nothing and never stops the run.
void diag_print_var(int i, int ieq);

// Whether a debug report of time step `step` may still be printed (at most debug_reports_per_step a step);
// a check counts the ones refused and says how many with debug_reports_left_out.
bool debug_report_due(int step);
// One line: how many reports a check left out, and the cap, when any.
void debug_reports_left_out(std::string_view check, int left_out);

// --- The log itself, for the banner, summaries and blocks -------------------------------------------

// Opens diag_def.dgfile for appending (created when missing). A log that cannot be opened or written ends
// the run (console line, run_stopped). While the log is held (diag_log_begin) its lines are kept instead.
void diag_log_open();
// The banner begins the run's log: its lines and every later one are held until diag_log_start.
void diag_log_begin();
// The run knows whether it continues an earlier one: the held lines start the log, after the lines of the
// run it continues (continued) or in place of an earlier log (a cold start), and later lines follow them.
// A run that stops before (an error in its cards) appends them, so that no earlier log is lost. Nothing
// when the log is not held.
void diag_log_start(bool continued);
// True while the log is open under the current diag_def.dgfile.
bool diag_log_is_open();
void diag_log_close();

// Writes the lines as they stand to the console, then the same lines to the log (opened for appending
// and closed again unless a writer holds it open).
void diag_print_lines(const std::vector<std::string>& lines);
// One line to the console only.
void diag_console_line(std::string_view line);
// Lines to the log only (opened for appending and closed again unless a writer holds it open).
void diag_log_lines(const std::vector<std::string>& lines);

// Holds the log open for appending from construction to destruction, unless it was open already (then it
// leaves it as it is). An error stop in between closes it; the destructor then does nothing.
class diag_log_hold {
 public:
  diag_log_hold();
  ~diag_log_hold();
  diag_log_hold(const diag_log_hold&) = delete;
  diag_log_hold& operator=(const diag_log_hold&) = delete;

 private:
  bool opened_ = false;
};

// Stops the run on the console alone (for failures that bypass the log): the lines, one line of console
// input (end of input counts), then run_stopped.
[[noreturn]] void diag_console_stop(const std::vector<std::string>& lines);

// Waits for the key press: reads one console line (end of input counts).
void diag_read_key();
// Reads one console line into reply (prompts and the key press read here); false at the end of input.
bool diag_console_reply(std::string& reply);

// Where the error stop reads its key press (standard input unless set); nullptr reads nothing.
void diag_set_key_input(std::istream* in);

// What the run is doing now, for a stop that can name nothing closer (memory that cannot be had).
void diag_set_phase(std::string_view phase);

// --- Where the run is ---------------------------------------------------------------------------------
//
// A reader holds its position in a `where` for as long as it reads: the card loop the card and its line, a
// file reader the file and its line, a dataset reader the file, the dataset's path and the value's index,
// and the time loop the clock and what it computes. A warning or error gets one line more, in one form,
// naming the places in force that its own lines do not name (a file and its line, a file and its dataset
// path), innermost first and each outer file after it:
//   "  At: card LAYER_NUMBER, line 40 of bed.zfcards (in block BED_LAYER_BEGIN)"
//   "  At: line 2 of speed.xys; card WIND_SPEED_CURVE, line 7 of wind.zfcards"
//   "  At: index 5 of dataset Datasets/Salinity in ic.h5"
//   "  At: 3.5 hrs into the run (time step 120), the sediment transport"
// A place ends with its scope, so no message names a reader that has returned. Places are pushed and moved
// on the thread that drives the run, outside parallel regions: a scope made elsewhere is inert.
class where {
 public:
  explicit where(diag_place p);
  ~where();
  where(const where&) = delete;
  where& operator=(const where&) = delete;

  // A data file (its line follows *line_now when given).
  static where file(std::string_view name, const int* line_now = nullptr);
  // A dataset of an ORVID file; set_index names the value being checked.
  static where dataset(std::string_view name, std::string_view path);
  // The run's clock, read when a message is written.
  static where run(const double* seconds, const int* step);
  // What the run computes within the clock's place.
  static where doing(std::string_view what);

  // A fixed line (0: the file alone) in place of the reader's counter: for the checks after a file is read.
  void set_line(int n) {
    place_.line_now = nullptr;
    place_.line = n;
  }
  void set_index(long long i) { place_.index = i; }
  void set_path(std::string_view path) { place_.path = std::string(path); }
  void set_card(std::string_view card) { place_.card = std::string(card); }
  const diag_place& place() const { return place_; }

 private:
  // Moved on through the list of places (a block reader's keyword, a reader's line) also when the scope
  // itself is const.
  mutable diag_place place_;
  bool pushed_ = false;
};

// The line the message service adds for the places in force ("" when there are none).
std::string where_line();
// The same line without the places the lines of a message name already (a file and its line, a file and
// its dataset path); "" when they name them all.
std::string where_line_for(const std::vector<std::string>& lines);
// Fills `place` with the place of the card that gave a file the text names (true), for a message that no
// reader's place locates; the card readers' record sets it (input/card_places.h).
using name_locator = bool (*)(const std::string& text, diag_place& place);
void set_name_locator(name_locator f);

// A block reader has read the keyword of a card inside its block from the file `source`: the innermost
// card place that follows that file now names it, with the block's opening card. Returns that place, or
// nullptr when no card place follows the file.
const diag_place* where_card_read(const void* source, std::string_view keyword);

// --- The diagnostics component's entry points --------------------------------------------------------

void diag_default();
// The diagnostics cards are read one layer up, with the other card readers: input/diag_cards.h.
void diag_print();

}  // namespace zefrin::diag_lib
