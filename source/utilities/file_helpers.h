// File-name and text helpers shared by every component. Texts hold their trimmed values (see
// docs/ARCHITECTURE.md); "length" below means the length without trailing blanks, and only the blank
// character counts as one.
// Both "\" and "/" separate folders, so names written on either platform split alike.
#pragma once

#include <string>
#include <string_view>

namespace zefrin {

// The text without its trailing blanks (leading blanks stay).
std::string rtrim_blanks(std::string_view s);

// Splits a name at its last separator and at the last "." after it. folder keeps its trailing
// separator; the extension has no dot. Missing parts are empty.
void fileparts(std::string_view name, std::string& folder, std::string& base, std::string& ext);

// The folder part alone, with its trailing separator (empty when there is none).
std::string filepath(std::string_view name);

// The extension after the last "." that follows the FIRST separator (the first "\", or when there is
// none the first "/"): for "C:\old.set\grid" this gives "set\grid", where fileparts gives no extension.
std::string fileext(std::string_view name);

// In place, over the text's length: "_" to blank; ASCII letters to upper or lower case.
void remove_underscores(std::string& s);
void uppercase(std::string& s);
void lowercase(std::string& s);

// Length without trailing blanks.
int trimspace(std::string_view s);

// Replaces the text by what stands between its first pair of double quotes; unchanged when there is no
// such pair.
void removequotes(std::string& s);

// The one rule for a file name that a card or an input file gives: an absolute name is taken as given, a
// relative one ("../" included) from the folder of the file that names it (folder with its trailing
// separator; empty for the working folder). A blank name stays blank: nothing is named.
std::string name_in_folder(std::string_view name, std::string_view folder);

// A name in folder (with its trailing separator) as the file in folder gave it, without the folder; any
// other name whole. The set-up summaries show the names of the cards so.
std::string name_as_given(std::string_view file, std::string_view folder);

// True when a file (not a folder) of that name exists.
bool file_exists(const std::string& name);

// Deletes the file when it exists; never reports anything, and a file that cannot be deleted stays.
void delete_file(const std::string& name);

// A file replaced whole is written first under a temporary name beside it: the file's name followed by
// temporary_infix and six random letters or digits, a form no user file is expected to take. A run killed
// meanwhile leaves it behind; the clean-up of later runs removes only names of that form.
inline constexpr std::string_view temporary_infix = ".zefrin-partial-";

// Creates a new empty temporary of that form beside file, with the permissions of any file the user creates,
// and opens it for writing on fd. Returns its name, or an empty name (fd -1) when it cannot be made.
std::string create_temporary_beside(const std::string& file, int& fd);

// True when name, a file name without folder, is a temporary of the file named base (without folder).
bool is_temporary_of(std::string_view name, std::string_view base);

// Room on the disk for bytes more of file, taken before a library that writes in place (HDF5) appends to
// it: a write that fails half-way on a full disk leaves the file's own records pointing past its end, and
// the whole file unreadable. An existing file gets the blocks reserved past its end (its size does not
// change, and the writes that follow land in them); for a new file, or where the file system reserves
// nothing, the free space of its folder is compared. False when the room is not there.
bool reserve_file_space(const std::string& file, long long bytes);

// Gives back what reserve_file_space reserved and the write did not use (the blocks past the end).
void release_file_space(const std::string& file, long long bytes);

}  // namespace zefrin
