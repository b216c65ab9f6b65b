// The program's own icon, carried inside the program as an ICO file (16, 32
// and 48 pixels; written at build time by cmake/program_icon.py).
#pragma once

#include <cstdint>
#include <span>

namespace tdm::program {

std::span<const std::uint8_t> ProgramIconFile();

// Decodes the largest image and hands it to the window layer for the game
// window; logs "sdl window: the program icon cannot be decoded" when it
// cannot (the window then has none).
void InstallProgramIcon();

}  // namespace tdm::program
