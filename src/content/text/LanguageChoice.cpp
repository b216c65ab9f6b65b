/*
 * Decides which language a run uses by asking QueryTextTable about the selected language first and
 * then about a list of candidates. The first regular file wins and ends the search; a failed
 * status query also ends it, with the reason left in the error text. The caller owns the notice
 * flag, so the caller decides how long "once" lasts.
 */
#include "content/text/LanguageChoice.h"

#include <vector>

#include "content/text/Language.h"
#include "content/text/TextDocument.h"

namespace tdm::content {

namespace {

// The pack's own language first, when it is one of the six, then every other
// language in index order.
std::vector<std::int32_t> CandidateLanguages(std::string_view pack_language) {
    // A pack language of "de" gives 3, 0, 1, 2, 4, 5; an unknown or empty one matches nothing in
    // the first loop and gives plain 0 to 5.
    std::vector<std::int32_t> candidates;
    for (std::int32_t index = 0; index < kLanguageCount; ++index) {
        if (pack_language == LanguageCode(index)) {
            candidates.push_back(index);
        }
    }
    for (std::int32_t index = 0; index < kLanguageCount; ++index) {
        if (pack_language != LanguageCode(index)) {
            candidates.push_back(index);
        }
    }
    return candidates;
}

}  // namespace

bool ChooseTextLanguage(bool& notice_shown, const std::filesystem::path& pack_root, std::int32_t& index,
                        std::string& notice, std::string& error, std::string_view pack_language) {
    notice.clear();
    error.clear();
    // Taken before the index can change, because the notice names the old language. An index
    // outside 0-5 counts as "en" here and in the query, yet keeps its value when that document
    // exists.
    const std::string selected = LanguageCode(index);
    switch (QueryTextTable(pack_root, index, &error)) {
        case TextTableStatus::RegularFile:
            return true;
        case TextTableStatus::Unreadable:
            return false;
        case TextTableStatus::Absent:
            break;
    }
    for (const std::int32_t candidate : CandidateLanguages(pack_language)) {
        const TextTableStatus status = QueryTextTable(pack_root, candidate, &error);
        if (status == TextTableStatus::Unreadable) {
            return false;
        }
        if (status != TextTableStatus::RegularFile) {
            continue;
        }
        index = candidate;
        if (!notice_shown) {
            notice = "The selected language (" + selected + ") was not imported from your copy of Lidoria. Using " +
                     LanguageCode(candidate) + " instead.";
            notice_shown = true;
        }
        return true;
    }
    error = "No imported language tables in " + pack_root.string() + ". Import the game data again";
    return false;
}

}  // namespace tdm::content
