#pragma once

// Small packs for the text tests: a pack root below a scratch directory with
// text documents of chosen languages, and the mod overlay beside it.

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/TestSupport.h"

namespace tdm::content::test {

using TextPairs = std::vector<std::pair<std::string, std::string>>;

// A valid "tdm.text" document of the language with the entries (UTF-8), as text.
std::string TextDocumentText(std::string_view language, const TextPairs& entries);

// Writes `bytes` to <root>/<relative>, creating the directories on the way.
void WritePackFile(const std::filesystem::path& root, const std::filesystem::path& relative, std::string_view bytes);

// Writes a valid text document for each code: <pack_root>/text/<code>.json.
void WriteTextDocuments(const std::filesystem::path& pack_root, const std::vector<std::string>& codes);

// The pack root packs/base below the directory, and its overlay directory mod.
std::filesystem::path PackRootIn(const std::filesystem::path& game_directory);
std::filesystem::path OverlayIn(const std::filesystem::path& game_directory);

// The shared death-test helpers.
using tdm::test::LiteralPattern;
using tdm::test::LogToStandardError;

}  // namespace tdm::content::test
