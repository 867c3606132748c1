// Cell latitudes from the model-parameters file, for the flow set-up.
#pragma once

#include "utilities/arrays.h"

namespace zefrin {

// Reads the real property "Lats" (one value per grid-file cell, or per node on a mesh) of the group that
// holds the "CELL_LATITUDES" dataset (geo_def.latpath up to its last "/") in geo_def.latfile (the
// model-parameters file when the card gives only a path) and puts each value on its active cell (meshes:
// the mean of the cell's corner nodes) in lats (ncellsD, degrees). When the property cannot be read the
// console shows "Error reading all Latitudes - setting latitude to zero." and every entry of lats is 0.
void read_lat_dataset(array1<float>& lats);

}  // namespace zefrin
