#include <cstdio>

#include "utilities/run_stopped.h"

int main(int, char**) {
  try {
    return 0;
  } catch (const zefrin::run_stopped&) {
    return 1;
  }
}
