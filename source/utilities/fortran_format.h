// Fortran edit descriptors for numeric text output, so layouts match to the character. A value that does
// not fit its width gives a field of asterisks. Rounding is to nearest on the exact binary value (ties to
// even), NaN and Infinity are written as "NaN", "Inf", "-Inf", "Infinity" or "-Infinity" by field width,
// and a negative value, zero included, keeps its minus sign ("-0.00").
//
// A width of 0 in i() and f() asks for the shortest field (I0, F0.d). The float overloads format the
// float's own value (no rounding to double digits first), so callers need not promote.
#pragma once

#include <string>

namespace zefrin::ffmt {

std::string i(long long v, int w);            // Iw
std::string i(long long v, int w, int m);     // Iw.m: at least m digits; 0 with m = 0 is all blanks
std::string f(double v, int w, int d);        // Fw.d: "0.50", or ".50" when the zero does not fit
std::string e(double v, int w, int d);        // Ew.d   (0.ddddE+xx, 0.dddd+xxx for 3-digit exponents); d >= 1
std::string es(double v, int w, int d);       // 1PEw.d (d.ddddE+xx)
inline std::string f(float v, int w, int d) { return f(static_cast<double>(v), w, d); }
inline std::string e(float v, int w, int d) { return e(static_cast<double>(v), w, d); }
inline std::string es(float v, int w, int d) { return es(static_cast<double>(v), w, d); }
std::string a(const std::string& s, int w);   // Aw: right-aligned when shorter, leftmost w when longer
std::string left(const std::string& s, int w);  // a text left-aligned in w characters (label fields)
// Not a layout: a value as the messages quote it, in C's %g (six significant digits, the shorter of the
// fixed and exponent forms: "0.025", "1e+05", "-inf", "nan").
std::string num(double v);

}  // namespace zefrin::ffmt
