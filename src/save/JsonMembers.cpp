#include "save/JsonMembers.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace tdm::save {

namespace {

// The room a grown object starts with: most objects of a record hold a few
// members.
constexpr std::size_t kFirstMemberRoom = 4;

}  // namespace

void GrowFullMembers(nlohmann::ordered_json::object_t& members) {
    nlohmann::ordered_json::object_t grown;
    grown.reserve(std::max(kFirstMemberRoom, members.capacity() * 2));
    for (auto& member : members) {
        grown.emplace_back(member.first, std::move(member.second));
    }
    members.swap(grown);
}

}  // namespace tdm::save
