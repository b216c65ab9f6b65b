#pragma once

// What the GUI's tests share: the game directory of tests/fixtures/gui_pack.py
// made current, and a screen world over it (the renderer offscreen, the sprite
// bank, the text table and the fake GUI host), the bad scripts with what they
// must end with, and pictures of the world buffer for golden comparisons.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/text/TextTable.h"
#include "object/Base.h"
#include "render/RenderTestSupport.h"
#include "render/Renderer.h"
#include "render/sprite/SpriteBank.h"
#include "ui/fakes/FakeGuiHost.h"

namespace tdm::ui::test {

// <gui pack>/game.
std::filesystem::path GuiGame();

using render::test::ScopedCurrentDirectory;

// The GUI pack's game directory current, its sprite bank loaded and
// registered, its English texts current and the fake host registered; with
// a size, the renderer constructed offscreen at that size (the host's screen
// size follows it). With another game directory, that one's pack in place
// of the GUI pack's (the world's fixture pack holds the GUI's files too),
// its sprites read deferred as a headless game reads them.
class ScreenWorld {
public:
    ScreenWorld();
    ScreenWorld(std::int32_t width, std::int32_t height);
    ScreenWorld(std::int32_t width, std::int32_t height, const std::filesystem::path& game);
    ~ScreenWorld();
    ScreenWorld(const ScreenWorld&) = delete;
    ScreenWorld& operator=(const ScreenWorld&) = delete;

    // The converted text of a layout file of the pack (gui/<name>.gui).
    static std::string LayoutText(const std::string& file);

    // The world buffer's colour halves (or the back buffer's pixels) as an
    // RGB PNG file; false when it cannot be written.
    bool WritePicture(const std::filesystem::path& path) const;

    ScopedCurrentDirectory cwd;
    fakes::FakeGuiHost host;
    std::unique_ptr<render::Renderer> renderer;
    render::SpriteBank bank;
    content::TextTableHolder texts;
};

// The colour halves of the renderer's world buffer as an RGB PNG file; false
// when it cannot be written.
bool WriteWorldBufferPicture(const render::Renderer& renderer, const std::filesystem::path& path);

// The renderer's back buffer (surface 0) as an RGB PNG file; false when it
// cannot be written.
bool WriteBackBufferPicture(const render::Renderer& renderer, const std::filesystem::path& path);

// Expects the picture to equal tests/golden/gui/<name>.png by ImageMagick's
// compare (AE 0; skips without ImageMagick). TDM_GUI_WRITE_GOLDEN copies it
// over the golden picture first.
void ExpectGoldenPicture(const std::filesystem::path& drawn, const std::string& name);

// A world object whose every variable reads as `value`.
class VariableObject final : public object::Base {
public:
    VariableObject() : object::Base("gauge") {}
    void GetVariableText(const char* name, char16_t* out) override;

    std::u16string value = u"50";
    std::vector<std::string> asked;
};

// The script text of bad/<name>.gui and [kind, expected] from bad.json.
std::string BadScript(const std::string& name);
std::vector<std::string> BadScriptNames();
std::pair<std::string, std::string> BadScriptExpectation(const std::string& name);

}  // namespace tdm::ui::test
