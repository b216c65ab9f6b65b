/*
 * Finds the fixture packs under the directory the build defines, reads their expected results and
 * points both sprite classes at one game.
 */
#include "render/SpritePackFixture.h"

#include <fstream>

#include "render/sprite/SpriteAnim.h"
#include "render/sprite/SpriteBank.h"

namespace tdm::render::test {

std::filesystem::path SpritePackGame(const std::string& name) {
    return std::filesystem::path(TDM_SPRITE_BANK_PACKS) / name;
}

nlohmann::json SpritePackExpected() {
    std::ifstream in(SpritePackGame("bank") / "expected.json");
    // A missing or malformed file makes parse throw, failing the test.
    return nlohmann::json::parse(in);
}

void UseSpriteGame(const std::filesystem::path& game_dir) {
    SpriteAnim::InitDirectory(game_dir);
    SpriteBank::InitDirectory(game_dir);
}

}  // namespace tdm::render::test
