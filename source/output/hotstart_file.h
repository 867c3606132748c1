// Files whose loss would lose a run (the hot-start file, the statistics file) are never changed in place:
// the new contents go into a new file with a unique name in the same folder, which is checked and synced
// and then renamed over the old one.
#pragma once

#include <functional>
#include <string>

namespace zefrin {

// Makes a temporary beside file (create_temporary_beside): an empty ORVID file, or a copy of file when
// keep_contents is set and file exists; write(temporary) fills it (the dataset writers may stop the run:
// that is caught); check (when given) must accept it. Then it replaces file in one rename. True on
// success; on any failure the temporary file is removed, file is left as it was, and false is returned.
bool replace_file_whole(const std::string& file, bool keep_contents,
                        const std::function<void(const std::string&)>& write,
                        const std::function<bool(const std::string&)>& check = nullptr);

}  // namespace zefrin
