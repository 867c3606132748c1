#include "stacking/card_inputs.h"

#include <string>

#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "output/hotstart_def.h"
#include "utilities/run_files.h"
#include "waves/wave_inputs.h"

namespace zefrin {

void note_card_inputs() {
  // A name a card gives is noted where the card is read (card_input_name(), card_dataset(), card_bid()),
  // in the file that names it, so that no card is left out of a list kept here. What remains are the
  // names no card gave: the defaults made from the control file's name, and the initial condition's.
  for (const std::string* f : {&geo_def.grdfile, &geo_def.telfile, &zefrin_def.mpfile}) note_input(*f);
  if (!hot_def.coldstart) note_input(hot_def.icfile);
  note_wave_inputs();
}

}  // namespace zefrin
