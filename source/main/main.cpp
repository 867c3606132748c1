#include <string>
#include <vector>

#include "main/run_guard.h"
#include "main/zefrin_main.h"
#include "utilities/run_hold.h"
#include "utilities/thread_wait.h"

int main(int argc, char** argv) {
  // First: it may start the program again with the threads' wait setting in place.
  zefrin::take_thread_wait_setting(argv);
  const std::vector<std::string> args(argv + 1, argv + argc);
  // The program holds the files its run writes; a test program's runs do not (they share a folder).
  zefrin::enable_run_holds();
  return zefrin::run_guarded([&args] { return zefrin::zefrin_main(args); });
}
