#include "save/SaveOrigin.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace tdm::save {
namespace {

namespace fs = std::filesystem;

const fs::path kIdentityDir = fs::path(TDM_SAVE_DOCUMENTS_DIR) / "identity";

nlohmann::json Expected() {
    std::ifstream in(kIdentityDir / "expected.json");
    return nlohmann::json::parse(in);
}

// The text with every `placeholder` replaced by `value`.
std::string Replaced(std::string text, const std::string& placeholder, const std::string& value) {
    for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + 1)) {
        text.replace(at, placeholder.size(), value);
    }
    return text;
}

// Every pack folder of the fixture against what it must give: the identity,
// the SHA-256 of the pack's own pack.json, the first text of a repeated key,
// malformed entries skipped, the overlay's text table read but never its
// pack.json, a state without an id stored under -1 and a later -1 ignored,
// and each refusal's exact text.
TEST(SaveOriginTest, ReadPackIdentityTable) {
    const nlohmann::json expected = Expected();
    ASSERT_GE(expected.size(), 12u);
    for (const auto& [name, want] : expected.items()) {
        SCOPED_TRACE(name);
        const fs::path pack = kIdentityDir / name / "packs" / "base";
        SaveOrigin origin;
        std::string error = "untouched";
        const bool ok = ReadPackIdentity(pack, origin, error);
        ASSERT_EQ(ok, want.at("ok").get<bool>()) << error;
        if (!ok) {
            EXPECT_EQ(error, Replaced(want.at("error").get<std::string>(), "{pack}", pack.string()));
            continue;
        }
        EXPECT_EQ(error, "untouched");
        EXPECT_EQ(origin.id, want.at("id"));
        EXPECT_EQ(origin.content_version, want.at("content_version"));
        EXPECT_EQ(origin.language, want.at("language"));
        EXPECT_EQ(origin.pack_hash, want.at("pack_hash"));
        EXPECT_EQ(nlohmann::json(origin.texts), want.at("texts"));
        nlohmann::json states = nlohmann::json::array();
        for (const auto& [number, state] : origin.object_states) {
            states.push_back({number, state});
        }
        EXPECT_EQ(states, want.at("object_states"));
        EXPECT_TRUE(origin.source_file.empty());
    }
}

TEST(SaveOriginTest, AnInvalidActivePackReadsPackJsonFromTheWorkingDirectory) {
    // The active root of an invalid id is empty, so the manifest is the
    // relative path pack.json (the test's working directory has none).
    SaveOrigin origin;
    std::string error;
    ASSERT_FALSE(ReadPackIdentity(fs::path(), origin, error));
    EXPECT_EQ(error, "cannot read pack.json (run tdm-convert pack first)");
}

TEST(SaveOriginTest, DefaultsDescribeTheConvertedContent) {
    const SaveOrigin origin;
    EXPECT_EQ(origin.id, "lidoria-2002");
    EXPECT_EQ(origin.content_version, "1.0.0");
    EXPECT_TRUE(origin.pack_hash.empty() && origin.language.empty() && origin.texts.empty() &&
                origin.object_states.empty());
}

TEST(SaveOriginTest, ReadJsonFileTable) {
    test::ScratchDirectory scratch("save-origin");
    const fs::path dir = scratch.path();
    const struct {
        const char* name;
        const char* bytes;  // null: no file
        bool ok;
        const char* error;  // "{path}" stands for the file's path
    } cases[] = {
        {"object.json", "{\"a\": [1, 2]}\n", true, ""},
        {"array.json", " [1] ", true, ""},
        {"missing.json", nullptr, false, "cannot open {path}"},
        {"empty.json", "", false, "invalid JSON in {path}"},
        {"trailing.json", "{} x", false, "invalid JSON in {path}"},
        {"comment.json", "{} // no comments", false, "invalid JSON in {path}"},
        {"utf8.json", "[\"\xff\"]", false, "invalid JSON in {path}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir / c.name;
        if (c.bytes != nullptr) {
            test::WriteFileBytes(path, c.bytes);
        }
        nlohmann::json value;
        std::string error;
        EXPECT_EQ(ReadJsonFile(path, value, error), c.ok);
        EXPECT_EQ(error, Replaced(c.error, "{path}", path.string()));
        EXPECT_EQ(ReadJsonObjectFile(path).has_value(), c.ok && std::string(c.name) == "object.json");
    }
    // A directory cannot be opened as a file.
    nlohmann::json value;
    std::string error;
    EXPECT_FALSE(ReadJsonFile(dir, value, error));
    EXPECT_EQ(error, "cannot open " + dir.string());
}

// The size is checked before anything is read: a sparse file one byte past
// the bound costs nothing to make and is refused with its size.
TEST(SaveOriginTest, ReadJsonFileRefusesFilesAbove256MiB) {
    test::ScratchDirectory scratch("save-origin");
    const fs::path above = scratch.path() / "above.json";
    test::WriteFileBytes(above, "");
    fs::resize_file(above, kMaxJsonFileBytes + 1);
    nlohmann::json value;
    std::string error;
    ASSERT_FALSE(ReadJsonFile(above, value, error));
    EXPECT_EQ(error, above.string() + ": 268435457 bytes, above 256 MiB");
    EXPECT_FALSE(ReadJsonObjectFile(above).has_value());
}

}  // namespace
}  // namespace tdm::save
