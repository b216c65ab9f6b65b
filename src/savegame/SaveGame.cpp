/*
 * Builds a save document from the running world and writes it to a file. SaveGameToFile gathers
 * the schema registry and the pack's identity, has WriteDocument fill the sections in a fixed
 * order, packs the map cells and hands the finished document to the file writer. Section writers
 * share one write context, whose callbacks turn engine text into UTF-8 and catalogue indices into
 * keys. A step that fails returns false with one line in `error`, and the file writer is reached
 * only with a complete document.
 */
#include "savegame/SaveGame.h"

#include <array>
#include <cstdio>
#include <exception>
#include <span>
#include <utility>

#include "context/GameContext.h"
#include "foundation/DataPack.h"
#include "foundation/HangLimit.h"
#include "foundation/SchemaSet.h"
#include "foundation/TextConversion.h"
#include "object/Base.h"
#include "object/GridSection.h"
#include "object/Manager.h"
#include "object/MessageHandler.h"
#include "object/ObjectEntries.h"
#include "render/map/MapViewSection.h"
#include "save/CommoditiesAndBeer.h"
#include "save/JsonFloatCodec.h"
#include "save/SaveFile.h"
#include "save/SaveForms.h"
#include "savegame/SaveGameCore.h"
#include "staff/ConstructionManager.h"
#include "staff/ConstructionManagerSection.h"
#include "weather/Weather.h"
#include "world/World.h"
#include "world/WorldSection.h"
#include "world/managers/CleaningManager.h"
#include "world/managers/EventManager.h"
#include "world/managers/FeedbackManager.h"
#include "world/managers/FerryManager.h"
#include "world/managers/ManagerProviders.h"
#include "world/managers/RepairManager.h"
#include "world/script/WorldScript.h"

namespace tdm::savegame {

namespace {

using nlohmann::ordered_json;

// The top-level sections of a save document (and the managers), with room.
constexpr std::size_t kDocumentMembers = 16;

// Engine text to UTF-8 through one code page, byte by byte: a byte the page
// leaves undefined keeps its own number as its code point.
std::string EngineTextToUtf8Keeping(std::string_view text, foundation::CodePage page) {
    std::u16string wide;
    wide.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<std::uint8_t>(c);
        char32_t unit = byte < 0x80 ? char32_t{byte} : foundation::CodePageToUnicode(page, byte);
        // U+FFFD marks a byte without a character in the page. Keeping the byte's number loses
        // nothing: 0x81, undefined in Windows-1252, becomes U+0081, where a replacement character
        // would make such bytes indistinguishable.
        if (unit == U'\uFFFD') {
            unit = byte;
        }
        wide.push_back(static_cast<char16_t>(unit));
    }
    return foundation::WideToUtf8(wide);
}

// Entry `index` of the catalogue index's list `member`; the empty text when
// there is no such entry. A present entry that is not a text throws the JSON
// library's type error.
std::string CatalogKey(const nlohmann::json& catalog_index, const char* member, std::int32_t index) {
    if (!catalog_index.is_object()) {
        return {};
    }
    const auto list = catalog_index.find(member);
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one. For a list of 5, indices 0 to 4 give a key and -1 or 5 the empty text.
    if (list == catalog_index.end() || !list->is_array() || index < 0 ||
        static_cast<std::size_t>(index) >= list->size()) {
        return {};
    }
    return (*list)[static_cast<std::size_t>(index)].get<std::string>();
}

// Null without a world, without a construction part, or when that part is of another type. It is
// looked up anew on each call, so callers hold no pointer to an earlier world.
const staff::ConstructionManager* WorldConstruction() {
    const world::World* world = game::GameContext::Get().world;
    return world != nullptr ? dynamic_cast<const staff::ConstructionManager*>(world->construction())
                            : nullptr;
}

// A title key goes into "title" only when it is made of these characters.
bool IsTitleKey(std::string_view key) {
    // The loop would accept an empty text, so it is refused here. Spelled-out ranges keep the test
    // free of the locale and refuse bytes above 127: "MAINSS_SANDBOX3_TITLE" passes, "Beach Party"
    // fails at the space.
    if (key.empty()) {
        return false;
    }
    for (const char c : key) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit && c != '_' && c != '.' && c != '-') {
            return false;
        }
    }
    return true;
}

