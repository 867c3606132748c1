#include "input/card_bid.h"

#include <climits>
#include <filesystem>
#include <string>

#include "input/bndpath2id.h"
#include "utilities/diag_lib.h"
#include "input/card_values.h"
#include "utilities/file_helpers.h"
#include "utilities/run_files.h"

namespace zefrin {

namespace {

// Preset of an item, left in place when the card holds no such item (a lone slash first).
const std::string not_read = "\n";

}  // namespace

void card_bid(card_file& ctl, std::string_view folder, std::string& file, std::string& path, int& id) {
  ctl.backspace();
  const int cardline = ctl.next_line_number();
  std::string keyword, item = not_read, pathitem = not_read;
  // Read from the file: items missing on the card line are taken from the following lines.
  const int status = list_read(ctl, text_item{keyword, 37}, item, pathitem);
  // A blank name ("" or a quote the line ends in) names no file.
  if (status != io_ok || item == not_read || pathitem == not_read || rtrim_blanks(item).empty())
    diag_lib::diag_print_error("Could not read Boundary ID card: ", keyword,
                               "  The card needs a file and a cell string path or number",
                               "  File: " + ctl.name() + ", line " + std::to_string(cardline));
  path = pathitem;
  // The one rule for names: absolute as given, relative from the folder of the file that names it.
  file = name_in_folder(item, folder);
  const std::string where = card_where(ctl, keyword, cardline);
  note_named(file, where, false);
  note_input(file);
  if (!file_exists(file)) diag_lib::diag_print_error("Could not find Boundary ID file: ", file, "  Named by " + where);

  std::string dir, base, ext;
  fileparts(file, dir, base, ext);

  lowercase(ext);
  if (ext == "h5") {
    bndpath2id(path, id);
  } else if (ext == "2dm" || ext == "bid") {
    long long x = 0;
    std::string num = not_read;
    if (list_read_text(path, num) != io_ok || num == not_read || !parse_int_item(num, x) || x < INT_MIN ||
        x > INT_MAX)
      diag_lib::diag_print_error("Could not read the boundary string number: ", path,
                                 "  Boundary ID file: " + file);
    id = static_cast<int>(x);
  } else {
    diag_lib::diag_print_error("Unsupported Boundary ID File type: ", file, "  File must be *.h5, *.2dm, or *.bid");
  }
}

}  // namespace zefrin
