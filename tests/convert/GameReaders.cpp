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
//   tdm_game_readers pack <pack>
//       loads every document of a converted pack that the game reads on its
//       own with the game's readers: the text tables, fonts, GUI layouts,
//       object-browser and credits documents, game parameters, feedback and
//       object-script vocabularies, the campaign, every scenario with its map,
//       every sprite document with its palettes, the palette modifiers and
//       every image under images/; prints "<kind> <number loaded>" per kind.
// Exit 0 on success, 1 with a message when a reader refuses.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/fonts/FontDescription.h"
#include "content/gui/GuiLayouts.h"
#include "content/gui/ObjectBrowserAndCredits.h"
#include "content/icons/IconFile.h"
#include "content/scenario/CampaignDocument.h"
#include "content/scenario/ScenarioDocument.h"
#include "content/sprites/PaletteModifiers.h"
#include "content/sprites/SpriteDocument.h"
#include "content/text/TextTable.h"
#include "content/tuning/FeedbackVocabulary.h"
#include "content/tuning/GameParameters.h"
#include "object/script/Vocabulary.h"
#include "image/DecodedImage.h"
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

// The file names below `directory` with `suffix`, the suffix cut off, sorted.
std::vector<std::string> Names(const std::filesystem::path& directory, std::string_view suffix) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.size() > suffix.size() && name.ends_with(suffix)) {
            names.push_back(name.substr(0, name.size() - suffix.size()));
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

void ParameterFatal(const char* format, ...) {
    std::fprintf(stderr, "game parameters: %s\n", format);
    std::exit(1);
}

void* ParameterAllocate(std::size_t bytes) {
    return std::calloc(1, bytes);
}

int LoadPack(const char* pack_text) {
    namespace content = tdm::content;
    const std::filesystem::path pack(pack_text);
    std::string error;
    const auto fail = [&error](const char* what) {
        std::cerr << what << ": " << error << '\n';
        return 1;
    };

    const std::vector<std::string> texts = Names(pack / "text", ".json");
    for (const std::string& code : texts) {
        // A document the reader refuses ends the program with its message.
        const content::TextTableHolder table = content::TextTable::Construct(code, pack);
        if (!table) {
            std::cerr << "text " << code << ": no table\n";
            return 1;
        }
    }
    std::printf("texts %zu\n", texts.size());

    std::size_t fonts = 0;
    for (const std::string& name : Names(pack / "fonts", ".json")) {
        content::FontDescription font;
        if (!content::LoadFont(pack, name, font, error)) {
            return fail("font");
        }
        ++fonts;
    }
    std::printf("fonts %zu\n", fonts);

    content::LayoutMap layouts;
    if (!content::LoadGuiLayouts(pack, layouts, error)) {
        return fail("layouts");
    }
    std::size_t layout_files = 0;
    for (const auto& [name, languages] : layouts) {
        for (const auto& [language, file] : languages) {
            std::string text;
            if (!content::ReadConvertedLayout(pack, file, text, error)) {
                return fail("layout");
            }
            ++layout_files;
        }
    }
    std::printf("layouts %zu files %zu\n", layouts.size(), layout_files);

    const auto json_file = [](const std::filesystem::path& path) {
        std::ifstream file(path, std::ios::binary);
        return nlohmann::json::parse(file);
    };
    content::GuiContentDocuments gui;
    if (!content::ReadObjectBrowserAndCreditsDocuments(json_file(pack / "gui/object_browser.json"),
                                                       json_file(pack / "gui/credits.json"), gui, error)) {
        return fail("object browser and credits");
    }
    std::printf("object browser and credits\n");

    {
        std::ifstream file(pack / "rules/game_parameters.json", std::ios::binary);
        const nlohmann::ordered_json document = nlohmann::ordered_json::parse(file);
        content::GameParameterSlot* table = nullptr;
        if (!content::ReadGameParameters(table, document, {ParameterFatal, ParameterAllocate}, error)) {
            return fail("game parameters");
        }
        std::printf("game parameters\n");
    }

    const auto text_file = [](const std::filesystem::path& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    };
    content::FeedbackVocabulary feedback;
    if (!content::ReadFeedbackVocabulary(text_file(pack / "scripts/feedback_vocabulary.json"), feedback, error)) {
        return fail("feedback vocabulary");
    }
    tdm::object::ObjectScriptVocabulary vocabulary;
    if (!tdm::object::ReadObjectScriptVocabulary(text_file(pack / "scripts/object_vocabulary.json"), vocabulary,
                                                 error)) {
        return fail("object vocabulary");
    }
    std::printf("vocabularies\n");

    content::CampaignData campaign;
    if (!content::ReadCampaign(pack, campaign, error)) {
        return fail("campaign");
    }
    std::size_t scenarios = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(pack / "scenarios", ec)) {
        if (!entry.is_directory()) {
            continue;
        }
        content::ScenarioData scenario;
        if (!content::ReadScenario(pack, entry.path().filename().string(), scenario, error)) {
            return fail("scenario");
        }
        ++scenarios;
    }
    std::printf("campaign %zu scenarios %zu\n", campaign.campaign_order.size(), scenarios);

    std::size_t sprites = 0;
    for (const std::string& name : Names(pack / "sprites", ".json")) {
        if (name == "palette_modifiers") {
            continue;
        }
        content::SpriteDocument sprite;
        if (!content::ReadSpriteDocument(pack / "sprites", name, false, sprite, error, true)) {
            return fail("sprite");
        }
        ++sprites;
    }
    std::array<std::uint16_t, content::kPaletteModifierEntries> modifiers{};
    if (!content::ReadPaletteModifiers(pack, true, modifiers, error)) {
        return fail("palette modifiers");
    }
    std::printf("sprites %zu palette modifiers\n", sprites);

    std::size_t images = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(pack / "images", ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".png") {
            tdm::render::DecodedImage image;
            if (!tdm::render::LoadEngineImage(entry.path(), image, error)) {
                return fail("image");
            }
            ++images;
        }
    }
    std::printf("images %zu\n", images);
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
    if (command == "pack" && argc == 3) {
        return LoadPack(argv[2]);
    }
    std::cerr << "usage: tdm_game_readers icon <file> | sound-script <document> <pack> <LDSprite.hdr> | "
                 "map <pack> <grid path> <water path> | pack <pack>\n";
    return 2;
}
