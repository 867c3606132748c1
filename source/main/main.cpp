#include <string>
#include <vector>

#include "main/get_com_arg.h"
#include "main/run_guard.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return zefrin::run_guarded([&args] { return zefrin::zefrin_main(args); });
}
