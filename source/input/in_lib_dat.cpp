// ASCII dataset files: "DATASET", "OBJTYPE", then per dataset a "BEGSCL" or "BEGVEC" line, its keyword
// lines, its time steps ("TS" line, optional status flags, values) and "ENDDS".
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "input/card_places.h"
#include "input/in_lib.h"
#include "input/in_lib_items.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"

namespace zefrin::in_lib {

namespace {

constexpr int keyword_width = 37;
constexpr int name_width = 50;
constexpr int timeunits_width = 10;

// The steps of one record as they are read; copied into the record's arrays at its "ENDDS" line.
struct steps_read {
  std::vector<float> times;
  std::vector<float> values;     // per step: components 1..ncomp of point 1, then of point 2, ...
  std::vector<int> stat;         // per step: nd flags (1 for a step that carried none)
  std::vector<char> has_flags;   // per step
  bool any_flags = false;
};

// The first item of the next line (blank lines hold none, so the read goes on past them).
int read_keyword(card_file& file, std::string& kw) {
  kw.clear();
  strict_read r(file);
  r.text(kw, keyword_width);
  r.finish();
  return r.status();
}

template <class R>
[[noreturn]] void fail(const card_file& file, const char* message, const R& rec, int status) {
  diag_lib::diag_print_error(message, rec.name, file_piece(file), where_piece(file, status));
}

template <class R>
R& append(array1<R>& list, int& count) {
  array1<R> grown(list.label());
  grown.allocate(count + 1);
  const int keep = count < list.size() ? count : list.size();
  for (int i = 1; i <= keep; ++i) grown(i) = std::move(list(list.lbound() + i - 1));
  list = std::move(grown);
  ++count;
  return list(count);
}

void store_values(scaldat_type& rec, int, const steps_read& s) {
  rec.values.allocate(rec.nd, rec.nt);
  std::size_t p = 0;
  for (int k = 1; k <= rec.nt; ++k)
    for (int j = 1; j <= rec.nd; ++j) rec.values(j, k) = s.values[p++];
}

template <class R>
void store_values(R& rec, int ncomp, const steps_read& s) {
  rec.values.allocate(rec.nd, ncomp, rec.nt);
  std::size_t p = 0;
  for (int k = 1; k <= rec.nt; ++k)
    for (int j = 1; j <= rec.nd; ++j)
      for (int i = 1; i <= ncomp; ++i) rec.values(j, i, k) = s.values[p++];
}

template <class R>
void store_steps(R& rec, int ncomp, const steps_read& s) {
  rec.times.allocate(rec.nt);
  for (int k = 1; k <= rec.nt; ++k) rec.times(k) = s.times[static_cast<std::size_t>(k - 1)];
  store_values(rec, ncomp, s);
  if (s.any_flags) {
    rec.stat.allocate(rec.nd, rec.nt);
    std::size_t p = 0;
    for (int k = 1; k <= rec.nt; ++k)
      for (int j = 1; j <= rec.nd; ++j) rec.stat(j, k) = s.stat[p++];
  }
}

// One record, from the line after "BEGSCL"/"BEGVEC" through "ENDDS". A keyword's values are read by reading
// its line again from the start.
template <class R>
void read_record(card_file& file, int ncomp, R& rec, const char* message) {
  steps_read s;
  std::string kw, skip;
  for (;;) {
    int st = read_keyword(file, kw);
    if (st != io_ok) fail(file, message, rec, st);
    if (kw == "ENDDS") break;

    const bool known = kw == "OBJTYPE" || kw == "ND" || kw == "NC" || kw == "NAME" || kw == "RT_JULIAN" ||
                       kw == "TIMEUNITS" || kw == "TS";
    if (known) {
      file.backspace();
      strict_read r(file);
      r.text(skip);
      int istat = 0, nd = rec.nd;
      float t = 0.0f;
      if (kw == "OBJTYPE") r.integer(rec.objtype);
      else if (kw == "ND") r.integer(nd);
      else if (kw == "NC") r.integer(rec.nc);
      else if (kw == "NAME") r.text(rec.name, name_width);
      else if (kw == "RT_JULIAN") r.real(rec.rtjulian);
      else if (kw == "TIMEUNITS") r.text(rec.timeunits, timeunits_width);
      else r.integer(istat).real(t);
      r.finish();
      if (!r.ok()) fail(file, message, rec, r.status());

      if (kw == "RT_JULIAN") rec.rtflag = true;
      if (kw == "ND") {
        // Every step of a record is sized by one point count.
        if (nd < 0 || (rec.nt > 0 && nd != rec.nd))
          diag_lib::diag_print_error(message, rec.name, file_piece(file), where_piece(file, io_error),
                                     nd < 0 ? "  ND must not be negative" : "  ND changes after the first time step");
        rec.nd = nd;
      }
      if (kw != "TS") continue;

      rec.istat = istat;
      const bool flags = istat == 1;
      if (flags) {
        if (rec.nd == 0) {
          st = skip_line(file);
        } else {
          strict_read fr(file);
          for (int j = 1; j <= rec.nd && fr.ok(); ++j) {
            int flag = 0;
            fr.integer(flag);
            s.stat.push_back(flag);
          }
          fr.finish();
          st = fr.status();
        }
        if (st != io_ok) fail(file, message, rec, st);
        if (!s.any_flags) {
          // Steps read before the first flags: every point active.
          s.stat.insert(s.stat.begin(), static_cast<std::size_t>(rec.nt) * static_cast<std::size_t>(rec.nd), 1);
          s.any_flags = true;
        }
      } else if (s.any_flags) {
        s.stat.insert(s.stat.end(), static_cast<std::size_t>(rec.nd), 1);
      }

      const long long nread = static_cast<long long>(rec.nd) * ncomp;
      if (nread == 0) {
        st = skip_line(file);
      } else {
        strict_read vr(file);
        for (long long j = 1; j <= nread && vr.ok(); ++j) {
          float v = 0.0f;
          vr.real(v);
          // -999 marks a missing value; a value that is not a number marks nothing and would only show
          // later, far from this file.
          if (vr.ok() && !std::isfinite(v)) {
            vr.finish();
            diag_lib::diag_print_error("Value is not a finite number in dataset: ", rec.name, file_piece(file),
                                       where_piece(file, io_ok), value_piece(v));
          }
          s.values.push_back(v);
        }
        vr.finish();
        st = vr.status();
      }
      if (st != io_ok) fail(file, message, rec, st);
      s.times.push_back(t);
      ++rec.nt;
    }
    // Any other line, a "BEGSCL" or "BEGVEC" inside the record included, is skipped, and says so: a mistyped
    // word ("TIMEUNIT", "T S") would drop what it gives without a word.
    if (!known && !kw.empty())
      diag_lib::diag_print_warning(kw + " is not a word of a dataset record, line " +
                                   std::to_string(file.last_line_number()) + " of " + file.name() +
                                   ": the line is skipped",
                                   "  The words: OBJTYPE ND NC NAME RT_JULIAN TIMEUNITS TS ENDDS");
  }
  store_steps(rec, ncomp, s);
}

}  // namespace

void read_scal(card_file& file, int& nscal, array1<scaldat_type>& scaldat) {
  scaldat_type& rec = append(scaldat, nscal);
  read_record(file, 1, rec, "Problem reading scalar dataset: ");
}

void read_vec(card_file& file, int& nvec, array1<vecdat_type>& vecdat) {
  vecdat_type& rec = append(vecdat, nvec);
  read_record(file, 2, rec, "Problem reading vector dataset: ");
}

void read_scalvec(card_file& file, int ncomp, int& ndset, array1<scalvecdat_type>& dsetdat) {
  scalvecdat_type& rec = append(dsetdat, ndset);
  rec.ncomp = ncomp;
  read_record(file, ncomp, rec, "Problem reading dataset: ");
}

namespace {

// The top level of a dataset file: returns at the end of the file. on_begin(kw) reads a record.
template <class F>
void read_top_level(card_file& f, F on_begin) {
  std::string kw, value;
  for (;;) {
    if (read_keyword(f, kw) != io_ok) return;
    if (kw == "OBJTYPE") {
      f.backspace();
      strict_read r(f);
      r.text(value).text(value, keyword_width);
      r.finish();
      if (!r.ok()) return;
    } else if (kw == "BEGSCL" || kw == "BEGVEC") {
      on_begin(kw);
    }
    // "DATASET" and every other line: nothing.
  }
}

}  // namespace

void read_dat(const std::string& datfile, int& nscal, array1<scaldat_type>& scaldat, int& nvec,
              array1<vecdat_type>& vecdat) {
  const std::string fname = rtrim_blanks(datfile);
  nscal = 0;
  nvec = 0;
  scaldat.allocate(0);
  vecdat.allocate(0);
  card_file f;
  open_or_stop(f, fname);
  const file_place at = reading(f);
  read_top_level(f, [&](const std::string& kw) {
    if (kw == "BEGSCL") read_scal(f, nscal, scaldat);
    else read_vec(f, nvec, vecdat);
  });
}

void read_datnew(const std::string& datfile, int& ndset, array1<scalvecdat_type>& dsetdat) {
  const std::string fname = rtrim_blanks(datfile);
  ndset = 0;
  dsetdat.allocate(0);
  card_file f;
  open_or_stop(f, fname);
  const file_place at = reading(f);
  read_top_level(f, [&](const std::string& kw) { read_scalvec(f, kw == "BEGSCL" ? 1 : 2, ndset, dsetdat); });
}

}  // namespace zefrin::in_lib
