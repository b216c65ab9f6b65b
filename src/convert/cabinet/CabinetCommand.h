// The `cabinet` tool command: list, verify or extract the files of the CDs'
// InstallShield cabinet, opened from the file-system path of its data1.hdr.
#pragma once

#include <ostream>
#include <string_view>

#include "convert/ToolCommand.h"

namespace tdm::convert {

// Runs one of
//   {"cabinet", "list", <data1.hdr>}
//   {"cabinet", "verify", <data1.hdr>}
//   {"cabinet", "extract", <data1.hdr>, <file group>, <output directory>}
// and returns the exit code: 0 on success; 1 after an error line on `err`
// (a header that cannot be opened, any stored file failing its size or MD5
// check in verify, an unsafe path or a failed write in extract, a group with
// no stored files). The dispatcher passes only these shapes; any other is a
// broken invariant. Extract writes only inside the output directory: a stored
// path that is absolute, has a "." or ".." component or would lead outside it
// (through a symbolic link already there) stops the command before anything is
// written for that file; files extracted before a failure stay.
int CabinetCommand(CommandWords words, std::ostream& out, std::ostream& err);

}  // namespace tdm::convert
