// The card a misspelt keyword is near: the edit distance and the choice of the one near card.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "input/card_names.h"

namespace zefrin {
namespace {

TEST(card_names, edit_distance_counts_each_kind_of_edit_once) {
  struct row {
    const char* a;
    const char* b;
    int d;
  };
  for (const row& r : {row{"HYDRO_TIMESTEP", "HYDRO_TIMESTEP", 0}, row{"HYDRO_TIMESTE", "HYDRO_TIMESTEP", 1},
                       row{"HYDRO_TIMESTEPP", "HYDRO_TIMESTEP", 1}, row{"HYDRO_TIMESTAP", "HYDRO_TIMESTEP", 1},
                       row{"HYDRO_TIMSETEP", "HYDRO_TIMESTEP", 1}, row{"HDYRO_TIMSETEP", "HYDRO_TIMESTEP", 2},
                       row{"", "ABC", 3}, row{"ABC", "", 3}, row{"CA", "ABC", 3}}) {
    EXPECT_EQ(card_edit_distance(r.a, r.b), r.d) << r.a << " / " << r.b;
    EXPECT_EQ(card_edit_distance(r.b, r.a), r.d) << r.b << " / " << r.a;
  }
}

TEST(card_names, the_one_card_within_two_edits_is_named) {
  const auto& cards = known_cards();
  ASSERT_GT(cards.size(), 500u);  // the tables of docs/CARDS.md
  for (const char* c : {"HYDRO_TIMESTEP", "WSE_OUT_TIMES_LIST", "STEERING_INTERVAL", "RUBBLE_MOUND_BEGIN"})
    EXPECT_NE(std::find(cards.begin(), cards.end(), c), cards.end()) << c;
  EXPECT_NE(std::find(known_block_words().begin(), known_block_words().end(), "WSE_CURVE"), known_block_words().end());
  struct row {
    const char* word;
    const char* near;
    bool block_words;
  };
  for (const row& r : {row{"WSE_OUT_TIMES_LST", "WSE_OUT_TIMES_LIST", false},
                       row{"hydro_timestep", "HYDRO_TIMESTEP", false},  // a card in lower case is near it
                       row{"HYDRO_TIMSETPE", "HYDRO_TIMESTEP", false},
                       row{"HYDRO_TIMESTEP", "", false},                // a card is no mistake
                       row{"HDRO_TIMSETPE", "", false},                 // three edits away
                       row{"XYZZY_CARD", "", false},
                       row{"XED_OUT_TIMES_LIST", "", false},            // one edit from SED_ and BED_...
                       row{"WSE_CURV", "", false},                      // a block word, not a card ...
                       row{"WSE_CURV", "WSE_CURVE", true}}) {           // ... found among the block words
    EXPECT_EQ(nearest_card(r.word, r.block_words), r.near) << r.word;
  }
}

}  // namespace
}  // namespace zefrin
