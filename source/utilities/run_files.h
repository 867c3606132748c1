// No output of a run is written over one of its inputs, nor over an earlier result the user has made
// read-only, nor two outputs of different writers into one file. Every file read is noted as an input and
// every file to be written as an output before it is opened; the second of a clashing pair stops the run
// with "Could not access output file", whichever order they come in. Names are compared as files:
// "./a.h5", "a.h5", a link to it and a hard link are one.
#pragma once

#include <string>
#include <string_view>

namespace zefrin {

// Where a name of a file the run reads (output false) or writes was given ("GRID_FILE, line 3 of
// a/basin.zfcards"): the message of a clash that involves the file names it.
void note_named(const std::string& name, const std::string& where, bool output);

// Where a name was given as an input (output false: the first place) or an output (the last card, which
// holds); empty when no card or file gave it.
std::string named_where(const std::string& name, bool output);

// A file the run reads (names of files that do not exist are kept too: they may be made later).
void note_input(const std::string& name);

// A file the run is about to write, append to, replace or delete, and what writes it (`writer`: "solution
// files", "hot-start file", ...); one that is an input, one that another writer of the run writes too, or
// an existing file without write permission (read-only, whoever runs), stops the run before anything is
// written. Writers that share a file by design (the output groups, the wave model's ORVID file and the
// roller's datasets in it) give one writer. A continued solution file, which appends the new times to the
// solution file a restart starts from, names it as `continues`: that one input does not stop it. The run
// then holds the file (run_hold.h) until it ends.
void note_output(const std::string& name, std::string_view writer, const std::string& continues = {});

// The writer of the diagnostic log.
inline constexpr std::string_view log_writer = "diagnostic log";

// True when the file is one of the run's inputs (noted so far).
bool is_run_input(const std::string& name);

// True when the two names lead to one existing file.
bool same_existing_file(const std::string& a, const std::string& b);

// True when the two names lead to one file: one existing file, or, where either does not exist yet, the
// same path once made absolute with "." and ".." and the links of its existing folders resolved.
bool same_file(const std::string& a, const std::string& b);

// True when the file exists and may not be written: no write permission for this process, or no write
// bit at all (a file the user made read-only stays protected from a run as root too).
bool read_only_file(const std::string& name);

// True when a stale file of an earlier run, which this run does not write, may be deleted: it is none of
// the run's inputs and not read-only.
bool stale_output_removable(const std::string& name);

// Removes the temporaries of file (is_temporary_of) that a run killed while replacing it left in its folder:
// regular files only, none of the run's inputs and none read-only. Returns how many it removed.
int remove_stale_temporaries(const std::string& file);

// The log the control file names takes over from the log in use at the end of the set-up, once every
// input the run reads at its set-up has been noted: checked as an output (it must be none of the inputs,
// none of the other outputs, and not read-only), then given the lines logged since its card. Until then
// those lines go to the log in use; a run that stops earlier leaves the named file untouched. Nothing when
// no card named one.
void take_named_log();

}  // namespace zefrin
