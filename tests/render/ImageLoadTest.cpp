// Loading images by the game's paths: converted pictures from the pack (the
// overlay first), everything else from disk, found without regard to case.
// The pictures are written by ImageMagick and compared with its own decode.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render/ImageMagick.h"
#include "render/RenderTestSupport.h"
#include "image/DecodedImage.h"
#include "image/Image.h"
#include "support/TestSupport.h"

namespace tdm::render {
namespace {

namespace fs = std::filesystem;

// Pictures go into the fixture's own scratch folder under the names the loader looks for. A test
// then makes that folder the current directory, because the game's paths are relative. Convert and
// Raw build full paths from dir_, so they work before and after that switch.
class ImageLoadTest : public ::testing::Test {
protected:
    // A skip in SetUp keeps the test body from running, so every test on this fixture is skipped
    // without `convert`, including those that write their files by hand.
    void SetUp() override {
        if (!tdm::test::HaveImageMagick()) {
            GTEST_SKIP() << "ImageMagick's convert is not installed";
        }
    }

    // Writes a picture with ImageMagick in the format given.
    void Convert(const std::vector<std::string>& arguments, const std::string& format, const fs::path& relative) {
        // The folders have to exist before `convert` writes into them.
        fs::create_directories((dir_.path() / relative).parent_path());
        std::vector<std::string> all = arguments;
        // The format prefix picks the encoder whatever the file's extension is; PNG24 gives plain
        // 8-bit RGB.
        all.push_back(format + ":" + (dir_.path() / relative).string());
        std::string output;
        // A failed ASSERT leaves only this helper. The calling test carries on and will usually
        // fail again at its load.
        ASSERT_TRUE(tdm::test::RunConvert(all, output)) << output;
    }

    std::string Raw(const fs::path& relative, const char* format) {
        std::string output;
        // The output name "rgb:-" means samples without a header on standard output, three bytes
        // per pixel, so the 7 x 5 cursor gives 105 bytes. EXPECT is used because ASSERT cannot
        // appear in a function that returns a value.
        EXPECT_TRUE(tdm::test::RunConvert({(dir_.path() / relative).string(), "-depth", "8",
                                           std::string(format) + ":-"},
                                          output));
        return output;
    }

    // Copies the pixels with an explicit length, so zero bytes do not cut the string short.
    static std::string Bytes(const Image& image) {
        return std::string(reinterpret_cast<const char*>(image.Pixels()), image.PixelByteCount());
    }

    tdm::test::ScratchDirectory dir_{"render-image-load"};
};

// The game path data/cursor.tga stands for images/cursor.png in a pack. The two pictures differ in
// size, 7 x 5 and 3 x 2, so the width alone tells which one was loaded.
TEST_F(ImageLoadTest, ConvertedCursorComesFromThePackAndTheOverlayWins) {
    Convert({"-size", "7x5", "gradient:#204080-#f0c010", "-depth", "8"}, "PNG24", "packs/base/images/cursor.png");
    test::ScopedCurrentDirectory cwd(dir_.path());
    ImageHolder cursor = Image::LoadFile("data/cursor.tga");
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->width, 7);
    EXPECT_EQ(cursor->height, 5);
    EXPECT_EQ(cursor->bitsPerPixel, 24);
    EXPECT_EQ(Bytes(*cursor), Raw("packs/base/images/cursor.png", "rgb"));

    // Written after the first load, so the next one must look at the folders again and not reuse
    // the earlier picture.
    Convert({"-size", "3x2", "xc:#123456", "-depth", "8"}, "PNG24", "mod/images/cursor.png");
    // Upper case and a backslash must lead to the same picture as the plain spelling above.
    cursor = Image::LoadFile("DATA\\Cursor.TGA");
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->width, 3);
    EXPECT_EQ(Bytes(*cursor), Raw("mod/images/cursor.png", "rgb"));
    // Delete clears the caller's holder, and calling it again on the null holder must do nothing.
    Image::Delete(cursor);
    EXPECT_EQ(cursor, nullptr);
    Image::Delete(cursor);
}

TEST_F(ImageLoadTest, OtherPathsLoadFromDiskWithoutRegardToCase) {
    // The name on disk is in capitals while the load below asks for lower case. The options fix
    // the layout to uncompressed 24-bit RGB, low byte first.
    Convert({"-size", "5x4", "gradient:#ff0000-#0000ff", "-alpha", "off", "-type", "TrueColor", "-depth", "8",
             "-compress", "none", "-define", "tiff:endian=lsb"}, "TIFF",
            "Data/Haze/WIBBLE_06.TIF");
    test::ScopedCurrentDirectory cwd(dir_.path());
    test::LogCollector log;
    ImageHolder image = Image::LoadFile(".\\Data\\Haze\\wibble_06.tif");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 5);
    EXPECT_EQ(image->height, 4);
    EXPECT_EQ(image->bitsPerPixel, 24);
    EXPECT_EQ(Bytes(*image), Raw("Data/Haze/WIBBLE_06.TIF", "rgb"));
    // A load that succeeds writes nothing to the log, which also makes the log a clean start for
    // the failures below.
    EXPECT_TRUE(log.lines.empty());

    // A missing file and one the decoder refuses: logged, null, remembered.
    tdm::test::WriteFileBytes(dir_.path() / "Data" / "Haze" / "broken.tif", "II*\0garbage");
    // The first path has no file at all; the second finds broken.tif despite its case, but the
    // content cannot be decoded. Both end the same way, and the path is remembered and logged
    // exactly as the caller spelled it, not as it is on disk.
    for (const char* path : {".\\Data\\Haze\\missing.tif", "data/haze/BROKEN.tif"}) {
        EXPECT_EQ(Image::LoadFileNoThrow(path), nullptr) << path;
        EXPECT_EQ(Image::LastMissingFile(), path);
        ASSERT_FALSE(log.lines.empty());
        EXPECT_EQ(log.lines.back(), std::string("image: cannot load ") + path);
    }
}

