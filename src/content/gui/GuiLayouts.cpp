/*
 * Finds the script file for a layout name and language, and delivers its text in an 8-bit code
 * page. Load reads the JSON list into a map; GetLayoutFile looks a name up there, and
 * ReadLayoutText takes a file name back to its map entry to learn the code page before reading the
 * file. The loading and converting functions report failure through a bool and an error text,
 * while GetLayoutFile and ReadLayoutText end the program through Fail. Script text is not cached:
 * each ReadLayoutText call reads the file again.
 */
#include "content/gui/GuiLayouts.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "foundation/DataPack.h"
#include "foundation/EmbeddedSchemas.h"
#include "foundation/Fatal.h"
#include "foundation/FileRead.h"
#include "foundation/IniFile.h"
#include "foundation/JsonSchemaRegistry.h"
#include "foundation/Log.h"
#include "foundation/SchemaSet.h"
#include "foundation/TextConversion.h"

namespace tdm::content {

namespace {

namespace fs = std::filesystem;

constexpr const char* kLayoutsSchemaId = "tdm.gui_layouts";
constexpr const char* kFallbackKey = "*";
constexpr const char* kPolishKey = "pl";
// The first line of every converted layout file, with its line feed.
constexpr std::string_view kLayoutHeader = "#tdm-gui 1\n";

// Language keys by language index; index 0 (English) uses the fallback.
constexpr std::array<const char*, 6> kLayoutLanguageKeys = {kFallbackKey, "fr", "it", "de", "es", kPolishKey};

}  // namespace

const char* LayoutLanguageKey(std::int32_t index) {
    // Index 5 gives "pl"; 6 or -1 gives "*", so an unknown language falls back instead of reading
    // past the array.
    if (index < 0 || static_cast<std::size_t>(index) >= kLayoutLanguageKeys.size()) {
        return kFallbackKey;
    }
    return kLayoutLanguageKeys[static_cast<std::size_t>(index)];
}

bool OpenLayoutFile(const fs::path& path, std::string& text, std::string& error) {
    std::optional<std::string> bytes = foundation::ReadTextFile(path);
    if (!bytes) {
        error = "cannot open " + path.string();
        return false;
    }
    text = std::move(*bytes);
    return true;
}

bool LoadGuiLayouts(const fs::path& pack_directory, LayoutMap& map, std::string& error) {
    error.clear();
    const fs::path path = foundation::ResolvePackPath(pack_directory, "gui/layouts.json");
    std::string text;
    if (!OpenLayoutFile(path, text, error)) {
        return false;
    }
    // The last argument turns parse exceptions off; bad syntax yields a discarded value instead,
    // which is tested next.
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        error = path.string() + ": invalid JSON";
        return false;
    }
    json_schema::Registry registry;
    if (!json_schema::AddSchemaTexts(registry, json_schema::CatalogSchemaTexts, error)) {
        return false;
    }
    const std::vector<std::string> errors = registry.Validate(kLayoutsSchemaId, document);
    if (!errors.empty()) {
        error = path.string() + ": " + errors.front();
        return false;
    }
    // The schema has made every file value a string.
    LayoutMap fresh;
    for (const auto& [name, languages] : document.at("layouts").items()) {
        for (const auto& [language, file] : languages.items()) {
            // The code page is settled here by the key alone: a file listed under both "pl" and
            // "*" yields two entries that differ in the polish mark.
            fresh[name][language] = {file.get<std::string>(), language == kPolishKey};
        }
    }
    map = std::move(fresh);
    return true;
}

