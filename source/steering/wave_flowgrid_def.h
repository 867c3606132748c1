// Wave quantities on the flow grid and the wave-to-flow interpolation coefficients. Fields used by the
// flow at every step come in three levels: the current value at the flow time (no suffix), level 1 at the
// earlier wave time and level 2 at the later one; the suffixes name wave times, not earlier flow steps.
// wave_flgrid_init() allocates everything for ncellsD cells in a coupled run; in a flow-only run the
// arrays stay unallocated and the flow runs without wave terms.
#pragma once

#include <string>

#include "utilities/arrays.h"

namespace zefrin {

struct wave_flowgrid_def_t {
  array1<float> Whgt{"wave_flowgrid_def.Whgt"}, Whgt1{"wave_flowgrid_def.Whgt1"},
      Whgt2{"wave_flowgrid_def.Whgt2"};  // wave height, m
  array1<float> Wper{"wave_flowgrid_def.Wper"}, Wper1{"wave_flowgrid_def.Wper1"},
      Wper2{"wave_flowgrid_def.Wper2"};  // period, s
  // Unit vector of the mean wave direction, flow-grid axes.
  array1<float> wunitx{"wave_flowgrid_def.wunitx"}, wunitx1{"wave_flowgrid_def.wunitx1"},
      wunitx2{"wave_flowgrid_def.wunitx2"};
  array1<float> wunity{"wave_flowgrid_def.wunity"}, wunity1{"wave_flowgrid_def.wunity1"},
      wunity2{"wave_flowgrid_def.wunity2"};
  // Wave forcing, force per unit area over the water density (m^2/s^2).
  array1<float> wavestrx{"wave_flowgrid_def.wavestrx"}, wavestrx1{"wave_flowgrid_def.wavestrx1"},
      wavestrx2{"wave_flowgrid_def.wavestrx2"};
  array1<float> wavestry{"wave_flowgrid_def.wavestry"}, wavestry1{"wave_flowgrid_def.wavestry1"},
      wavestry2{"wave_flowgrid_def.wavestry2"};
  array1<float> wavediss{"wave_flowgrid_def.wavediss"}, wavediss1{"wave_flowgrid_def.wavediss1"},
      wavediss2{"wave_flowgrid_def.wavediss2"};  // breaking dissipation
  array1<float> wavebrk{"wave_flowgrid_def.wavebrk"}, wavebrk1{"wave_flowgrid_def.wavebrk1"},
      wavebrk2{"wave_flowgrid_def.wavebrk2"};  // breaking index

  array1<float> waveangle{"wave_flowgrid_def.waveangle"};  // mean direction, radians in flow-grid axes
  array1<float> Wlen{"wave_flowgrid_def.Wlen"};            // wavelength, m
  array1<float> Worb{"wave_flowgrid_def.Worb"};            // bottom orbital velocity amplitude, m/s
  array1<float> Worbrep{"wave_flowgrid_def.Worbrep"};      // representative bottom orbital velocity, m/s
  array1<float> Eroller{"wave_flowgrid_def.Eroller"};      // roller energy term
  // Current handed to the wave grid: the depth-averaged current less the wave mass-flux velocity.
  array1<float> ucurfl{"wave_flowgrid_def.ucurfl"}, vcurfl{"wave_flowgrid_def.vcurfl"};
  // 1 for a cell that counts as wet for the flow-to-wave transfer (wet at some step since the last wave
  // run), else 0.
  array1<float> wetmask{"wave_flowgrid_def.wetmask"};

  // Wave-to-flow coefficients per flow cell: column and row of the lower-left wave cell of the four around
  // the centre, both negated (the nearest wave cell) outside the wave grid; the bilinear weights of the
  // corners (i,j), (i+1,j), (i+1,j+1), (i,j+1), only the first used outside.
  array2<int> iwavfl{"wave_flowgrid_def.iwavfl"};    // (2, ncellsD)
  array2<float> cwavfl{"wave_flowgrid_def.cwavfl"};  // (4, ncellsD)

  std::string wavflfile;  // their cache file, in the wave simulation file's folder
};

inline wave_flowgrid_def_t wave_flowgrid_def;

}  // namespace zefrin
