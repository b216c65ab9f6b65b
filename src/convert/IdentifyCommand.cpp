/*
 * Prints which known executable build and data revision an installation directory holds, followed
 * by the file hashes that identified it. The table of known executables is loaded first, because
 * the identification looks the executable's hash up in it.
 */
#include <filesystem>
#include <memory>
#include <vector>

#include "convert/InstallationIdentity.h"
#include "convert/ToolCommands.h"
#include "convert/source/DirectorySource.h"

namespace tdm::convert {

int IdentifyCommand(CommandWords words, std::ostream& out, std::ostream& err) {
    std::string error;
    std::vector<KnownExecutable> table;
    if (!RegisteredKnownExecutables(table, error)) {
        err << "error: " << error << '\n';
        return 1;
    }
    InstallationIdentity identity;
    bool identified = false;
    {
        // The source lives only in this block; the results are declared outside it and outlast it.
        const std::unique_ptr<ByteSource> source = OpenDirectorySource(std::filesystem::path(words[1]));
        identified = IdentifyInstallation(*source, identity, error, table);
    }
    if (!identified) {
        err << "error: " << error << '\n';
        return 1;
    }
    out << "exe  " << ExeBuildName(identity.exe_build) << '\n'
        << "data " << DataRevisionName(identity.data_revision) << '\n';
    // On success there are two entries. The sprite header is listed under its fixed installation
    // path even when it was taken from a cabinet.
    for (const auto& [path, hash] : identity.file_hashes) {
        out << "sha256 " << hash << ' ' << path << '\n';
    }
    return 0;
}

}  // namespace tdm::convert
