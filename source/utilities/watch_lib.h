// Stopwatches for profiling named sections of a run. Order of use: watch_default, watch_init, any starts
// and stops, watch_output when wanted, watch_destroy. A watch is known by its number (1..50) or its name;
// names compare as 30-character texts (longer ones are cut, trailing blanks do not count, case does).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zefrin::watch_lib {

inline constexpr int max_watches = 50;

void watch_default();
// Sets up the table of 50 empty watches (all earlier watches end).
void watch_init();
void watch_destroy();

// Number of the named watch; a new watch is added when there is none. More than 50 names end the run.
int watch_name2index(std::string_view name);

// Starts the named watch (added when new) and returns its number. A running watch is left as it is, with
// a warning.
int watch_start(std::string_view name);

// Stops the watch given by number, or else by name (added when new), adding the time since its start.
// A watch that is not running adds nothing. Errors end the run: neither given, a number outside 1..50,
// a watch never started.
void watch_stop(const std::optional<std::string>& name, std::optional<int> number);
inline void watch_stop(const std::string& name) { watch_stop(name, std::nullopt); }
inline void watch_stop(int number) { watch_stop(std::nullopt, number); }

// Report of every watch, clock and processor totals, through the message service.
void watch_output();
// Summary line of the stopwatch component.
void watch_print();

}  // namespace zefrin::watch_lib
