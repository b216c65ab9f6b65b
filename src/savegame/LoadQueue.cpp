/*
 * Takes a save file from disk to a queued game load, or refuses it with an error text before
 * anything is queued. QueueTdmSave guards QueueChecked, which validates and completes the
 * document, probes its sections against scratch targets, and checks objects, scenario and area
 * flags against the installed pack. The queued load carries two closures: `prepare` publishes the
 * document and registers its readers, `finish` withdraws both and applies the deferred values. The
 * closures share ownership of the document, which therefore outlives the queueing call.
 */
#include "savegame/LoadQueue.h"

#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "content/CatalogReader.h"
#include "content/WorldParams.h"
#include "content/scenario/CampaignDocument.h"
#include "content/scenario/ScenarioDocument.h"
#include "foundation/DataPack.h"
#include "foundation/HangLimit.h"
#include "foundation/JsonRelease.h"
#include "foundation/Log.h"
#include "foundation/SchemaSet.h"
#include "object/GridSection.h"
#include "object/MessageHandler.h"
#include "object/ObjectEntries.h"
#include "object/SaveLoadServices.h"
#include "render/map/MapView.h"
#include "render/map/MapViewSection.h"
#include "save/SaveChecks.h"
#include "save/SaveForms.h"
#include "save/SaveOrigin.h"
#include "save/SaveReadContext.h"
#include "savegame/DeferredLoadState.h"
#include "savegame/ObjectChecks.h"
#include "savegame/PendingSaveReaders.h"
#include "staff/ConstructionManagerSection.h"
#include "weather/Weather.h"
#include "world/World.h"
#include "world/WorldSection.h"
#include "world/script/WorldScript.h"
#include "world/script/WorldScriptCompiler.h"
#include "world/script/WorldScriptLoading.h"
#include "world/managers/CleaningManager.h"
#include "world/managers/EventManager.h"
#include "world/managers/FeedbackManager.h"
#include "world/managers/FerryManager.h"
#include "world/managers/RepairManager.h"

namespace tdm::savegame {

namespace {

// Highest type id that CheckObjects accepts; the valid range is 1 to 20.
constexpr std::uint8_t kLastClassId = 20;

// The bare-object checks are installed; tests may install another table.
ObjectCheckTable g_checks = &ObjectCheckFor;

// A missing member, or a parent that is not an object, yields the shared null value, so calls can
// be nested: with "map" absent, looking up "areas_open" in it still gives null. The result refers
// into the document and must not outlive it.
const nlohmann::json& Member(const nlohmann::json& document, const char* name) {
    const auto found = document.is_object() ? document.find(name) : document.end();
    return found != document.end() ? *found : SharedNull();
}

// The scratch targets of the probe, freed with it.
struct ProbeTargets {
    world::WorldRecord world;
    std::unique_ptr<render::MapView> view = std::make_unique<render::MapView>(object::kBare);
    std::unique_ptr<world::FerryManager> ferry = world::FerryManager::Bare();
    std::unique_ptr<world::RepairManager> repair = world::RepairManager::Bare();
    std::unique_ptr<world::FeedbackManager> feedback = world::FeedbackManager::Bare();
    std::unique_ptr<object::MessageHandler> messages = object::MessageHandler::Bare();
    std::unique_ptr<world::CleaningManager> cleaning = world::CleaningManager::Bare();
    world::Player player;
    std::vector<std::int32_t> burn_queue;
    object::SavedObjectList objects;
};

// The catalogue the object checks find buildings and tables in: the running
// world's block or, while no world exists (a load queued from the front
// end), the installed pack's catalogue read into a scratch block that is
// current for the checks only. The live load reads the same catalogue.
class CheckCatalogue {
public:
    CheckCatalogue() = default;
    CheckCatalogue(const CheckCatalogue&) = delete;
    CheckCatalogue& operator=(const CheckCatalogue&) = delete;
    // Clears the current catalogue only if Open installed one; a running world's block stays
    // current. This body runs before scratch_ is destroyed, so the global pointer never refers to
    // a freed block.
    ~CheckCatalogue() {
        if (scratch_ != nullptr) {
            content::WorldParams::SetCurrent(nullptr);
        }
    }

