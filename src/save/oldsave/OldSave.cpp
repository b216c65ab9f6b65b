/*
 * Finds a section by linear scan; the pointer returned lasts only while `sections` stays
 * unchanged.
 */
#include "save/oldsave/OldSave.h"

namespace tdm::convert {

const RecordGroup* OldSave::FindSection(std::string_view name) const {
    for (const RecordGroup& section : sections) {
        if (section.name == name) {
            return &section;
        }
    }
    return nullptr;
}

}  // namespace tdm::convert
