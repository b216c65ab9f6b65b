// The campaign: which scenarios the player can play, in which order, and
// which are open from the start.
//
// The pack's scenarios/campaign.json ("tdm.campaign") lists the campaign
// scenarios in order, as many sandbox scenarios as campaign ones, and the
// unlock rule. The engine supports only the rule "sequential" (a scenario
// opens when the previous one is won) and the sandbox rule
// "campaign_completed_or_always"; the schema admits "all" for both, which is
// refused here. The game core reads the campaign anew at every use; nothing is
// cached. Main thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace tdm::content {

struct CampaignData {
    std::vector<std::string> campaign_order;  // scenario keys, 1 to 12
    std::vector<std::string> sandbox_order;   // as many as the campaign order
    // Indices into the campaign order (never the sandbox order), in document
    // order with duplicates kept; empty when the member is absent.
    std::vector<std::int32_t> initially_available;
    std::vector<std::int32_t> always_available;
};

// Reads <pack root>/scenarios/campaign.json (through the mod overlay),
// validates it against "tdm.campaign" and converts it. `error` is cleared on
// entry. True: the four lists of `campaign` are replaced. False: `campaign` is
// untouched and `error` is "<document path>: <message>", the message one of
// ReadCatalogDocument's or ConvertCampaignDocument's.
[[nodiscard]] bool ReadCampaign(const std::filesystem::path& pack_root, CampaignData& campaign, std::string& error);

// The conversion of a validated document. Throws std::runtime_error with "the
// engine supports unlock sequential only", "the engine supports
// sandbox_unlock campaign_completed_or_always only", "the campaign and the
// sandboxes need the same number of entries, 1 to 12", ResolveCampaignKeys'
// message, or the JSON library's own exceptions for a missing key or a wrong
// type.
CampaignData ConvertCampaignDocument(const nlohmann::json& document);

// The campaign index of each key of `keys`, in order. Keys compare exactly.
// Throws "<list name> <key> is not in the campaign order", or the JSON
// library's type error for an element that is not a string.
std::vector<std::int32_t> ResolveCampaignKeys(const nlohmann::json& keys, const std::vector<std::string>& campaign_order,
                                              std::string_view list_name);

}  // namespace tdm::content