// The part of a text before its first zero byte.
std::string_view BeforeZero(std::string_view text) {
    // Without a zero byte, find gives npos and substr returns the whole text.
    return text.substr(0, text.find('\0'));
}

// True means absent, so calls can be chained with ||: the first missing part stops the chain and
// its name is the one reported. `error` is left alone when the part exists.
bool Missing(const void* part, const char* what, std::string& error) {
    if (part != nullptr) {
        return false;
    }
    error = std::string("save: the world has no ") + what;
    return true;
}

// "objects": the buildings, then the guests, then the others, each list in
// the object manager's order.
bool WriteObjects(const object::Manager& objects, const world_save::WriteContext& context, ordered_json& list,
                  std::size_t& object_count, std::string& error) {
    list = ordered_json::array();
    // The list must already be an array here, as get_ref throws on another type. Reserving the sum
    // of the three groups keeps the list from growing, and so from relocating large entries, while
    // it is filled.
    list.get_ref<ordered_json::array_t&>().reserve(objects.buildings().size() + objects.guests().size() +
                                                   objects.others().size());
    object_count = 0;
    for (const std::vector<object::Base*>* group :
         {&objects.buildings(), &objects.guests(), &objects.others()}) {
        for (const object::Base* object : *group) {
            ordered_json entry;
            // A failure leaves the entries written so far in `list` and `object_count`, so the
            // caller has to drop both. An entry's place in the list is the index by which the load
            // finds it again.
            if (!object::WriteObject(*object, context, entry, error)) {
                return false;
            }
            list.push_back(std::move(entry));
            ++object_count;
        }
    }
    return true;
}

// "managers" from "objects" to "construction".
bool WriteManagers(const world::World& world, const world_save::WriteContext& context, ordered_json& managers,
                   std::string& error) {
    // The object manager is dereferenced without a test; the caller must have made sure that it
    // exists.
    const object::Manager& objects = *world.objects();
    const staff::ConstructionManager* construction = WorldConstruction();
    // The parts are tested before `managers` is touched, so a world lacking one fails before a
    // section is written.
    if (Missing(world.repair(), "repair manager", error) ||
        Missing(world.cleaning(), "cleaning manager", error) || Missing(world.weather(), "weather", error) ||
        Missing(world.events(), "events manager", error) || Missing(world.ferry(), "ferry manager", error) ||
        Missing(world.feedback(), "feedback manager", error) ||
        Missing(world.messages(), "message handler", error) ||
        Missing(construction, "construction manager", error)) {
        return false;
    }
    managers = ordered_json::object();
    managers.get_ref<ordered_json::object_t&>().reserve(kDocumentMembers);
    // The && chain stops at the first writer that fails, which leaves that writer's message in
    // `error`. The chain's order is also the order of the members in the file, because
    // ordered_json keeps insertion order.
    return object::WriteObjectManagerSection(objects.next_id(), objects.keyline() ? 1 : 0,
                                             managers["objects"], error) &&
           world::WriteRepairManagerSection(*world.repair(), managers["repair"], error) &&
           world::WriteCleaningManagerSection(*world.cleaning(), managers["cleaning"], error) &&
           weather::WriteWeatherSection(*world.weather(), managers["weather"], error) &&
           world::WriteEventManagerSection(*world.events(), managers["events"], error) &&
           world::WriteFerryManagerSection(*world.ferry(), &context, managers["ferry"], error) &&
           world::WriteFeedbackManagerSection(*world.feedback(), &context, managers["feedback"], error) &&
           object::WriteMessageHandlerSection(*world.messages(), managers["messages"], error) &&
           staff::WriteConstructionManagerSection(*construction, managers["construction"], error);
}

// The 26 missed-desire counts of the providers (0 without them).
std::array<std::uint32_t, save::kCommodityFamilyCount> Complaints() {
    // The braces zero the array, so without providers the section still gets a full set of counts.
    std::array<std::uint32_t, save::kCommodityFamilyCount> counts{};
    if (const world::ManagerProviders* providers = game::GameContext::Get().managerServices.providers) {
        for (std::size_t family = 0; family < counts.size(); ++family) {
            counts[family] =
                static_cast<std::uint32_t>(providers->MissedDesires(static_cast<std::int32_t>(family)));
        }
    }
    return counts;
}

}  // namespace

