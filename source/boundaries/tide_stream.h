#pragma once
// A tidal database text file read one record (line) at a time, knowing its line number so that every
// failure names the file and the line. Errors go to the console alone and stop the run.
#include <fstream>
#include <string>

#include "input/card_file.h"
#include "utilities/diag_lib.h"

namespace zefrin::tide_lib {

class tdb_stream {
 public:
  explicit tdb_stream(const std::string& name) : name_(name), in_(name) {}
  bool is_open() const { return in_.is_open(); }
  // The next record; a file that ends early stops the run.
  const std::string& next() {
    if (!std::getline(in_, line_)) fail("unexpected end of file");
    ++lineno_;
    return line_;
  }
  [[noreturn]] void fail(const std::string& what) const {
    diag_lib::diag_console_stop({"ERROR: Problem reading Tidal Database File: " + name_,
                                 "  line " + std::to_string(lineno_) + ": " + what});
  }
  // The next record read list-directed into v...; anything short or malformed stops naming `what`.
  template <class... T>
  void header(const char* what, T&... v) {
    if (list_read_text(next(), v...) != io_ok) fail(std::string("expected ") + what);
  }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  std::ifstream in_;
  std::string line_;
  int lineno_ = 0;
};

}  // namespace zefrin::tide_lib
