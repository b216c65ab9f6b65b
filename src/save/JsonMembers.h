// Appending members to an insertion-ordered JSON object without copying the
// members it already holds.
//
// The members of an ordered_json object are pairs with a constant key, so the
// vector that holds them cannot move them when it grows: it copies every one,
// subtree and all. Writers that build a document member by member (a section
// whose first member is a long list, an object record) grow the list here
// instead, copying only the keys and moving the values.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tdm::save {

// Makes room for one more member of a full list: twice its room, at least 4,
// with the values moved. The slow path of AppendMember.
void GrowFullMembers(nlohmann::ordered_json::object_t& members);

// Appends a null member named `key` to `members` and returns it; the caller
// knows the key is new (no search is made). A full list first grows by
// GrowFullMembers, so the nodes inside the earlier members stay where they
// are. Inline: writers append members by the thousand.
inline nlohmann::ordered_json& AppendMember(nlohmann::ordered_json::object_t& members, std::string_view key) {
    if (members.size() == members.capacity()) {
        GrowFullMembers(members);
    }
    members.emplace_back(std::string(key), nullptr);
    return members.back().second;
}

}  // namespace tdm::save
