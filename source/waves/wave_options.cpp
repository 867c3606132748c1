// The wave model's 25 run options: the options file (tagged lines or one positional line), the override
// file "std.dat", the thread count, the resets and the echo that starts every spectrum.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "input/card_file.h"
#include "input/card_names.h"
#include "main/zefrin_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/fortran_format.h"
#include "utilities/zefrin_omp.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

namespace zefrin::wave_lib {

namespace {

constexpr int noptions = 25;
constexpr int tag_inest = 25;
constexpr int tag_free = -2;

struct tag_entry {
  const char* tag;
  int length;  // characters compared
  int option;  // 0..24, tag_inest
};

// Table order, "!inest" right after "!kout".
const std::array<tag_entry, 26> tags = {{{"!iprp", 5, 0},   {"!icur", 5, 1},   {"!ibre", 5, 2},   {"!irs", 4, 3},
                                         {"!kout", 5, 4},   {"!inest", 6, tag_inest},             {"!ibnd", 5, 5},
                                         {"!iwet", 5, 6},   {"!ibf", 4, 7},    {"!iark", 5, 8},   {"!iarkr", 6, 9},
                                         {"!akap", 5, 10},  {"!bf", 3, 11},    {"!ark", 4, 12},   {"!arkr", 5, 13},
                                         {"!iwvb", 5, 14},  {"!nonln", 6, 15}, {"!igrav", 6, 16}, {"!irunu", 6, 17},
                                         {"!imud", 5, 18},  {"!iwnd", 5, 19},  {"!isolv", 6, 20}, {"!iorvid", 7, 21},
                                         {"!iproc", 6, 22}, {"!iview", 6, 23}, {"!iroll", 6, 24}}};

bool is_real_option(int k) { return k >= 10 && k <= 13; }

int* int_option(int k) {
  wave_def_t& w = wave_def;
  int* p[noptions] = {&w.iprp,  &w.icur,  &w.ibk,   &w.irs,    &w.kout, &w.ibnd,  &w.iwet, &w.ibf,   &w.iark,
                      &w.iarkr, nullptr,  nullptr,  nullptr,   nullptr, &w.iwvbk, &w.nonln, &w.igrav, &w.irunup,
                      &w.imud,  &w.iwnd,  &w.isolv, &w.iorvid, &w.iproc, &w.iview, &w.iroll};
  return p[k];
}

float* real_option(int k) {
  wave_def_t& w = wave_def;
  float* p[4] = {&w.akap, &w.bf, &w.ark, &w.arkr};
  return p[k - 10];
}

void option_defaults() {
  wave_def_t& w = wave_def;
  w.iprp = 1; w.icur = 0; w.ibk = brk_out_none; w.irs = 0; w.kout = 0; w.ibnd = nest_none; w.iwet = 0;
  w.ibf = 0; w.iark = 0; w.iarkr = 0; w.akap = 1.0f; w.bf = 0.0f; w.ark = 0.5f; w.arkr = 0.3f; w.iwvbk = 0;
  w.nonln = 0; w.igrav = 0; w.irunup = 0; w.imud = 0; w.iwnd = 0; w.isolv = wsolv_gs_parallel; w.iorvid = 0;
  w.iproc = 1; w.iview = view_none; w.iroll = 0;
  w.npts_nest = 1;
  w.npts_spec2 = 1;
  w.spec2_on = 0;
  w.backward_on = 0;
}

// Where option k (25: inest) was last set, for messages: "  File: <file>, line <n>", or its default.
std::string& option_source(int k) {
  wave_def_t& w = wave_def;
  if (w.option_from.size() != static_cast<std::size_t>(noptions + 1)) w.option_from.assign(noptions + 1, std::string());
  return w.option_from[static_cast<std::size_t>(k)];
}

std::string source_line(int k) {
  const std::string& s = option_source(k);
  return s.empty() ? "  The default of the options, file " + rtrim_blanks(wave_def.optsfile) : s;
}

// An option whose value means nothing stops the run naming it, its file and line.
[[noreturn]] void option_stop(int k, const std::string& what, const std::string& use) {
  diag_lib::diag_print_error("Wave option " + std::string(option_name(k)) + " " + what, use, source_line(k));
}

// Reads the value of option k from an item list; false when the item is not a number of its kind.
bool read_option(list_reader& r, int k, const card_file& f) {
  if (is_real_option(k)) {
    float v = *real_option(k);
    r.read(v);
    if (r.ok() && !std::isfinite(v)) check_value(option_name(k), v, f);
    if (r.ok()) *real_option(k) = v;
  } else {
    int v = *int_option(k);
    r.read(v);
    if (r.ok()) *int_option(k) = v;
  }
  if (r.ok() && !r.last_null())
    option_source(k) = "  File: " + f.name() + ", line " + std::to_string(f.last_line_number());
  return r.ok();
}

void check_count(int n, const char* what, const card_file& f) {
  if (n > wave_limits::max_points) {
    diag_lib::diag_print_error(std::string("Too many ") + what + " in the wave options: " + std::to_string(n),
                               "  The limit is 4000", "  File: " + f.name());
  }
}

// n pairs (i, j) in one free-format read starting on the next line.
void read_pairs(card_file& f, int n, std::vector<int>& vi, std::vector<int>& vj, const char* what) {
  check_count(n, what, f);
  vi.assign(static_cast<std::size_t>(n), 0);
  vj.assign(static_cast<std::size_t>(n), 0);
  list_reader r(f);
  for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k) {
    r.read(vi[k]).read(vj[k]);
    if (!r.ok() || r.last_null()) {
      r.finish();
      read_stop(std::string(what) + " (cell " + std::to_string(k + 1) + ")", f);
    }
  }
  r.finish();
}

// After a pair list: the next line that is not blank in its first 10 columns is where tag reading goes
// on; returns false at the end of the file.
bool skip_blank_lines(card_file& f) {
  std::string line;
  for (int n = 0; n < 80; ++n) {
    if (!f.read_line(line)) return false;
    if (line.substr(0, 10).find_first_not_of(" \t") != std::string::npos) {
      f.backspace();
      return true;
    }
  }
  return true;
}

// A line without a tag ends the tagged options: the options on it and on every line after it keep their
// defaults, so the line is named (a mistyped tag, "!iarrkr", would drop its option in silence).
void untagged_line(const card_file& f, const std::string& l80) {
  const int line = f.last_line_number() + 1;
  std::string word, near, list;
  const std::size_t bang = l80.find('!');
  if (bang != std::string::npos) {
    const std::size_t end = l80.find_first_of(" \t,", bang);
    word = l80.substr(bang, end == std::string::npos ? std::string::npos : end - bang);
  }
  int best = 3, ties = 0;
  for (const tag_entry& t : tags) {
    list += std::string(list.empty() ? "" : " ") + t.tag;
    if (word.empty()) continue;
    const int d = card_edit_distance(word, t.tag);
    if (d < best) {
      best = d;
      near = t.tag;
      ties = 0;
    } else if (d == best) {
      ++ties;
    }
  }
  const std::string what = word.empty() ? "holds no tag" : "holds no tag it knows (" + word + ")";
  diag_lib::diag_print_warning("Wave options file line " + std::to_string(line) + " of " + f.name() + " " + what +
                                   ": the options end there, those on it and after it keep their defaults" +
                                   (!near.empty() && ties == 0 ? "; did you mean " + near + "?" : ""),
                               "  Line " + std::to_string(line) + ": " + rtrim_blanks(l80),
                               "  The tags: !free " + list);
}

void read_tagged(card_file& f) {
  wave_def_t& w = wave_def;
  std::string line;
  for (int n = 0; n < wave_limits::max_tag_lines; ++n) {
    if (!f.read_line(line)) return;
    const std::string l80 = line.substr(0, 80);
    const int k = option_tag(l80);
    if (k == tag_free) continue;
    if (k == -1) {
      if (l80.find_first_not_of(" \t") == std::string::npos) continue;
      f.backspace();
      untagged_line(f, l80);
      return;
    }
    list_reader r(l80);
    if (k == tag_inest) {
      r.read(w.inest);
      option_source(tag_inest) = "  File: " + f.name() + ", line " + std::to_string(f.last_line_number());
    } else {
      read_option(r, k, f);
    }
    if (!r.ok() || r.last_null()) read_stop(k == tag_inest ? "inest" : option_name(k), f);
    if (k == 4) {
      // A negative count asks for the selected heights alone: its cells follow just the same.
      const int n = std::abs(w.kout);
      if (n >= 1) {
        read_pairs(f, n, w.kout_i, w.kout_j, "selected output cells");
        if (!skip_blank_lines(f)) return;
      }
    } else if (k == tag_inest) {
      if (w.inest >= 1) {
        read_pairs(f, w.inest, w.inest_i, w.inest_j, "nest output points");
        if (!skip_blank_lines(f)) return;
      }
    }
  }
}

// One line of up to 25 values into options 1..25; reading stops at the end of the line and the options
// after the last value keep their defaults.
void read_positional(const std::string& line, const card_file& f) {
  list_reader r(line);
  for (int k = 0; k < noptions; ++k) {
    if (read_option(r, k, f)) continue;
    if (r.status() == io_error) read_stop(option_name(k), f);
    break;
  }
}

}  // namespace

