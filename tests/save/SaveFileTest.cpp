// Writing a save document to its file: validated first, then replacing the
// old file whole or not at all, also when the file system refuses the write.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/SchemaSet.h"
#include "save/SaveFile.h"
#include "save/SaveOrigin.h"
#include "support/TestSupport.h"

namespace tdm::save {
namespace {

using nlohmann::ordered_json;

ordered_json StoredDocument() {
    nlohmann::json plain;
    std::string error;
    EXPECT_TRUE(ReadJsonFile(std::filesystem::path(TDM_SAVE_DOCUMENTS_DIR) / "document.json", plain, error)) << error;
    return ordered_json::parse(plain.dump());
}

const json_schema::Registry& Schemas() {
    const json_schema::Registry* registry = nullptr;
    std::string error;
    EXPECT_TRUE(json_schema::EmbeddedSchemaRegistry(registry, error)) << error;
    return *registry;
}

// Lowers the soft file-size limit for its life, with SIGXFSZ ignored so that
// an oversized write fails with EFBIG instead of ending the process. Root
// is bound by the soft limit too.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        ok_ = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_handler_);
    }
    bool ok() const { return ok_; }

private:
    rlimit saved_{};
    void (*previous_handler_)(int) = nullptr;
    bool ok_ = false;
};

std::size_t FilesIn(const std::filesystem::path& folder) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++count;
    }
    return count;
}

TEST(SaveFileTest, WritesTheStoredTextWithOneLineFeedAndNoCarriageReturn) {
    const tdm::test::ScratchDirectory work("tdm_save_file");
    const ordered_json document = StoredDocument();
    const std::filesystem::path target = work.path() / "savegames" / "save1.tdm.save";
    std::string error;
    ASSERT_TRUE(WriteSaveFile(document, target, Schemas(), error)) << error;
    const std::string text = tdm::test::ReadFileBytes(target);
    EXPECT_EQ(text, SaveFileText(document));
    EXPECT_EQ(text.find('\r'), std::string::npos);
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.back(), '\n');
    EXPECT_NE(text[text.size() - 2], '\n');
    EXPECT_EQ(FilesIn(target.parent_path()), 1u);
}

// A document with `count` varied objects (nested records, empty and
// one-element containers, escaped and non-ASCII texts) and "objects" at
// `position` among four other members.
ordered_json ManyObjects(std::size_t count, std::size_t position) {
    ordered_json list = ordered_json::array();
    for (std::size_t i = 0; i < count; ++i) {
        ordered_json object = ordered_json::object();
        object["id"] = i;
        object["kind"] = i % 3 == 0 ? "guest" : "building";
        object["name"] = "caf\u00e9 \"" + std::to_string(i) + "\"\n\t\\";
        object["pos"] = {0.5 * static_cast<double>(i), -1.25, 1e-7};
        object["empty"] = i % 2 == 0 ? ordered_json::array() : ordered_json::object();
        object["one"] = ordered_json::array({ordered_json::object({{"deep", {{"x", nullptr}, {"y", true}}}})});
        list.push_back(std::move(object));
    }
    ordered_json document = ordered_json::object();
    const char* others[] = {"format", "header", "map", "view"};
    for (std::size_t i = 0, other = 0; i <= 4; ++i) {
        if (i == position) {
            document["objects"] = list;
        } else {
            document[others[other++]] = {{"list", {1, 2, ordered_json::object()}}, {"text", "\u00fc"}};
        }
    }
    return document;
}

std::string OnePieceText(const ordered_json& document) {
    return document.dump(1, ' ', false, ordered_json::error_handler_t::strict) + "\n";
}

// The message of the JSON error that making the text raises; empty for none.
template <typename Make>
std::string ErrorOf(Make make) {
    try {
        (void)make();
    } catch (const nlohmann::json::exception& failure) {
        return failure.what();
    }
    return {};
}

