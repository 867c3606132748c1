// Tidal input: the old-style tidal and harmonic cards with their constituent blocks, and the tidal,
// harmonic, station and database sub-blocks of a boundary block.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "boundaries/bnd_def.h"
#include "boundaries/bnd_tide.h"
#include "boundaries/tdb_init.h"
#include "boundaries/tide_lib.h"
#include "geospatial/geo_def.h"
#include "geospatial/geospatial.h"
#include "input/card_bid.h"
#include "input/card_boolean.h"
#include "input/card_blocks.h"
#include "input/card_values.h"
#include "main/zefrin_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/math_const.h"
#include "utilities/unitconv_lib.h"

namespace zefrin {

namespace {


// The constituent table of the start year as the card time knows it (set-up takes the factors again).
struct tide_table {
  array1<std::string> names{"tide_table.names"};
  array1<float> speeds{"tide_table.speeds"}, fnodal{"tide_table.fnodal"}, vequil{"tide_table.vequil"};
  array1<int> species{"tide_table.species"};
  // The tables are taken for zefrin_def.iyr as it stands when the object is built. A start date
  // card read later does not reach them, which is why start_year_factors asks tidal_data again for
  // the strings that use corrections.
  tide_table() { tide_lib::tidal_data(zefrin_def.iyr, names, speeds, species, fnodal, vequil); }
  // Slot of a name (all six characters, exactly), 0 when not in the table.
  int slot(const std::string& name) const {
    // Slots count from 1, so 0 is free to mean "not found". Callers index speeds, factors and
    // their own amplitude vectors with the result and must test for 0 first.
    for (int k = 1; k <= tide_lib::ntidecon; ++k)
      if (names(k) == name) return k;
    return 0;
  }
};

}  // namespace

// With the grid angle at 0, a card value of 270 gives 90 - 270 = -180, is lifted to 180 and comes
// back as pi. Only one turn is added or taken off. The result depends on geo_def.gridangle at the
// moment of the call, so callers keep the card's own value as well and init_tidal converts it
// again once the grid is known.
float incident_direction(float d) {
  float a = 90.0f - d - geo_def.gridangle;
  if (a < 0.0f)
    a += 360.0f;
  else if (a > 360.0f)
    a -= 360.0f;
  return a * deg2rad_f;
}

namespace {

// "CONSTITUENTS n name1 ... namen" on one line.
void read_name_list(card_file& f, const std::string& kw, int& n, array1<std::string>& names) {
  // The count comes first because it sizes the array that the names are then read into. A negative
  // count becomes 0 and leaves an empty list, which tsta_block takes as "no names given".
  card_values v(f, kw);
  v.integer(n);
  if (n < 0) n = 0;
  names.allocate(n);
  for (int k = 1; k <= n; ++k) v.word(names(k), 6);
}

// Runs a sub-block's line loop: `act` handles each card and returns true at the end card.
template <class F>
void sub_block_loop(card_file& f, int limit, F act) {
  // The limit counts lines read, not cards acted on: a comment line uses up one pass too. The loop
  // ends at whichever comes first, the limit, a failed keyword read or an end card reported by
  // `act`, and the caller is not told which it was.
  for (int n = 0; n < limit; ++n) {
    std::string kw;
    if (!read_keyword(f, kw)) return;
    if (is_comment(kw)) continue;
    if (act(kw)) return;
  }
}

std::string lower(std::string s) {
  lowercase(s);
  return s;
}

// Tidal-record arrays from the listed table slots, amplitudes and phases given per slot.
void fill_from_table(const tide_table& t, const std::vector<int>& list, const std::vector<float>& a,
                     const std::vector<float>& p, float fa, float fp, int& nconst, array1<std::string>& conname,
                     array1<float>& amp, array1<float>& phase, array1<float>& speed, array1<float>& nodfac,
                     array1<float>& eqarg) {
  // The vectors a and p are indexed by table slot, with element 0 unused, while the output arrays
  // are packed from 1 to nconst in the order of the list. With the list {5, 2}, output 1 takes
  // slot 5 and output 2 slot 2. All outputs are sized together, so one nconst holds for them all.
  nconst = static_cast<int>(list.size());
  conname.allocate(nconst);
  amp.allocate(nconst);
  phase.allocate(nconst);
  speed.allocate(nconst);
  nodfac.allocate(nconst);
  eqarg.allocate(nconst);
  for (int i = 1; i <= nconst; ++i) {
    const int r = list[static_cast<std::size_t>(i - 1)];
    amp(i) = a[static_cast<std::size_t>(r)] * fa;
    phase(i) = p[static_cast<std::size_t>(r)] * fp;
    // Table speeds are in degrees per hour and the records hold radians per hour: 28.984 for M2
    // becomes about 0.506. The factors fa and fp do not touch the speed.
    speed(i) = t.speeds(r) * deg2rad_f;
    nodfac(i) = t.fnodal(r);
    eqarg(i) = t.vequil(r) * deg2rad_f;
    conname(i) = t.names(r);
  }
}

}  // namespace

// ---- Old-style cards -----------------------------------------------------------------------------------

bool bnd_tide_cards(card_file& ctl, const std::string& card) {
  // A cell string and its constituents may come in either order, and two flags pair them. tread
  // means a string waits for constituents, tide_read that constituents wait for a string.
  // Whichever comes first appends the record, the second fills the same one and both flags end
  // false. A flag still set after the last card is settled by bnd_tide_pairing.
  bnd_def_t& b = bnd_def;
  if (card == "TIDAL_CELLSTRING" || card == "HARMONIC_CELLSTRING") {
    const bool waiting = b.tide_read;
    // If constituents are waiting, their record is already the last one and gets this string's
    // cells. Appending here as well would part the two halves.
    if (!waiting) tidal_alloc();
    tidal_bnd_type& r = b.tidalbnd(b.ntidal);
    card_bid(ctl, zefrin_def.flowpath, r.bidfile, r.bidpath, r.idnum);
    b.tread = !waiting;
    b.tide_read = false;
    r.strtype = bnd_str_cell;
    if (card == "HARMONIC_CELLSTRING") r.tidal = false;
  } else if (card == "TIDAL_CONSTITUENTS_BEGIN") {
    b.tide_read = true;
    read_tidal_const(ctl);
    // A string was waiting, so the pair is complete. Otherwise tide_read stays true for the
    // cell-string card still to come.
    if (b.tread) b.tread = b.tide_read = false;
  } else if (is_card(card, {"HARMONIC_BEGIN", "HARMONICS_BEGIN", "HARMONIC_COMPONENTS_BEGIN"})) {
    b.tide_read = true;
    read_harmonics(ctl);
    if (b.tread) b.tread = b.tide_read = false;
  } else if (card == "TIDAL_CORRECTIONS") {
    // Without a tidal record the switch would belong to no string.
    if (b.ntidal < 1)
      diag_lib::diag_print_error("TIDAL_CORRECTIONS given before any tidal boundary string",
                                 "  Line " + std::to_string(ctl.last_line_number()) + " of " + ctl.name());
    int ierr = 0;
    // The switch acts on the last tidal record, so the card must follow the string it is meant
    // for. Turned on for a harmonic string, it makes start_year_factors treat its components as
    // constituents without a table name.
    card_boolean(ctl, b.tidalbnd(b.ntidal).tidal, ierr);
  } else {
    return false;
  }
  return true;
}

// The constituent's name is part of the card's own first word, with the amplitude and the phase in
// degrees after it. Values are gathered by table slot first, and the record is touched only after
// the loop, so that an end of file inside the block leaves the records as they were.
void read_tidal_const(card_file& f) {
  bnd_def_t& b = bnd_def;
  const tide_table t;
  std::vector<float> a(tide_lib::ntidecon + 1, 0.0f), p(tide_lib::ntidecon + 1, 0.0f);
  std::vector<int> list;
  for (int n = 0; n < 37; ++n) {
    std::string word;
    if (list_read(f, text_item{word, 32}) != io_ok) return;  // end of file: nothing registered
    const int wl = f.last_line_number();
    // The name starts after 18 characters, the length of "TIDAL_CONSTITUENT_": from
    // TIDAL_CONSTITUENT_M2 it takes "M2". In TIDAL_CONSTITUENTS_END the same offset lands on
    // "_END", which is how the end card is told apart below.
    std::string name = word.size() > 18 ? word.substr(18) : std::string();
    if (name.size() > 6) name.resize(6);
    if (word.size() >= 22 && word.compare(18, 4, "_END") == 0) {
      f.set_next_line(wl);  // the end card is left for the card loop
      break;
    }
    const int r = t.slot(name);
    if (r == 0) continue;
    std::string w;
    float amp = 0.0f, pha = 0.0f;
    // The line is read a second time from its start, now with the numbers. The first read took
    // just the leading word, so that an end card or a name outside the table is dealt with before
    // any number is asked for.
    list_reader lr(f.line(wl));
    lr >> text_item{w, 32} >> amp >> pha;
    if (!lr.ok() || lr.last_null())
      diag_lib::diag_print_error("Could not read the amplitude and phase of tidal constituent " + name,
                                 "  Line " + std::to_string(wl) + " of " + f.name());
    a[static_cast<std::size_t>(r)] = amp;
    p[static_cast<std::size_t>(r)] = pha;
    list.push_back(r);
  }
  // tread still has the value from before this block, as bnd_tide_cards clears it after the call.
  // If a string waits, its record is the last and must be filled, not followed by a new one.
  if (!b.tread) tidal_alloc();
  tidal_bnd_type& rec = b.tidalbnd(b.ntidal);
  fill_from_table(t, list, a, p, 1.0f, deg2rad_f, rec.nconst, rec.conname, rec.amp, rec.phase, rec.speed, rec.nodfac,
                  rec.eqarg);
  diag_lib::diag_console_line("Tidal Constituents read");
}

// Components have no table names here, so speed comes from the line itself. Unlike
// read_tidal_const, an end of file closes the block normally and what was read up to there is
// stored.
void read_harmonics(card_file& f) {
  bnd_def_t& b = bnd_def;
  std::vector<float> amp, pha, spd;
  for (int n = 0; n < 37; ++n) {
    std::string word;
    if (list_read(f, text_item{word, 32}) != io_ok) break;
    const int wl = f.last_line_number();
    if (is_comment(word)) continue;
    if (is_card(word, {"HARMONIC_END", "HARMONICS_END", "HARMONIC_COMPONENTS_END", "END"})) {
      f.set_next_line(wl);
      break;
    }
    list_reader r(f.line(wl));
    std::string w;
    float v1 = 0.0f, v2 = 0.0f, v3 = 0.0f;
    r >> text_item{w, 32} >> v1 >> v2 >> v3;
    // A line that does not give three numbers after its first word also closes the block. It is
    // handed back through set_next_line, so the card loop sees it as the next card and nothing is
    // lost when the end card is left out.
    if (!r.ok() || r.last_null()) {
      f.set_next_line(wl);
      break;
    }
    // The first word decides the column order. Lines starting with "HARM" give amplitude, phase,
    // speed; the others give speed, amplitude, phase.
    if (word.rfind("HARM", 0) == 0) {
      amp.push_back(v1);
      pha.push_back(v2);
      // The speed of this form is in units of pi radians per hour. 0.5 is held as 90 degrees per
      // hour, and the conversion below turns that into pi/2, in step with the other form, whose
      // speeds are in degrees.
      spd.push_back(180.0f * v3);
    } else {
      spd.push_back(v1);
      amp.push_back(v2);
      pha.push_back(v3);
    }
  }
  if (!b.tread) tidal_alloc();
  tidal_bnd_type& rec = b.tidalbnd(b.ntidal);
  rec.tidal = false;
  rec.nconst = static_cast<int>(amp.size());
  rec.amp.allocate(rec.nconst);
  rec.speed.allocate(rec.nconst);
  rec.phase.allocate(rec.nconst);
  // Names and factors are left unallocated on purpose: start_year_factors tests conname before
  // using it, and tide_summary_tidal falls back to a blank name, factor 1 and argument 0.
  rec.conname.deallocate();
  rec.nodfac.deallocate();
  rec.eqarg.deallocate();
  for (int k = 1; k <= rec.nconst; ++k) {
    const auto i = static_cast<std::size_t>(k - 1);
    rec.amp(k) = amp[i];
    rec.speed(k) = spd[i] * deg2rad_f;
    rec.phase(k) = pha[i] * deg2rad_f;
  }
  diag_lib::diag_console_line("Harmonic components read");
}

// ---- Sub-blocks ----------------------------------------------------------------------------------------

void tidal_block(card_file& f, bnd_block_values& w) {
  const tide_table t;
  // Units are only noted while the lines are read and applied once after the loop, so a unit card
  // counts for the whole block wherever it stands, and the last one given wins.
  std::string aunit = "m", punit = "deg";
  w.kind = bnd_kind_tidal;
  std::vector<float> a(tide_lib::ntidecon + 1, 0.0f), p(tide_lib::ntidecon + 1, 0.0f);
  std::vector<int> list;
  sub_block_loop(f, 10, [&](const std::string& kw) {
    if (kw == "AMPLITUDE_UNITS") {
      card_values(f, kw).word(aunit, 6);
    } else if (kw == "PHASE_UNITS") {
      card_values(f, kw).word(punit, 6);
    } else if (is_card(kw, {"INCIDENT_ANGLE", "INCIDENT_DIRECTION"})) {
      // Both forms are kept: the angle uses the grid angle known now, and the card's value lets
      // init_tidal repeat the conversion with the final one.
      w.incdir_card = read_real(f, kw);
      w.incdir = incident_direction(w.incdir_card);
    } else if (kw == "CONSTITUENT") {
      std::string name;
      float amp = 0.0f, pha = 0.0f;
      card_values(f, kw).word(name, 6).real(amp).real(pha);
      const int r = t.slot(name);
      // A name that is not in the table (lower case included), a repeat or a negative amplitude would run a
      // tide nobody gave: each stops naming the card's line.
      auto stop = [&](const std::string& what) {
        diag_lib::diag_print_error(what + name, "  Card: CONSTITUENT  Line " + std::to_string(f.last_line_number()),
                                   "  File: " + f.name());
      };
      if (r == 0) stop("Unknown tidal constituent: ");
      if (std::find(list.begin(), list.end(), r) != list.end()) stop("Tidal constituent given twice: ");
      if (amp < 0.0f) stop("Negative amplitude of tidal constituent: ");
      // In metres or feet: beyond this no tide reaches (a marker or a unit slip).
      if (amp > 1.0e5f) stop("Amplitude above 100000 of tidal constituent: ");
      // Stored by slot and still in the card's units; the list keeps the order of the cards. Since
      // repeats have stopped above, no slot is written twice.
      a[static_cast<std::size_t>(r)] = amp;
      p[static_cast<std::size_t>(r)] = pha;
      list.push_back(r);
    } else if (is_card(kw, {"TIDAL_CONSTITUENTS_END", "TIDAL_END", "END"})) {
      return true;
    } else {
      warn_unknown_block_card(f, "TIDAL_CONSTITUENTS_BEGIN", kw);
    }
    return false;
  });
  if (list.empty())
    diag_lib::diag_print_error("Tidal constituent block has no constituents",
                               "  Block ending at line " + std::to_string(f.last_line_number()), "  File: " + f.name());
  float fa = 1.0f, fp = 1.0f;
  unitconv_lib::unitconv_var(aunit, "m", fa);
  unitconv_lib::unitconv_var(punit, "rad", fp);
  fill_from_table(t, list, a, p, fa, fp, w.nconst, w.conname, w.amp, w.phase, w.speed, w.nodfac, w.eqarg);
}

// Each component brings its own speed, in the order speed, amplitude, phase, and no table is
// consulted. As in tidal_block the units are applied after the loop. The speed unit converts the
// angle alone; the time base stays the hour.
void harmonic_block(card_file& f, bnd_block_values& w) {
  std::string aunit = "m", punit = "deg", sunit = "deg";
  w.kind = bnd_kind_tidal;
  std::vector<float> a, p, s;
  sub_block_loop(f, 20, [&](const std::string& kw) {
    if (kw == "AMPLITUDE_UNITS") {
      card_values(f, kw).word(aunit, 6);
    } else if (kw == "PHASE_UNITS") {
      card_values(f, kw).word(punit, 6);
    } else if (kw == "SPEED_UNITS") {
      card_values(f, kw).word(sunit, 6);
    } else if (is_card(kw, {"INCIDENT_ANGLE", "INCIDENT_DIRECTION"})) {
      w.incdir_card = read_real(f, kw);
      w.incdir = incident_direction(w.incdir_card);
    } else if (is_card(kw, {"HARMONIC", "CONSTITUENT"})) {
      float v1 = 0.0f, v2 = 0.0f, v3 = 0.0f;
      card_values v(f, kw);
      v.real(v1).real(v2).real(v3);
      // The test is written as a negated "within range" so that a value that is not a number fails
      // it too. Negative amplitudes down to -100000 pass here, whereas tidal_block stops on them.
      if (!(std::fabs(v2) <= 1.0e5f)) v.fail("a speed, an amplitude within +/-100000 and a phase");
      s.push_back(v1);
      a.push_back(v2);
      p.push_back(v3);
    } else if (is_card(kw, {"HARMONIC_CONSTITUENTS_END", "HARMONIC_END", "END"})) {
      return true;
    } else {
      warn_unknown_block_card(f, "HARMONIC_CONSTITUENTS_BEGIN", kw);
    }
    return false;
  });
  float fa = 1.0f, fp = 1.0f, fs = 1.0f;
  unitconv_lib::unitconv_var(aunit, "m", fa);
  unitconv_lib::unitconv_var(punit, "rad", fp);
  unitconv_lib::unitconv_var(sunit, "rad", fs);
  w.nconst = static_cast<int>(a.size());
  w.amp.allocate(w.nconst);
  w.phase.allocate(w.nconst);
  w.speed.allocate(w.nconst);
  w.conname.deallocate();
  w.nodfac.deallocate();
  w.eqarg.deallocate();
  for (int i = 1; i <= w.nconst; ++i) {
    const auto k = static_cast<std::size_t>(i - 1);
    w.amp(i) = a[k] * fa;
    w.phase(i) = p[k] * fp;
    w.speed(i) = s[k] * fs;
  }
}

// One station's line supplies amplitudes and phases for the whole constituent table. The block's
// cards say how to find the station and, if wished, which constituents to take; speeds and factors
// then come from the table as in tidal_block.
void tsta_block(card_file& f, bnd_block_values& w) {
  const tide_table t;
  w.kind = bnd_kind_tidal;
  w.staname.clear();
  int staid = 0;
  // -999 marks a coordinate that was not given. The search by position needs both, as by_dist
  // tests below.
  float lon = -999.0f, lat = -999.0f;
  std::string dbname = "station_database.txt", dbpath;
  int nconst = 0;
  array1<std::string> names("tsta_block.names");
  int cons_line = 0;
  sub_block_loop(f, 10, [&](const std::string& kw) {
    if (is_card(kw, {"DATABASE_NAME", "STATION_DATABASE"})) {
      card_values(f, kw).word(dbname, 100);
    } else if (kw == "DATABASE_PATH") {
      card_values(f, kw).word(dbpath, 100);
    } else if (is_card(kw, {"STATION_NAME", "NAME"})) {
      card_values(f, kw).word(w.staname, 100);
    } else if (is_card(kw, {"STATION_ID", "ID", "ID_NUMBER"})) {
      card_values(f, kw).integer(staid);
    } else if (kw == "LONGITUDE") {
      lon = read_real(f, kw);
    } else if (kw == "LATITUDE") {
      lat = read_real(f, kw);
    } else if (kw == "CONSTITUENTS") {
      read_name_list(f, kw, nconst, names);
      cons_line = f.last_line_number();
    } else if (is_card(kw, {"INCIDENT_ANGLE", "INCIDENT_DIRECTION"})) {
      w.incdir_card = read_real(f, kw);
      w.incdir = incident_direction(w.incdir_card);
    } else if (is_card(kw, {"TIDAL_STATION_END", "STATION_END", "END"})) {
      return true;
    } else {
      warn_unknown_block_card(f, "TIDAL_STATION_BEGIN", kw);
    }
    return false;
  });
  // Every name must be a table constituent: its speed and factors come from the table.
  for (int k = 1; k <= nconst; ++k)
    if (t.slot(names(k)) == 0)
      diag_lib::diag_print_error("Station constituent not in the tidal constituent table: " + names(k),
                                 "  Card CONSTITUENTS at line " + std::to_string(cons_line) + " of " + f.name());

  const std::string file = nest_lib::tdb_resolve_path(rtrim_blanks(dbpath) + rtrim_blanks(dbname));
  std::ifstream in(file);
  if (!in) diag_lib::diag_print_error("Could not open Station Database file: " + file);
  std::string line;
  // Three lines are passed over ahead of the stations, so the fourth line of the file is the first
  // one tried.
  for (int k = 0; k < 3; ++k)
    if (!std::getline(in, line)) diag_lib::diag_print_error("Station Database file has no station lines: " + file);
  const std::string want = lower(w.staname);
  const bool by_dist = std::fabs(lon + 999.0f) > 0.001f && std::fabs(lat + 999.0f) > 0.001f;
  std::string chosen;
  bool by_name = false;
  float dmin = 1000000.0f;
  // The station is sought by one criterion: an ID of 1 or more goes before a name, and a name
  // before the position. ID and name stop at the first match, while the position search must see
  // the remaining lines to find the nearest. With none of them given, `chosen` stays empty and the
  // run stops below.
  for (int rec = 0; rec < 1000 && std::getline(in, line); ++rec) {
    int idx = 0, id = 0;
    std::string name;
    float rlat = 0.0f, rlon = 0.0f;
    if (list_read_text(line, idx, name, id, rlat, rlon) != io_ok) break;
    if (name.size() > 100) name.resize(100);
    if (staid >= 1) {
      if (id == staid) {
        chosen = line;
        break;
      }
    } else if (!w.staname.empty()) {
      if (lower(name) == want) {
        chosen = line;
        by_name = true;
        break;
      }
    } else if (by_dist) {
      // The distance is in plain degrees and serves only for ranking. From -75, 36 to a station at
      // -75.5, 36.5 it is sqrt(0.25 + 0.25), about 0.707. The strict comparison keeps the earlier
      // of two equally near stations.
      const float d = std::sqrt((lon - rlon) * (lon - rlon) + (lat - rlat) * (lat - rlat));
      if (d < dmin) {
        dmin = d;
        chosen = line;
      }
    } else {
      break;
    }
  }
  std::vector<float> ra(tide_lib::ntidecon + 1, 0.0f), rp(tide_lib::ntidecon + 1, 0.0f);
  bool ok = !chosen.empty();
  if (ok) {
    list_reader r(chosen);
    int idx = 0, id = 0;
    std::string name;
    float rlat = 0.0f, rlon = 0.0f;
    r >> idx >> name >> id >> rlat >> rlon;
    // After the five leading fields come pairs for every table slot in table order, phase before
    // amplitude. The pairs carry no names, so the order of the file's columns and that of the
    // table must agree.
    for (int k = 1; k <= tide_lib::ntidecon; ++k) r >> rp[static_cast<std::size_t>(k)] >> ra[static_cast<std::size_t>(k)];
    ok = r.ok() && !r.last_null();
    // A station found by ID or position takes its name from the file, cut to 100 characters; one
    // found by name keeps the card's spelling. The summary prints a station heading when this name
    // is not blank.
    if (ok && !by_name) w.staname = name.substr(0, std::min<std::size_t>(name.size(), 100));
  }
  if (!ok) diag_lib::diag_print_error("Problem reading Station Constituents");

  std::vector<int> list;
  // Without a list of names, constituents below 0.001 are left out. Names listed on the card are
  // taken in their order whatever their amplitude; the check above has made sure that slot() finds
  // them.
  if (nconst == 0) {
    for (int k = 1; k <= tide_lib::ntidecon; ++k)
      if (ra[static_cast<std::size_t>(k)] >= 0.001f) list.push_back(k);
  } else {
    for (int k = 1; k <= nconst; ++k) list.push_back(t.slot(names(k)));
  }
  fill_from_table(t, list, ra, rp, 1.0f, deg2rad_f, w.nconst, w.conname, w.amp, w.phase, w.speed, w.nodfac, w.eqarg);
}

// The names are not checked against the constituent table here, as a database may hold others;
// double_speeds has a fallback for those. The kind is not set either, because two kinds of string
// read this same block.
void tdb_block(card_file& f, bnd_block_values& w) {
  sub_block_loop(f, 10, [&](const std::string& kw) {
    if (kw == "CONSTITUENTS") {
      read_name_list(f, kw, w.dbnconst, w.dbconname);
    } else if (is_card(kw, {"TIDAL_DATABASE_NAME", "DATABASE_NAME", "NAME"})) {
      card_values(f, kw).word(w.dbname, 10);
    } else if (is_card(kw, {"TIDAL_DATABASE_PATH", "DATABASE_PATH", "PATH"})) {
      // Kept whole (a path cut to a width names another folder); a folder gets its separator.
      card_values(f, kw).word(w.dbpath, -1);
      w.dbpath = rtrim_blanks(w.dbpath);
      if (!w.dbpath.empty() && w.dbpath.back() != '/' && w.dbpath.back() != '\\') w.dbpath += '/';
    } else if (is_card(kw, {"HORIZONTAL_PROJECTION_BEGIN", "HORIZ_PROJ_BEGIN"})) {
      proj_horiz_block(f, w.dbproj);
    } else if (is_card(kw, {"SPACE_SMOOTH_ITER", "SPACE_SMOOTH_ITERATIONS", "SPACIAL_SMOOTHING_ITERATIONS",
                            "SMOOTHING_ITERATIONS", "SMOOTH_ITERATIONS", "SMOOTHING_ITER"})) {
      card_values(f, kw).integer(w.dbssiter);
    } else if (is_card(kw, {"SPACE_SMOOTH_WIDTH", "SPACAIAL_SMOOTHING_WIDTH", "SMOOTHING_WIDTH", "SMOOTH_WIDTH"})) {
      card_values(f, kw).integer(w.dbsswidth);
      // The width is made even by going up one: 3 becomes 4, while 4 and 0 stay as they are.
      if (w.dbsswidth % 2 != 0) w.dbsswidth += 1;
    } else if (is_card(kw, {"TIDAL_DATABASE_END", "DATABASE_END", "END"})) {
      return true;
    } else {
      warn_unknown_block_card(f, "TIDAL_DATABASE_BEGIN", kw);
    }
    return false;
  });
}

// ---- Records -------------------------------------------------------------------------------------------

void tide_fill_record(const bnd_block_values& w, int kind) {
  bnd_def_t& b = bnd_def;
  auto copy = [](const auto& from, auto& to, int n) {
    to.allocate(n);
    for (int k = 1; k <= n; ++k) to(k) = from(k);
  };
  if (kind == bnd_kind_tidal) {
    tidal_bnd_type& r = b.tidalbnd(b.ntidal);
    r.incdir = w.incdir;
    r.incdir_card = w.incdir_card;
    r.wseoffset = w.wseoffset;
    r.dwsedx = w.dwsedx;
    r.dwsedy = w.dwsedy;
    r.gradx_card = w.gradx_card;
    r.grady_card = w.grady_card;
    r.nconst = w.nconst;
    r.wseadjust = w.wseadjust;
    r.staname = w.staname;
    // With no constituents the record keeps its own `tidal` switch and arrays. Otherwise the three
    // arrays of names and factors are sized to nconst in either case, but filled only for a tidal
    // string, since harmonic_block leaves them unallocated in w.
    if (w.nconst > 0) {
      r.tidal = w.tidal;
      copy(w.amp, r.amp, w.nconst);
      copy(w.speed, r.speed, w.nconst);
      copy(w.phase, r.phase, w.nconst);
      r.nodfac.allocate(w.nconst);
      r.eqarg.allocate(w.nconst);
      r.conname.allocate(w.nconst);
      if (w.tidal) {
        copy(w.nodfac, r.nodfac, w.nconst);
        copy(w.eqarg, r.eqarg, w.nconst);
        copy(w.conname, r.conname, w.nconst);
      }
    }
    return;
  }
  // One body serves both database record types, which share these member names. The constituents
  // asked for go into conname and nconst; those the database really yields are set later by
  // tdb_init as foundname and nfound.
  auto fill_db = [&](auto& r) {
    r.dbname = w.dbname;
    r.dbpath = w.dbpath;
    r.wseoffset = w.wseoffset;
    r.nconst = w.dbnconst;
    if (w.dbnconst > 0) copy(w.dbconname, r.conname, w.dbnconst);
    r.dbproj = w.dbproj;
    r.wseout = w.wseout;
    r.ssiter = w.dbssiter;
    r.sswidth = w.dbsswidth;
    r.wseadjust = w.wseadjust;
  };
  if (kind == bnd_kind_tdbwse) fill_db(b.tdbwsebnd(b.ntdbwse));
  if (kind == bnd_kind_tdbwsevel) {
    fill_db(b.tdbwsevelbnd(b.ntdbwsevel));
    b.tdbwsevelbnd(b.ntdbwsevel).velout = w.velout;
  }
}

}  // namespace zefrin
