#include "save/oldsave/RecordGroup.h"

namespace tdm::convert {

const LabelledRecord* RecordGroup::Find(std::string_view label) const {
    for (const LabelledRecord& record : records) {
        if (record.label == label) {
            return &record;
        }
    }
    return nullptr;
}

}  // namespace tdm::convert
