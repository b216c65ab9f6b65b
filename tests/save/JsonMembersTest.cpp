#include "save/JsonMembers.h"

#include <gtest/gtest.h>

#include <string>

namespace tdm::save {
namespace {

using nlohmann::ordered_json;

// Members appended past several growths keep their order and values, and a
// list written into the first member is moved along, not copied: its
// elements stay at their addresses.
TEST(JsonMembersTest, GrowthKeepsOrderValuesAndTheNodesOfEarlierMembers) {
    struct Case {
        const char* name;
        std::size_t reserved;  // room before the first append; 1 is what the library's operator[] leaves
    };
    for (const Case c : {Case{"empty", 0}, Case{"one member's room", 1}, Case{"odd room", 3}}) {
        SCOPED_TRACE(c.name);
        ordered_json document = ordered_json::object();
        auto& members = document.get_ref<ordered_json::object_t&>();
        members.reserve(c.reserved);
        ordered_json& boats = AppendMember(members, "boats");
        for (int i = 0; i < 100; ++i) boats.push_back({{"guests", i}});
        const ordered_json* first_boat = &boats[0];
        std::string expected = document.dump();
        expected.pop_back();
        for (int i = 0; i < 17; ++i) {
            AppendMember(members, "m" + std::to_string(i)) = i;
            expected += ",\"m" + std::to_string(i) + "\":" + std::to_string(i);
        }
        expected += "}";
        EXPECT_EQ(document.dump(), expected);
        EXPECT_EQ(&document["boats"][0], first_boat);
    }
}

}  // namespace
}  // namespace tdm::save
