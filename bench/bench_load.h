// The benchmarks' shared-machine set-up: the wait setting the program itself takes, a competing load of busy
// processes for the loaded rows, and the load average for the record.
#pragma once

#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "utilities/thread_wait.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

// N single-thread processes that keep a core busy each until this object ends (or the benchmark dies).
// Made before the first parallel region, so that no runtime thread is copied into them.
class bench_busy_load {
 public:
  explicit bench_busy_load(int n) {
    for (int k = 0; k < n; ++k) {
      const pid_t pid = fork();
      if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        volatile unsigned long x = 0;
        for (;;) x = x + 1;
      }
      if (pid > 0) pids_.push_back(pid);
    }
  }
  ~bench_busy_load() {
    for (pid_t pid : pids_) kill(pid, SIGKILL);
    for (pid_t pid : pids_) waitpid(pid, nullptr, 0);
  }
  bench_busy_load(const bench_busy_load&) = delete;
  bench_busy_load& operator=(const bench_busy_load&) = delete;
  int count() const { return static_cast<int>(pids_.size()); }

 private:
  std::vector<pid_t> pids_;
};

// The number of --load=N among the arguments (0 without one, -1 when N is not a number 0..64); the argument is
// taken out of argv.
inline int bench_take_load_arg(int& argc, char** argv) {
  int n = 0;
  for (int k = 1; k < argc; ++k) {
    if (std::strncmp(argv[k], "--load=", 7) != 0) continue;
    char* end = nullptr;
    const long v = std::strtol(argv[k] + 7, &end, 10);
    n = (end == argv[k] + 7 || *end != '\0' || v < 0 || v > 64) ? -1 : static_cast<int>(v);
    for (int j = k; j + 1 < argc; ++j) argv[j] = argv[j + 1];
    --argc;
    --k;
  }
  return n;
}

// The 1-minute load average (-1 where it cannot be read).
inline double bench_load_average() {
  std::ifstream f("/proc/loadavg");
  double a = -1.0;
  f >> a;
  return a;
}

// One line naming the threads' wait setting in force, the competing load and the load average.
inline void bench_print_conditions(std::FILE* out, int busy) {
  const char* policy = std::getenv("OMP_WAIT_POLICY");
  const char* spin = std::getenv("GOMP_SPINCOUNT");
  std::string wait = policy != nullptr ? std::string("OMP_WAIT_POLICY=") + policy : std::string();
  if (spin != nullptr) wait += std::string(wait.empty() ? "" : ", ") + "GOMP_SPINCOUNT=" + spin;
  if (wait.empty()) wait = "the runtime's default";
  std::fprintf(out, "Threads wait: %s; competing load: %d busy processes; load average at start %.2f.\n",
               wait.c_str(), busy, bench_load_average());
}

}  // namespace zefrin
