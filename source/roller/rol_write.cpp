// The roller's results of one wave run as one time step of four datasets under "Dataset" in the wave
// model's ORVID file, beside the wave model's own steps of that run.
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "orvid.h"
#include "output/out_def.h"
#include "roller/rol_def.h"
#include "roller/roller.h"
#include "steering/steering_def.h"
#include "steering/wave_wavegrid_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/run_stopped.h"
#include "waves/wave_def.h"

namespace zefrin {

namespace {

struct roller_set {
  const char* name;
  const char* units;
  bool vector;
  const std::vector<float>* values;
};

// Stops on the console alone; the dissipation's failure stops without waiting for the key.
[[noreturn]] void stop_on(hid_t dset, hid_t fid, const std::string& line, bool wait) {
  orvid::ov_err_t err = 0;
  if (dset >= 0) orvid::ov_close_group(dset, err);
  orvid::ov_close_file(fid, err);
  if (wait) diag_lib::diag_console_stop({line, "Press any key to continue."});
  diag_lib::diag_console_line(line);
  throw run_stopped(line);
}

}  // namespace

void rol_write() {
  const wave_wavegrid_def_t& ww = wave_wavegrid_def;
  const rol_def_t& r = rol_def;
  const int nx = ww.nx, ny = ww.ny, nxy = nx * ny;
  const auto un = static_cast<std::size_t>(nxy);

  // Cells with i fastest; a vector step holds the x and y component of each cell in turn.
  std::vector<float> energy(un), magnitude(un), stress(2 * un), diss(un);
  for (int j = 1; j <= ny; ++j)
    for (int i = 1; i <= nx; ++i) {
      const auto k = static_cast<std::size_t>((j - 1) * nx + i - 1);
      const float sx = r.roller_strx(i, j), sy = r.roller_stry(i, j);
      energy[k] = 0.5f * r.roller_energy(i, j);
      magnitude[k] = std::sqrt(sx * sx + sy * sy);
      stress[2 * k] = sx;
      stress[2 * k + 1] = sy;
      diss[k] = ww.dissw(i, j);
    }
  // The wave time of the run, as the wave model's own steps of the run carry it.
  const double hours = static_cast<double>(steering_def.twave2 / 3600.0f);
  if (wave_def.iorvid != 1) return;

  orvid::ov_err_t err = 0;
  orvid::ov_initialize(err);
  const std::string name = rtrim_blanks(wave_def.orvidfile);
  // The room for the four steps (values twice over, some 20 KB for each dataset made) is taken before the
  // file is opened: a write a full disk cut short would leave the wave model's steps unreadable.
  const long long room = 8LL * static_cast<long long>(5 * nxy) + 4LL * 20000LL + 65536LL;
  if (!reserve_file_space(name, room))
    diag_lib::diag_print_error("Could not write wave output file: " + name, "  The disk has no room for the step");
  hid_t fid = -1;
  err = 0;
  orvid::ov_open_file(name, orvid::orviddefs::readwrite, fid, err);
  if (err < 0) {
    diag_lib::diag_console_line(" ");
    err = 0;
    orvid::ov_create_file(name, orvid::orviddefs::readwrite, fid, err);
    if (err < 0) diag_lib::diag_console_stop({"ERROR CREATING ORVID FILE " + name, "Press any key to continue."});
    diag_lib::diag_console_line("BINARY FILE CREATED: " + name);
  }
  hid_t dset = -1;
  err = 0;
  orvid::ov_open_group(fid, "Dataset", dset, err);
  if (err < 0) {
    err = 0;
    orvid::ov_create_generic_group(fid, "Dataset", dset, err);
    if (err < 0) stop_on(-1, fid, "COULD NOT CREATE DATASET - Dataset", true);
  }

  // The stresses are forces per unit area over the water's density.
  for (const roller_set& s :
       {roller_set{"Roller_Energy", "J/m^2", false, &energy}, roller_set{"Roller_Stress_Mag", "m^2/s^2", false, &magnitude},
        roller_set{"Dissipation", "W/m^2", false, &diss}, roller_set{"Roller_Stress", "m^2/s^2", true, &stress}}) {
    hid_t gid = -1;
    err = 0;
    orvid::ov_open_group(dset, s.name, gid, err);
    if (err < 0) {
      err = 0;
      if (s.vector)
        orvid::ov_create_vector_dataset(dset, s.name, s.units, "Hours", 0, gid, err);
      else
        orvid::ov_create_scalar_dataset(dset, s.name, s.units, "Hours", 0, gid, err);
      if (err <= 0)
        stop_on(dset, fid, std::string("COULD NOT CREATE DATASET - ") + s.name, std::string(s.name) != "Dissipation");
      diag_lib::diag_console_line(std::string("CREATED DATASET - ") + s.name);
      orvid::ov_dataset_reftime(gid, out_def.reftime, err);
      if (s.vector)
        orvid::ov_vector_2d_data_locs(gid, 3, 4, err);
      else
        orvid::ov_scalar_data_location(gid, 0, err);
    }
    const std::span<const float> v(s.values->data(), s.values->size());
    err = 0;
    if (s.vector)
      orvid::ov_write_vector_timestep(gid, hours, nxy, 2, v, err);
    else
      orvid::ov_write_scalar_timestep(gid, hours, nxy, v, err);
    const bool written = err >= 0;
    orvid::ov_close_group(gid, err);
    if (!written) {
      orvid::ov_close_group(dset, err);
      orvid::ov_close_file(fid, err);
      release_file_space(name, room);
      diag_lib::diag_print_error("Could not write wave output file: " + name,
                                 std::string("  Dataset: Dataset/") + s.name);
    }
  }
  orvid::ov_close_group(dset, err);
  err = 0;
  orvid::ov_close_file(fid, err);
  release_file_space(name, room);
  if (err < 0) diag_lib::diag_print_error("Could not write wave output file: " + name, "  The file cannot be closed");
}

}  // namespace zefrin
