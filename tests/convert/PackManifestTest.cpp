// pack.json: the path rule, tiers, the language choice, hashing with progress,
// the import reference, validation and the whole-or-nothing replacement.
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/TestSupport.h"
#include "convert/PackManifest.h"
#include "convert/MemorySink.h"
#include "foundation/Sha256.h"

namespace tdm::convert {
namespace {

using test::MemorySink;

// Checks the small rules first and then the whole manifest built on them. The tests that build or
// write a manifest mostly describe a pack as paths and texts in a MemorySink, run the builder and
// compare the document, the error text or the stored pack.json; the last one works on a scratch
// directory. FixtureIdentity gives the same two hashes at each call, so a test can work out the
// import reference again and compare two runs byte for byte.
InstallationIdentity FixtureIdentity() {
    InstallationIdentity identity;
    identity.file_hashes["Lidoria.exe"] = foundation::Sha256Hex(std::string_view("exe"));
    identity.file_hashes["Data/Sprites/LDSprite.hdr"] = foundation::Sha256Hex(std::string_view("hdr"));
    return identity;
}

// A failed load is recorded as a test failure and the registry is still returned, because gtest's
// ASSERT macros need a function that returns void.
json_schema::Registry EmbeddedRegistry() {
    json_schema::Registry registry;
    std::string error;
    EXPECT_TRUE(registry.AddEmbeddedSchemas(error)) << error;
    return registry;
}

TEST(PackPathRuleTest, AcceptsLowerCaseComponentsOnly) {
    // The name ..x is accepted because it only starts with dots, while a component that is exactly
    // . or .. is refused. The last case is one accented letter in UTF-8, two bytes outside the
    // allowed set.
    const std::vector<std::pair<const char*, bool>> cases = {
        {"text/en.json", true}, {"..x", true},      {"a.b.c", true},    {"maps/m-01/x_y.png", true},
        {"Text/en.json", false}, {"a b", false},    {"a\\b", false},    {"a//b", false},
        {"./a", false},          {"a/..", false},   {"/a", false},      {"a/", false},
        {"", false},             {"\xC3\xA9", false},
    };
    for (const auto& [path, valid] : cases) {
        EXPECT_EQ(IsValidPackPath(path), valid) << path;
    }
}

TEST(PackFileTierTest, MapImagesAreSimulationDataOtherMediaTierTwo) {
    // The name terrain.png counts only below maps/: maps/terrain.png is tier 1 with no map
    // directory between, sprites/terrain.png is tier 2, and color.png in a map directory is tier 2
    // as well.
    const std::vector<std::pair<const char*, int>> cases = {
        {"maps/m01/terrain.png", 1}, {"maps/m01/height.png", 1}, {"maps/terrain.png", 1},
        {"maps/m01/color.png", 2},   {"sprites/x.png", 2},       {"music/a.mp3", 2},
        {"video/intro.mpg", 2},      {"sounds/a.wav", 2},        {"sounds/a.ogg", 2},
        {"catalog/index.json", 1},   {"scripts/object/x.obs", 1}, {"sprites/terrain.png", 2},
    };
    for (const auto& [path, tier] : cases) {
        EXPECT_EQ(PackFileTier(path), tier) << path;
    }
}

TEST(ImportReferenceTest, HashesTheSortedHashesWithLineFeeds) {
    const std::string h1(64, '1');
    const std::string h2(64, '2');
    InstallationIdentity identity;
    // The path that sorts first gets the larger hash. Going through the map by path would hash h2
    // before h1, so the expected text, h1 first, holds only if the hashes themselves are sorted.
    identity.file_hashes["a"] = h2;
    identity.file_hashes["b"] = h1;
    const std::string expected = foundation::Sha256Hex(h1 + "\n" + h2 + "\n");
    EXPECT_EQ(ImportReference(identity), expected);
    // Swapping the two changes which file has which hash but not the set of hashes, so the
    // reference stays the same: paths take no part in it.
    std::swap(identity.file_hashes["a"], identity.file_hashes["b"]);
    EXPECT_EQ(ImportReference(identity), expected);
}

struct LanguageCase {
    std::vector<std::string> texts;
    std::optional<std::string> given;
    std::optional<std::string> chosen;  // none: the build fails with `error`
    std::string error;
};

TEST(BuildPackManifestTest, ChoosesTheLanguageFromTheTextTables) {
    const std::vector<LanguageCase> cases = {
        {{"en"}, std::nullopt, "en", ""},
        {{"de", "fr"}, std::nullopt, "fr", ""},  // the preference order beats the sorted order
        {{"nl", "de"}, std::nullopt, "de", ""},  // no preferred one: the first in sorted order
        {{"de", "fr"}, "de", "de", ""},
        {{"de", "fr"}, "it", std::nullopt, "language it: the pack has no text/it.json"},
        {{}, "en", std::nullopt, "language en: the pack has no text/en.json"},
        {{}, std::nullopt, std::nullopt, "the pack has no text/<lang>.json; convert the texts first"},
    };
    for (const LanguageCase& c : cases) {
        MemorySink sink;
        for (const std::string& tag : c.texts) {
            sink.files["text/" + tag + ".json"] = "{}";
        }
        sink.files["text/sub/xx.json"] = "{}";  // not directly in text/: no language
        // The argument works both ways: it carries the request in and holds the choice after a
        // successful build, so each case passes its own copy.
        std::optional<std::string> language = c.given;
        nlohmann::ordered_json document;
        std::string error;
        const bool built = BuildPackManifest(sink, FixtureIdentity(), language, document, error, {});
        EXPECT_EQ(built, c.chosen.has_value()) << error;
        if (c.chosen) {
            EXPECT_EQ(language, c.chosen);
            EXPECT_EQ(document["language"], *c.chosen);
        } else {
            EXPECT_EQ(error, c.error);
        }
    }
}

TEST(BuildPackManifestTest, ListsEveryFileButTheRootManifestInByteOrder) {
    MemorySink sink;
    // b-c and b.c differ in one byte, 0x2D against 0x2E, so plain byte order puts b-c first, where
    // a collation that skips punctuation could not tell them apart. sub/pack.json has the
    // manifest's file name but another path, and must be listed.
    sink.files = {{"pack.json", "old"}, {"text/en.json", "{}"}, {"sub/pack.json", "nested"},
                  {"maps/m01/terrain.png", "t"}, {"b-c", "1"}, {"b.c", "2"}};
    std::optional<std::string> language;
    nlohmann::ordered_json document;
    std::string error;
    ASSERT_TRUE(BuildPackManifest(sink, FixtureIdentity(), language, document, error, {})) << error;

    std::vector<std::string> members;
    for (const auto& item : document.items()) {
        members.push_back(item.key());
    }
    // The order counts: ordered_json keeps members as they were inserted, whereas a plain
    // nlohmann::json would return them sorted by name.
    EXPECT_EQ(members, (std::vector<std::string>{"format", "version", "id", "title", "content_version", "language",
                                                 "provenance", "import", "converter", "files"}));
    std::vector<std::string> files;
    for (const auto& item : document["files"].items()) {
        files.push_back(item.key());
    }
    EXPECT_EQ(files, (std::vector<std::string>{"b-c", "b.c", "maps/m01/terrain.png", "sub/pack.json",
                                               "text/en.json"}));
    EXPECT_EQ(document["files"]["sub/pack.json"]["sha256"], foundation::Sha256Hex(std::string_view("nested")));
    EXPECT_EQ(document["files"]["maps/m01/terrain.png"]["tier"], 1);
    EXPECT_EQ(document["import"]["reference"], ImportReference(FixtureIdentity()));
}

TEST(BuildPackManifestTest, FailsOnBadPathsUnreadableFilesAndListingErrors) {
    MemorySink sink;
    sink.files = {{"text/en.json", "{}"}, {"Sprites/A.png", "x"}};
    std::optional<std::string> language;
    nlohmann::ordered_json document;
    std::string error;
    EXPECT_FALSE(BuildPackManifest(sink, FixtureIdentity(), language, document, error, {}));
    EXPECT_EQ(error, "Sprites/A.png: not a valid pack path (lowercase [a-z0-9_.-], '/' separators)");

    sink.files = {{"text/en.json", "{}"}, {"sprites/a.png", "x"}};
    sink.unreadable = "sprites/a.png";
    EXPECT_FALSE(BuildPackManifest(sink, FixtureIdentity(), language, document, error, {}));
    EXPECT_EQ(error, "sprites/a.png: cannot read");

    sink.unreadable.clear();
    sink.listing_fails = true;
    EXPECT_FALSE(BuildPackManifest(sink, FixtureIdentity(), language, document, error, {}));
    EXPECT_EQ(error, "pack: cannot list");
}

TEST(BuildPackManifestTest, ReportsProgressEveryFiftyFilesAndAtTheEndForAnyJobCount) {
    MemorySink sink;
    sink.files["text/en.json"] = "{}";
    // With text/en.json this makes 120 files. As 120 is no multiple of 50, the closing call (120,
    // 120) is distinct from the regular ones at 50 and 100.
    for (int i = 0; i < 119; ++i) {
        sink.files["f/" + std::to_string(i)] = std::to_string(i);
    }
    // Holds the document of the one-job pass, which must come first in the loop: the eight-job
    // pass is compared with it.
    nlohmann::ordered_json serial;
    for (const int jobs : {1, 8}) {
        // The callback appends here without a lock, so this test counts on progress being reported
        // by one call at a time, with rising numbers, even when eight jobs hash.
        std::vector<std::pair<std::int64_t, std::int64_t>> calls;
        std::optional<std::string> language;
        nlohmann::ordered_json document;
        std::string error;
        ASSERT_TRUE(BuildPackManifest(
            sink, FixtureIdentity(), language, document, error,
            [&](std::int64_t done, std::int64_t total) { calls.emplace_back(done, total); }, jobs));
        EXPECT_EQ(calls, (std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 120}, {50, 120}, {100, 120},
                                                                            {120, 120}}));
        if (jobs == 1) {
            serial = document;
        }
        // Comparing the dumps also compares the member order, so files that finish hashing out of
        // turn must still be listed in path order.
        EXPECT_EQ(document.dump(), serial.dump()) << jobs << " jobs";
        EXPECT_EQ(document["files"]["f/7"]["sha256"], foundation::Sha256Hex(std::string_view("7")));
    }

