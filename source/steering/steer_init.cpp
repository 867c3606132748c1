// Set-up of the coupling's three blocks after the first wave run.
#include <string>

#include "geospatial/geo_def.h"
#include "flow/flow_def.h"
#include "main/zefrin_def.h"
#include "sediment/sed_def.h"
#include "steering/flow_wavegrid_def.h"
#include "steering/steering.h"
#include "steering/wave_flowgrid_def.h"
#include "steering/wave_wavegrid_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "waves/wave_def.h"

namespace zefrin {

namespace {
// Ends the run, so each allocator below can test one of its arrays and go on knowing that none has
// been allocated yet.
[[noreturn]] void second_init(const char* name) {
  diag_lib::diag_print_error(std::string("The coupling's ") + name + " has been set up already",
                             "  Its arrays are allocated once per run");
}
}  // namespace

// Reached through steer_init for inline waves and straight from wave_dataset_init for waves read
// from datasets. The arrays run to ncellsD, so they take in the ghost cells that the level shifts
// and blends loop over.
void wave_flgrid_init() {
  wave_flowgrid_def_t& w = wave_flowgrid_def;
  if (w.Whgt.allocated()) second_init("wave fields on the flow grid");
  const int nd = geo_def.ncellsD;
  for (array1<float>* a :
       {&w.Whgt, &w.Whgt1, &w.Whgt2, &w.Wper, &w.Wper1, &w.Wper2, &w.wunitx, &w.wunitx1, &w.wunitx2, &w.wunity,
        &w.wunity1, &w.wunity2, &w.wavestrx, &w.wavestrx1, &w.wavestrx2, &w.wavestry, &w.wavestry1, &w.wavestry2,
        &w.wavediss, &w.wavediss1, &w.wavediss2, &w.wavebrk, &w.wavebrk1, &w.wavebrk2, &w.waveangle, &w.Wlen,
        &w.Worb, &w.Worbrep, &w.Eroller, &w.ucurfl, &w.vcurfl, &w.wetmask})
    a->allocate(nd);
  w.iwavfl.allocate(2, nd);
  w.cwavfl.allocate(4, nd);
  for (array1<float>* a : {&w.Wper, &w.Wper1, &w.Wper2, &w.Wlen}) a->fill(1.0f);
  // Wet at the start is judged on the bed alone, with the water at level zero: with hdry = 0.05, a
  // bed at zb = -2 gives 2 > 0.05 and is flagged, one at zb = 0.5 is not. Ghost cells are not
  // flagged here.
  const float hdry = flow_def.hdry;
  for (int i = 1; i <= geo_def.ncells; ++i)
    if (-geo_def.zb(i) > hdry) w.wetmask(i) = 1.0f;
}

void wave_wavegrid_init() {
  wave_wavegrid_def_t& w = wave_wavegrid_def;
  if (w.hgtw.allocated()) second_init("wave-grid fields");
  w.dxw.allocate(w.nx);
  w.xw.allocate(w.nx);
  w.dyw.allocate(w.ny);
  w.yw.allocate(w.ny);
  for (array2<float>* a : {&w.hgtw, &w.perw, &w.dirxw, &w.diryw, &w.dissw, &w.brkw, &w.fxw, &w.fyw})
    a->allocate(w.nx, w.ny);
}

// Takes its sizes from wave_wavegrid_def, so nx and ny must be set before the call.
void flow_wavegrid_init() {
  flow_wavegrid_def_t& f = flow_wavegrid_def;
  if (f.depw.allocated()) second_init("flow fields on the wave grid");
  const int nx = wave_wavegrid_def.nx, ny = wave_wavegrid_def.ny;
  for (array2<float>* a : {&f.depw, &f.htotw, &f.etaw, &f.uw, &f.vw}) a->allocate(nx, ny);
  // The layout of the builder the grid's kind calls (see flow_wavegrid_def.h).
  const int nmax = geo_def.nmaxnodecells;
  if (geo_def.nsimplecells > 0 || geo_def.npolycells == 0) {
    f.iflwav.allocate(5, nx, ny);
    f.cflwav.allocate(4, nx, ny);
  } else {
    f.iflwav.allocate(bounds(0, nmax), nx, ny);
    f.cflwav.allocate(nmax, nx, ny);
  }
}

// wave_init calls this only after both sets of interpolation coefficients are built; the cell
// sizes and centres are gone from then on, while nx, ny and the wave fields stay.
void freememory_fl_wav() {
  wave_wavegrid_def_t& w = wave_wavegrid_def;
  w.xw.deallocate();
  w.yw.deallocate();
  w.dxw.deallocate();
  w.dyw.deallocate();
}

// A negative izb_f2w counts as not chosen and becomes 1 when the bed can change; a value of 0 or
// more is kept. Calling it again from steer_init changes nothing while the two bed flags stay the
// same.
void steer_bed_method() {
  zefrin_def_t& z = zefrin_def;
  if (sed_def.sedtrans || geo_def.bathyupdate) {
    if (z.izb_f2w < 0) z.izb_f2w = 1;
  } else {
    z.izb_f2w = 0;  // the bed cannot change
  }
}

void steer_init() {
  zefrin_def_t& z = zefrin_def;
  const wave_def_t& wd = wave_def;
  wave_wavegrid_def_t& ww = wave_wavegrid_def;
  flow_wavegrid_def_t& fw = flow_wavegrid_def;
  wave_flowgrid_def.wavflfile = rtrim_blanks(z.wavepath) + "Intpcoef_wavfl.bin";
  fw.flwavfile = rtrim_blanks(z.flowpath) + "Intpcoef_flwav.bin";
  wave_flgrid_init();
  // A pass from corner 1 or 3 leaves the wave model's sizes swapped until its next pass.
  ww.nx = wd.turned ? wd.NJ : wd.NI;
  ww.ny = wd.turned ? wd.NI : wd.NJ;
  ww.nxy = ww.nx * ww.ny;
  // Both allocators read nx and ny, so they follow the swap above.
  wave_wavegrid_init();
  flow_wavegrid_init();
  // The level starts at zero, so the total depth equals the still-water depth.
  for (int j = 1; j <= ww.ny; ++j)
    for (int i = 1; i <= ww.nx; ++i) {
      fw.depw(i, j) = wd.dep_wav(i, j);
      fw.htotw(i, j) = wd.dep_wav(i, j);
    }
  steer_bed_method();
  if (z.izb_f2w >= 1) {
    fw.depw0.allocate(ww.nx, ww.ny);
    for (int j = 1; j <= ww.ny; ++j)
      for (int i = 1; i <= ww.nx; ++i) fw.depw0(i, j) = wd.dep_wav(i, j);
  }
  for (int i = 1; i <= ww.nx; ++i) ww.dxw(i) = wd.dx_wav(i);
  for (int j = 1; j <= ww.ny; ++j) ww.dyw(j) = wd.dy_wav(j);
  // Cell centres, measured from the grid's edge: widths 10 and 20 give 5, then 5 + 0.5 * (10 + 20)
  // = 20.
  if (ww.nx >= 1) ww.xw(1) = 0.5f * ww.dxw(1);
  for (int i = 2; i <= ww.nx; ++i) ww.xw(i) = ww.xw(i - 1) + 0.5f * (ww.dxw(i - 1) + ww.dxw(i));
  if (ww.ny >= 1) ww.yw(1) = 0.5f * ww.dyw(1);
  for (int j = 2; j <= ww.ny; ++j) ww.yw(j) = ww.yw(j - 1) + 0.5f * (ww.dyw(j - 1) + ww.dyw(j));
  ww.azimw = wd.azim_wav;
  ww.x0w = wd.x0_wav;
  ww.y0w = wd.y0_wav;
}

}  // namespace zefrin
