#pragma once

// The sprite packs of tests/fixtures/sprite_bank_pack.py and what their
// drivers must log.

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace tdm::render::test {

// <packs>/<case>: a game directory whose packs/base/sprites holds the case.
std::filesystem::path SpritePackGame(const std::string& name);

// bank/expected.json.
nlohmann::json SpritePackExpected();

// Points the sprite animations and the sprite bank at a game directory.
void UseSpriteGame(const std::filesystem::path& game_dir);

}  // namespace tdm::render::test
