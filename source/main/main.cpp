#include <string>
#include <vector>

#include "main/run_guard.h"
#include "main/zefrin_main.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return zefrin::run_guarded([&args] { return zefrin::zefrin_main(args); });
}