const char* option_name(int k) {
  static const char* names[noptions + 1] = {"iprp",  "icur",  "ibk",   "irs",  "kout",   "ibnd",  "iwet",
                                            "ibf",   "iark",  "iarkr", "akap", "bf",     "ark",   "arkr",
                                            "iwvbk", "nonln", "igrav", "irunup", "imud", "iwnd",  "isolv",
                                            "iorvid", "iproc", "iview", "iroll", "inest"};
  return k >= 0 && k <= tag_inest ? names[k] : "";
}

std::string option_tag_text(int k) {
  for (const tag_entry& t : tags)
    if (t.option == k) return t.tag;
  return {};
}

int option_int(int k) { return is_real_option(k) ? 0 : *int_option(k); }

void set_option(int k, float v) {
  if (is_real_option(k)) {
    *real_option(k) = v;
  } else {
    *int_option(k) = static_cast<int>(v);
  }
}

int option_tag(std::string_view line) {
  const std::size_t last = std::min<std::size_t>(line.size(), 75);
  for (std::size_t c = 0; c < last; ++c) {
    if (line[c] != '!') continue;
    const std::string_view rest = line.substr(c);
    if (rest.substr(0, 5) == "!free") return tag_free;
    for (const tag_entry& t : tags) {
      const std::size_t len = static_cast<std::size_t>(t.length);
      if (rest.substr(0, len) != std::string_view(t.tag, len)) continue;
      // "!iark" and "!ark" must not be taken for the start of "!iarkr" and "!arkr".
      if ((t.option == 8 || t.option == 12) && rest.size() > len && rest[len] == 'r') continue;
      return t.option;
    }
  }
  return -1;
}

