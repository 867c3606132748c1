#include "utilities/thread_wait.h"

#include <cstdlib>

#if defined(ZEFRIN_OPENMP) && defined(__linux__)
#include <unistd.h>
#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#endif
#endif

namespace zefrin {

std::string thread_wait_setting(const char* wait_policy, const char* spin_count) {
  if (wait_policy != nullptr || spin_count != nullptr) return {};
  return std::string("GOMP_SPINCOUNT=") + program_spin_count;
}

void take_thread_wait_setting(char** argv) {
#if defined(ZEFRIN_OPENMP) && defined(__linux__)
#ifdef RUNNING_ON_VALGRIND
  if (RUNNING_ON_VALGRIND) return;
#endif
  const std::string set = thread_wait_setting(std::getenv("OMP_WAIT_POLICY"), std::getenv("GOMP_SPINCOUNT"));
  if (set.empty() || argv == nullptr || argv[0] == nullptr) return;
  const std::size_t eq = set.find('=');
  const std::string name = set.substr(0, eq);
  if (setenv(name.c_str(), set.substr(eq + 1).c_str(), 0) != 0) return;
  // The variable is now set, so the new start leaves it as it is and goes on.
  execv("/proc/self/exe", argv);
  // Not started again: run with the runtime's default, and leave no trace for programs started from here.
  unsetenv(name.c_str());
#else
  (void)argv;
#endif
}

}  // namespace zefrin
