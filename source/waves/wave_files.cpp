// The wave model's messages and its simulation file: grid placement and the names of every file.
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "main/zefrin_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/math_const.h"
#include "utilities/run_files.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

namespace zefrin::wave_lib {

void console_line(std::string_view line) { diag_lib::diag_console_line(rtrim_blanks(line)); }

void logged_line(std::string_view line) { diag_lib::diag_print_lines({rtrim_blanks(line)}); }

void log_only(std::string_view line) { diag_lib::diag_log_lines({rtrim_blanks(line)}); }

void read_stop(std::string_view item, const card_file& f) {
  diag_lib::diag_print_error("Could not read wave input value: " + std::string(item),
                             "  File: " + f.name() + ", line " + std::to_string(f.last_line_number()));
}

void check_value(std::string_view item, float v, const card_file& f, bool nonnegative) {
  if (std::isfinite(v) && !(nonnegative && v < 0.0f)) return;
  diag_lib::diag_print_error((std::isfinite(v) ? "Wave input value must not be negative: "
                                               : "Wave input value is not a finite number: ") +
                                 std::string(item),
                             "  Value: " + list_text(v),
                             "  File: " + f.name() + ", line " + std::to_string(f.last_line_number()));
}

void spectrum_ended(const card_file& f) {
  console_line("end of file encountered reading boundary spectrum");
  const std::string where = "  File: " + f.name() + ", line " + std::to_string(f.line_count());
  wave_def.spec_eof_in_record = true;
  // Run inline, the flow would go on with the waves of a spectrum never read: the run stops here.
  if (zefrin_def.noptset == optset_inline_waves)
    diag_lib::diag_print_error("The spectrum input ends inside a record", where);
  diag_lib::diag_print_lines({"", "ERROR: The spectrum input ends inside a record", where});
}

wave_out_file open_wave_output(const std::string& name, bool append) {
  const std::string n = rtrim_blanks(name);
  std::FILE* f = std::fopen(n.c_str(), append ? "a" : "w");
  if (!f) diag_lib::diag_print_error("Could not open file: " + n);
  return wave_out_file(f, wave_file_closer{n, 0, 0, 0, {}});
}

wave_out_file continue_wave_output(const std::string& name, int blocks) {
  const std::string n = rtrim_blanks(name);
  std::FILE* f = std::fopen(n.c_str(), "r+");
  if (!f) diag_lib::diag_print_error("Could not open file: " + n);
  wave_out_file out(f, wave_file_closer{n, 0, 0, 0, {}});
  out.get_deleter().held = 1;
  out.get_deleter().blocks_kept = blocks;
  return out;
}

namespace {

int lines_of(std::string_view text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

[[noreturn]] void write_failed(const wave_out_file& f) {
  diag_lib::diag_print_error("Could not write wave output file: " + f.get_deleter().name);
}

// The held block goes after the header and the blocks of the runs before the restart, as many lines each as
// it has: the blocks of the runs after the restart that the file holds (the run it continues went on past
// it) go.
void place_block(const wave_out_file& f) {
  const wave_file_closer& c = f.get_deleter();
  const long long keep = c.header_lines + static_cast<long long>(c.blocks_kept) * lines_of(c.block);
  std::ifstream in(c.name, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  std::size_t end = 0;
  for (long long k = 0; k < keep && end < text.size(); ++k) {
    const std::size_t eol = text.find('\n', end);
    end = eol == std::string::npos ? text.size() : eol + 1;
  }
  if (std::fflush(f.get()) != 0 || ::ftruncate(::fileno(f.get()), static_cast<off_t>(end)) != 0 ||
      std::fseek(f.get(), 0, SEEK_END) != 0)
    write_failed(f);
  c.held = 0;
  wave_write(f, c.block);
  c.block.clear();
}

}  // namespace

void wave_write(const wave_out_file& f, std::string_view text) {
  const wave_file_closer& c = f.get_deleter();
  if (c.held == 1) {
    c.header_lines += lines_of(text);
    return;
  }
  if (c.held == 2) {
    c.block.append(text);
    return;
  }
  if (std::fwrite(text.data(), 1, text.size(), f.get()) != text.size()) write_failed(f);
}

void wave_flush(const wave_out_file& f) {
  if (f.get_deleter().held != 0) return;
  if (std::fflush(f.get()) != 0) write_failed(f);
}

std::vector<wave_out_file*> wave_result_streams() {
  wave_def_t& w = wave_def;
  return {&w.obse_out, &w.selht_out, &w.nest_out, &w.wavspc_out, &w.nst_out, &w.wave_out,
          &w.brk_out,  &w.total_out, &w.swell_out, &w.sea_out,   &w.rads_out, &w.setup_out};
}

void wave_headers_taken() {
  for (wave_out_file* f : wave_result_streams())
    if (*f && f->get_deleter().held == 1) f->get_deleter().held = 2;
}

void wave_end_blocks() {
  for (wave_out_file* f : wave_result_streams())
    if (*f && f->get_deleter().held == 2 && !f->get_deleter().block.empty()) place_block(*f);
}

std::string list_text(float v) {
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

std::string list_text(int v) { return std::to_string(v); }

namespace {

constexpr std::size_t name_width = 180;

std::string cut(std::string s) {
  if (s.size() > name_width) s.resize(name_width);
  return s;
}

// Everything up to and including the last "/", or the last "\" when there is no "/".
std::size_t folder_end(const std::string& s) {
  std::size_t k = s.rfind('/');
  if (k == std::string::npos) k = s.rfind('\\');
  return k == std::string::npos ? 0 : k + 1;
}

struct keyword_entry {
  const char* letters;
  std::string wave_def_t::*field;
};

// Tested in this order: "SPEC2" before "SPEC", so that only SPEC2 reaches the second spectrum file.
const keyword_entry keywords[] = {
    {"OPTS", &wave_def_t::optsfile},   {"DEP", &wave_def_t::depfile},     {"CURR", &wave_def_t::curfile},
    {"SPEC2", &wave_def_t::spec2file}, {"SPEC", &wave_def_t::specfile},   {"WAVE", &wave_def_t::wavefile},
    {"OBSE", &wave_def_t::obsefile},   {"SELHT", &wave_def_t::selhtfile}, {"NEST", &wave_def_t::nestfile},
    {"BREAK", &wave_def_t::brkfile},   {"RADS", &wave_def_t::radsfile},   {"STRUC", &wave_def_t::strucfile},
    {"SUR", &wave_def_t::etafile},     {"ETA", &wave_def_t::etafile},     {"MUD", &wave_def_t::mudfile},
    {"FRIC", &wave_def_t::fricfile},   {"FREF", &wave_def_t::freffile},   {"BREF", &wave_def_t::breffile},
    {"WIND", &wave_def_t::windfile}};

}  // namespace

void pelkinfiles(const std::string& simname) {
  wave_def_t& w = wave_def;
  w.optsfile = "options.std";
  w.depfile = "dep.in";
  w.curfile = "current.in";
  w.specfile = "spec.in";
  w.spec2file = "wave.spc";
  w.wavefile = "wavfld";
  w.obsefile = "spec.out";
  w.selhtfile = "selhts.out";
  w.nestfile = "nest.out";
  w.brkfile = "break";
  w.radsfile = "radstress";
  w.strucfile = "struct.dat";
  w.etafile = "eta.in";
  w.mudfile = "mud.dat";
  w.fricfile = "friction.dat";
  w.freffile = "forward.dat";
  w.breffile = "backward.dat";
  w.windfile = "wind.dat";
  w.orvidfile = "zefrin-wave_out.h5";
  w.setupfile = "setup.wav";
  w.sim_read = "none";
  w.sim_keywords = false;
  w.sim_lines.clear();
  // "none" is what the search for a simulation file gives when there is none; a file named "none.sim" is
  // a file like any other.
  if (rtrim_blanks(simname) == "none") return;

  card_file sim;
  if (!sim.open(rtrim_blanks(simname))) {
    // Run inline, the name comes from the control file's card.
    if (zefrin_def.noptset == optset_inline_waves && !zefrin_def.ctlfile.empty())
      diag_lib::diag_print_error("Could not find file: " + rtrim_blanks(simname),
                                 "  Card: WAVE_SIM_FILE, File: " + zefrin_def.ctlfile);
    diag_lib::diag_print_error("Could not find file: " + rtrim_blanks(simname));
  }
  w.sim_read = rtrim_blanks(simname);
  const diag_lib::where at = sim.place();
  // Without its first line the file names nothing and places nothing: every file would be looked for under
  // its default name.
  std::string line;
  if (!sim.read_line(line))
    diag_lib::diag_print_error("The wave simulation file is empty", "  File: " + w.sim_read);
  const std::string header = line.substr(0, 10);
  const std::string values = line.size() > 10 ? line.substr(10, 80) : std::string();
  float x0 = 0.0f, y0 = 0.0f, azim = 0.0f;
  if (list_read_text(values, x0, y0, azim) != io_ok) read_stop("grid origin x, y and azimuth", sim);
  check_value("grid origin x", x0, sim);
  check_value("grid origin y", y0, sim);
  check_value("grid angle", azim, sim);
  w.x0_wav = x0;
  w.y0_wav = y0;
  w.azim_wav = azim;
  w.cosazim_wav = std::cos(azim * deg2rad_f);
  w.sinazim_wav = std::sin(azim * deg2rad_f);

  const std::string word = header.substr(0, 6);
  const bool known = word.rfind("PELKIN", 0) == 0 || word.rfind("TIRMO", 0) == 0 || word.rfind("ZEFRIN", 0) == 0;
  std::string last_name;
  bool read_any = false;
  w.sim_keywords = known;
  w.sim_word = rtrim_blanks(word);
  if (known) {
    while (sim.read_line(line)) {
      read_any = true;
      const std::string key = line.substr(0, 6);
      std::string name = line.size() > 6 ? line.substr(6, 180) : std::string();
      const auto first = name.find_first_not_of(' ');
      name = first == std::string::npos ? std::string() : rtrim_blanks(name.substr(first));
      last_name = name;
      for (const keyword_entry& k : keywords) {
        if (key.rfind(k.letters, 0) == 0) {
          // A keyword without its file would later be looked for as the folder alone.
          if (name.empty())
            diag_lib::diag_print_error(std::string("No file name given for ") + k.letters,
                                       "  File: " + rtrim_blanks(simname) + ", line " +
                                           std::to_string(sim.last_line_number()));
          w.*k.field = name;
          w.sim_lines.emplace_back(k.field, sim.last_line_number());
          break;
        }
      }
    }
  }

  // Every file of the wave model lies in the simulation file's folder: the folder written in a keyword
  // line is dropped (a simulation file made on another machine names folders of that machine), and the
  // name put after the simulation file's own folder.
  const std::string folder = simname.substr(0, folder_end(simname));
  std::vector<std::pair<int, std::string>> dropped;  // line, name as written
  for (std::string wave_def_t::*f :
       {&wave_def_t::optsfile, &wave_def_t::depfile, &wave_def_t::curfile, &wave_def_t::specfile,
        &wave_def_t::wavefile, &wave_def_t::obsefile, &wave_def_t::nestfile, &wave_def_t::brkfile,
        &wave_def_t::radsfile, &wave_def_t::strucfile, &wave_def_t::mudfile, &wave_def_t::fricfile,
        &wave_def_t::freffile, &wave_def_t::breffile, &wave_def_t::windfile, &wave_def_t::spec2file,
        &wave_def_t::selhtfile, &wave_def_t::etafile}) {
    std::string& name = w.*f;
    const std::size_t own = folder_end(name);
    if (own > 0) {
      // The line that gave the name: the later one of a keyword given twice.
      int line = 0;
      for (const auto& [field, at] : w.sim_lines)
        if (field == f) line = at;
      dropped.emplace_back(line, name);
      name = name.substr(own);
    }
    name = cut(folder + name);
  }
  if (!dropped.empty()) {
    std::sort(dropped.begin(), dropped.end());
    std::vector<std::string> pieces{"The wave model takes every file from the folder of its simulation file: " +
                                        std::to_string(dropped.size()) + " folder" +
                                        (dropped.size() > 1 ? "s" : "") + " written in it not used",
                                    "  Simulation file: " + w.sim_read};
    for (std::size_t k = 0; k < dropped.size() && k < 6; ++k)
      pieces.push_back("  line " + std::to_string(dropped[k].first) + ": " + dropped[k].second);
    if (dropped.size() > 6) pieces.push_back("  and " + std::to_string(dropped.size() - 6) + " more");
    diag_lib::diag_print_message_v(pieces);
  }
  // Where each name was given, for the message of a clash with another file of the run.
  for (const auto& [field, line] : w.sim_lines) {
    const char* letters = "";
    for (const keyword_entry& k : keywords)
      if (k.field == field) {
        letters = k.letters;
        break;
      }
    const bool result = field == &wave_def_t::wavefile || field == &wave_def_t::obsefile ||
                        field == &wave_def_t::selhtfile || field == &wave_def_t::nestfile ||
                        field == &wave_def_t::brkfile || field == &wave_def_t::radsfile;
    note_named(w.*field, std::string(letters) + ", line " + std::to_string(line) + " of " + w.sim_read, result);
  }
  // The output file is named after the last line's file; without keyword lines, after the simulation file.
  std::string base;
  if (read_any) {
    const auto dot = last_name.find('.');
    if (dot != std::string::npos && dot > 0) base = last_name.substr(0, dot);
  } else {
    std::string f, b, e;
    fileparts(rtrim_blanks(simname), f, b, e);
    base = b;
  }
  w.orvidfile = cut(folder + base + "_out.h5");
  note_named(w.orvidfile,
             read_any ? "the wave model after the file of its last line, line " + std::to_string(sim.line_count()) + " of " + w.sim_read
                      : "the wave model after its simulation file " + w.sim_read,
             true);
}

std::string named_where(std::string wave_def_t::*field) {
  const wave_def_t& w = wave_def;
  // The later line wins, as it does for the name.
  for (auto it = w.sim_lines.rbegin(); it != w.sim_lines.rend(); ++it)
    if (it->first == field) return "  Named in: " + w.sim_read + ", line " + std::to_string(it->second);
  if (w.sim_read == "none") return "  Default name: no simulation file was given";
  if (!w.sim_keywords)
    return "  Default name: the header word of " + w.sim_read + " is not ZEFRIN, PELKIN or TIRMO, so no line names it";
  const char* letters = "";
  for (const keyword_entry& k : keywords)
    if (k.field == field) {
      letters = k.letters;
      break;
    }
  return "  Default name: " + w.sim_read + " has no " + letters + " line";
}

void missing_input(std::string wave_def_t::*field) {
  diag_lib::diag_print_error("Could not find file: " + rtrim_blanks(wave_def.*field), named_where(field));
}

void getwavefilenames(std::string& simname) {
  simname = cut(rtrim_blanks(zefrin_def.wavepath) + zefrin_def.wavsimfile);
  pelkinfiles(simname);
}

bool existfile(const std::string& name) { return file_exists(rtrim_blanks(name)); }

void getpath(const std::string& name, std::string& path) {
  const std::string n = cut(name);
  const std::size_t k = n.rfind('\\');
  path = k == std::string::npos ? std::string() : n.substr(0, k + 1);
}

void strippath(std::string& name) {
  const std::string n = cut(name);
  const std::size_t k = n.substr(0, name_width - 1).rfind('\\');
  std::size_t first = 0;
  if (k != std::string::npos) {
    first = k + 1;
  } else {
    first = n.find_first_not_of(" \t");
    if (first == std::string::npos) first = n.size();
  }
  name = rtrim_blanks(n.substr(first));
}

void setpath(const std::string& path, std::string& name) {
  const std::size_t first = name.find_first_not_of(' ');
  name = cut(rtrim_blanks(path) + (first == std::string::npos ? std::string() : rtrim_blanks(name.substr(first))));
}

}  // namespace zefrin::wave_lib
