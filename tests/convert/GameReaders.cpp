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
//       sprites (names lowered), and prints the table counts;
//   tdm_game_readers map <pack> <grid path> <water path>
//       loads one converted map the way the game names it (its grid path,
//       <name>grid.dat, and its water animation path, wateranim<n>.bin) with
//       the game's map readers and prints "event_area <min x> <min y> <max x>
//       <max y>", "terrain <sha256>" (the tile words, little-endian, column
//       by column), "height <width> <height> <sha256>" (or "height none"),
//       "color <sha256>" and "depth <sha256>" (5-6-5 and depth words,
//       little-endian, rows top first) and "water <sha256>" (the sheet).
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
#include "content/scenario/MapDocuments.h"
#include "content/tuning/SoundScript.h"
#include "convert/SpriteHeader.h"
#include "foundation/AsciiCase.h"
#include "foundation/Sha256.h"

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

template <typename Word>
std::string WordsDigest(const std::vector<Word>& words) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(words.size() * sizeof(Word));
    for (const Word word : words) {
        for (std::size_t k = 0; k < sizeof(Word); ++k) {
            bytes.push_back(static_cast<std::uint8_t>(word >> (8 * k)));
        }
    }
    return tdm::foundation::Sha256Hex(bytes);
}

int LoadMap(const char* pack, const char* grid_path, const char* water_path) {
    namespace content = tdm::content;
    std::string error;
    content::EventArea area;
    std::vector<std::uint32_t> terrain;
    bool has_height = false;
    content::HeightImage height;
    content::MapImages images;
    std::vector<std::uint8_t> water;
    const std::string key = content::MapKeyFromPath(grid_path, "grid.dat");
    if (!content::ReadMapEventArea(pack, grid_path, area, error) ||
        !content::ReadMapTerrain(pack, grid_path, terrain, error) ||
        !content::ReadMapHasHeight(pack, grid_path, has_height, error) ||
        (has_height && !content::ReadMapHeightImage(pack, grid_path, height, error)) ||
        !content::ReadMapColorAndDepth(pack, key, images, error) ||
        !content::ReadWaterAnimation(pack, water_path, water, error)) {
        std::cerr << error << '\n';
        return 1;
    }
    std::printf("event_area %d %d %d %d\n", area.min_x, area.min_y, area.max_x, area.max_y);
    std::printf("terrain %s\n", WordsDigest(terrain).c_str());
    if (has_height) {
        std::printf("height %d %d %s\n", height.width, height.height, WordsDigest(height.pixels).c_str());
    } else {
        std::printf("height none\n");
    }
    std::printf("color %s\ndepth %s\n", WordsDigest(images.color).c_str(), WordsDigest(images.depth).c_str());
    std::printf("water %s\n", WordsDigest(water).c_str());
    return 0;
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
    if (command == "map" && argc == 5) {
        return LoadMap(argv[2], argv[3], argv[4]);
    }
    std::cerr << "usage: tdm_game_readers icon <file> | sound-script <document> <pack> <LDSprite.hdr> | "
                 "map <pack> <grid path> <water path>\n";
    return 2;
}
