/*
 * Checks how the helpers cut a file name into folder, base and extension, measure, recase and
 * unquote strings, and delete files. Most cases are table rows run in a loop that streams the
 * input, so a failing row names itself. The deletion test works in a temporary directory of its
 * own.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "utilities/file_helpers.h"

using namespace zefrin;

TEST(file_helpers, fileparts_splits_folder_base_and_extension) {
  struct row {
    const char* name;
    const char* folder;
    const char* base;
    const char* ext;
  };
  const row rows[] = {
      {"C:\\runs\\bay.zfcards", "C:\\runs\\", "bay", "zfcards"},
      {"bay.zfcards", "", "bay", "zfcards"},
      {"a.b.c", "", "a.b", "c"},
      {"runs/old.set/grid", "runs/old.set/", "grid", ""},
      {"grid.", "", "grid", ""},
      {".dat", "", "", "dat"},
      {"dir/", "dir/", "", ""},
      {"     ", "", "", ""},
      {"runs/bay.zfcards   ", "runs/", "bay", "zfcards"},  // trailing blanks never reach the parts
      {"my runs/my bay .h5", "my runs/", "my bay", "h5"},   // a blank inside the name does
      {"  lead.txt", "", "  lead", "txt"},
  };
  for (const row& r : rows) {
    // Starting from "x" makes a part that fileparts leaves unassigned fail where the table wants
    // an empty string.
    std::string folder = "x", base = "x", ext = "x";
    fileparts(r.name, folder, base, ext);
    EXPECT_EQ(folder, r.folder) << r.name;
    EXPECT_EQ(base, r.base) << r.name;
    EXPECT_EQ(ext, r.ext) << r.name;
    EXPECT_EQ(filepath(r.name), r.folder) << r.name;
  }
}

TEST(file_helpers, fileext_searches_after_the_first_separator) {
  struct row {
    const char* name;
    const char* ext;
  };
  const row rows[] = {
      {"C:\\runs\\bay.zfcards", "zfcards"},
      {"bay.zfcards", "zfcards"},
      {"a.b.c", "c"},
      {"grid.", ""},
      {"runs/grid_grid.h5  ", "h5"},
      {"C:\\old.set\\grid", "set\\grid"},  // fileparts gives no extension here
      {"runs/old.set/grid", "set/grid"},
      {"/abs/path/file", ""},
  };
  for (const row& r : rows) EXPECT_EQ(fileext(r.name), r.ext) << r.name;
}

TEST(file_helpers, case_and_underscores_change_in_place) {
  std::string s = "On_off Zone_A é";
  uppercase(s);
  EXPECT_EQ(s, "ON_OFF ZONE_A é");  // non-ASCII letters stay
  lowercase(s);
  EXPECT_EQ(s, "on_off zone_a é");
  remove_underscores(s);
  EXPECT_EQ(s, "on off zone a é");
  // The result is the position of the last nonblank character, so leading blanks count: two blanks
  // plus the four characters of "ab c" give 6.
  EXPECT_EQ(trimspace("  ab c   "), 6);
  EXPECT_EQ(trimspace(""), 0);
  EXPECT_EQ(rtrim_blanks(" a\t "), " a\t");  // only the blank counts
}

TEST(file_helpers, removequotes_keeps_the_first_quoted_part) {
  struct row {
    const char* in;
    const char* out;
  };
  const row rows[] = {
      {"\"my file.dat\"", "my file.dat"},
      {"no quotes", "no quotes"},
      {"one \" quote", "one \" quote"},
      {"\"a\" and \"b\"", "a"},
      {"ends with \"", "ends with \""},
      {"'single'", "'single'"},
  };
  for (const row& r : rows) {
    std::string s = r.in;
    removequotes(s);
    EXPECT_EQ(s, r.out) << r.in;
  }
}

TEST(file_helpers, delete_file_removes_files_only) {
  namespace fs = std::filesystem;
  std::string tmpl = (fs::temp_directory_path() / "zefrin_delete_XXXXXX").string();
  // mkdtemp writes the real name over the X's, so it needs the string's own buffer, and dir may be
  // taken from tmpl only afterwards.
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  const fs::path dir = tmpl;
  fs::create_directories(dir / "sub");
  const fs::path f = dir / "tmp.h5";
  // The unnamed stream closes at the end of this statement, so the file is complete before it is
  // deleted.
  std::ofstream(f) << "x";
  delete_file(f.string() + "  ");
  EXPECT_FALSE(fs::exists(f));
  delete_file((dir / "missing.h5").string());  // nothing to do, nothing reported
  // sub is left empty on purpose: a plain filesystem remove would succeed on an empty directory,
  // so this row shows that directories are spared.
  delete_file((dir / "sub").string());
  EXPECT_TRUE(fs::exists(dir / "sub"));
  fs::remove_all(dir);
}