bool ReadConvertedLayout(const fs::path& pack_directory, const LayoutFile& entry, std::string& text,
                         std::string& error) {
    error.clear();
    // An absolute file name would replace "gui" in this join, so the joined path is checked before
    // it is resolved and opened.
    const fs::path relative = fs::path("gui") / entry.file_name;
    if (!foundation::CheckPackRelativePath(relative, error)) {
        return false;
    }
    const fs::path path = foundation::ResolvePackPath(pack_directory, relative);
    std::string bytes;
    if (!OpenLayoutFile(path, bytes, error)) {
        return false;
    }
    // The line feed is part of the header, so a file whose first line ends in CR LF is refused.
    if (!std::string_view(bytes).starts_with(kLayoutHeader)) {
        error = path.string() + ": not a converted GUI layout (missing #tdm-gui 1)";
        return false;
    }
    // Skips the 11 header bytes, line feed included, so the script starts with the second line of
    // the file.
    const std::u16string wide = foundation::Utf8ToWide(std::string_view(bytes).substr(kLayoutHeader.size()));
    const foundation::CodePage page =
        entry.polish ? foundation::CodePage::Windows1250 : foundation::CodePage::Windows1252;
    std::string converted;
    // The conversion fills a local string, so a character missing from the code page leaves the
    // caller's text as it was.
    if (!foundation::WideToCodePage(page, wide, converted)) {
        error = path.string() + ": a character the code page does not have";
        return false;
    }
    text = std::move(converted);
    return true;
}

GuiLayouts& GuiLayouts::Process() {
    static GuiLayouts layouts;
    return layouts;
}

bool GuiLayouts::Load(const fs::path& game_directory) {
    if (loaded_) {
        return true;
    }
    // Kept as a member because ReadLayoutText later resolves its files below the same directory as
    // the list.
    pack_directory_ = game_directory / foundation::ActivePackRoot();
    if (!LoadGuiLayouts(pack_directory_, map_, error_)) {
        foundation::LogPrint("gui layouts: %s", error_.c_str());
        return false;
    }
    loaded_ = true;
    error_.clear();
    foundation::LogPrint("gui layouts: %u layouts", static_cast<unsigned>(map_.size()));
    return true;
}

// Tries the exact key, then "*": with entries "*" and "de", index 3 finds "de" and index 1 ("fr")
// finds "*". The pointer leads into the map and is valid only while that entry exists.
const LayoutFile* GuiLayouts::FindFile(const LayoutMap& map, std::string_view name, std::int32_t index) {
    const auto layout = map.find(std::string(name));
    if (layout == map.end()) {
        return nullptr;
    }
    const LayoutLanguages& languages = layout->second;
    auto file = languages.find(LayoutLanguageKey(index));
    if (file == languages.end()) {
        file = languages.find(kFallbackKey);
    }
    return file == languages.end() ? nullptr : &file->second;
}

// Does not return, so the callers go on to use the map or dereference a pointer without a further
// test.
void GuiLayouts::Fail(const std::string& reason) const {
    foundation::FatalError("Cannot load remaster GUI layouts (%s).\r\nImport the game data again", reason.c_str());
}

const char* GuiLayouts::GetLayoutFile(const char* name, std::int32_t index) const {
    if (name == nullptr) {
        return nullptr;
    }
    if (!loaded_) {
        Fail(error_);
    }
    const LayoutFile* file = FindFile(map_, name, index);
    if (file == nullptr) {
        Fail(std::string("no file for layout ") + name);
    }
    return file->file_name.c_str();
}

std::string GuiLayouts::ReadLayoutText(const char* file_name) const {
    if (!loaded_) {
        Fail(error_);
    }
    // A null name is searched for as empty text, since a string_view must not be built from a null
    // pointer.
    const std::string_view wanted = file_name != nullptr ? file_name : "";
    const LayoutFile* found = nullptr;
    for (const auto& [layout, languages] : map_) {
        for (const auto& [language, file] : languages) {
            // The null test keeps the first match; the loops run on to the end without replacing
            // it.
            if (found == nullptr && file.file_name == wanted) {
                found = &file;
            }
        }
    }
    if (found == nullptr) {
        Fail("no layout for file " + std::string(wanted));
    }
    std::string text;
    std::string error;
    if (!ReadConvertedLayout(pack_directory_, *found, text, error)) {
        Fail(error);
    }
    return text;
}

const char* GetLayoutFile(const char* name, std::int32_t index) {
    return GuiLayouts::Process().GetLayoutFile(name, index);
}

std::string ReadLayoutText(const char* file_name) { return GuiLayouts::Process().ReadLayoutText(file_name); }

}  // namespace tdm::content
