/*
 * Reads the toning tables in two steps, first the metadata document and then the image, and packs
 * the pixels into 16-bit colours. The helpers throw, and ReadPaletteModifiers turns whatever they
 * throw into its error text at one catch. The output array is filled last, after every check has
 * passed.
 */
#include "content/sprites/PaletteModifiers.h"

#include <exception>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/sprites/SpriteDocument.h"
#include "foundation/DataPack.h"
#include "foundation/Pixel16.h"
#include "image/PngReader.h"

namespace tdm::content {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

std::vector<std::uint8_t> ReadOrThrow(const fs::path& path) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!ReadWholeFile(path, bytes, error)) {
        // ReadWholeFile names the path itself; the reader's catch puts it back.
        throw std::runtime_error("cannot open (Import the game data again)");
    }
    return bytes;
}

// The members in their fixed order, each through the library's raising access.
void CheckMetadata(const Json& document) {
    // The chain stops at the first member that differs, so a later missing member is then not
    // reported. A missing member that is reached throws the library's error instead of making the
    // result false.
    const bool fits = document.at("format") == "tdm.palette_modifiers" && document.at("version") == 1 &&
                      document.at("image") == "palette_modifiers.png" &&
                      document.at("colors") == kPaletteModifierColors &&
                      document.at("tables") == kPaletteModifierTables;
    if (!fits) {
        throw std::runtime_error("invalid palette modifiers metadata");
    }
}

}  // namespace

bool ReadPaletteModifiers(const fs::path& pack_root, bool rgb565,
                          std::array<std::uint16_t, kPaletteModifierEntries>& colors, std::string& error) {
    // Names the file being worked on. It is switched to the PNG before that file is opened, so the
    // catch below puts the right path in front of the message.
    fs::path current = foundation::ResolvePackPath(pack_root, "sprites/palette_modifiers.json");
    try {
        const std::vector<std::uint8_t> text = ReadOrThrow(current);
        CheckMetadata(Json::parse(text.begin(), text.end()));

        current = foundation::ResolvePackPath(pack_root, "sprites/palette_modifiers.png");
        const std::vector<std::uint8_t> bytes = ReadOrThrow(current);
        render::PngImage image;
        std::string message;
        if (!render::ReadPng(bytes, image, message)) {
            throw std::runtime_error(message);
        }
        // These checks also bound the loop below, which reads 64 * 12 * 3 = 2304 bytes without
        // testing the buffer's size.
        if (image.channels != 3 || image.bitDepth != 8 ||
            image.width != static_cast<std::int32_t>(kPaletteModifierColors) ||
            image.height != static_cast<std::int32_t>(kPaletteModifierTables)) {
            throw std::runtime_error("palette modifiers image must be 64 x 12 RGB8");
        }
        for (std::size_t i = 0; i < colors.size(); ++i) {
            // Rows follow each other without gaps, so one running index covers all tables: entry
            // 65 is table 1, colour 1, and starts at byte 195.
            const std::uint8_t* rgb = image.pixels.data() + 3 * i;
            // The packing function's flag asks for 5-5-5, the opposite of rgb565, hence the
            // negation.
            colors[i] = foundation::PackRgb16(!rgb565, rgb[0], rgb[1], rgb[2]);
        }
    } catch (const std::exception& failure) {
        error = current.string() + ": " + failure.what();
        return false;
    }
    return true;
}

}  // namespace tdm::content
