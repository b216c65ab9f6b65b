/*
 * Lays out a small game directory in a scratch folder and checks the paths and the error text that
 * come back. A file exists only once a test puts it there, so the same call can answer differently
 * after the overlay gains a copy.
 */
#include "foundation/GameDataPaths.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace tdm::foundation {
namespace {

namespace fs = std::filesystem;

// A game directory with packs/base and the mod overlay beside packs.
class GameDataPathsTest : public ::testing::Test {
protected:
    // Must stay the first member: pack_ and mod_ are built from game_.path(), and members are
    // initialized in the order they are declared.
    test::ScratchDirectory game_{"gamedata"};
    fs::path pack_ = game_.path() / "packs" / "base";
    fs::path mod_ = game_.path() / "mod";

    void Put(const fs::path& path) {
        fs::create_directories(path.parent_path());
        test::WriteFileBytes(path, "x");
    }
};

TEST_F(GameDataPathsTest, IntroMovieComesFromTheOverlayWhenItHasOne) {
    Put(pack_ / "video" / "intro.mpg");
    EXPECT_EQ(IntroMoviePath(pack_), (pack_ / "video/intro.mpg").string());
    Put(mod_ / "video" / "intro.mpg");
    EXPECT_EQ(IntroMoviePath(pack_), (mod_ / "video/intro.mpg").string());
}

TEST_F(GameDataPathsTest, OnlyTheBuiltInPlayListDirectoryIsMappedIntoThePack) {
    Put(pack_ / "music" / "a.mp3");
    Put(mod_ / "music" / "b.mp3");
    // MusicFilePath gives the directory with a closing slash and no file name, while the
    // WithSuffix form gives the joined path. a.mp3 exists only in the pack and b.mp3 only in the
    // overlay, so the two calls end in different roots.
    EXPECT_EQ(MusicFilePath(pack_, kBuiltInMusicDirectory, "a.mp3"), (pack_ / "music").string() + "/");
    EXPECT_EQ(MusicFilePathWithSuffix(pack_, kBuiltInMusicDirectory, "b.mp3"), (mod_ / "music").string() + "/b.mp3");
    EXPECT_EQ(MusicFilePathWithSuffix(pack_, "music\\", "c.mp3"), "music\\c.mp3");
    // A track name from a play list that would climb out of the pack is not resolved.
    EXPECT_EQ(MusicFilePath(pack_, kBuiltInMusicDirectory, "../../secret"), std::string(kBuiltInMusicDirectory));
}

TEST_F(GameDataPathsTest, AGameFileThatDoesNotOpenNamesItselfAndAsksForAnImport) {
    const fs::path present = pack_ / "sounds" / "ok.wav";
    Put(present);
    std::string error;
    EXPECT_TRUE(CheckGameFileOpens(present.string(), error));
    EXPECT_TRUE(error.empty());
    const std::string missing = (pack_ / "sounds" / "gone.wav").string();
    EXPECT_FALSE(CheckGameFileOpens(missing, error));
    EXPECT_EQ(error, missing + ": cannot open (Import the game data again)");
}

}  // namespace
}  // namespace tdm::foundation
