#include "utilities/run_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "utilities/diag_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/run_files_def.h"
#include "utilities/run_hold.h"

namespace zefrin {

namespace {

// The message names where the cards (or an input file) gave the output and the file it clashes with (other:
// an input, or another output).
[[noreturn]] void clash(const std::string& output, const std::string& why, const std::string& other = {},
                        bool other_output = false) {
  // The message must not go into the log when the log is the file it would damage.
  if (same_file(output, rtrim_blanks(diag_def.dgfile)) || diag_def.dglog.name == output) {
    diag_lib::diag_log_close();
    diag_def.dgfile = filepath(output) + "ZEFRIN_DIAG.txt";
    if (same_file(output, diag_def.dgfile)) diag_def.dgfile = "ZEFRIN_DIAG.txt";
  }
  diag_def.dgfile_pending.clear();
  diag_def.pending_lines.clear();
  std::vector<std::string> pieces{"Could not access output file ", output, why};
  const std::string out_where = named_where(output, true);
  if (!out_where.empty()) pieces.push_back("  The output is named by " + out_where);
  const std::string other_where = other.empty() ? std::string() : named_where(other, other_output);
  if (!other_where.empty() && other_where != out_where)
    pieces.push_back(std::string(other_output ? "  The other output" : "  The input") + " is named by " + other_where);
  diag_lib::diag_print_error_v(pieces);
}

// Two writers of the run name one file: the second would spoil what the first writes (a file replaced
// whole, a file started afresh, an ORVID file of another layout). The message names every place that gave
// the name.
[[noreturn]] void written_twice(const std::string& file, const std::string& first, std::string_view second) {
  std::vector<std::string> pieces{"Could not access output file ", file,
                                  "  The run would write it as the " + first + " and as the " + std::string(second) +
                                      ": one would spoil the other"};
  std::vector<std::string> places;
  for (const auto& n : run_files_def.named)
    if (n.output && (n.file == file || same_file(n.file, file)) &&
        std::find(places.begin(), places.end(), n.where) == places.end())
      places.push_back(n.where);
  for (const std::string& w : places) pieces.push_back("  Named by " + w);
  if (places.size() == 1) pieces.emplace_back("  The other is its default name, which no card gives");
  if (places.empty()) pieces.emplace_back("  Both are default names, which no card gives");
  diag_lib::diag_print_error_v(pieces);
}

// The name made absolute and normal, with the links of the folders that exist resolved.
std::filesystem::path resolved(const std::string& name) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::absolute(name, ec), ec);
  if (ec) return std::filesystem::absolute(name, ec).lexically_normal();
  return p;
}

}  // namespace

bool same_existing_file(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

bool same_file(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  std::error_code ea, eb;
  const bool both = std::filesystem::exists(a, ea) && std::filesystem::exists(b, eb);
  if (both) return same_existing_file(a, b);
  return resolved(a) == resolved(b);
}

bool read_only_file(const std::string& name) {
  struct stat st {};
  if (name.empty() || ::stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(name.c_str(), W_OK) != 0;
}

void note_named(const std::string& name, const std::string& where, bool output) {
  const std::string file = rtrim_blanks(name);
  if (file.empty() || where.empty()) return;
  run_files_def.named.push_back({file, where, output});
}

std::string named_where(const std::string& name, bool output) {
  const std::string file = rtrim_blanks(name);
  // An output is the last card's (the last card of a kind holds); an input is named where it first was.
  std::vector<const run_files_def_t::named_file*> order;
  for (const auto& n : run_files_def.named)
    if (n.output == output) order.push_back(&n);
  if (output) std::reverse(order.begin(), order.end());
  for (const auto* n : order)
    if (n->file == file) return n->where;
  for (const auto* n : order)
    if (same_file(n->file, file)) return n->where;
  return {};
}

void note_input(const std::string& name) {
  const std::string file = rtrim_blanks(name);
  if (file.empty()) return;
  // An input noted again was checked when it was first noted; the outputs that may continue it (a
  // restart's solution or hot-start file) have been let through since.
  std::vector<std::string>& in = run_files_def.inputs;
  if (std::find(in.begin(), in.end(), file) != in.end()) return;
  for (const run_files_def_t::output_file& out : run_files_def.outputs)
    if (same_file(file, out.file)) clash(out.file, "  It is read by the run as well: " + file, file);
  in.push_back(file);
}

void note_output(const std::string& name, std::string_view writer, const std::string& continues) {
  const std::string file = rtrim_blanks(name);
  if (file.empty()) return;
  const std::string kept = rtrim_blanks(continues);
  for (const std::string& input : run_files_def.inputs)
    if (same_file(file, input) && !same_file(input, kept)) clash(file, "  It is an input of the run: " + input, input);
  std::vector<run_files_def_t::output_file>& out = run_files_def.outputs;
  for (const auto* list : {&out, &run_files_def.set_aside})
    for (const run_files_def_t::output_file& o : *list)
      if (o.writer != writer && same_file(file, o.file)) written_twice(file, o.writer, writer);
  if (read_only_file(file)) clash(file, "  It is read-only: the run does not write over it");
  const bool known = std::any_of(out.begin(), out.end(), [&](const run_files_def_t::output_file& o) {
    return o.file == file && o.writer == writer;
  });
  if (!known) out.push_back({file, std::string(writer)});
  hold_output(file);
}

bool is_run_input(const std::string& name) {
  const std::string file = rtrim_blanks(name);
  for (const std::string& input : run_files_def.inputs)
    if (same_file(file, input)) return true;
  return false;
}

bool stale_output_removable(const std::string& name) {
  const std::string file = rtrim_blanks(name);
  for (const std::string& input : run_files_def.inputs)
    if (same_file(file, input)) return false;
  return !read_only_file(file);
}

int remove_stale_temporaries(const std::string& file) {
  namespace fs = std::filesystem;
  const fs::path target(file);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string base = target.filename().string();
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!is_temporary_of(it->path().filename().string(), base)) continue;
    std::error_code rec;
    if (!it->is_regular_file(rec) || !stale_output_removable(it->path().string())) continue;
    if (fs::remove(it->path(), rec)) ++removed;
  }
  return removed;
}

void take_named_log() {
  diag_def_t& d = diag_def;
  if (d.dgfile_pending.empty()) return;
  const std::string name = d.dgfile_pending;
  // The log is text appended line by line: a file the run writes otherwise would be spoiled by it, and
  // would spoil it.
  for (const run_files_def_t::output_file& out : run_files_def.outputs)
    if (out.writer != log_writer && same_file(name, out.file))
      clash(name, "  It is written by the run as well: " + out.file, out.file, true);
  note_output(name, log_writer);
  std::vector<std::string> lines = std::move(d.pending_lines);
  d.dgfile_pending.clear();
  d.pending_lines.clear();
  diag_lib::diag_log_close();
  d.dgfile = name;
  diag_lib::diag_log_lines(lines);
}

}  // namespace zefrin
