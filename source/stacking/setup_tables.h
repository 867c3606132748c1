// The run set-up's phase tables: which component routines run, in which order and under which
// condition. prestart() walks them; a component enters them when it is built.
#pragma once

#include <string>
#include <vector>

namespace zefrin {

class card_file;

struct setup_step {
  const char* name;
  void (*run)();
  bool (*when)() = nullptr;  // runs only when this holds; always when absent
};

struct card_step {
  const char* name;
  void (*cards)(card_file& ctl, const std::string& keyword, bool& found);
};

const std::vector<setup_step>& default_steps();
const std::vector<card_step>& card_steps();
const std::vector<setup_step>& init_steps();
const std::vector<setup_step>& restart_steps();
const std::vector<setup_step>& print_steps();

}  // namespace zefrin
