// Prefetching JSON trees reaches every value of every tree handed over, of
// both object kinds, at any depth and width, and changes nothing (the
// sanitizer build sees every node it reads).
#include "foundation/JsonPrefetch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tdm::foundation {
namespace {

template <class Json>
std::size_t CountValues(const Json& value) {
    std::size_t count = 1;
    if (value.is_structured()) {
        for (const Json& child : value) {
            count += CountValues(child);
        }
    }
    return count;
}

// Objects, arrays, long and short keys and texts, empty containers, and
// every scalar kind.
template <class Json>
Json Sample(int seed) {
    Json record = Json::object();
    record["a"] = seed;
    record["a_key_well_beyond_the_inline_length"] = "a text well beyond the inline length";
    record["short"] = "s";
    record["empty_object"] = Json::object();
    record["empty_array"] = Json::array();
    record["scalars"] = Json::array({nullptr, true, -1, 2u, 0.5, ""});
    Json wide = Json::object();
    for (int i = 0; i < 1000; ++i) {
        wide["member_" + std::to_string(i * 7919 % 1000)] = Json::array({i, Json::object({{"x", i}})});
    }
    record["wide"] = std::move(wide);
    return record;
}

template <class Json>
Json DeepTree(int depth) {
    Json node = "leaf";
    for (int i = 0; i < depth; ++i) {
        node = Json::array({Json::object({{"inner", std::move(node)}, {"n", i}})});
    }
    return node;
}

template <class Json>
void ExpectEveryValueReached(const std::vector<Json>& trees) {
    std::vector<const Json*> roots;
    std::size_t expected = 0;
    for (const Json& tree : trees) {
        roots.push_back(&tree);
        expected += CountValues(tree);
    }
    const std::vector<Json> before = trees;
    JsonPrefetcher prefetcher;
    EXPECT_EQ(prefetcher.Prefetch(roots), expected);
    EXPECT_EQ(trees, before);
    // The prefetcher is reused: a second call starts afresh.
    EXPECT_EQ(prefetcher.Prefetch(std::span<const Json* const>(roots.data(), 1)), CountValues(trees[0]));
}

TEST(JsonPrefetchTest, ReachesEveryValueOfEveryTreeAndChangesNothing) {
    ExpectEveryValueReached<nlohmann::json>({Sample<nlohmann::json>(1), Sample<nlohmann::json>(2), 7});
    ExpectEveryValueReached<nlohmann::ordered_json>(
        {Sample<nlohmann::ordered_json>(1), nlohmann::ordered_json("x"), Sample<nlohmann::ordered_json>(3)});
}

TEST(JsonPrefetchTest, DeepTreesAndNoRootsAreTaken) {
    ExpectEveryValueReached<nlohmann::json>({DeepTree<nlohmann::json>(2000)});
    ExpectEveryValueReached<nlohmann::ordered_json>({DeepTree<nlohmann::ordered_json>(2000)});
    JsonPrefetcher prefetcher;
    EXPECT_EQ(prefetcher.Prefetch(std::span<const nlohmann::json* const>()), 0u);
}

}  // namespace
}  // namespace tdm::foundation