    // The scratch block becomes current only after a complete read. On failure scratch_ stays
    // null, and the destructor has nothing to undo.
    bool Open(std::string& error) {
        if (content::WorldParams::Get() != nullptr) {
            return true;
        }
        auto scratch = std::make_unique<content::WorldParams>();
        std::string reason;
        if (!content::ReadBuildingCatalog(foundation::ActivePackRoot(), *scratch, reason)) {
            error = "objects: cannot read the installed pack's catalogue: " + reason;
            return false;
        }
        scratch_ = std::move(scratch);
        content::WorldParams::SetCurrent(scratch_.get());
        return true;
    }

private:
    std::unique_ptr<content::WorldParams> scratch_;
};

// `index` is zero-based, one less than the number in the header.
struct ScenarioNumber {
    std::int32_t index = 0;
    bool sandbox = false;
    std::string id;  // the scenario of the pack's list that the number names
};

// The header's scenario: its number minus 1, which must name a scenario of
// the installed pack's campaign (or sandbox) list.
bool ReadScenario(const nlohmann::json& header, ScenarioNumber& scenario, std::string& error) {
    const nlohmann::json& text = Member(header, "scenario");
    const std::string s = text.is_string() ? text.get<std::string>() : std::string();
    const std::size_t digit = s.find_first_of("0123456789");
    if (digit == std::string::npos) {
        error = "header: scenario " + s + " has no number";
        return false;
    }
    std::int64_t number = 0;
    // Only the first run of digits counts: "scenario12b" gives 12 and so index 11. The bound stops
    // the loop at 9999999 at the latest, which keeps the later cast to 32 bits in range however
    // long the digit run is.
    for (std::size_t i = digit; i < s.size() && s[i] >= '0' && s[i] <= '9' && number < 1000000; ++i) {
        number = number * 10 + (s[i] - '0');
    }
    // An absent or non-boolean flag means a campaign scenario.
    const nlohmann::json& sandbox = Member(header, "sandbox");
    scenario.sandbox = sandbox.is_boolean() && sandbox.get<bool>();
    scenario.index = static_cast<std::int32_t>(number - 1);
    content::CampaignData campaign;
    std::string campaign_error;
    if (!content::ReadCampaign(foundation::ActivePackRoot(), campaign, campaign_error)) {
        error = "header: scenario " + s + " is not in the installed pack (" + campaign_error + ")";
        return false;
    }
    const std::vector<std::string>& list =
        scenario.sandbox ? campaign.sandbox_order : campaign.campaign_order;
    // The number 0 gives index -1 and is refused here, as is a number beyond the end of the chosen
    // list.
    if (scenario.index < 0 || static_cast<std::size_t>(scenario.index) >= list.size()) {
        error = "header: scenario " + s + " is not in the installed pack";
        return false;
    }
    scenario.id = list[static_cast<std::size_t>(scenario.index)];
    return true;
}

// The areas of the island as the world load finds them before it applies the
// flags: those the scenario's world script adds at the start of a loaded
// game. A count of flags that cannot be theirs is refused here, where the
// running game goes on, instead of ending it in the load. The catalogue of
// the checks must be current (the script names its beers).
bool CheckAreaFlags(const nlohmann::json& document, const std::string& scenario_id, std::string& error) {
    if (!world::LoadedWorldVocabulary().loaded) {
        return true;  // the world load itself ends on the missing vocabulary
    }
    content::ScenarioData scenario;
    std::string reason;
    if (!content::ReadScenario(foundation::ActivePackRoot(), scenario_id, scenario, reason)) {
        error = "header: scenario " + scenario_id + ": " + reason;
        return false;
    }
    // The program is compiled only to learn its area range. That range is taken before the program
    // is cleared, and the clearing runs after a failed compilation too, ahead of the error return.
    world::WorldScript program;
    world::ResetWorldScriptProgram(program);
    std::uint32_t length = 0;
    const bool compiled = world::ReadAndCompileWorldScript(program, scenario.legacy_script_path.c_str(),
                                                           world::HeapWorldScriptAllocator(), length, reason);
    const world::WorldScriptAreaRange areas = compiled ? world::StartupAreaRange(program) : world::WorldScriptAreaRange{};
    world::ClearWorldScriptProgram(program, world::HeapWorldScriptAllocator());
    if (!compiled) {
        error = "world script " + scenario.legacy_script_path + ": " + reason;
        return false;
    }
    const nlohmann::json& flags = Member(Member(document, "map"), "areas_open");
    // Missing flags count as 0. If the script allows 3 to 5 areas, 6 flags are refused with "6
    // flags for the island's 3 to 5 areas".
    const auto count = static_cast<std::int64_t>(flags.is_array() ? flags.size() : 0);
    if (count < areas.fewest || count > areas.most) {
        const std::string island = areas.fewest == areas.most
                                       ? std::to_string(areas.most)
                                       : std::to_string(areas.fewest) + " to " + std::to_string(areas.most);
        error = "map.areas_open: " + std::to_string(count) + " flags for the island's " + island + " areas";
        return false;
    }
    return true;
}

// Each closure holds its own share of the load, so the document stays alive until both closures,
// and whatever else took a share, are gone. The deferred values travel separately inside `finish`.
QueuedGameLoad MakeGameLoad(std::shared_ptr<const QueuedLoad> load, ScenarioNumber scenario,
                            DeferredLoadState deferred) {
    QueuedGameLoad game_load;
    game_load.scenario_index = scenario.index;
    game_load.sandbox = scenario.sandbox;
    game_load.prepare = [load] {
        SetPendingSave(load);
        RegisterPendingSaveReaders();
    };
    // The readers are unregistered before the pending save is cleared, so none stays registered
    // without a document behind it. The deferred values come last, since they build on the loaded
    // world.
    game_load.finish = [load, deferred = std::move(deferred)] {
        UnregisterPendingSaveReaders();
        SetPendingSave(nullptr);
        ApplyDeferredLoadState(deferred);
    };
    return game_load;
}

// Queueing is the last step, so each early return leaves an already queued load as it was. `error`
// holds the reason when the result is false.
bool QueueChecked(const std::filesystem::path& path, std::string& error) {
    const json_schema::Registry* registry = nullptr;
    if (!json_schema::EmbeddedSchemaRegistry(registry, error)) {
        return false;
    }
    save::SaveOrigin origin;
    // Held in one variable so that the pack identity and the catalogue index are read from the
    // same root.
    const std::filesystem::path pack_root = foundation::ActivePackRoot();
    if (!save::ReadPackIdentity(pack_root, origin, error)) {
        return false;
    }
    auto catalog_index = std::make_shared<nlohmann::json>();
    if (!save::ReadJsonFile(foundation::ResolvePackPath(pack_root, "catalog/index.json"), *catalog_index,
                            error)) {
        return false;
    }
    nlohmann::json document;
    if (!save::ReadJsonFile(path, document, error)) {
        return false;
    }
    std::vector<std::string> warnings;
    const bool valid =
        save::ValidateSaveDocument(document, origin, *registry, warnings, error, save::kGameGridSide);
    // Logged before the verdict is looked at, so a refused document still leaves its warnings in
    // the log.
    for (const std::string& warning : warnings) {
        foundation::LogPrint("tdm.save %s: %s", path.generic_string().c_str(), warning.c_str());
    }
    if (!valid) {
        return false;
    }
    // Validation has judged the file as written; only now are absent values filled in and the cell
    // state unpacked. Both calls change the document in place and must come before the probe, the
    // checks and ReadDeferredLoadState, which work on the completed flat form.
    save::ApplySchemaDefaults(document, *registry);
    save::UnpackMapCellState(document);

    // Thousands of objects: the document is freed leaves first with its load.
    auto load = std::shared_ptr<QueuedLoad>(new QueuedLoad, [](QueuedLoad* done) {
        foundation::ReleaseJsonTree(done->document);
        delete done;
    });
    load->catalog_index = std::move(catalog_index);
    // Uses the member, because the local catalog_index was emptied by the move above.
    load->context = save::MakeReadContext(origin, load->catalog_index);
    // From here on the local document is moved from; later steps must go through load->document.
    load->document = std::move(document);
    if (!ProbeLoadDocument(*load, error)) {
        return false;
    }
    // Lives to the end of the function, not just through the object checks, because CheckAreaFlags
    // also needs a current catalogue.
    CheckCatalogue catalogue;
    if (g_checks != nullptr && !catalogue.Open(error)) {
        return false;
    }
    std::size_t unchecked = 0;
    const ObjectCheckOutcome checked =
        CheckObjects(Member(load->document, "objects"), load->context, error, unchecked);
    if (checked == ObjectCheckOutcome::kFailed) {
        return false;
    }
    // Unchecked entries do not refuse the save: the count is logged and the load goes on.
    if (checked == ObjectCheckOutcome::kNotChecked) {
        foundation::LogPrint(
            "tdm.save %s: objects not checked: %zu entries have no per-class check installed",
            path.generic_string().c_str(), unchecked);
    }
    // The order of the two calls matters: ReadScenario fills scenario.id, which CheckAreaFlags
    // takes, and the short circuit skips the second call when the first fails.
    ScenarioNumber scenario;
    if (!ReadScenario(Member(load->document, "header"), scenario, error) ||
        !CheckAreaFlags(load->document, scenario.id, error)) {
        return false;
    }
    // Taken while `load` is still held here; the next statement gives it away.
    DeferredLoadState deferred = ReadDeferredLoadState(load->document);
    SetQueuedGameLoad(MakeGameLoad(std::move(load), scenario, std::move(deferred)));
    return true;
}

}  // namespace

// Returns the table that was in force, so a caller can put it back later. With a null table
// CheckObjects counts each entry as unchecked.
ObjectCheckTable SetObjectCheckTable(ObjectCheckTable table) {
    return std::exchange(g_checks, table);
}

// Stops at the first bad entry and leaves its reason in `error`. Identity and type range are
// tested for each entry, even one without a per-class check. An empty array passes; a single entry
// without a check is enough to turn a pass into kNotChecked.
ObjectCheckOutcome CheckObjects(const nlohmann::json& objects, const world_save::ReadContext& context,
                                std::string& error, std::size_t& unchecked) {
    unchecked = 0;
    if (!objects.is_array()) {
        error = "objects: not an array";
        return ObjectCheckOutcome::kFailed;
    }
    for (std::size_t i = 0; i < objects.size(); ++i) {
        std::uint8_t type = 0;
        std::string name;
        if (!object::ReadObjectIdentity(objects[i], context, type, name, error)) {
            return ObjectCheckOutcome::kFailed;
        }
        // Tested before the table is asked, so a check function is looked up only for ids 1 to 20.
        // Type 21 in the third entry gives "objects[2]: no reader for object type 21".
        if (type < 1 || type > kLastClassId) {
            error = "objects[" + std::to_string(i) + "]: no reader for object type " + std::to_string(type);
            return ObjectCheckOutcome::kFailed;
        }
        const ObjectEntryCheck check = g_checks != nullptr ? g_checks(type) : nullptr;
        if (check == nullptr) {
            ++unchecked;
        } else if (!check(objects[i], context, type, error)) {
            return ObjectCheckOutcome::kFailed;
        }
    }
    return unchecked == 0 ? ObjectCheckOutcome::kPassed : ObjectCheckOutcome::kNotChecked;
}

// Runs the section readers as a trial, writing into targets that are dropped on return, so that a
// malformed section is found before the load is queued. A section reader added to the real load
// needs its counterpart here, or its failures show up only during the load.
bool ProbeLoadDocument(const QueuedLoad& load, std::string& error) {
    ProbeTargets targets;
    const nlohmann::json& document = load.document;
    // The explicit return type keeps the result a reference; plain deduction would copy the whole
    // section on each call.
    const auto manager = [&document](const char* name) -> const nlohmann::json& {
        return ManagerSection(document, name);
    };
    std::uint32_t script_state = 0;
    // The chain stops at the first reader that fails, so `error` describes that section and later
    // ones are not tried.
    return world::ReadWorld(Member(document, "world"), load.context, targets.world, script_state, error) &&
           object::ReadMapSectionEntry(Member(document, "map"), error) &&
           object::ReadObjectList(manager("objects"), Member(document, "objects"), load.context,
                                  targets.objects, error) &&
           world::ReadPlayerSection(Member(document, "player"), targets.player, error) &&
           world::ReadFerryManagerSection(manager("ferry"), &load.context, *targets.ferry, error) &&
           world::ReadEventManagerSection(manager("events"), error) &&
           world::ReadRepairManagerSection(manager("repair"), *targets.repair, error) &&
           world::ReadFeedbackManagerSection(manager("feedback"), &load.context, *targets.feedback, error) &&
           object::ReadMessageHandlerSection(manager("messages"), *targets.messages, error) &&
           render::ReadViewSection(Member(document, "view"), *targets.view, targets.burn_queue, error) &&
           world::ReadCleaningManagerSection(manager("cleaning"), *targets.cleaning, error) &&
           staff::ReadConstructionManagerSection(manager("construction"), error) &&
           weather::ReadWeatherSection(manager("weather"), error);
}

// Turns standard exceptions, such as a file-system error or failed allocation, into a false result
// with a prefixed text. The hang limit scope is opened outside the try block, so it also spans the
// handler.
bool QueueTdmSave(const std::filesystem::path& path, std::string& error) {
    const foundation::HangLimitScope hang_limit(true);
    try {
        return QueueChecked(path, error);
    } catch (const std::exception& failure) {
        error = std::string("tdm.save load: ") + failure.what();
        return false;
    }
}

}  // namespace tdm::savegame
