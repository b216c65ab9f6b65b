// Choosing the text language of a run.
//
// The player's options name a language; the pack may not hold its text
// document, because only the languages of the user's copy were imported. The
// choice then falls back, first to the pack's own language, then to the six
// languages in index order, and says so once per process in a notice that the
// game core logs and shows.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace tdm::content {

// Keeps `index` when its text document is a regular file. Otherwise tries, in
// order, the index of `pack_language` when that is exactly one of the six
// codes, then every index 0-5 whose code differs from it, and takes the first
// that has a text document; when `notice_shown` is false it then sets
// `notice` to "The selected language (<old code>) was not imported from your
// copy of Lidoria. Using <new code> instead." and sets `notice_shown`.
// Clears `notice` and `error` first. False, with `index` unchanged, when no
// language has a document ("No imported language tables in <pack root>.
// Import the game data again"), or when a file status query fails for another
// reason than "not found" ("<path>: <reason>").
[[nodiscard]] bool ChooseTextLanguage(bool& notice_shown, const std::filesystem::path& pack_root,
                                      std::int32_t& index, std::string& notice, std::string& error,
                                      std::string_view pack_language);

}  // namespace tdm::content
