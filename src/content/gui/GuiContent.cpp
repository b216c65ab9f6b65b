/*
 * Turns the parsed GUI documents into flat rows and hands them out as spans. Load fills documents_
 * first, then builds browser and heading rows whose text pointers lead into the strings held
 * there, so documents_ must stay unchanged while those rows are in use. The accessors go through
 * Require, which ends the program unless a load has succeeded; GetCreditRowsWithFallback tests
 * Loaded first and so avoids that.
 */
#include "content/gui/GuiContent.h"

#include <string>

#include "foundation/DataPack.h"
#include "foundation/Fatal.h"
#include "foundation/FatalInvariant.h"
#include "foundation/Log.h"

namespace tdm::content {

GuiContent& GuiContent::Process() {
    static GuiContent content;
    return content;
}

bool GuiContent::Load(const std::filesystem::path& game_directory) {
    // Once loaded, nothing may be rebuilt: refilling documents_ would leave text pointers already
    // handed out dangling.
    if (loaded_) {
        return true;
    }
    const std::filesystem::path content_directory = game_directory / foundation::ActivePackRoot();
    if (!ReadObjectBrowserAndCredits(content_directory, documents_, error_)) {
        foundation::LogPrint("gui content: %s", error_.c_str());
        return false;
    }
    for (std::size_t list = 0; list < kBrowserListCount; ++list) {
        browser_rows_[list].clear();
        for (const BrowserEntry& entry : documents_.lists[list]) {
            // ReadListItem stores a separator as an empty key with value -1, so its row becomes
            // null and -1 here.
            browser_rows_[list].push_back({entry.key.empty() ? nullptr : entry.key.c_str(), entry.value});
        }
    }
    heading_rows_.clear();
    for (const BrowserEntry& heading : documents_.headings) {
        heading_rows_.push_back({heading.key.c_str(), heading.value});
    }
    credit_rows_ = BuildCreditRows(documents_.credit_rows);
    loaded_ = true;
    error_.clear();
    foundation::LogPrint("gui content: %u headings, %u credit rows", static_cast<unsigned>(heading_rows_.size()),
                         static_cast<unsigned>(credit_rows_.size()));
    return true;
}

void GuiContent::Require() const {
    if (!loaded_) {
        foundation::FatalError("Cannot load remaster GUI data (%s).\r\nImport the game data again", error_.c_str());
    }
}

std::span<const BrowserRow> GuiContent::GetBrowserList(std::int32_t index) const {
    Require();
    if (index < 0 || static_cast<std::size_t>(index) >= kBrowserListCount) {
        foundation::FatalInvariant("GuiContent::GetBrowserList", "list index outside 0-5");
    }
    return browser_rows_[static_cast<std::size_t>(index)];
}

std::span<const HeadingRow> GuiContent::GetHeadings() const {
    Require();
    return heading_rows_;
}

const char* GuiContent::GetButton(std::int32_t index) const {
    Require();
    if (index < 0 || static_cast<std::size_t>(index) >= kBrowserButtonCount) {
        foundation::FatalInvariant("GuiContent::GetButton", "button index outside 0-7");
    }
    return documents_.buttons[static_cast<std::size_t>(index)].c_str();
}

std::span<const CreditRow> GuiContent::GetCreditRows() const {
    Require();
    return credit_rows_;
}

std::span<const CreditRow> GetCreditRowsWithFallback(const GuiContent& content) {
    if (content.Loaded()) {
        return content.GetCreditRows();
    }
    // Passing no document rows leaves just the built-in ones. The static keeps the vector alive,
    // so the returned span stays valid after the call.
    static const std::vector<CreditRow> fallback = BuildCreditRows({});
    return fallback;
}

std::span<const CreditRow> GetCreditRowsWithFallback() { return GetCreditRowsWithFallback(GuiContent::Process()); }

}  // namespace tdm::content
