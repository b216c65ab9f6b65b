// The built-in table of released executables.
//
// The digests of the original releases' Lidoria.exe are not known to this
// project, so the four entries keep empty digests, which no SHA-256 text
// equals. A user's own executable is registered through TDM_KNOWN_EXECUTABLES
// (RegisteredKnownExecutables), whose entries go in front of these.
#include "convert/InstallationIdentity.h"

#include <array>

namespace tdm::convert {

std::span<const KnownExecutable> KnownExecutables() {
    static const std::array<KnownExecutable, 4> table = {{
        {"", 0},  // the digital release
        {"", 1},  // the CD release, first executable
        {"", 1},  // the CD release, second executable
        {"", 1},  // the CD release, third executable
    }};
    return table;
}

}  // namespace tdm::convert