void options_read() {
  wave_def_t& w = wave_def;
  option_defaults();
  w.option_from.assign(noptions + 1, std::string());
  card_file& f = w.opts_in;
  std::string first;
  if (f.read_line(first)) {
    const std::string l150 = first.substr(0, 150);
    if (l150.substr(0, 80).find('!') == std::string::npos) {
      w.options_tagged = false;
      read_positional(l150, f);
    } else {
      w.options_tagged = true;
      f.backspace();
      read_tagged(f);
    }
  }

  // Override file in the working folder.
  w.ibk_std = 0;
  card_file std_in;
  if (std_in.open("std.dat")) {
    std::string line;
    if (std_in.read_line(line)) {
      list_reader r(line.substr(0, 150));
      std::array<float, noptions> v{};
      int got = 0;
      for (int k = 0; k < noptions; ++k) {
        float& x = v[static_cast<std::size_t>(k)];
        r.read(x);
        if (r.status() == io_end || r.slashed()) break;
        if (r.status() == io_error) read_stop("std.dat position " + std::to_string(k + 1), std_in);
        const std::string item = "std.dat position " + std::to_string(k + 1) + " (" + option_name(k) + ")";
        check_value(item, x, std_in);
        // An integer option takes the value's whole part, which must be an integer.
        if (!is_real_option(k) && std::fabs(x) >= 2.0e9f)
          diag_lib::diag_print_error("Wave input value out of range: " + item, "  Value: " + list_text(x),
                                     "  File: std.dat, line " + std::to_string(std_in.last_line_number()));
        ++got;
      }
      if (got >= 3) w.ibk_std = static_cast<int>(v[2]);
      if (got == noptions) {
        w.kout = static_cast<int>(v[4]);
        option_source(4) = "  File: std.dat, line 1";
      }
      for (int k = 6; k < got; ++k) {
        set_option(k, v[static_cast<std::size_t>(k)]);
        option_source(k) = "  File: std.dat, line 1";
      }
    }
  }

  // Choices whose other values mean nothing: no solver would leave every column unsolved, an output
  // choice below 0 writes no results at all. Any nested-input choice but 0 reads the nested layout (1 or
  // more combines the locations, 2 turns the rows too).
  if (w.isolv < wsolv_gs_parallel || w.isolv > wsolv_gs_serial)
    option_stop(20, "= " + list_text(w.isolv) + " selects no solver",
                "  Use 0 (parallel Gauss-Seidel), 1 (line relaxation) or 2 (Gauss-Seidel)");
  if (w.iorvid < 0 || w.iorvid > 2)
    option_stop(21, "= " + list_text(w.iorvid) + " selects no output",
                "  Use 0 (text field files), 1 (an ORVID file) or 2 (an ORVID file and no selected-output files)");
  // The coefficients are magnitudes: a negative one would feed the waves instead of damping them.
  for (int k = 10; k <= 13; ++k)
    if (*real_option(k) < 0.0f)
      option_stop(k, "must not be negative: " + list_text(*real_option(k)), "  A coefficient of 0 or more");

  // Threads: one unless the Gauss-Seidel solver is chosen; never more than the processors.
  if (w.isolv != wsolv_gs_parallel || w.iproc == 0) w.iproc = 1;
  w.iproc = capped_thread_count(w.iproc);
  if (zefrin_def.noptset != optset_inline_waves) set_thread_count(w.iproc);

  if (w.ibk_std > w.ibk) {
    console_line("*** Reset dissipation index to" + ffmt::i(w.ibk_std, 4) + " ***");
    w.ibk = w.ibk_std;
  }
  if (w.akap > 4.0f) {
    logged_line("*** diffraction coef akap > 4, reset to 4 ***");
    w.akap = 4.0f;
  }
  if (w.bf > 1.0f) {
    logged_line("*** bed friction index bf > 3, reset to 1 ***");
    w.bf = 1.0f;
  }
  if (w.ibf == 0) w.bf = 0.0f;
  if (w.ark > 1.0f) {
    logged_line("*** norm reflect index ark > 1, reset to 1 ***");
    w.ark = 1.0f;
  }
  if (w.arkr > 1.0f) {
    logged_line("*** sea reflect index arkr > 1, reset to 1 ***");
    w.arkr = 1.0f;
  }
}