    // Hashed on workers, a file that cannot be read still stops the manifest
    // with its own name.
    sink.unreadable = "f/57";
    std::optional<std::string> language;
    nlohmann::ordered_json document;
    std::string error;
    EXPECT_FALSE(BuildPackManifest(sink, FixtureIdentity(), language, document, error, {}, 8));
    EXPECT_EQ(error, "f/57: cannot read");
}

TEST(WritePackManifestTest, WritesAValidatedManifestAndCountsItsFiles) {
    MemorySink sink;
    sink.files = {{"text/en.json", "{}"}, {"sprites/a.png", "png"}, {"pack.json", "old"}};
    const json_schema::Registry registry = EmbeddedRegistry();
    std::uint32_t count = 0;
    std::string error;
    ASSERT_TRUE(WritePackManifest(sink, FixtureIdentity(), std::nullopt, registry, count, error, {})) << error;
    EXPECT_EQ(count, 2u);
    // This refers to the string inside the sink, which the second write replaces, so its content
    // is copied into first before that.
    const std::string& text = sink.files["pack.json"];
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.rfind("{\n  \"format\": \"tdm.pack\",\n  \"version\": 2,\n", 0), 0u) << text;
    const nlohmann::json parsed = nlohmann::json::parse(text);
    EXPECT_TRUE(registry.Validate("tdm.pack", parsed).empty());
    EXPECT_EQ(parsed["files"]["sprites/a.png"]["tier"], 2);

    // The same pack gives the same bytes.
    const std::string first = text;
    // The sink now holds the manifest of the first run. If that were listed as a file, the second
    // text would differ.
    ASSERT_TRUE(WritePackManifest(sink, FixtureIdentity(), std::nullopt, registry, count, error, {}));
    EXPECT_EQ(sink.files["pack.json"], first);
}

