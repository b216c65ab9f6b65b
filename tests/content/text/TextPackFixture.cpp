/*
 * Builds text documents as JSON and writes them to the places where a pack and its overlay keep
 * them, so tests can run the real readers on small files. WriteTextDocuments goes through the
 * other two writers for each code.
 */
#include "content/text/TextPackFixture.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "foundation/Log.h"

#include "support/TestSupport.h"

namespace tdm::content::test {

std::string TextDocumentText(std::string_view language, const TextPairs& entries) {
    // Starting from an explicit array makes an empty entry list come out as [] instead of null.
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [key, text] : entries) {
        // Two strings in braces become a two-item array, giving ["key", "text"].
        list.push_back({key, text});
    }
    const nlohmann::json document = {
        {"format", "tdm.text"}, {"version", 1}, {"language", std::string(language)}, {"entries", list}};
    // The library throws when a string isn't valid UTF-8, so broken encodings can't be produced
    // through this helper.
    return document.dump(2);
}

void WritePackFile(const std::filesystem::path& root, const std::filesystem::path& relative, std::string_view bytes) {
    const std::filesystem::path path = root / relative;
    std::filesystem::create_directories(path.parent_path());
    tdm::test::WriteFileBytes(path, bytes);
}

void WriteTextDocuments(const std::filesystem::path& pack_root, const std::vector<std::string>& codes) {
    for (const std::string& code : codes) {
        WritePackFile(pack_root, "text/" + code + ".json", TextDocumentText(code, {{"MENU_" + code, code}}));
    }
}

std::filesystem::path PackRootIn(const std::filesystem::path& game_directory) {
    return game_directory / "packs" / "base";
}

std::filesystem::path OverlayIn(const std::filesystem::path& game_directory) { return game_directory / "mod"; }

}  // namespace tdm::content::test