void option_lists() {
  wave_def_t& w = wave_def;
  if (w.options_tagged) return;
  card_file& f = w.opts_in;
  const int n = w.kout < 0 ? -w.kout : w.kout;
  check_count(n, "selected output cells", f);
  w.kout_i.assign(static_cast<std::size_t>(n), 0);
  w.kout_j.assign(static_cast<std::size_t>(n), 0);
  for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k) {
    if (list_read(f, w.kout_i[k], w.kout_j[k]) != io_ok) {
      read_stop("selected output cell " + std::to_string(k + 1), f);
    }
  }
  int inest = 0;
  const int st = list_read(f, inest);
  if (st == io_end) return;
  if (st != io_ok) read_stop("inest", f);
  w.inest = inest;
  check_count(w.inest, "nest output points", f);
  w.inest_i.assign(static_cast<std::size_t>(std::max(w.inest, 0)), 0);
  w.inest_j.assign(static_cast<std::size_t>(std::max(w.inest, 0)), 0);
  for (std::size_t k = 0; k < w.inest_i.size(); ++k) {
    if (list_read(f, w.inest_i[k], w.inest_j[k]) != io_ok) read_stop("nest output point " + std::to_string(k + 1), f);
  }
}

void view_checks() {
  wave_def_t& w = wave_def;
  bool second = false;
  if (w.iprp == 2 && w.iview == view_spec2) {
    console_line("*** Conflict: iprp(=iview)= 2, reset to 0 ***");
    w.iprp = 0;
    second = true;
  } else if (w.iprp == 2 && w.iview == view_opposite) {
    console_line("*** Given: iview=1 but iprp=2, reset to 0 ***");
    w.iview = view_none;
  } else if (w.iprp == 2 && w.iview < view_opposite) {
    second = false;
  } else {
    second = w.iprp == 2 || w.iview >= view_opposite;
  }
  if (second) spec2_open();
  if (w.iprp == 1 && w.spec2_on == 0) w.iview = view_none;
}

void option_echo() {
  const wave_def_t& w = wave_def;
  auto i3 = [](int v) { return ffmt::i(v, 3); };
  std::string con1, log1;
  for (int k = 0; k < 10; ++k) {
    const int v = option_int(k);
    log1 += i3(v) + "     ";
    if (k < 3) con1 += i3(v) + "     ";
    else if (k == 3) con1 += i3(v) + "   ";
    else if (k == 4) con1 += ffmt::i(v, 5) + "     ";
    else con1 += i3(v) + "     ";
  }
  std::string l2;
  for (float v : {w.akap, w.bf, w.ark, w.arkr}) l2 += ffmt::f(v, 7, 4) + " ";
  for (int k = 14; k < 20; ++k) l2 += i3(option_int(k)) + "     ";
  std::string l3;
  for (int k = 20; k < 25; ++k) l3 += i3(option_int(k)) + "     ";
  const std::string h1 = "iprp    icur    ibk     irs    kout     ibnd     iwet    ibf     iark    iarkr";
  const std::string h2 = "akap    bf      ark     arkr   iwvbk    nonln    igrav   irunup  imud    iwnd ";
  const std::string h3 = "isolv   iorvid   iproc   iview   iroll";
  for (const std::string& l : {h1, con1, std::string(), h2, l2, std::string(), h3, l3, std::string()})
    console_line(l);
  for (const std::string& l : {h1, log1, std::string(), h2, l2, std::string(), h3, l3, std::string()})
    log_only(l);
}

}  // namespace zefrin::wave_lib
