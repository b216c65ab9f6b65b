#include "convert/SpriteArchive.h"

namespace tdm::convert {

// The guest-script reader is not part of the importer yet: an installation
// without guest scripts gets no tone groups, one with them is refused rather
// than converted without its tone groups.
bool CollectToneGroups(const std::vector<std::vector<std::uint8_t>>& scripts,
                       std::map<std::string, std::int32_t>& tone_groups, std::string& error) {
    tone_groups.clear();
    if (!scripts.empty()) {
        error = "guest set: the guest scripts cannot be read yet";
        return false;
    }
    return true;
}

}  // namespace tdm::convert
