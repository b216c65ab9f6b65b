// tdm_game_readers: the game's own readers run on files the importer wrote,
// for the end-to-end tests.
//
//   tdm_game_readers icon <file.ico|file.cur>
//       decodes every entry with the game's icon reader and prints, per
//       entry, "entry <n> <width> <height> <hotspot x> <hotspot y>" and then
//       one line per row of 0xAARRGGBB words in hexadecimal;
//   tdm_game_readers sound-script <sound_script.json> <pack> <LDSprite.hdr>
//       loads the document with the game's loader, whose sample bank is the
//       pack's sounds/<key>.wav files and whose sprite bank is the header's
//       sprites (names lowered), and prints the table counts.
// Exit 0 on success, 1 with a message when a reader refuses.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "content/icons/IconFile.h"
#include "content/tuning/SoundScript.h"
#include "convert/SpriteHeader.h"
#include "foundation/AsciiCase.h"

namespace {

std::vector<std::uint8_t> ReadAll(const char* path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

int DecodeIcon(const char* path) {
    const std::vector<std::uint8_t> bytes = ReadAll(path);
    const bool cursor = tdm::content::CheckIconHeader(bytes, tdm::content::kCursorFileType);
    if (!cursor && !tdm::content::CheckIconHeader(bytes, tdm::content::kIconFileType)) {
        std::cerr << path << ": not an icon or cursor file\n";
        return 1;
    }
    const std::size_t count = bytes[4] | bytes[5] << 8;
    for (std::size_t n = 0; n < count; ++n) {
        tdm::content::IconImage image;
        if (!tdm::content::DecodeIconImage(bytes, n, cursor, image)) {
            std::cerr << path << ": entry " << n << " does not decode\n";
            return 1;
        }
        std::printf("entry %zu %d %d %d %d\n", n, image.width, image.height, image.hotspot_x, image.hotspot_y);
        for (std::int32_t y = 0; y < image.height; ++y) {
            for (std::int32_t x = 0; x < image.width; ++x) {
                std::printf(x == 0 ? "%08x" : " %08x", image.pixels[static_cast<std::size_t>(y * image.width + x)]);
            }
            std::printf("\n");
        }
    }
    return 0;
}

class BankHost final : public tdm::scripted_sound::Host, public tdm::scripted_sound::RuntimeHost {
public:
    void* Allocate(std::size_t bytes) override { return std::malloc(bytes == 0 ? 1 : bytes); }
    void Free(void* block) override { std::free(block); }
    bool FindSprite(const char* sprite_name, std::vector<std::string>& animation_names) override {
        const auto found = sprites.find(sprite_name);
        if (found == sprites.end()) {
            return false;
        }
        animation_names.insert(animation_names.end(), found->second.begin(), found->second.end());
        return true;
    }
    std::int32_t FindSprite(const char*) override { return 0; }
    void ReleaseSprite() override {}
    bool HasSample(const char* sample_name) override {
        return std::filesystem::is_regular_file(pack / "sounds" / (std::string(sample_name) + ".wav"));
    }
    void PlaySound(const char*, float, float, float, float, std::int32_t, std::int32_t) override {}
    const char* ObjectName(std::int32_t) override { return nullptr; }
    void StartLoop(const char*, std::int32_t, float, bool) override {}
    void StopLoop(std::int32_t) override {}

    std::filesystem::path pack;
    std::map<std::string, std::vector<std::string>, std::less<>> sprites;
};

int LoadSoundScript(const char* document, const char* pack, const char* header_path) {
    BankHost host;
    host.pack = pack;
    tdm::convert::SpriteHeader header;
    std::string error;
    if (!tdm::convert::ParseSpriteHeader(ReadAll(header_path), header, error)) {
        std::cerr << header_path << ": " << error << '\n';
        return 1;
    }
    for (const tdm::convert::SpriteRecord& sprite : header.records) {
        std::vector<std::string>& animations = host.sprites[tdm::foundation::AsciiLowerText(sprite.name)];
        for (const tdm::convert::SpriteAnimRecord& animation : sprite.animations) {
            animations.push_back(animation.name);
        }
    }
    const std::vector<std::uint8_t> bytes = ReadAll(document);
    tdm::content::SoundScript tables;
    const bool loaded = tdm::content::ReadSoundScriptDocument(
        tables, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), host, error);
    if (loaded) {
        std::printf("sprites %d buildings %d events %d groups %d\n", tables.sprite_count, tables.building_count,
                    tables.event_count, tables.group_count);
    } else {
        std::cerr << document << ": " << error << '\n';
    }
    tables.Free(host);
    return loaded ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "icon" && argc == 3) {
        return DecodeIcon(argv[2]);
    }
    if (command == "sound-script" && argc == 5) {
        return LoadSoundScript(argv[2], argv[3], argv[4]);
    }
    std::cerr << "usage: tdm_game_readers icon <file> | sound-script <document> <pack> <LDSprite.hdr>\n";
    return 2;
}