TEST(WritePackManifestTest, ASchemaRejectionWritesNothing) {
    MemorySink sink;
    sink.files["text/e.json"] = "{}";  // "e" breaks the schema's language rule (two or three letters)
    const json_schema::Registry registry = EmbeddedRegistry();
    // A value the writer would not produce for this one-file pack, so finding 7 again shows that a
    // failed run leaves the count alone.
    std::uint32_t count = 7;
    std::string error;
    EXPECT_FALSE(WritePackManifest(sink, FixtureIdentity(), std::nullopt, registry, count, error, {}));
    EXPECT_EQ(error.rfind("pack.json: tdm.pack schema:", 0), 0u) << error;
    EXPECT_EQ(sink.writes, 0);
    EXPECT_EQ(count, 7u);
}

TEST(WritePackManifestTest, AFailedRunLeavesTheOldManifestOnDisk) {
    test::ScratchDirectory scratch("convert-manifest");
    const std::unique_ptr<PackSink> sink = OpenDirectorySink(scratch.path());
    test::WriteFileBytes(scratch.path() / "pack.json", "{\"old\": true}\n");
    const json_schema::Registry registry = EmbeddedRegistry();
    std::uint32_t count = 0;
    std::string error;
    // The pack has no text table yet, so the build stops before anything replaces pack.json.
    EXPECT_FALSE(WritePackManifest(*sink, FixtureIdentity(), std::nullopt, registry, count, error, {}));
    EXPECT_EQ(test::ReadFileBytes(scratch.path() / "pack.json"), "{\"old\": true}\n");

    std::filesystem::create_directories(scratch.path() / "text");
    test::WriteFileBytes(scratch.path() / "text/pl.json", "{}");
    ASSERT_TRUE(WritePackManifest(*sink, FixtureIdentity(), std::string("pl"), registry, count, error, {}))
        << error;
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(nlohmann::json::parse(test::ReadFileBytes(scratch.path() / "pack.json"))["language"], "pl");
}

}  // namespace
}  // namespace tdm::convert
