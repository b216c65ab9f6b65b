/*
 * Checks how the active data pack is chosen from TDM_PACK, validated on disk and searched for
 * files, with files in the mod directory taking precedence over the pack's own. Each test builds
 * just the files it needs in a scratch game directory. Pack roots lie at packs/<id> and the
 * overlay at mod beside packs, so overlay paths are derived from the pack root alone. Several
 * checks preset an error text to show that success leaves it alone.
 */
#include "foundation/DataPack.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace tdm::foundation {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh game directory and its own TDM_PACK, restored after.
class DataPackTest : public ::testing::Test {
protected:
    // Without this, a TDM_PACK set in the environment of the test run would leak into the tests
    // that expect the default.
    void SetUp() override { pack_.Unset(); }

    // The content is a placeholder: these tests depend on a file being there and being a regular
    // file, not on what it holds.
    void Touch(const fs::path& relative) {
        fs::create_directories((game_ / relative).parent_path());
        test::WriteFileBytes(game_ / relative, "{}");
    }

    test::ScratchDirectory scratch_{"datapack"};
    // Initialized from scratch_, so it must be declared after it.
    const fs::path game_ = scratch_.path();
    test::ScopedEnv pack_{"TDM_PACK"};
};

TEST_F(DataPackTest, ActivePackFollowsTdmPack) {
    struct Case {
        const char* value;  // null: unset
        const char* id;
        const char* root;
    };
    const Case cases[] = {
        {nullptr, "base", "packs/base"},
        {"", "base", "packs/base"},
        {"my_pack-2", "my_pack-2", "packs/my_pack-2"},
        {"Base", "Base", ""},  // the id is reported as given, but has no root
    };
    for (const Case& c : cases) {
        if (c.value) {
            pack_.Set(c.value);
        } else {
            pack_.Unset();
        }
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        EXPECT_EQ(ActivePackId(), c.id);
        EXPECT_EQ(ActivePackRoot(), fs::path(c.root));
    }
}

TEST_F(DataPackTest, PackIdsAreLowerCaseLettersDigitsUnderscoresAndHyphens) {
    for (const char* id : {"base", "-x", "_a", "123", "a-b_c9"}) {
        EXPECT_EQ(PackDirectoryForId(id), fs::path("packs") / id) << id;
    }
    // Dots and both kinds of slash are refused, so an accepted id names a single directory
    // directly under packs.
    for (const char* id : {"", "Base", "a.b", "a/b", "a\\b", "a b", "..", "\xC3\xA4"}) {
        EXPECT_FALSE(PackDirectoryForId(id).has_value()) << id;
    }
}

TEST_F(DataPackTest, DefaultPackIsNotLookedForOnDisk) {
    std::string error = "untouched";
    // The game directory is still empty here, yet the default pack passes, both with the variable
    // unset and with it set to an empty text.
    EXPECT_TRUE(ValidatePack(game_, error));
    pack_.Set("");
    EXPECT_TRUE(ValidatePack(game_, error));
    EXPECT_EQ(error, "untouched");
}

TEST_F(DataPackTest, InvalidPackIdIsRefusedWithItsText) {
    for (const char* id : {"Base", "a.b", "a/b"}) {
        pack_.Set(id);
        std::string error;
        EXPECT_FALSE(ValidatePack(game_, error));
        EXPECT_EQ(error, std::string("TDM_PACK \"") + id + "\" is not a pack id (lowercase letters, digits, _ and -)");
    }
}

TEST_F(DataPackTest, NamedPackNeedsPackJsonAsRegularFile) {
    pack_.Set("demo");
    // The message is built with forward slashes, hence generic_string.
    const std::string expected = "no pack.json in " + game_.generic_string() + "/packs/demo";

    std::string error;
    EXPECT_FALSE(ValidatePack(game_, error));
    EXPECT_EQ(error, expected);

    // A directory called pack.json exists but is not a regular file, so the error must stay the
    // same.
    fs::create_directories(game_ / "packs/demo/pack.json");
    error.clear();
    EXPECT_FALSE(ValidatePack(game_, error));
    EXPECT_EQ(error, expected);

    // The directory has to go first, as a file cannot be written under the same name.
    fs::remove(game_ / "packs/demo/pack.json");
    Touch("packs/demo/pack.json");
    error = "untouched";
    EXPECT_TRUE(ValidatePack(game_, error));
    EXPECT_EQ(error, "untouched");
}

TEST_F(DataPackTest, OverlayLiesBesidePacks) {
    EXPECT_EQ(ModOverlayRoot("packs/base"), fs::path("mod"));
    // A trailing slash counts as an empty last component, so simply taking the parent twice would
    // give packs instead of the directory above it.
    EXPECT_EQ(ModOverlayRoot("packs/base/"), fs::path("mod"));
    EXPECT_EQ(ModOverlayRoot(game_ / "packs/base"), game_ / "mod");
    EXPECT_EQ(ModOverlayRoot(game_ / "packs/base/"), game_ / "mod");
}

