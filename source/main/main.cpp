#include "main/run_guard.h"
#include "main/zefrin_print.h"
#include "utilities/diag_def.h"

int main(int, char**) {
  return zefrin::run_guarded([] {
    // Without a control file the diagnostic log is kept in the working folder.
    zefrin::diag_def.dgfile = "ZEFRIN_DIAG.txt";
    zefrin::diag_def.dgunit = 9;
    zefrin::print_header();
    return 0;
  });
}
