// The boundaries' all-strings list and wall faces and the meteorological block, for the flow routines and
// the components that read them beside the flow's own blocks. Components' data blocks live in their own
// folders; this header holds none of its own.
#pragma once

#include "boundaries/bnd_def.h"
#include "meteorological/met_def.h"
