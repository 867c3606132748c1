#include "utilities/thread_team.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "utilities/diag_lib.h"
#include "utilities/zefrin_omp.h"

#if defined(ZEFRIN_OPENMP) && defined(__linux__)
#include <sched.h>
#include <sys/resource.h>
#define ZEFRIN_THREAD_TEAM 1
#endif

namespace zefrin {

int team_for_load_k(int requested, int processors, double others) {
  const double left = static_cast<double>(processors) - std::max(others, 0.0);
  const int team = static_cast<int>(std::floor(left + 0.5));
  return std::clamp(team, 1, std::max(requested, 1));
}

namespace {

bool fitting_on = true;

// OMP_WAIT_POLICY=passive (any case): idle threads sleep at once, so threads that outnumber the free
// processors cost a wake-up, not a collapse, and on a crowded machine a full team takes a larger share.
bool sleeps_at_once(const char* policy) {
  if (policy == nullptr) return false;
  std::string p(policy);
  for (char& c : p) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return p == "passive";
}
double team_sum = 0.0;
long long team_count = 0;
double run_team_sum = 0.0;
long long run_team_count = 0;

[[maybe_unused]] std::string one_decimal(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

[[maybe_unused]] std::string upper(const char* v) {
  std::string p(v == nullptr ? "" : v);
  for (char& c : p) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return p;
}

// ZEFRIN_THREAD_FITTING=OFF (or 0, NO, FALSE, any case) keeps the team asked for.
[[maybe_unused]] bool fitting_switched_off() {
  const std::string v = upper(std::getenv(thread_fitting_variable));
  return v == "OFF" || v == "0" || v == "NO" || v == "FALSE";
}

[[maybe_unused]] bool user_keeps_team() {
  return std::getenv("OMP_DYNAMIC") != nullptr || sleeps_at_once(std::getenv("OMP_WAIT_POLICY"));
}

#ifdef ZEFRIN_THREAD_TEAM

// Busy and total times of the processors this process may run on, summed from /proc/stat (clock ticks).
struct cpu_times {
  unsigned long long busy = 0, total = 0;
  int processors = 0;
};

bool read_cpu_times(cpu_times& t) {
  cpu_set_t mask;
  CPU_ZERO(&mask);
  if (sched_getaffinity(0, sizeof(mask), &mask) != 0) return false;
  std::ifstream in("/proc/stat");
  if (!in) return false;
  t = cpu_times{};
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("cpu", 0) != 0) break;
    if (line.size() < 4 || line[3] < '0' || line[3] > '9') continue;  // the all-processor line
    std::istringstream fields(line.substr(3));
    int cpu = -1;
    fields >> cpu;
    if (cpu < 0 || cpu >= CPU_SETSIZE || !CPU_ISSET(cpu, &mask)) continue;
    // user nice system idle iowait irq softirq steal: idle and iowait are free time, the rest is not
    // (steal is time the host gave to others).
    unsigned long long v[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    for (unsigned long long& x : v) fields >> x;
    if (!fields) return false;
    unsigned long long all = 0;
    for (unsigned long long x : v) all += x;
    t.total += all;
    t.busy += all - v[3] - v[4];
    ++t.processors;
  }
  return t.processors > 0 && t.total > 0;
}

double own_cpu_seconds() {
  rusage u{};
  if (getrusage(RUSAGE_SELF, &u) != 0) return -1.0;
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         1e-6 * static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

struct team_watch {
  bool started = false;
  bool unreadable = false;
  int looks = 0;
  std::chrono::steady_clock::time_point when;
  cpu_times cpu;
  double own = 0.0;
};
team_watch watch;

#endif

}  // namespace

void set_thread_team_fitting(bool on) {
  fitting_on = on;
#ifdef ZEFRIN_THREAD_TEAM
  watch.started = false;
  watch.looks = 0;
  if (!on) omp_set_num_threads(requested_thread_count());
#endif
}

void thread_team_update() {
#ifdef ZEFRIN_THREAD_TEAM
  if (omp_in_parallel()) return;
  const int requested = requested_thread_count();
  const int before = current_thread_count();
  team_sum += before;
  ++team_count;
  run_team_sum += before;
  ++run_team_count;
  if (!fitting_on || requested <= 1 || watch.unreadable) return;
  static const bool user_choice = user_keeps_team() || fitting_switched_off();
  if (user_choice) return;
  const auto now = std::chrono::steady_clock::now();
  // The first look a quarter of a second after the first step, so that a run started beside other work
  // is fitted at once; then once a second.
  if (watch.started && now - watch.when < (watch.looks > 1 ? std::chrono::milliseconds(1000)
                                                             : std::chrono::milliseconds(250)))
    return;
  cpu_times cpu;
  const double own = own_cpu_seconds();
  if (!read_cpu_times(cpu) || own < 0.0) {
    watch.unreadable = true;
    return;
  }
  if (watch.started && cpu.total > watch.cpu.total && cpu.processors == watch.cpu.processors) {
    const double wall = std::chrono::duration<double>(now - watch.when).count();
    const double busy = static_cast<double>(cpu.processors) * static_cast<double>(cpu.busy - watch.cpu.busy) /
                        static_cast<double>(cpu.total - watch.cpu.total);
    const double others = busy - (own - watch.own) / wall;
    const int team = team_for_load_k(requested, cpu.processors, others);
    if (team != before) {
      omp_set_num_threads(team);
      // Said in the log, so that a run slowed by a crowded machine shows why.
      diag_lib::diag_print_message("Thread team: " + std::to_string(team) + " of " + std::to_string(requested) +
                                   " threads (other work holds " + one_decimal(std::max(others, 0.0)) + " of " +
                                   std::to_string(cpu.processors) + " processors)");
    }
  }
  watch.started = true;
  ++watch.looks;
  watch.when = now;
  watch.cpu = cpu;
  watch.own = own;
#endif
}

double thread_team_run_mean() {
  return run_team_count > 0 ? run_team_sum / static_cast<double>(run_team_count) : current_thread_count();
}

std::string thread_team_setting() {
  if (requested_thread_count() <= 1) return "one thread";
#ifdef ZEFRIN_THREAD_TEAM
  if (fitting_switched_off()) return std::string("as asked (") + thread_fitting_variable + " is off)";
  if (std::getenv("OMP_DYNAMIC") != nullptr) return "left to the OpenMP runtime (OMP_DYNAMIC is set)";
  if (sleeps_at_once(std::getenv("OMP_WAIT_POLICY"))) return "as asked (OMP_WAIT_POLICY is passive)";
  if (!fitting_on) return "as asked";
  return "fitted to the free processors, at most once a second";
#else
  return "as asked";
#endif
}

double thread_team_mean() {
  const double mean = team_count > 0 ? team_sum / static_cast<double>(team_count) : current_thread_count();
  team_sum = 0.0;
  team_count = 0;
  return mean;
}

}  // namespace zefrin
