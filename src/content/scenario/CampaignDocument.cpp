/*
 * Loads the campaign document and turns its scenario keys into ordered lists and indices.
 * ReadCampaign resolves the path, has the document validated, and passes it to
 * ConvertCampaignDocument, which refuses unlock rules the engine lacks before it builds anything.
 * The campaign order must be filled first, because both availability lists are resolved against
 * it. Errors travel as exceptions up to ReadCampaign, which turns them into text.
 */
#include "content/scenario/CampaignDocument.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "content/CatalogReader.h"
#include "foundation/DataPack.h"
#include "foundation/SchemaSet.h"

namespace tdm::content {

namespace {

constexpr std::size_t kMaxCampaignEntries = 12;

std::vector<std::string> ScenarioKeys(const nlohmann::json& entries) {
    std::vector<std::string> keys;
    for (const nlohmann::json& entry : entries) {
        keys.push_back(entry.at("scenario").get<std::string>());
    }
    return keys;
}

}  // namespace

bool ReadCampaign(const std::filesystem::path& pack_root, CampaignData& campaign, std::string& error) {
    error.clear();
    const std::filesystem::path path = foundation::ResolvePackPath(pack_root, "scenarios/campaign.json");
    try {
        const json_schema::Registry registry = json_schema::BuildCatalogSchemaRegistry();
        // Built in a local so that an exception from reading or converting leaves the caller's
        // `campaign` as it was.
        CampaignData read = ConvertCampaignDocument(ReadCatalogDocument(path, "tdm.campaign", registry));
        campaign = std::move(read);
        return true;
    } catch (const std::exception& e) {
        error = path.string() + ": " + e.what();
        return false;
    }
}

CampaignData ConvertCampaignDocument(const nlohmann::json& document) {
    const auto unlock = document.find("unlock");
    // An absent "unlock" is refused, while an absent "sandbox_unlock" passes as the supported
    // rule.
    if (unlock == document.end() || *unlock != "sequential") {
        throw std::runtime_error("the engine supports unlock sequential only");
    }
    const auto sandbox_unlock = document.find("sandbox_unlock");
    if (sandbox_unlock != document.end() && *sandbox_unlock != "campaign_completed_or_always") {
        throw std::runtime_error("the engine supports sandbox_unlock campaign_completed_or_always only");
    }
    CampaignData campaign;
    campaign.campaign_order = ScenarioKeys(document.at("campaign"));
    // A missing "sandboxes" becomes an empty list, which then fails the count test below, since
    // the campaign needs at least one entry.
    campaign.sandbox_order = ScenarioKeys(document.value("sandboxes", nlohmann::json::array()));
    const std::size_t count = campaign.campaign_order.size();
    if (count < 1 || count > kMaxCampaignEntries || campaign.sandbox_order.size() != count) {
        throw std::runtime_error("the campaign and the sandboxes need the same number of entries, 1 to 12");
    }
    if (document.contains("initially_available")) {
        campaign.initially_available =
            ResolveCampaignKeys(document.at("initially_available"), campaign.campaign_order, "initially_available");
    }
    if (document.contains("always_available")) {
        campaign.always_available =
            ResolveCampaignKeys(document.at("always_available"), campaign.campaign_order, "always_available");
    }
    return campaign;
}

std::vector<std::int32_t> ResolveCampaignKeys(const nlohmann::json& keys, const std::vector<std::string>& campaign_order,
                                              std::string_view list_name) {
    std::vector<std::int32_t> indices;
    for (const nlohmann::json& element : keys) {
        const std::string key = element.get<std::string>();
        std::size_t index = 0;
        // The search stops at the first match, so a key listed twice in the campaign order
        // resolves to the lower index. With the order "s1", "s2", "s3", the keys "s3", "s1" give
        // 2, 0.
        while (index < campaign_order.size() && campaign_order[index] != key) {
            ++index;
        }
        // Running off the end means the key is unknown; one such key rejects the whole document.
        if (index == campaign_order.size()) {
            throw std::runtime_error(std::string(list_name) + " " + key + " is not in the campaign order");
        }
        indices.push_back(static_cast<std::int32_t>(index));
    }
    return indices;
}

}  // namespace tdm::content