TEST_F(DataPackTest, ResolvePrefersRegularOverlayFile) {
    const fs::path root = game_ / "packs/base";
    // Neither copy exists: the pack path, for the caller's own open error.
    EXPECT_EQ(ResolvePackPath(root, "text/en.json"), root / "text/en.json");

    // A directory in the overlay does not hide the pack's path.
    fs::create_directories(game_ / "mod/text/en.json");
    EXPECT_EQ(ResolvePackPath(root, "text/en.json"), root / "text/en.json");

    fs::remove(game_ / "mod/text/en.json");
    Touch("mod/text/en.json");
    EXPECT_EQ(ResolvePackPath(root, "text/en.json"), game_ / "mod/text/en.json");
    // The overlay works file by file: en.json being there does not divert de.json.
    EXPECT_EQ(ResolvePackPath(root, fs::path("text") / "de.json"), root / "text/de.json");
}

TEST_F(DataPackTest, ResolveBesideUsesTheDirectoryOfTheOverlay) {
    // The starting directory may lie below the pack root: packs/base/sprites maps to mod/sprites.
    const fs::path sprites = game_ / "packs/base/sprites";
    Touch("mod/sprites/a.json");
    EXPECT_EQ(ResolvePackPathBeside(sprites, "a.json"), game_ / "mod/sprites/a.json");
    EXPECT_EQ(ResolvePackPathBeside(game_ / "packs/base/sprites/", "a.json"), game_ / "mod/sprites/a.json");
    EXPECT_EQ(ResolvePackPathBeside(sprites, "b.json"), sprites / "b.json");
}

TEST_F(DataPackTest, PathsFromOutsideDataMustStayUnderTheRoot) {
    const fs::path root = game_ / "packs/base";
    // A file that an escaping path would reach through the overlay.
    Touch("secret.json");
    // "./a.json" and "a/." would stay under the root but are refused too, since no component may
    // be a dot or two dots. Backslashes are treated as separators on every platform.
    for (const char* bad : {"", "../secret.json", "../../secret.json", "a/../../secret.json", "./a.json",
                            "/etc/passwd", "\\etc\\passwd", "a\\..\\..\\secret.json", "a/."}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(IsPackRelativePath(bad));
        EXPECT_EQ(ResolvePackPath(root, bad), fs::path());
        std::string error;
        EXPECT_FALSE(CheckPackRelativePath(bad, error));
        // The message shows the path with forward slashes, so "a\\..\\..\\secret.json" is reported
        // as "a/../../secret.json".
        std::string shown = bad;
        std::replace(shown.begin(), shown.end(), '\\', '/');
        EXPECT_EQ(error, shown + ": not a relative path inside the pack");
    }
    EXPECT_TRUE(ListPackFileStems(root, "..", ".json").empty());
    // Three steps up from packs/base/sprites lead to the game directory, where secret.json exists.
    EXPECT_EQ(ResolvePackPathBeside(root / "sprites", "../../../secret.json"), fs::path());

    // Two dots matter only as a whole component; names that merely begin with them, such as ..x,
    // are ordinary.
    for (const char* good : {"a.json", "..x/y.json", "a.b/c_d-e.png", "maps/..hidden"}) {
        EXPECT_TRUE(IsPackRelativePath(good)) << good;
        std::string error = "untouched";
        EXPECT_TRUE(CheckPackRelativePath(good, error));
        EXPECT_EQ(error, "untouched");
    }
}

TEST_F(DataPackTest, StemsAreTheSortedUnionOfOverlayAndPack) {
    const fs::path root = game_ / "packs/base";
    // b exists on both sides but is listed once, and c comes from the overlay alone. x.JSON is
    // left out because the extension is compared with case, and .json because it has no stem.
    // a.b.json loses only its last extension. Capitals sort first, so A precedes a.b.
    for (const char* file : {"packs/base/fonts/b.json", "packs/base/fonts/A.json", "packs/base/fonts/x.JSON",
                             "packs/base/fonts/.json", "packs/base/fonts/a.b.json", "packs/base/fonts/n.png",
                             "mod/fonts/b.json", "mod/fonts/c.json"}) {
        Touch(file);
    }
    // Matches the extension but is a directory, so d must not appear.
    fs::create_directories(game_ / "packs/base/fonts/d.json");
    EXPECT_EQ(ListPackFileStems(root, "fonts", ".json"), (std::vector<std::string>{"A", "a.b", "b", "c"}));
    EXPECT_EQ(ListPackFileStems(root, "fonts", ".png"), (std::vector<std::string>{"n"}));
    // Neither side has a sprites directory; that gives an empty list, not a failure.
    EXPECT_TRUE(ListPackFileStems(root, "sprites", ".json").empty());
}

}  // namespace
}  // namespace tdm::foundation
