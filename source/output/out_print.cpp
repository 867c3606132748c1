// The "Global Output" block of the settings summary.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "output/out_def.h"
#include "output/output.h"
#include "utilities/diag_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"

namespace zefrin {

namespace {

// A file shown by its name and extension.
std::string name_ext(const std::string& file) {
  std::string folder, base, ext;
  fileparts(file, folder, base, ext);
  return rtrim_blanks(base + "." + ext);
}

}  // namespace

std::vector<std::string> out_summary_lines() {
  const out_def_t& o = out_def;
  std::vector<std::string> out;
  out.emplace_back("");
  out.emplace_back("Global Output");
  if (!rtrim_blanks(o.outpath).empty()) out.push_back("  Output Path:                  " + rtrim_blanks(o.outpath));
  out.push_back("  Simulation Label:             " + rtrim_blanks(o.simlabel));
  // The solution files the run writes: each group with output times and its file (a common solution file
  // once). The transport, sediment-fraction and wave-detail groups lend their times (and the transport
  // group its file) to others and write nothing themselves.
  struct labelled_group {
    const char* label;
    int g;
  };
  const labelled_group groups[] = {
      {"Water Level File:", grp_wse},        {"Current Velocity File:", grp_vel},
      {"Eddy Viscosity File:", grp_eddy},    {"Sediment File:", grp_sed},
      {"Morphology Change File:", grp_morph}, {"Salinity File:", grp_salt},
      {"Temperature File:", grp_temp},       {"Wave File:", grp_wave},
      {"Meteorological File:", grp_met},     {"Bed Composition File:", grp_bedcomp},
      {"Bed Friction/Roughness File:", grp_fric}};
  std::vector<std::pair<std::string, std::string>> files;  // label, file
  auto add = [&](const char* label, const std::string& file) {
    if (file == o.solfile)
      for (auto& f : files)
        if (f.second == file) {
          f.first = "Solution File:";
          return;
        }
    files.emplace_back(label, file);
  };
  if (o.out_global) {
    for (const labelled_group& lg : groups)
      if (outgrp(lg.g).on) add(lg.label, outgrp(lg.g).file);
    if (o.out_cellarea) add("Cell Area File:", o.solfile);
  }
  if (files.empty()) out.emplace_back("  Solution Files:               none (no output times)");
  for (const auto& [label, file] : files) {
    std::string l = "  " + label;
    l.resize(std::max<std::size_t>(l.size(), 30), ' ');
    out.push_back(l + "  " + name_ext(file));
  }
  if (o.out_tecplot) out.push_back("  Tecplot Snapshot File:        " + rtrim_blanks(o.tecfiledat));
  if (diag_def.debug_mode) out.push_back("  Diagnostic File:              " + rtrim_blanks(o.diagh5file));
  return out;
}

void out_print() { diag_lib::diag_print_lines(out_summary_lines()); }

}  // namespace zefrin
