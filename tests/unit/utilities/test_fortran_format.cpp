/*
 * Formats numbers with ffmt and compares the text with what the gfortran runtime writes for the
 * same descriptor and value. The cases are built with our results already in them, written one per
 * line to a file, and piped through a freshly compiled reference program, whose output lines are
 * matched to the cases by order alone. A second test holds a short table of fixed strings and
 * needs no compiler.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "utilities/fortran_format.h"

namespace fs = std::filesystem;
using namespace zefrin;

namespace {

// One formatting case: the descriptor as the reference program reads it, and our own result.
struct test_case {
  std::string desc;  // I, F, E, PE (8-byte), F4, E4, PE4 (4-byte)
  int w = 0;
  int d = 0;  // m for I, -1 for Iw
  double x = 0.0;
  long long iv = 0;
  std::string ours;
};

// Seventeen significant digits identify a double uniquely, so a reported case can be reproduced
// from its text.
std::string test_describe(const test_case& c) {
  char buf[160];
  if (c.desc == "I")
    std::snprintf(buf, sizeof buf, "I%d%s%s of %lld", c.w, c.d >= 0 ? "." : "",
                  c.d >= 0 ? std::to_string(c.d).c_str() : "", c.iv);
  else
    std::snprintf(buf, sizeof buf, "%s%d.%d of %.17g", c.desc.c_str(), c.w, c.d, c.x);
  return buf;
}

std::vector<double> test_real_values() {
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> v = {0.0, -0.0, 0.5, -0.5, 1.0, -1.0, 0.25, 0.35, 0.45, 0.05, 0.125, 0.375, 2.5, 3.5,
                           -2.5, 9.5, 1.0005, 1.0015, 0.99995, 9.9995, 99.995, 12.345, 1.005, 2.675, 0.996,
                           -0.996, -0.001, 0.04, 1.0 / 3.0, -2.0 / 3.0, 1e-5, 123456.789, -987.654321, 1e10,
                           1e22, 1e23, 9.999999e99, 1e-99, 1e-100, 1e100, -1e100, 1e300, 1e-300, 1e-310,
                           4.9406564584124654e-324, std::numeric_limits<double>::min(),
                           std::numeric_limits<double>::max(), std::nan(""), inf, -inf};
  // Exact binary ties at the rounding digit of the decimal counts used below.
  for (int k = 0; k < 8; ++k) v.push_back((2 * k + 1) / 16.0);
  // The first value is -7.03125, exact in binary; PE with d = 4 must drop its final 5, which is a
  // true tie.
  for (int k = 0; k < 8; ++k) v.push_back(-(2 * k + 1) / 32.0 - 7.0);
  // Decimal values of every size and sign, fixed seed.
  std::mt19937_64 gen(20240611);
  // The standard fixes this generator's sequence, so a given seed draws the same numbers on each
  // run. Separate bit ranges of r pick the digit count, exponent and sign.
  for (int n = 0; n < 150; ++n) {
    const std::uint64_t r = gen();
    const int digits = 1 + static_cast<int>(r % 9);
    const double mant = static_cast<double>((r >> 8) % static_cast<std::uint64_t>(std::pow(10.0, digits)));
    const int ex = static_cast<int>((r >> 40) % 31) - 15;
    // Dividing by 10^digits keeps the size below 10^ex: digits = 3, mant = 457 and ex = 2 give 457
    // * 10^-1 = 45.7.
    const double x = mant * std::pow(10.0, ex - digits);
    v.push_back((r >> 63) ? -x : x);
  }
  return v;
}

std::vector<test_case> test_build_cases() {
  std::vector<test_case> cases;
  const std::vector<long long> ints = {0, 1, -1, 7, -7, 99, 100, -100, 12345, -12345, INT_MAX, INT_MIN,
                                       LLONG_MAX, LLONG_MIN};
  for (long long iv : ints)
    for (int w : {0, 1, 2, 3, 4, 5, 6, 12, 20})
      for (int m : {-1, 0, 1, 3, 5}) {
        if (w > 0 && m > w) continue;  // the runtime refuses Iw.m with m > w
        test_case c{"I", w, m, 0.0, iv, ""};
        // A negative m selects the overload without a minimum digit count; m = 0 is a real
        // request, under which the value zero prints as blanks.
        c.ours = m < 0 ? ffmt::i(iv, w) : ffmt::i(iv, w, m);
        cases.push_back(c);
      }
  for (double x : test_real_values()) {
    for (int w : {0, 1, 2, 3, 4, 5, 6, 8, 10, 12, 20, 45})
      for (int d : {0, 1, 2, 3, 5, 12})
        cases.push_back({"F", w, d, x, 0, ffmt::f(x, w, d)});
    for (int w : {3, 6, 7, 8, 9, 10, 11, 12, 15, 30})
      for (int d : {1, 2, 3, 4, 7, 20}) {
        cases.push_back({"E", w, d, x, 0, ffmt::e(x, w, d)});
        cases.push_back({"PE", w, d, x, 0, ffmt::es(x, w, d)});
      }
    // Zero decimals are tried with PE only: it keeps one digit before the point, while E puts its
    // digits after the point and would have none left.
    for (int w : {5, 10}) cases.push_back({"PE", w, 0, x, 0, ffmt::es(x, w, 0)});
  }
  // 4-byte values go through the float overloads and a 4-byte variable on the Fortran side.
  const std::vector<float> floats = {0.1f, 1.0f / 3.0f, 12.345f, -7.5f, 0.5f, 1e-30f, 3e38f, -1.17549435e-38f,
                                     1e-45f, 65504.0f, 0.0625f};
  // Storing x in the case widens it to double, which is exact even for the subnormal 1e-45f, so
  // narrowing it again gives the same float.
  for (float x : floats) {
    for (int w : {0, 4, 8, 12, 30})
      for (int d : {0, 2, 5, 10}) cases.push_back({"F4", w, d, x, 0, ffmt::f(x, w, d)});
    for (int w : {9, 12, 16})
      for (int d : {2, 4, 8}) {
        cases.push_back({"E4", w, d, x, 0, ffmt::e(x, w, d)});
        cases.push_back({"PE4", w, d, x, 0, ffmt::es(x, w, d)});
      }
  }
  return cases;
}

// Returns what the command writes to standard output, or an empty string if it cannot be started.
// The exit status is dropped, so callers must judge success by other signs.
std::string test_run(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

}  // namespace

// Every case is formatted by us and by the Fortran runtime (a small program compiled now with gfortran),
// and the two must agree to the character.
TEST(fortran_format, matches_gfortran_character_for_character) {
  const std::vector<test_case> cases = test_build_cases();

  std::string tmpl = (fs::temp_directory_path() / "zefrin_ffmt_XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  const fs::path dir = tmpl;
  // A destructor does the cleanup because a failed ASSERT returns from the test early.
  struct remove_at_end {
    fs::path p;
    ~remove_at_end() { fs::remove_all(p); }
  } cleanup{dir};
  const fs::path src = fs::path(ZEFRIN_TEST_SOURCE_DIR) / "tests/unit/utilities/fortran_format_reference.f90";
  const fs::path exe = dir / "reference";
  // The quotes keep a path with blanks as one shell argument, and 2>&1 brings the compiler's
  // messages into the captured log.
  const std::string compile = "gfortran -O0 -o '" + exe.string() + "' '" + src.string() + "' 2>&1";
  const std::string compile_log = test_run(compile);
  // The directory is new, so an existing executable can only come from this compilation.
  ASSERT_TRUE(fs::exists(exe)) << "gfortran could not build the reference program:\n" << compile_log;

  const fs::path input = dir / "cases.txt";
  {
    // The enclosing block closes the stream, which flushes the last cases to disk before the
    // reference program reads them.
    std::ofstream in(input);
    char line[80];
    for (const auto& c : cases) {
      // The double travels as its bit pattern in hexadecimal, 0.5 as 3FE0000000000000, so no
      // decimal conversion can disturb a NaN, a negative zero or a subnormal.
      std::uint64_t bits;
      std::memcpy(&bits, &c.x, sizeof bits);
      std::snprintf(line, sizeof line, "%-4s %4d %4d %016" PRIX64 " %20lld\n", c.desc.c_str(), c.w, c.d, bits,
                    c.iv);
      in << line;
    }
  }
  std::istringstream ref(test_run("'" + exe.string() + "' < '" + input.string() + "'"));

  int mismatches = 0;
  std::string line;
  for (const auto& c : cases) {
    ASSERT_TRUE(std::getline(ref, line)) << "the reference program stopped early at " << test_describe(c);
    ASSERT_GE(line.size(), 2u);
    // The reference line has one delimiter at each end, which keeps blanks in the field visible.
    // Removing both leaves the bare field, and a line of just two characters gives an empty one.
    const std::string theirs = line.substr(1, line.size() - 2);
    // The count rises on each mismatch, but only the first 25 are printed; the check after the
    // loop reports the total.
    if (theirs != c.ours && ++mismatches <= 25)
      ADD_FAILURE() << test_describe(c) << ": ours \"" << c.ours << "\", gfortran \"" << theirs << "\"";
  }
  EXPECT_EQ(mismatches, 0) << "of " << cases.size() << " cases";
}

// The forms that layouts depend on most, stated here so a fault shows without the reference program.
TEST(fortran_format, key_forms) {
  const double inf = std::numeric_limits<double>::infinity();
  struct row {
    std::string got, want;
  };
  // A leading zero is dropped when the width lacks room for it, and a field that still does not
  // fit becomes stars. Rounding comes first: 99.995 turns into 100.00, six characters for a width
  // of five. The tie 0.25 goes to the even digit, 0.2. A three-digit exponent takes the place of
  // the letter E, as in +100.
  const row rows[] = {
      {ffmt::f(0.5, 3, 1), "0.5"},          {ffmt::f(0.5, 2, 1), ".5"},
      {ffmt::f(-0.5, 3, 1), "-.5"},         {ffmt::f(-0.0, 5, 2), "-0.00"},
      {ffmt::f(-0.001, 5, 2), "-0.00"},     {ffmt::f(0.25, 4, 1), " 0.2"},
      {ffmt::f(99.995, 5, 2), "*****"},     {ffmt::f(0.4, 1, 0), "*"},
      {ffmt::f(2.5, 3, 0), " 2."},          {ffmt::f(-0.5, 0, 2), "-.50"},
      {ffmt::e(0.1e100, 11, 4), " 0.1000+100"}, {ffmt::e(1.2345, 9, 4), ".1234E+01"},
      {ffmt::e(0.99995, 10, 3), " 0.100E+01"},  {ffmt::es(-1.2345, 11, 4), "-1.2345E+00"},
      {ffmt::es(1.2345, 10, 4), "1.2345E+00"},  {ffmt::es(-1.2345, 10, 4), "**********"},
      {ffmt::i(0, 5, 0), "     "},        {ffmt::i(-5, 4, 3), "-005"},
      {ffmt::i(-5, 3, 3), "***"},           {ffmt::i(-123, 0), "-123"},
      {ffmt::f(std::nan(""), 8, 2), "     NaN"}, {ffmt::f(inf, 8, 2), "Infinity"},
      {ffmt::f(-inf, 8, 2), "    -Inf"},    {ffmt::f(-inf, 9, 2), "-Infinity"},
      {ffmt::f(-inf, 3, 2), "***"},         {ffmt::e(std::nan(""), 2, 1), "**"},
      {ffmt::a("ab", 5), "   ab"},          {ffmt::a("abcd", 2), "ab"},
      {ffmt::left("ab", 5), "ab   "},       {ffmt::left("abcdef", 3), "abc"},
  };
  for (const auto& r : rows) EXPECT_EQ(r.got, r.want);
}
