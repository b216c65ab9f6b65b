#pragma once

// The picture layouts written by tests/fixtures/pictures.py (one small TGA or
// TIFF file per accepted layout and per refusal, listed in layouts.json), and
// ImageMagick's reading of them: the reference of the strict and the engine
// decoders alike.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tdm::test {

struct PictureLayout {
    std::string file;
    bool tga = false;
    bool transparent0 = false;
    bool font = false;
    std::string strict;  // "ok" or the strict reader's refusal
    bool engine = false;  // whether the game's decoder reads it
    std::string reference;  // the file ImageMagick reads in its place
    std::vector<std::uint8_t> bytes;
};

// Every entry of <directory>/layouts.json with its file's bytes; a test
// failure when the list cannot be read.
std::vector<PictureLayout> ReadPictureLayouts(const std::filesystem::path& directory);

// ImageMagick's RGBA (8 bits a channel) of the layout's file, or of its
// reference; empty when convert fails.
std::vector<std::uint8_t> ImageMagickRgba(const std::filesystem::path& directory, const PictureLayout& layout);

}  // namespace tdm::test
