// Releasing JSON trees leaves first: every kind of node ends empty (or keeps
// its scalar), and a nesting deeper than the release goes is still freed
// whole by the library (the sanitizer build sees no leak and no overflow).
#include "foundation/JsonRelease.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace tdm::foundation {
namespace {

template <class Json>
Json Nested(int depth) {
    Json node = Json::array({1, "x"});
    for (int i = 0; i < depth; ++i) {
        Json outer = Json::object();
        outer["inner"] = std::move(node);
        outer["list"] = Json::array({Json::array({1, 2}), Json::object({{"a", 1.5}})});
        node = std::move(outer);
    }
    return node;
}

TEST(JsonReleaseTest, EveryNodeEndsEmptyOrKeepsItsScalarAtAnyDepth) {
    for (const int depth : {0, 3, 64, 65, 300}) {
        SCOPED_TRACE(depth);
        nlohmann::json plain = Nested<nlohmann::json>(depth);
        nlohmann::ordered_json ordered = Nested<nlohmann::ordered_json>(depth);
        ReleaseJsonTree(plain);
        ReleaseJsonTree(ordered);
        EXPECT_TRUE(plain.empty());
        EXPECT_TRUE(ordered.empty());
        EXPECT_EQ(plain.is_array(), depth == 0);
        EXPECT_EQ(ordered.is_object(), depth > 0);
    }
    nlohmann::json scalar = 7;
    ReleaseJsonTree(scalar);
    EXPECT_EQ(scalar, 7);
}

}  // namespace
}  // namespace tdm::foundation
