/*
 * Stands up a GUI test's world and turns what was drawn into PNG files that can be compared with
 * stored pictures. Constructing a ScreenWorld publishes its sprite bank through a global
 * registration and its destructor takes that back, so one world should be alive at a time. The
 * picture writers differ just in where a pixel comes from and share one RGB565 conversion.
 * ExpectGoldenPicture then works on the file such a writer left on disk. The bad-script helpers
 * reread their pack files on each call and keep no state.
 */
#include "ui/UiTestSupport.h"

#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/gui/GuiLayouts.h"
#include "convert/graphics/PngEncoder.h"
#include "render/ImageMagick.h"
#include "render/sprite/SpriteAnim.h"
#include "support/TestSupport.h"

namespace tdm::ui::test {
namespace {

nlohmann::json BadScripts() {
    std::ifstream in(std::filesystem::path(TDM_GUI_PACK) / "bad.json");
    return nlohmann::json::parse(in);
}

}  // namespace

std::filesystem::path GuiGame() { return std::filesystem::path(TDM_GUI_PACK) / "game"; }

// A width of 0 leaves renderer null, so such a world serves parsing and control logic but cannot
// call WritePicture.
ScreenWorld::ScreenWorld() : ScreenWorld(0, 0) {}

ScreenWorld::ScreenWorld(std::int32_t width, std::int32_t height) : ScreenWorld(width, height, GuiGame()) {}

// cwd is the first member declared, so the directory is current before host, bank and texts are
// built and is given up after they are gone.
ScreenWorld::ScreenWorld(std::int32_t width, std::int32_t height, const std::filesystem::path& game) : cwd(game) {
    // The renderer first: the bank builds its palettes in the renderer's pixel format.
    if (width > 0) {
        renderer = std::make_unique<render::Renderer>();
        renderer->Construct(nullptr, width, height, 1);
        host.screen_width = renderer->width;
        host.screen_height = renderer->height;
    }
    render::SpriteAnim::InitDirectory(game);
    render::SpriteBank::InitDirectory(game);
    // The GUI pack's sprites are read whole; another pack's (the world's
    // fixture pack holds sprites that only load deferred) as the game does.
    bank.LoadFromDirectory(game != GuiGame());
    // The registry gets the address of a member, which is why the destructor has to clear it
    // before bank is destroyed.
    render::SpriteBank::Register(&bank);
    texts = content::TextTable::Construct("en", game / "packs" / "base");
}

ScreenWorld::~ScreenWorld() {
    // Released by hand so that the renderer goes while the bank is still registered; left to
    // member destruction, it would go after the registration was cleared.
    renderer.reset();
    render::SpriteBank::Register(nullptr);
}

// Reads from the GUI pack even when the world was built over another game directory. A failed read
// marks the test failed but does not stop it, so the caller still gets a string back.
std::string ScreenWorld::LayoutText(const std::string& file) {
    const content::LayoutFile entry{file, file.ends_with("_pl.gui")};
    std::string text;
    std::string error;
    if (!content::ReadConvertedLayout(GuiGame() / "packs" / "base", entry, text, error)) {
        ADD_FAILURE() << error;
    }
    return text;
}

namespace {

// RGB565 pixels, `pixel(i)` for i below w x h, as a PNG file.
template <typename Pixel>
bool WriteRgb565Picture(std::int32_t w, std::int32_t h, Pixel pixel_at, const std::filesystem::path& path) {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(static_cast<std::size_t>(w) * h * 3);
    // The cast comes before the multiplication so that the pixel count is computed in size_t and
    // not in 32-bit int.
    for (std::size_t i = 0; i < static_cast<std::size_t>(w) * h; ++i) {
        const std::uint16_t pixel = pixel_at(i);
        const std::uint8_t r = static_cast<std::uint8_t>((pixel >> 11) & 0x1F);
        const std::uint8_t g = static_cast<std::uint8_t>((pixel >> 5) & 0x3F);
        const std::uint8_t b = static_cast<std::uint8_t>(pixel & 0x1F);
        // The top bits are repeated in the low ones so that full intensity stays full: red 31
        // gives 248 | 7 = 255 and 16 gives 128 | 4 = 132. Green has six bits, so 63 gives 252 | 3
        // = 255.
        rgb.push_back(static_cast<std::uint8_t>((r << 3) | (r >> 2)));
        rgb.push_back(static_cast<std::uint8_t>((g << 2) | (g >> 4)));
        rgb.push_back(static_cast<std::uint8_t>((b << 3) | (b >> 2)));
    }
    const std::vector<std::uint8_t> png = convert::EncodePng(w, h, 3, rgb);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // A stream that failed to open is still in its failed state here, so a missing directory also
    // returns false.
    return !png.empty() && static_cast<bool>(out);
}

}  // namespace

bool ScreenWorld::WritePicture(const std::filesystem::path& path) const {
    return WriteRgb565Picture(
        renderer->width, renderer->height,
        [this](std::size_t i) { return static_cast<std::uint16_t>(renderer->worldBuffer[i] & 0xFFFF); }, path);
}

bool WriteWorldBufferPicture(const render::Renderer& renderer, const std::filesystem::path& path) {
    return WriteRgb565Picture(
        renderer.width, renderer.height,
        [&renderer](std::size_t i) { return static_cast<std::uint16_t>(renderer.worldBuffer[i] & 0xFFFF); }, path);
}

bool WriteBackBufferPicture(const render::Renderer& renderer, const std::filesystem::path& path) {
    const render::RenderSurface* back = renderer.Surface(0);
    // Checked first because the lambda below indexes pixels without a bound.
    if (back == nullptr || back->pixels.size() < static_cast<std::size_t>(back->width) * back->height) {
        return false;
    }
    return WriteRgb565Picture(back->width, back->height, [back](std::size_t i) { return back->pixels[i]; }, path);
}

// The skip and the ASSERT return from this function alone; the calling test runs on after them.
void ExpectGoldenPicture(const std::filesystem::path& drawn, const std::string& name) {
    const std::filesystem::path golden = std::filesystem::path(TDM_GUI_GOLDEN) / (name + ".png");
    // Just the variable's presence counts, not its value. The comparison below then runs against
    // the picture copied a moment ago.
    if (std::getenv("TDM_GUI_WRITE_GOLDEN") != nullptr) {
        std::filesystem::copy_file(drawn, golden, std::filesystem::copy_options::overwrite_existing);
    }
    if (!tdm::test::HaveImageMagick()) {
        GTEST_SKIP() << "ImageMagick is not installed";
    }
    ASSERT_TRUE(std::filesystem::exists(golden)) << golden;
    std::string output;
    const bool same =
        tdm::test::RunProgram("compare", {"-metric", "AE", golden.string(), drawn.string(), "null:"}, output, true);
    EXPECT_TRUE(same) << name << ": compare says " << output;
    EXPECT_EQ(output, "0") << name;
}

// No capacity is passed, so out must have room for value.size() + 1 units: the default "50" needs
// three. Each name is logged in asked, in call order and with repeats.
void VariableObject::GetVariableText(const char* name, char16_t* out) {
    asked.emplace_back(name);
    std::copy(value.begin(), value.end(), out);
    out[value.size()] = 0;
}

std::string BadScript(const std::string& name) {
    return tdm::test::ReadFileBytes(std::filesystem::path(TDM_GUI_PACK) / "bad" / (name + ".gui"));
}

// The names are the object's keys, which nlohmann::json iterates in sorted order, not in the order
// of the file.
std::vector<std::string> BadScriptNames() {
    const nlohmann::json scripts = BadScripts();
    std::vector<std::string> names;
    for (auto entry = scripts.begin(); entry != scripts.end(); ++entry) {
        names.push_back(entry.key());
    }
    return names;
}

// at() throws for a name that bad.json lacks, or for an entry with fewer than two elements.
std::pair<std::string, std::string> BadScriptExpectation(const std::string& name) {
    const nlohmann::json entry = BadScripts().at(name);
    return {entry.at(0).get<std::string>(), entry.at(1).get<std::string>()};
}

}  // namespace tdm::ui::test