TEST(SaveFileTest, TheTextOfALongObjectListIsTheOnePieceDump) {
    const struct {
        std::size_t count;
        std::size_t position;
    } cases[] = {{0, 2}, {1, 0}, {255, 2}, {256, 0}, {257, 4}, {1000, 2}, {1001, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " objects at " + std::to_string(c.position));
        const ordered_json document = ManyObjects(c.count, c.position);
        EXPECT_EQ(SaveFileText(document), OnePieceText(document));
    }
    EXPECT_EQ(SaveFileText(ordered_json::array({1, 2})), "[\n 1,\n 2\n]\n");
}

// The first text that is not UTF-8 in the document's order raises the error,
// wherever it is: before the object list, in any of its pieces, after it.
TEST(SaveFileTest, ALongObjectListRaisesTheFirstBadTextInTheDocumentsOrder) {
    const std::string bad = "caf\xC3";
    const std::string worse = "x\xFF\xFF";
    const struct {
        const char* what;
        std::vector<std::size_t> objects;  // objects whose name goes bad, the first one worse
        bool before;
        bool after;
    } cases[] = {
        {"before the list and in it", {10}, true, false},
        {"in the last piece and after the list", {900}, false, true},
        {"in the first and the last piece", {5, 950}, false, false},
        {"after the list only", {}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ordered_json document = ManyObjects(1000, 2);
        for (std::size_t i = 0; i < c.objects.size(); ++i) {
            document["objects"][c.objects[i]]["name"] = i == 0 ? worse : bad;
        }
        if (c.before) {
            document["header"]["text"] = bad;
        }
        if (c.after) {
            document["view"]["text"] = "\xFE";
        }
        const std::string expected = ErrorOf([&] { return OnePieceText(document); });
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(ErrorOf([&] { return SaveFileText(document); }), expected);
    }
}

TEST(SaveFileTest, AWriteTheFileSystemRefusesKeepsTheOldSaveWhole) {
    const tdm::test::ScratchDirectory work("tdm_save_file_limit");
    const ordered_json document = StoredDocument();
    const std::filesystem::path target = work.path() / "save2.tdm.save";
    const std::string old_save = "{\"format\": \"tdm.save\", \"old\": true}\n";
    tdm::test::WriteFileBytes(target, old_save);
    const std::string text = SaveFileText(document);
    ASSERT_GT(text.size(), 1024u);

    std::string error;
    bool written = true;
    {
        const FileSizeLimit limit(512);
        ASSERT_TRUE(limit.ok());
        written = WriteSaveFile(document, target, Schemas(), error);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(error, "cannot write " + target.generic_string() + ": File too large");
    EXPECT_EQ(tdm::test::ReadFileBytes(target), old_save);
    EXPECT_EQ(FilesIn(work.path()), 1u);  // no temporary left beside it
}

TEST(SaveFileTest, RefusedDocumentsAndUnmakeableFoldersTouchNothing) {
    const tdm::test::ScratchDirectory work("tdm_save_file_refused");
    ordered_json document = StoredDocument();
    std::string error;
    ordered_json broken = document;
    broken["header"]["guests"] = -1;
    EXPECT_FALSE(WriteSaveFile(broken, work.path() / "new" / "save3.tdm.save", Schemas(), error));
    EXPECT_EQ(error.rfind("tdm.save schema:", 0), 0u) << error;
    EXPECT_FALSE(std::filesystem::exists(work.path() / "new"));

    // A text that is not UTF-8, in a valid document: refused once, by the
    // strict serialisation, before any folder or file is made.
    ordered_json badly_encoded = document;
    badly_encoded["header"]["title_text"] = "caf\xC3";
    EXPECT_THROW((void)WriteSaveFile(badly_encoded, work.path() / "new" / "save3.tdm.save", Schemas(), error),
                 nlohmann::json::type_error);
    EXPECT_FALSE(std::filesystem::exists(work.path() / "new"));

    // A file where the folder should be.
    tdm::test::WriteFileBytes(work.path() / "plain", "x");
    EXPECT_FALSE(WriteSaveFile(document, work.path() / "plain" / "save3.tdm.save", Schemas(), error));
    EXPECT_EQ(error.rfind("save: cannot make the folder " + (work.path() / "plain").generic_string() + ": ", 0), 0u)
        << error;
    EXPECT_EQ(tdm::test::ReadFileBytes(work.path() / "plain"), "x");
}

}  // namespace
}  // namespace tdm::save
