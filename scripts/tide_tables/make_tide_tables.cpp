// Writes source/boundaries/tide_tables.cpp, the yearly nodal factors and equilibrium arguments of the
// constituent table, from tide_year_rule_rounded to standard output. Run through scripts/make-tide-tables
// after a change of the rule; the tide tests check that the compiled tables are the rule.
#include <iomanip>
#include <iostream>

#include "boundaries/tide_lib.h"

int main() {
  using namespace zefrin::tide_lib;
  std::ostream& out = std::cout;
  out << "// Yearly nodal factors and equilibrium arguments (degrees) at 0 h on 1 January, " << tide_year1 << "-"
      << tide_year2 << ",\n// written by scripts/make-tide-tables from tide_year_rule_rounded: do not edit.\n"
      << "#include \"boundaries/tide_lib.h\"\n\nnamespace zefrin::tide_lib {\n\n// clang-format off\n";
  for (int table = 0; table < 2; ++table) {
    out << "const float " << (table == 0 ? "tide_nodal_table" : "tide_equil_table")
        << "[tide_nyears][ntidecon + 1] = {\n";
    for (int year = tide_year1; year <= tide_year2; ++year) {
      double f[ntidecon + 1], v[ntidecon + 1];
      tide_year_rule_rounded(year, f, v);
      out << "    {" << year << ".0f";
      for (int k = 1; k <= ntidecon; ++k)
        out << ", " << std::fixed << std::setprecision(3) << (table == 0 ? f[k] : v[k]) << "f";
      out << "},\n";
    }
    out << "};\n";
  }
  out << "// clang-format on\n\n}  // namespace zefrin::tide_lib\n";
  return out ? 0 : 1;
}
