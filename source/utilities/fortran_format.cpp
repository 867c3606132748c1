#include "utilities/fortran_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace zefrin::ffmt {

namespace {

std::string stars(int w) { return std::string(static_cast<std::size_t>(w), '*'); }

std::string right(const std::string& body, int w) {
  if (w == 0) return body;
  if (static_cast<int>(body.size()) > w) return stars(w);
  return std::string(static_cast<std::size_t>(w) - body.size(), ' ') + body;
}

void check_width(int w, const char* what) {
  if (w < 0) throw std::invalid_argument(std::string(what) + ": negative field width");
}

// printf rounds the exact binary value to nearest, ties to even, as the Fortran runtime does here.
std::string c_format(const char* fmt, int prec, double v) {
  const int n = std::snprintf(nullptr, 0, fmt, prec, v);
  std::string s(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(s.data(), s.size(), fmt, prec, v);
  s.resize(static_cast<std::size_t>(n));
  return s;
}

// NaN and Infinity in a field of w (0: shortest). A minus sign needs a field of at least 4, "Infinity"
// a field of 8 (9 with the minus sign); anything narrower than 3 is asterisks.
std::string inf_nan(double v, int w) {
  const bool nan = std::isnan(v);
  const bool neg = !nan && std::signbit(v);
  if (w == 0) return nan ? "NaN" : (neg ? "-Inf" : "Inf");
  if (w < 3) return stars(w);
  if (nan) return right("NaN", w);
  if (neg) {
    if (w == 3) return stars(w);
    return right(w > 8 ? "-Infinity" : "-Inf", w);
  }
  return right(w > 7 ? "Infinity" : "Inf", w);
}

// Digits and decimal exponent of |v| with `digits` significant digits, as d.ddd x 10^exp.
void sci_digits(double av, int digits, std::string& mant, int& exp10) {
  if (av == 0.0) {
    mant.assign(static_cast<std::size_t>(digits), '0');
    exp10 = 0;
    return;
  }
  const std::string s = c_format("%.*e", digits - 1, av);  // "d.ddde+xx" or "de+xx"
  const std::size_t epos = s.find('e');
  mant.clear();
  for (std::size_t k = 0; k < epos; ++k)
    if (s[k] != '.') mant += s[k];
  exp10 = std::atoi(s.c_str() + epos + 1);
}

// Exponent part of E editing: "E+dd" up to 99, "+ddd" up to 999; empty when it cannot be written.
std::string exponent_text(int x) {
  const int ax = std::abs(x);
  if (ax > 999) return std::string();
  char buf[8];
  if (ax <= 99)
    std::snprintf(buf, sizeof buf, "E%c%02d", x < 0 ? '-' : '+', ax);
  else
    std::snprintf(buf, sizeof buf, "%c%03d", x < 0 ? '-' : '+', ax);
  return buf;
}

}  // namespace

std::string i(long long v, int w) {
  check_width(w, "Iw");
  const bool neg = v < 0;
  const unsigned long long mag = neg ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  return right((neg ? "-" : "") + std::to_string(mag), w);
}

std::string i(long long v, int w, int m) {
  check_width(w, "Iw.m");
  if (m < 0) throw std::invalid_argument("Iw.m: negative minimum digit count");
  if (v == 0 && m == 0) return std::string(static_cast<std::size_t>(w == 0 ? 1 : w), ' ');
  const bool neg = v < 0;
  const unsigned long long mag = neg ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  std::string digits = std::to_string(mag);
  if (static_cast<int>(digits.size()) < m) digits.insert(0, static_cast<std::size_t>(m) - digits.size(), '0');
  return right((neg ? "-" : "") + digits, w);
}

std::string f(double v, int w, int d) {
  check_width(w, "Fw.d");
  if (d < 0) throw std::invalid_argument("Fw.d: negative decimal count");
  if (!std::isfinite(v)) return inf_nan(v, w);
  const std::string sign = std::signbit(v) ? "-" : "";
  std::string s = c_format("%.*f", d, std::fabs(v));  // "ddd.ddd", or "ddd" when d = 0
  const std::size_t dot = s.find('.');
  std::string whole = dot == std::string::npos ? s : s.substr(0, dot);
  const std::string frac = dot == std::string::npos ? std::string() : s.substr(dot + 1);
  // A lone leading zero is written only where the field has room for it; with no decimals it is the
  // only digit and must be written.
  if (whole == "0" && d > 0) {
    const int without = static_cast<int>(sign.size()) + 1 + d;
    if (w == 0 || without >= w) whole.clear();
  }
  return right(sign + whole + "." + frac, w);
}

std::string e(double v, int w, int d) {
  if (w <= 0) throw std::invalid_argument("Ew.d: field width must be positive");
  if (d < 1) throw std::invalid_argument("Ew.d: at least one decimal is needed");
  if (!std::isfinite(v)) return inf_nan(v, w);
  std::string mant;
  int x = 0;
  sci_digits(std::fabs(v), d, mant, x);
  if (v != 0.0) x += 1;  // 0.ddd form
  const std::string ex = exponent_text(x);
  if (ex.empty()) return stars(w);
  const std::string sign = std::signbit(v) ? "-" : "";
  std::string body = sign + "." + mant + ex;
  if (static_cast<int>(body.size()) < w) body.insert(sign.size(), "0");
  return right(body, w);
}

std::string es(double v, int w, int d) {
  if (w <= 0) throw std::invalid_argument("1PEw.d: field width must be positive");
  if (d < 0) throw std::invalid_argument("1PEw.d: negative decimal count");
  if (!std::isfinite(v)) return inf_nan(v, w);
  std::string mant;
  int x = 0;
  sci_digits(std::fabs(v), d + 1, mant, x);
  const std::string ex = exponent_text(x);
  if (ex.empty()) return stars(w);
  const std::string sign = std::signbit(v) ? "-" : "";
  return right(sign + mant.substr(0, 1) + "." + mant.substr(1) + ex, w);
}

std::string a(const std::string& s, int w) {
  check_width(w, "Aw");
  const auto uw = static_cast<std::size_t>(w);
  if (s.size() >= uw) return s.substr(0, uw);
  return std::string(uw - s.size(), ' ') + s;
}

std::string left(const std::string& s, int w) {
  check_width(w, "left");
  const auto uw = static_cast<std::size_t>(w);
  if (s.size() >= uw) return s.substr(0, uw);
  return s + std::string(uw - s.size(), ' ');
}

std::string num(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%g", v);
  return b;
}

}  // namespace zefrin::ffmt
