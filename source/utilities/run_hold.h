// A run holds every file it writes while it runs, so that a second run that would write one of them (the
// same case started twice in one folder, or two cases naming one file) stops at its set-up instead of
// mixing its steps into the first run's files. In each folder it writes in, the run keeps a hold file,
// ".zefrin-run-<host>-<pid>.hold", that names the run and lists the files; the run holds a lock on it
// (flock) that the kernel lets go when the process ends, so a run that was killed leaves a hold file no
// lock holds, which the next run removes. The folder itself is locked while its hold files are read and
// one is written, so that of two runs started together the second sees the first.
#pragma once

#include <string>

namespace zefrin {

// Holds the file for the rest of the run (nothing when holds are off). When another run that is still
// running holds it, the run stops, naming the files of this run that the other holds and the other run
// (its process, host and control file), before anything is written.
void hold_output(const std::string& file);

// The program takes holds: set by main() before the first file is noted.
void enable_run_holds();

}  // namespace zefrin
