// The read context of a load: the code-page converter in both code pages and
// the catalogue lookups, which share the index they were built from.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "save/SaveReadContext.h"

namespace tdm::save {
namespace {

world_save::ReadContext ContextFor(const char* language, SharedCatalogIndex index = nullptr) {
    SaveOrigin origin;
    origin.language = language;
    origin.object_states = {{3, "STATE_SIT"}};
    return MakeReadContext(origin, std::move(index));
}

TEST(SaveReadContextTest, TextConvertsToTheByteOfThePacksCodePageOrFails) {
    struct Case {
        const char* language;
        const char* utf8;
        bool ok;
        std::string bytes;
    };
    const Case cases[] = {
        {"en", "\u00e9", true, "\xE9"},          // e acute: the same byte in both pages
        {"pl", "\u00e9", true, "\xE9"},
        {"en", "\u20ac", true, "\x80"},          // the euro sign
        {"pl", "\u20ac", true, "\x80"},
        {"pl", "\u0141", true, "\xA3"},          // L with stroke: Windows-1250 only
        {"en", "a\u0141b", false, "a"},         // not in Windows-1252: the bytes so far
        {"pl-PL", "\u0141", false, ""},         // only exactly "pl" is Polish
        {"en", "\xF0\x9F\x8C\x8A", false, ""},  // beyond the Basic Multilingual Plane
        {"en", "\xC3", false, ""},              // malformed: U+FFFD has no byte
        {"en", "\u0081", true, "\x81"},         // a byte the page leaves undefined stands for itself
    };
    for (const Case& c : cases) {
        const world_save::ReadContext context = ContextFor(c.language);
        std::string out = "old";
        EXPECT_EQ(context.to_engine_text(c.utf8, out), c.ok) << c.language << " " << c.utf8;
        EXPECT_EQ(out, c.bytes) << c.language << " " << c.utf8;
    }
    EXPECT_EQ(ContextFor("en").object_states.at(3), "STATE_SIT");
}

TEST(SaveReadContextTest, LookupsGiveTheFirstPositionOfATextKey) {
    auto index = std::make_shared<nlohmann::json>(nlohmann::json::parse(
        R"({"buildings": [7, "bar", "cafe", "bar"], "beers": "lager", "events": ["Show", "show"]})"));
    const world_save::ReadContext context = ContextFor("en", index);
    EXPECT_EQ(context.building_index("bar"), 1);
    EXPECT_EQ(context.building_index("cafe"), 2);
    EXPECT_EQ(context.building_index("7"), -1);   // a non-text entry is skipped
    EXPECT_EQ(context.building_index("Bar"), -1);  // case counts
    EXPECT_EQ(context.beer_index("lager"), -1);    // not a list
    EXPECT_EQ(context.event_index("show"), 1);
    EXPECT_EQ(ContextFor("en").building_index("bar"), -1);  // no index at all

    // The lookups keep the index alive after the caller lets go of it.
    const std::weak_ptr<nlohmann::json> watch = index;
    index.reset();
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(context.building_index("cafe"), 2);
}

}  // namespace
}  // namespace tdm::save
