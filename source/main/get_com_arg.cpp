/*
 * Settles what a run consists of: which flow and wave inputs it has, how they are coupled and
 * where its files lie. get_com_arg takes the names from the arguments or from a console dialogue,
 * and the helpers record them in zefrin_def, whose flowflag and waveflag steer the later choices.
 * The control file is read twice, first for its steering cards while its name is being taken, then
 * by solution_scheme_option for the geometry and flow cards. That second reading uses the control
 * file path and the .tel name that get_com_arg assembles, so it has to come afterwards.
 */
#include "main/get_com_arg.h"

#include <algorithm>

#include "flow/flow_def.h"
#include "flow/flow_settings.h"
#include "geospatial/geo_def.h"
#include "geospatial/geospatial.h"
#include "input/card_file.h"
#include "input/card_values.h"
#include "main/zefrin_def.h"
#include "steering/steering_settings.h"
#include "utilities/diag_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/run_stopped.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

namespace zefrin {

namespace {

// Upper limit on the keywords read from a control file, so both reading loops end even without an
// end card.
constexpr int max_keywords = 1000;
constexpr int keyword_width = 37;

// Failures before the diagnostic log is named go to the console only.
[[noreturn]] void console_stop(const std::string& line) {
  diag_lib::diag_console_stop({line, "Press any key to continue."});
}

// A console reply is the whole line without surrounding blanks, so a path with blanks or slashes is kept.
std::string console_reply() {
  std::string reply;
  diag_lib::diag_console_reply(reply);
  const auto first = reply.find_first_not_of(" \t\r");
  // An all-blank reply ends here; going on would call substr with npos as its start, which throws.
  if (first == std::string::npos) return "";
  const auto last = reply.find_last_not_of(" \t\r");
  return reply.substr(first, last - first + 1);
}

void require_file(const std::string& name) {
  if (!file_exists(name)) console_stop("ERROR: " + rtrim_blanks(name) + " does not exist");
}

// Every line of the control file is offered to the steering card reader, comments and all.
void steering_scan(const std::string& name) {
  card_file ctl;
  if (!ctl.open(name)) return;
  for (int n = 0; n < max_keywords; ++n) {
    std::string keyword;
    if (list_read(ctl, text_item{keyword, keyword_width}) != io_ok) break;
    // Named so that it lives until the end of the pass, across the call that reads the card.
    const diag_lib::where at = ctl.card_place(keyword);
    steering_cards(ctl, keyword);
  }
}

// Stores the file name and its folder separately; get_com_arg joins them at its end. A missing
// file stops the run before flowflag is set or any card is read.
void take_control_file(const std::string& name, const std::string& folder, const std::string& base) {
  zefrin_def_t& z = zefrin_def;
  z.ctlfile = rtrim_blanks(base) + ".zfcards";
  z.flowpath = folder;
  z.casename = base;
  require_file(name);
  z.flowflag = true;
  steering_scan(name);
}

// The inline-waves option set here is provisional: get_com_arg changes it to wave-only when at
// most one argument was given and no flow input turned up.
void take_wave_file(const std::string& name, const std::string& folder, const std::string& base) {
  zefrin_def_t& z = zefrin_def;
  z.wavsimfile = rtrim_blanks(base) + ".sim";
  z.wavepath = folder;
  z.wavename = base;
  require_file(name);
  z.waveflag = true;
  z.noptset = optset_inline_waves;
}

// The extension alone decides the kind of input, compared without its dot; anything else,
// including no extension, stops the run.
void take_name(const std::string& name) {
  std::string folder, base, ext;
  fileparts(name, folder, base, ext);
  if (ext == "zfcards") {
    take_control_file(name, folder, base);
  } else if (ext == "sim") {
    take_wave_file(name, folder, base);
  } else if (ext == "flp") {
    // A flow input of another form: it names the case but gives no control file to read.
    zefrin_def.casename = base;
    zefrin_def.flowpath = folder;
    require_file(name);
    zefrin_def.flowflag = true;
  } else {
    console_stop("File not found: " + rtrim_blanks(name));
  }
}

// An empty reply does not mean none; it goes on to the file check like any other name.
bool means_none(const std::string& reply) { return reply.substr(0, 1) == "0" || reply.substr(0, 4) == "none"; }

// k counts from 0 while the message counts from 1, so a bad third argument is reported as 3.
template <class T>
T argument_value(const std::vector<std::string>& args, std::size_t k) {
  T v{};
  if (list_read_text(args[k], v) != io_ok)
    console_stop("ERROR: Could not read command-line argument " + std::to_string(k + 1) + ": " + args[k]);
  return v;
}

// A number outside lo..hi is moved to the nearer end, so 7 in a 0..3 menu counts as 3; a reply
// that cannot be read as a number stops the run.
int menu(std::initializer_list<const char*> lines, int lo, int hi) {
  for (const char* l : lines) diag_lib::diag_console_line(l);
  int v = 0;
  const std::string reply = console_reply();
  if (list_read_text(reply, v) != io_ok) console_stop("ERROR: Could not read the choice: " + reply);
  return std::clamp(v, lo, hi);
}

}  // namespace

// The first two arguments are file names, in either order. The third is the steering interval in
// hours, and the fourth to sixth are iwse_f2w, ivel_f2w and izb_f2w. Without arguments the same
// settings are asked for on the console.
void get_com_arg(const std::vector<std::string>& args) {
  zefrin_def_t& z = zefrin_def;
  const std::size_t n = args.size();

  if (n == 0) {
    diag_lib::diag_console_line("Type name of ZEFRIN-Flow Card File or ");
    diag_lib::diag_console_line("ZEFRIN-Wave Sim File and Press <RETURN>");
    take_name(console_reply());
  } else {
    // Only two arguments are treated as names, which keeps the numeric ones that follow away from
    // take_name.
    for (std::size_t k = 0; k < std::min<std::size_t>(n, 2); ++k) take_name(args[k]);
  }

  // In a console session the partner of the first file is offered next, and a reply of none leaves
  // its flag unset.
  if (n == 0) {
    if (z.flowflag && !z.waveflag) {
      diag_lib::diag_console_line("Type name of ZEFRIN-Wave Sim File");
      diag_lib::diag_console_line("or type 0 for none and Press <RETURN>");
      const std::string reply = console_reply();
      if (!means_none(reply)) {
        std::string folder, base, ext;
        fileparts(reply, folder, base, ext);
        take_wave_file(reply, folder, base);
      }
    } else if (z.waveflag && !z.flowflag) {
      diag_lib::diag_console_line("Type name of ZEFRIN-Flow Card File");
      diag_lib::diag_console_line("or type 0 for none and Press <RETURN>");
      const std::string reply = console_reply();
      if (!means_none(reply)) {
        std::string folder, base, ext;
        fileparts(reply, folder, base, ext);
        take_control_file(reply, folder, base);
      }
    }
  }

  // No control file has named the case here, so it takes the wave name.
  if (z.waveflag && !z.flowflag) {
    if (n <= 1) {
      z.noptset = optset_wave_only;
      z.casename = z.wavename;
    }
  } else if (z.waveflag && z.flowflag) {
    if (n >= 2) z.noptset = optset_inline_waves;
  } else if (z.flowflag && !z.waveflag) {
    if (n <= 1) z.noptset = optset_flow_only;
  }

  if (n >= 3) {
    // Hours to seconds: 3 becomes 10800. For inline waves a negative argument selects that same
    // three-hour interval.
    z.dtsteer = argument_value<float>(args, 2) * 3600.0f;
    if (z.noptset == optset_inline_waves && z.dtsteer < 0.0f) z.dtsteer = 10800.0f;
    if (n >= 4) z.iwse_f2w = argument_value<int>(args, 3);
    if (n >= 5) z.ivel_f2w = argument_value<int>(args, 4);
    if (n >= 6) z.izb_f2w = argument_value<int>(args, 5);
  } else if (z.noptset == optset_inline_waves) {
    // A negative dtsteer counts as not yet given; zero or more is kept, and no question is asked.
    if (z.dtsteer < 0.0f) {
      if (n >= 1) {
        z.dtsteer = 10800.0f;
      } else {
        diag_lib::diag_console_line("Type the steering interval");
        diag_lib::diag_console_line("in hours and Press <RETURN>");
        float hours = 0.0f;
        const std::string reply = console_reply();
        if (list_read_text(reply, hours) != io_ok) console_stop("ERROR: Could not read the steering interval: " + reply);
        z.dtsteer = hours * 3600.0f;
      }
    }
    // The menus appear only in a console session; a run started with one or two names keeps the
    // values these three options already have.
    if (n == 0) {
      z.iwse_f2w = menu({"Select the method for estimating the wave ", "water levels from below and Press <RETURN>",
                         "  0 - wse(wave_time,wave_grid)=0.0", "  1 - wse(wave_time,wave_grid)=wse(flow_time,flow_grid)",
                         "  2 - wse(wave_time,wave_grid)=tide(wave_time,flow_grid)",
                         "  3 - wse(wave_time,wave_grid)=wse(flow_time,flow_grid) ",
                         "        +tide(wave_time)-tide(flow_time)"},
                        0, 3);
      z.ivel_f2w = menu({"Select the method for estimating the wave ", "current velocities from below and Press <RETURN>",
                         "  0 - vel(wave_time,wave_grid)=0.0", "  1 - vel(wave_time,wave_grid)=vel(flow_time,flow_grid)"},
                        0, 1);
      z.izb_f2w = menu({"Select the method for estimating the wave ", "bed elevations from below and Press <RETURN>",
                        "  0 - zb(wave_grid)=zb(wave_grid)", "  1 - zb(wave_time,wave_grid)=zb(flow_time,flow_grid)"},
                       0, 1);
    }
  }

  if (z.wavepath.empty() && !z.flowpath.empty()) z.wavepath = z.flowpath;
  // The plain name is the fallback; the flow folder takes precedence over the wave folder when
  // both are known.
  diag_def.dgfile = "ZEFRIN_DIAG.txt";
  diag_def.dgunit = 9;
  if (z.flowflag && !z.flowpath.empty()) {
    diag_def.dgfile = rtrim_blanks(z.flowpath) + "ZEFRIN_DIAG.txt";
  } else if (z.waveflag && !z.wavepath.empty()) {
    diag_def.dgfile = rtrim_blanks(z.wavepath) + "ZEFRIN_DIAG.txt";
  }
  // A wave-only run leaves here, so the grid, mp and .tel names below are not set for it.
  if (z.noptset == optset_wave_only) return;
  // A ".flp" input gives no control file; it stays blank so that the flow road can say so.
  if (!z.ctlfile.empty()) z.ctlfile = rtrim_blanks(z.flowpath) + z.ctlfile;
  // The parts are joined without a separator, so flowpath has to end with one: run/ and inlet give
  // run/inlet_grid.h5, run/inlet_mp.h5 and run/inlet.tel.
  const std::string stem = rtrim_blanks(z.flowpath) + rtrim_blanks(z.casename);
  geo_def.grdfile = stem + "_grid.h5";
  z.mpfile = stem + "_mp.h5";
  geo_def.telfile = stem + ".tel";
}

// Resets the geometry and flow settings to their defaults before reading the cards, so values set
// earlier in those groups do not survive unless a card repeats them.
void solution_scheme_option() {
  geo_default();
  flow_default();
  card_file ctl;
  if (!ctl.open(zefrin_def.ctlfile)) diag_lib::diag_print_error(rtrim_blanks(zefrin_def.ctlfile) + " does not exist");
  for (int n = 0; n < max_keywords; ++n) {
    std::string keyword;
    if (list_read(ctl, text_item{keyword, keyword_width}) != io_ok) break;
    // Only the first 14 characters are compared, the length of END_PARAMETERS, so trailing text
    // does not hide the end card.
    if (keyword.substr(0, 14) == "END_PARAMETERS") break;
    if (keyword.empty() || is_comment(keyword)) continue;
    const diag_lib::where at = ctl.card_place(keyword);
    bool found = false;
    // Geometry cards are tried first; flow_cards sees a keyword only when geo_cards has not
    // claimed it.
    geo_cards(ctl, keyword, found);
    if (!found) flow_cards(ctl, keyword, found);
  }
  // Tested after the cards, so an existing .tel file overrides a grid type that a card has set.
  if (file_exists(geo_def.telfile)) geo_def.igridtype = gridtype_tel;
  diag_lib::diag_console_line("");
  diag_lib::diag_console_line(" From Solution_Scheme_option");
  diag_lib::diag_console_line(" nfsch = " + std::to_string(flow_def.isolscheme));
  diag_lib::diag_console_line(" igridtype = " + std::to_string(geo_def.igridtype));
  diag_lib::diag_console_line("");
}

}  // namespace zefrin
