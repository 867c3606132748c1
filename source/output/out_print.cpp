// The "Global Output" block of the settings summary.
#include <string>
#include <vector>

#include "flow/flow_pending_blocks.h"
#include "output/out_def.h"
#include "output/output.h"
#include "salinity/sal_def.h"
#include "sediment/sed_def.h"
#include "temperature/heat_def.h"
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
  auto file_line = [&](const char* label, int g) {
    out.push_back(std::string(label) + "  " + name_ext(outgrp(g).file));
  };
  out.emplace_back("");
  out.emplace_back("Global Output");
  if (!rtrim_blanks(o.outpath).empty()) out.push_back("  Output Path:                  " + rtrim_blanks(o.outpath));
  out.push_back("  Simulation Label:             " + rtrim_blanks(o.simlabel));
  file_line("  Water Level File:           ", grp_wse);
  file_line("  Current Velocity File:      ", grp_vel);
  if (outgrp(grp_eddy).on) file_line("  Eddy Viscosity File:        ", grp_eddy);
  if (sed_def.sedtrans || sal_def.calcsal || heat_def.calcheat) file_line("  Transport File:             ", grp_trans);
  if (sed_def.sedtrans) file_line("  Morphology Change File:     ", grp_morph);
  if (outgrp(grp_wave).on) file_line("  Wave File:                  ", grp_wave);
  if (outgrp(grp_met).on) file_line("  Meteorological File:        ", grp_met);
  if (outgrp(grp_bedcomp).on) file_line("  Bed Composition File:       ", grp_bedcomp);
  if (outgrp(grp_fric).on) file_line("  Bed Friction/Roughness File:", grp_fric);
  if (o.out_tecplot) out.push_back("  Tecplot Snapshot File:        " + rtrim_blanks(o.tecfiledat));
  if (diag_def.debug_mode) out.push_back("  Diagnostic File:              " + rtrim_blanks(o.diagh5file));
  return out;
}

void out_print() { diag_lib::diag_print_lines(out_summary_lines()); }

}  // namespace zefrin
