/*
 * Keeps one row per class id and copies it in and out, so a row already fetched does not follow
 * later changes.
 */
#include "object/ObjectRecordTable.h"

#include <array>

#include "object/Manager.h"

namespace tdm::object {

namespace {

// Built on first call, so it is ready even during another file's static initialisation.
std::array<ObjectRecordRow, kMaxClassId + 1>& Rows() {
    static std::array<ObjectRecordRow, kMaxClassId + 1> rows{};
    return rows;
}

}  // namespace

void SetObjectRecordRow(std::uint8_t class_id, const ObjectRecordRow& row) {
    if (class_id >= 1 && class_id <= kMaxClassId) {
        Rows()[class_id] = row;
    }
}

ObjectRecordRow GetObjectRecordRow(std::uint8_t class_id) {
    if (class_id >= 1 && class_id <= kMaxClassId) {
        return Rows()[class_id];
    }
    return {};
}

}  // namespace tdm::object
