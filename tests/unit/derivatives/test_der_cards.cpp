// Defaults and cards of the derivative component.
#include <filesystem>
#include <string>

#include "input/card_file.h"
#include "test_der_fixture.h"

namespace zefrin {
namespace {

class test_der_cards : public test_der {
 protected:
  // Offers every line to der_cards as the card loop does; each must be claimed, leaving f after its line.
  static void test_read_cards(const std::string& text) {
    card_file f = card_file::from_text("test.zfcards", text);
    while (!f.at_end()) {
      std::string keyword;
      list_read(f, text_item{keyword, 37});
      const int next = f.next_line_number();
      bool found = false;
      der_cards(f, keyword, found);
      EXPECT_TRUE(found) << keyword;
      EXPECT_EQ(f.next_line_number(), next) << keyword;
    }
  }
  // Runs the cards, which must stop the run; returns what went to the console.
  std::string test_console_error_of(const std::string& text) {
    ::testing::internal::CaptureStdout();
    EXPECT_THROW(test_read_cards(text), run_stopped) << text;
    return ::testing::internal::GetCapturedStdout();
  }
};

TEST_F(test_der_cards, defaults) {
  der_def.idergrad = 7;
  der_def.invdistpow = 0;
  der_def.islopelim = 4;
  der_default();
  EXPECT_EQ(der_def.idergrad, 2);
  EXPECT_EQ(der_def.invdistpow, 1);
  EXPECT_EQ(der_def.islopelim, 0);
}

TEST_F(test_der_cards, values_set_the_settings) {
  struct row {
    const char* text;
    int idergrad, invdistpow, islopelim;
  };
  const row rows[] = {
      {"SPATIAL_DERIVATIVE CBWLSFS", 6, 1, 0},
      {"SPATIAL_DERIVATIVES CELL-BASED_WEIGHTED-LEAST-SQUARES", 6, 1, 0},
      {"SPATIAL_DERIVATIVE_SCHEME CBGG", 1, 1, 0},
      {"SPATIAL_DERIVATIVE_METHOD CELL_BASED_GREEN_GAUSS", 1, 1, 0},
      {"SPATIAL_DERIVATIVE_METHOD CELL-BASED_GREEN-GAUSS", 1, 1, 0},
      {"SPATIAL_DERIVATIVE_METHOD CELL-BASED_GREEN-GAUSS_CELL-RECON", 2, 1, 0},
      {"SPATIAL_DERIVATIVE CBFD\nSPATIAL_DERIVATIVE CBGGCR", 2, 1, 0},  // a later card overrides
      {"SPATIAL_DERIVATIVE CELL-BASED_FINITE-DIFFERENCE", 8, 1, 0},
      {"INVERSE_DISTANCE_POWER 5", 2, 2, 0},
      {"INVERSE_DISTANCE_POWER -3", 2, 0, 0},
      {"INVERSE_DISTANCE_POWER 2", 2, 2, 0},
      {"SLOPE_LIMITER VAN_ALBADA", 2, 1, 3},
      {"SLOPE_LIMITER LCDV", 2, 1, 8},
      {"SLOPE_LIMITER BJ\nSLOPE_LIMITER SUPERBEE", 2, 1, 5},  // an unknown name leaves the value
      {"SLOPE_LIMITER minmod", 2, 1, 0},                      // names are matched exactly
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.text);
    der_default();
    test_read_cards(r.text);
    EXPECT_EQ(der_def.idergrad, r.idergrad);
    EXPECT_EQ(der_def.invdistpow, r.invdistpow);
    EXPECT_EQ(der_def.islopelim, r.islopelim);
  }
}

TEST_F(test_der_cards, other_cards_are_not_claimed) {
  card_file f = card_file::from_text("test.zfcards", "SLOPE_LIMITERS MINMOD\n");
  std::string keyword;
  list_read(f, text_item{keyword, 37});
  bool found = true;
  der_cards(f, keyword, found);
  EXPECT_FALSE(found);
  EXPECT_EQ(der_def.islopelim, 0);
  EXPECT_EQ(f.next_line_number(), 2);
}

TEST_F(test_der_cards, unknown_scheme_stops_on_the_console_only) {
  test_take_log();
  const std::string out = test_console_error_of("SPATIAL_DERIVATIVE_SCHEME cbgg\n");
  EXPECT_NE(out.find("ERROR: Invalid spatial derivative method or scheme"), std::string::npos) << out;
  // The card, the word and the line, and the words taken.
  EXPECT_NE(out.find("  SPATIAL_DERIVATIVE_SCHEME cbgg, line 1 of "), std::string::npos) << out;
  EXPECT_NE(out.find("  The schemes are CBGG, CBGGCR, CBWLSFS and CBFD (upper case)"), std::string::npos) << out;
  EXPECT_FALSE(std::filesystem::exists(diag_def.dgfile));
}

// Schemes for which no coefficients exist would leave every gradient zero: they are refused, naming the word.
TEST_F(test_der_cards, schemes_without_coefficients_are_refused) {
  for (const char* w : {"CBGGFR", "CELL-BASED_GREEN-GAUSS_FACE-RECON", "CBGGLR", "CELL-BASED_GREEN-GAUSS_LINEAR",
                        "NBGG", "NODE-BASED_GREEN-GAUSS", "CBWLSNS", "EXTENDED_CELL-BASED_LEAST-SQUARES"}) {
    SCOPED_TRACE(w);
    der_default();
    const std::string out = test_console_error_of(std::string("SPATIAL_DERIVATIVE ") + w + "\n");
    EXPECT_NE(out.find("ERROR: Invalid spatial derivative method or scheme"), std::string::npos) << out;
    EXPECT_NE(out.find(std::string("  Scheme ") + w + " is not available"), std::string::npos) << out;
    EXPECT_EQ(der_def.idergrad, 2);
  }
}

TEST_F(test_der_cards, missing_value_is_an_error) {
  test_take_log();
  EXPECT_THROW(test_read_cards("SLOPE_LIMITER\n"), run_stopped);
  EXPECT_NE(test_take_log().find("SLOPE_LIMITER"), std::string::npos);
}

}  // namespace
}  // namespace zefrin
