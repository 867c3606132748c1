#include "input/card_dataset.h"

#include <filesystem>
#include <string>

#include "input/card_values.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/run_files.h"

namespace zefrin {

namespace {

// Preset of an item, left in place when the line holds no such item (a line end or a lone slash first).
// No line holds a line end, so no item can equal it.
const std::string not_read = "\n";

}  // namespace

void card_dataset(card_file& f, std::string_view defaultfile, std::string_view folder, std::string& file,
                  std::string& path) {
  std::string line = reread_card_line(f);
  if (line.size() > 400) line.resize(400);

  std::string keyword, item = not_read;
  // A blank name ("" or a quote the line ends in) names neither a file nor a path of the default file.
  if (list_read_text(line, text_item{keyword, 37}, item) != io_ok || item == not_read || rtrim_blanks(item).empty())
    diag_lib::diag_print_error("Could not read dataset card: ", keyword);

  std::string dir, base, ext;
  fileparts(item, dir, base, ext);
  if (ext.empty()) {
    // A dataset path in the caller's default file.
    path = item;
    file = std::string(defaultfile);
    return;
  }
  // Compared as written: "H5" is not an ORVID file here.
  if (ext.starts_with("h5")) {
    std::string kw2, item2, dspath = not_read;
    if (list_read_text(line, text_item{kw2, 37}, item2, dspath) == io_ok && dspath != not_read) {
      path = dspath;
    } else if (!keyword.starts_with("INITIAL_STARTUP_FILE")) {
      diag_lib::diag_print_warning("Path not specified for dataset card: ", keyword);
    }
  }
  file = name_in_folder(item, folder);
  note_named(file, card_where(f, keyword), false);
  note_input(file);
  if (!file_exists(file)) diag_lib::diag_print_error("Could not find file: ", file, "  Named by " + card_where(f, keyword));
}

}  // namespace zefrin
