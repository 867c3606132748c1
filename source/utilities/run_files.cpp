#include "utilities/run_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "utilities/diag_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/run_files_def.h"

namespace zefrin {

namespace {

[[noreturn]] void clash(const std::string& output) {
  // The message must not go into the log when the log is the input it would damage.
  if (same_existing_file(output, rtrim_blanks(diag_def.dgfile)) || diag_def.dglog.name == output) {
    diag_lib::diag_log_close();
    diag_def.dgfile = filepath(output) + "ZEFRIN_DIAG.txt";
    if (same_existing_file(output, diag_def.dgfile)) diag_def.dgfile = "ZEFRIN_DIAG.txt";
  }
  diag_lib::diag_print_error("Could not access output file ", output);
}

}  // namespace

bool same_existing_file(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

void note_input(const std::string& name) {
  const std::string file = rtrim_blanks(name);
  if (file.empty()) return;
  for (const std::string& out : run_files_def.outputs)
    if (same_existing_file(file, out)) clash(out);
  std::vector<std::string>& in = run_files_def.inputs;
  if (std::find(in.begin(), in.end(), file) == in.end()) in.push_back(file);
}

void note_input_in(const std::string& name, const std::string& folder) {
  const std::string file = rtrim_blanks(name);
  if (file.empty()) return;
  if (file_exists(file) || folder.empty() || file.front() == '/') {
    note_input(file);
  } else {
    note_input(rtrim_blanks(folder) + file);
  }
}

void note_output(const std::string& name, const std::string& continues) {
  const std::string file = rtrim_blanks(name);
  if (file.empty()) return;
  const std::string kept = rtrim_blanks(continues);
  for (const std::string& input : run_files_def.inputs)
    if (same_existing_file(file, input) && !same_existing_file(input, kept)) clash(file);
  std::vector<std::string>& out = run_files_def.outputs;
  if (std::find(out.begin(), out.end(), file) == out.end()) out.push_back(file);
}

}  // namespace zefrin