world_save::WriteContext MakeWriteContext(const save::SaveOrigin& origin,
                                          const nlohmann::json& catalog_index) {
    // Only the language "pl" selects Windows-1250; any other value, an empty one included, means
    // Windows-1252.
    const foundation::CodePage page =
        origin.language == "pl" ? foundation::CodePage::Windows1250 : foundation::CodePage::Windows1252;
    world_save::WriteContext context;
    context.object_states = origin.object_states;
    context.to_utf8 = [page](std::string_view text) { return EngineTextToUtf8Keeping(text, page); };
    // The key callbacks keep this pointer and not a copy of the index, so `catalog_index` must
    // outlive the returned context. WriteDocument holds both in one frame, with the index declared
    // first.
    const nlohmann::json* index = &catalog_index;
    context.building_key = [index](std::int32_t i) { return CatalogKey(*index, "buildings", i); };
    context.beer_key = [index](std::int32_t i) { return CatalogKey(*index, "beers", i); };
    context.event_key = [index](std::int32_t i) { return CatalogKey(*index, "events", i); };
    context.is_under_construction = [](std::int32_t id) {
        const staff::ConstructionManager* construction = WorldConstruction();
        // The query answers with a float; anything but zero counts as under construction. The
        // manager is fetched when the callback runs, and without one the answer is false.
        return construction != nullptr && construction->IsUnderConstruction(id) != 0.0f;
    };
    context.is_under_demolition = [](std::int32_t id) {
        const staff::ConstructionManager* construction = WorldConstruction();
        return construction != nullptr && construction->IsUnderDemolition(id) != 0.0f;
    };
    return context;
}

bool WriteHeader(const save::SaveOrigin& origin, const world_save::WriteContext& context,
                 std::uint32_t saved_at, ordered_json& header, std::string& error) {
    const SaveGameCore* core = GetSaveGameCore();
    const world::World* world = game::GameContext::Get().world;
    if (core == nullptr) {
        error = "save: no game core";
        return false;
    }
    if (world == nullptr) {
        error = "save: no world";
        return false;
    }
    if (Missing(world->player(), "player", error)) {
        return false;
    }
    header = ordered_json::object();
    header["saved_at"] = saved_at;
    // The core counts scenarios from 0 and the file from 1: index 4 is saved as "s5", or as
    // "sandbox5" in sandbox mode. The load takes the 1 off again.
    const std::int32_t number = core->ScenarioIndex() + 1;
    const bool sandbox = core->Sandbox();
    header["scenario"] = (sandbox ? "sandbox" : "s") + std::to_string(number);
    header["sandbox"] = sandbox;

    std::string key;
    if (sandbox) {
        // The fixed part of the name has 20 characters and a 32-bit number at most 11, so with the
        // closing zero 32 bytes are enough and the text is never cut.
        std::array<char, 64> buffer{};
        std::snprintf(buffer.data(), buffer.size(), "MAINSS_SANDBOX%d_TITLE", number);
        key = buffer.data();
    } else {
        key = BeforeZero(world->texts.title);
    }
    const bool qualifies = IsTitleKey(key);
    // `title_text` is settled in steps: the converted key or title is the fallback, and a text the
    // pack has for a qualifying key replaces it. A title such as "Beach Party" is no key, so it is
    // saved as `title_text` alone, without "title".
    std::string title_text = context.to_utf8 ? context.to_utf8(key) : key;
    if (qualifies) {
        header["title"] = key;
        if (const auto text = origin.texts.find(key); text != origin.texts.end()) {
            title_text = text->second;
        }
    }
    header["title_text"] = title_text;
    header["day"] = world->clock.game_day;
    header["day_time"] = save::FloatToJsonValue(world->clock.day_time);
    header["cash"] = save::FloatToJsonValue(world->player()->cash);
    // The count is signed in the world, and a negative one is refused instead of saved. The header
    // is partly filled by then, so on false the caller must discard it.
    if (world->guests < 0) {
        error = "header: negative guest count " + std::to_string(world->guests);
        return false;
    }
    header["guests"] = world->guests;
    ordered_json pack = ordered_json::object();
    pack["id"] = origin.id;
    pack["content_version"] = origin.content_version;
    pack["pack_hash"] = origin.pack_hash;
    header["packs"] = ordered_json::array({std::move(pack)});
    header["converted_from"] = nullptr;
    return true;
}

