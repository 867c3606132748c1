// Tidal forcing of open strings as it is read: the old-style tidal and harmonic cards and constituent
// blocks, the tidal, harmonic, station and database sub-blocks of a boundary block, and the set-up of
// tidal and tidal-database strings.
#pragma once

#include <string>
#include <vector>

#include "boundaries/boundaries.h"
#include "input/card_file.h"

namespace zefrin {

// The old-style tidal cards ("TIDAL_CELLSTRING", "HARMONIC_CELLSTRING", the constituent and harmonic
// blocks, "TIDAL_CORRECTIONS"); false when the card is none of them.
bool bnd_tide_cards(card_file& ctl, const std::string& card);

// Old-style constituent blocks, read after their opening card; they fill the last tidal record (appended
// unless a cell-string card waits for them).
void read_tidal_const(card_file& ctl);
void read_harmonics(card_file& ctl);

// Sub-blocks of a boundary block; they write the block's working values. A second constituent sub-block
// replaces what the first gave.
void tidal_block(card_file& f, bnd_block_values& w);
void harmonic_block(card_file& f, bnd_block_values& w);
void tsta_block(card_file& f, bnd_block_values& w);
void tdb_block(card_file& f, bnd_block_values& w);

// A compass direction (degrees) of the incoming tide as an angle from the grid's x axis, radians.
float incident_direction(float d);

// Fills the record appended for a constituent (kind 2) or tidal-database (kinds 9, 10) block.
void tide_fill_record(const bnd_block_values& w, int kind);

// Set-up after the grid: the orphan old-style constituent record is dropped; tidal strings get their
// cells, per-cell arrays, the start year's factors and the phase lags along the incident direction;
// tidal-database strings their cells and constituents from the database.
void bnd_tide_pairing();
void init_tidal();
void init_tdb();

// Summary lines of kinds 2, 9 and 10.
void tide_summary_tidal(std::vector<std::string>& out);
void tide_summary_tdb(std::vector<std::string>& out);

}  // namespace zefrin