TEST_F(ImageLoadTest, ConvertedImageThatCannotBeReadIsFatal) {
    // The comma operator finishes create_directories before it yields the file path, so the folder
    // is there when the bytes are written.
    tdm::test::WriteFileBytes((fs::create_directories(dir_.path() / "packs/base/images/screens"),
                               dir_.path() / "packs/base/images/screens/title.png"),
                              "\x89PNG\r\n\x1a\n damaged");
    test::ScopedCurrentDirectory cwd(dir_.path());
    DecodedImage decoded;
    std::string reader_error;
    // Reading the damaged file directly gives the reader's own message, which is then expected
    // inside the fatal text. The test therefore does not depend on the decoder's wording.
    ASSERT_FALSE(LoadEngineImage("packs/base/images/screens/title.png", decoded, reader_error));
    EXPECT_EXIT(
        {
            test::LogToStandardError();
            (void)Image::LoadFile("data/screens/TITLE.tga");
        },
        ::testing::ExitedWithCode(5),
        test::LiteralPattern("FatalError: Cannot load packs/base/images/screens/title.png: " + reader_error +
                             ". Import the game data again"));
    // A converted image that is there as a folder cannot be opened: import again.
    fs::create_directories(dir_.path() / "packs/base/images/haze/1.png");
    // Even the NoThrow variant ends the process here: null is for pictures looked up on disk, not
    // for converted ones. The name wibble_01 belongs to the converted set and maps to haze/1.png
    // without the leading zero, whereas wibble_06 above was read from disk.
    EXPECT_EXIT(
        {
            test::LogToStandardError();
            (void)Image::LoadFileNoThrow(".\\Data\\Haze\\wibble_01.tif");
        },
        ::testing::ExitedWithCode(5),
        test::LiteralPattern("FatalError: Cannot load packs/base/images/haze/1.png: cannot open "
                             "packs/base/images/haze/1.png. Import the game data again"));
}

TEST_F(ImageLoadTest, AConvertedImageThePackNeverHadNamesTheFileAndTheImportStep) {
    // An installation without loading screens gives a pack without them: an
    // import of the same installation would not write them either.
    fs::create_directories(dir_.path() / "packs/base/images/screens");
    test::ScopedCurrentDirectory cwd(dir_.path());
    // Each row holds the path asked for, the pack file it maps to and the installation file the
    // message must name. For the second row that last name has forward slashes and no leading
    // ".\".
    const struct {
        const char* old_path;
        const char* pack_file;
        const char* original;
    } cases[] = {
        {"data/screens/loading_1.tga", "packs/base/images/screens/loading_1.png", "data/screens/loading_1.tga"},
        {".\\Data\\Haze\\wibble_00.tif", "packs/base/images/haze/0.png", "Data/Haze/wibble_00.tif"},
    };
    for (const auto& c : cases) {
        // Each fatal load happens in a child process, so the loop can go on to the next row.
        EXPECT_EXIT(
            {
                test::LogToStandardError();
                (void)Image::LoadFileNoThrow(c.old_path);
            },
            ::testing::ExitedWithCode(5),
            test::LiteralPattern(std::string("FatalError: Cannot load ") + c.pack_file +
                                 ": the pack has no such file. The import's images step writes it from the "
                                 "installation's " + c.original + "; import from an installation that holds that "
                                 "file"))
            << c.old_path;
    }
}

// Uses no fixture, so it runs without ImageMagick too.
TEST(ImageRecordTest, FromDecodedAndBackKeepSizePixelsAndPalette) {
    DecodedImage decoded;
    ASSERT_TRUE(decoded.Init(3, 2, 8, true));
    // The six pixels get the different values 10 to 15, so a swapped or dropped byte changes the
    // hash.
    for (std::size_t i = 0; i < decoded.pixels.size(); ++i) {
        decoded.pixels[i] = static_cast<std::uint8_t>(10 + i);
    }
    // 767 is the last byte of 256 entries of three bytes, so a palette copied short would be
    // noticed.
    decoded.palette[767] = 9;
    ImageHolder image = Image::FromDecoded(decoded);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->bytesPerPixel, 1);
    ASSERT_NE(image->palette, nullptr);
    EXPECT_EQ((*image->palette)[767], 9);
    const DecodedImage back = DecodedImage::FromImage(*image);
    EXPECT_EQ(back.Hash64(), decoded.Hash64());

    // Uses the same object again: Init without a palette must drop the one set above, or the image
    // made from it would still carry one.
    ASSERT_TRUE(decoded.Init(2, 2, 16, false));
    decoded.pixels = {1, 2, 3, 4, 5, 6, 7, 8};
    image = Image::FromDecoded(decoded);
    // Each byte pair becomes one value with the low byte first, so 1, 2 gives 0x0201.
    EXPECT_EQ(image->pixels16, (std::vector<std::uint16_t>{0x0201, 0x0403, 0x0605, 0x0807}));
    EXPECT_EQ(image->palette, nullptr);
    EXPECT_EQ(DecodedImage::FromImage(*image).Hash64(), decoded.Hash64());
}

}  // namespace
}  // namespace tdm::render