bool WriteDocument(const save::SaveOrigin& origin, std::uint32_t saved_at, ordered_json& document,
                   std::size_t& object_count, std::string& error) {
    world::World* world = game::GameContext::Get().world;
    if (world == nullptr) {
        error = "save: no world";
        return false;
    }
    nlohmann::json catalog_index;
    const std::filesystem::path index_path =
        foundation::ResolvePackPath(foundation::ActivePackRoot(), "catalog/index.json");
    // The catalogue is read before any section is written, because the write context's key lookups
    // draw on it.
    if (!save::ReadJsonFile(index_path, catalog_index, error)) {
        return false;
    }
    const world_save::WriteContext context = MakeWriteContext(origin, catalog_index);

    // Room for every section up front: a growing member list copies its
    // members (the whole object list among them) instead of moving them.
    document = ordered_json::object();
    document.get_ref<ordered_json::object_t&>().reserve(kDocumentMembers);
    document["format"] = "tdm.save";
    document["version"] = 2;
    // Besides filling the header, this confirms that the world has a player, which the player
    // section further down dereferences without a test. Moving that section above this call would
    // lose the guard.
    if (!WriteHeader(origin, context, saved_at, document["header"], error)) {
        return false;
    }
    // A world without a script is saved with state 0.
    const std::int32_t script_state = world->script() != nullptr ? world->script()->current_state : 0;
    if (!world::WriteWorld(*world, script_state, context, document["world"], error)) {
        return false;
    }
    world::WritePlayerSection(*world->player(), document["player"]);
    if (Missing(world->grid(), "island grid", error) ||
        !object::WriteMapSection(*world->grid(), document["map"], error)) {
        return false;
    }
    // The object manager is tested here for WriteManagers too, so the object list has to come
    // before the managers.
    if (Missing(world->objects(), "object manager", error) ||
        !WriteObjects(*world->objects(), context, document["objects"], object_count, error)) {
        return false;
    }
    if (!WriteManagers(*world, context, document["managers"], error)) {
        return false;
    }
    const render::MapView* view = game::GameContext::Get().mapView;
    if (Missing(view, "map view", error) || !render::WriteViewSection(*view, document["view"], error)) {
        return false;
    }
    // Commodities and beer are added last because WriteManagers starts by assigning a new object
    // to "managers", which would wipe them out. They bring its 9 members to 11, within the 16
    // reserved.
    const std::array<std::uint32_t, save::kCommodityFamilyCount> complaints = Complaints();
    save::WriteCommoditiesSection(complaints, document["managers"]["commodities"]);
    save::WriteBeerSection(game::GameContext::Get().purchaseStepCount, document["managers"]["beer"]);
    return true;
}

bool SaveGameToFile(const std::filesystem::path& path, std::uint32_t saved_at, std::string& error,
                    std::size_t* object_count) {
    // A named object, so the scope lasts until the function is left, through the early returns and
    // the catch below.
    const foundation::HangLimitScope hang_limit(true);
    // Tested before the registry and the pack are read, so that a call without a world fails at
    // once; WriteDocument tests again for callers that use it directly.
    if (game::GameContext::Get().world == nullptr) {
        error = "save: no world";
        return false;
    }
    // Turns JSON library errors into a message, such as the type error CatalogKey raises for an
    // entry that is not text. Other exceptions, a failed allocation for one, pass on to the
    // caller.
    try {
        const json_schema::Registry* registry = nullptr;
        if (!json_schema::EmbeddedSchemaRegistry(registry, error)) {
            return false;
        }
        save::SaveOrigin origin;
        if (!save::ReadPackIdentity(foundation::ActivePackRoot(), origin, error)) {
            return false;
        }
        ordered_json document;
        std::size_t count = 0;
        if (!WriteDocument(origin, saved_at, document, count, error)) {
            return false;
        }
        // The count is handed out before the file is written, so it can be set even when the call
        // then returns false; the result decides whether a save exists.
        if (object_count != nullptr) {
            *object_count = count;
        }
        // Changes the finished document in place, so it must come after the map section is written
        // and before the next line moves the document away.
        save::PackMapCellState(document);
        return save::WriteSaveFile(std::move(document), path, *registry, error);
    } catch (const nlohmann::json::exception& failure) {
        error = std::string("save: ") + failure.what();
        return false;
    }
}

}  // namespace tdm::savegame
