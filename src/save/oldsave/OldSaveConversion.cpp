/*
 * Turns an old save into the JSON document of the current save format. The bytes are parsed and
 * their objects checked, then the pack's identity and catalog are read, and last the sections are
 * converted one by one into parts of the document. ConvertOldSaveFile wraps this with file input,
 * a grid size test and file output; ConvertOldSave starts from bytes, and RecordsToDocument from
 * records already parsed. A step that fails ends the conversion with false, and the steps after it
 * do not run.
 */
#include "save/oldsave/OldSaveConversion.h"

#include <array>
#include <exception>
#include <optional>
#include <string_view>
#include <vector>

#include "foundation/DataPack.h"
#include "foundation/FileRead.h"
#include "save/SaveChecks.h"
#include "save/SaveOrigin.h"
#include "save/SaveFile.h"
#include "save/SaveForms.h"
#include "save/oldsave/FieldLookup.h"
#include "save/oldsave/HeaderWorldMap.h"
#include "save/oldsave/ObjectConversion.h"
#include "save/oldsave/OldSaveChecks.h"
#include "save/oldsave/OldSaveFile.h"
#include "save/oldsave/OldSaveParse.h"
#include "save/oldsave/SectionConverter.h"
#include "save/oldsave/SectionFieldTables.h"
#include "save/oldsave/SectionHandlers.h"

namespace tdm::convert {
namespace {

using nlohmann::ordered_json;

// The plain sections, by their step in the assembly, and the manager each fills.
struct ManagerSection {
    std::string_view section;
    std::string_view manager;
};

// Each manager name here must also stand in kManagerOrder, or its section would land in the last
// slot there. The order of the rows is the order of conversion, not that of the document.
constexpr std::array<ManagerSection, 7> kPlainManagers = {{
    {"RepairManager", "repair"},
    {"CleaningManager", "cleaning"},
    {"EventManager", "events"},
    {"Weather", "weather"},
    {"FerryManager", "ferry"},
    {"FeedbackManager", "feedback"},
    {"MessageHandler", "messages"},
}};

// The order of "managers" in the document.
constexpr std::array<std::string_view, 9> kManagerOrder = {"objects", "repair",   "cleaning", "weather",
                                                           "events",  "ferry",    "feedback", "messages",
                                                           "construction"};

FieldTable SectionTable(std::string_view section) { return FindNamedFieldTable(SectionFieldTables(), section); }

bool ReadCatalog(const std::filesystem::path& pack_root, nlohmann::json& catalog, std::string& error) {
    const std::filesystem::path path = foundation::ResolvePackPath(pack_root, "catalog/index.json");
    const std::string shown = path.generic_string();
    // Read without waiting: a FIFO or a device in its place is refused at once.
    foundation::FileReadFailure failure = foundation::FileReadFailure::kUnreadable;
    // An empty path is not opened; `failure` then keeps its initial kUnreadable and the "cannot
    // read" message follows.
    const std::optional<std::string> text =
        path.empty() ? std::nullopt : foundation::ReadTextFile(path, save::kMaxJsonFileBytes, failure);
    // Tested before the missing text, so that an oversized catalog is named as such and not
    // answered with the advice to convert it.
    if (failure == foundation::FileReadFailure::kTooLarge) {
        error = shown + ": larger than 256 MiB";
        return false;
    }
    if (!text) {
        error = "cannot read " + shown + " (convert the catalog first)";
        return false;
    }
    // With exceptions off, malformed text gives a discarded value, which is not an object either.
    // The one test below therefore refuses both broken JSON and valid JSON of another kind, such
    // as an array.
    catalog = nlohmann::json::parse(*text, nullptr, false);
    if (!catalog.is_object()) {
        error = shown + ": not JSON";
        return false;
    }
    return true;
}

// The save is parsed and checked before the pack is touched, so a bad save is reported even when
// the pack is unreadable too. `old_save` views `bytes`, which must stay unchanged until this
// returns.
bool ConvertOldSaveUnguarded(std::span<const std::uint8_t> bytes, const std::filesystem::path& pack_root,
                             save::SaveOrigin& origin, ordered_json& document, std::string& error) {
    OldSave old_save;
    if (!ParseOldSave(bytes, old_save, error)) {
        return false;
    }
    // A single problem refuses the whole save, and only the first one reaches the caller.
    const std::vector<std::string> problems = CheckOldSaveObjects(old_save);
    if (!problems.empty()) {
        error = problems.front();
        return false;
    }
    if (!save::ReadPackIdentity(pack_root, origin, error)) {
        return false;
    }
    nlohmann::json catalog;
    if (!ReadCatalog(pack_root, catalog, error)) {
        return false;
    }
    return RecordsToDocument(old_save, catalog, origin, document, error);
}

}  // namespace

// The function is noexcept, so an exception leaving its body would end the program; the handlers
// turn it into an error text and false.
bool ConvertOldSaveFile(const std::filesystem::path& old_save, const std::filesystem::path& pack_root,
                        const std::filesystem::path& target, const json_schema::Registry& schemas,
                        std::string& error) noexcept {
    try {
        const std::string shown = old_save.string();
        std::vector<std::uint8_t> bytes;
        // Holds the message of a step that does not know the file, so that the path can be put in
        // front of it.
        std::string inner;
        if (!ReadFileBytes(shown, kOldSaveByteLimit, bytes, inner)) {
            error = shown + ": " + inner;
            return false;
        }
        save::SaveOrigin origin;
        // Only the file name goes into the origin, without its directories.
        origin.source_file = old_save.filename().string();
        ordered_json document;
        if (!ConvertOldSave(bytes, pack_root, origin, document, inner)) {
            error = shown + ": " + inner;
            return false;
        }
        // The old format holds a map of any square size; the game loads only
        // its own grid, so another size is refused here and not at the load.
        const std::string mismatch = save::GridSideMismatch(document["map"]["cells"][0].get<std::int64_t>(),
                                                            save::kGameGridSide);
        if (!mismatch.empty()) {
            error = shown + ": " + mismatch;
            return false;
        }
        return save::WriteSaveFile(document, target, schemas, error);
    } catch (const std::exception& failure) {
        error = failure.what();
    } catch (...) {
        error = "unknown error";
    }
    return false;
}

// After a failure `document` may be partly filled, for instance with only its format and version,
// and must not be used.
bool ConvertOldSave(std::span<const std::uint8_t> bytes, const std::filesystem::path& pack_root,
                    save::SaveOrigin& origin, ordered_json& document, std::string& error) {
    try {
        // bad_alloc derives from std::exception, so its handler has to come first to give its own
        // text.
        return ConvertOldSaveUnguarded(bytes, pack_root, origin, document, error);
    } catch (const std::bad_alloc&) {
        error = "out of memory";
    } catch (const std::exception& failure) {
        error = failure.what();
    }
    return false;
}

bool RecordsToDocument(const OldSave& old_save, const nlohmann::json& catalog, const save::SaveOrigin& origin,
                       ordered_json& document, std::string& error) {
    ConversionContext context{old_save, catalog, origin, error};
    if (!WriteDocumentFromRecords(context, document)) {
        return false;
    }
    // Runs on the finished document, since the map is attached only at the end of the conversion.
    save::PackMapCellState(document);
    return true;
}

bool WriteDocumentFromRecords(ConversionContext& context, ordered_json& document) {
    // Drops whatever the caller's document held. Keys keep the order in which they are inserted,
    // so the assignments in this function fix the layout of the document.
    document = ordered_json::object();
    document["format"] = "tdm.save";
    document["version"] = 2;
    ordered_json header;
    if (!ConvertHeader(context, header)) {
        return false;
    }
    document["header"] = std::move(header);

    ordered_json world;
    ordered_json player;
    ordered_json map;
    ordered_json view;
    ordered_json objects = ordered_json::array();
    std::array<ordered_json, kManagerOrder.size()> managers;
    // Returns the slot of a manager by its name. An unknown name gets the last slot,
    // "construction", without an error.
    const auto manager = [&managers](std::string_view name) -> ordered_json& {
        for (std::size_t i = 0; i < kManagerOrder.size(); ++i) {
            if (kManagerOrder[i] == name) {
                return managers[i];
            }
        }
        return managers.back();
    };

    // The lambda captures this context by reference, so what the handler changes in it carries
    // over from one record to the next. The view and construction handlers below work the same
    // way.
    WorldHandlerContext world_handler{context, world};
    const auto world_special = [&world_handler](const LabelledRecord& record, const FieldRow& row) {
        return WorldSpecialField(world_handler, record, row);
    };
    const auto object_manager_special = [&context](const LabelledRecord& record, const FieldRow& row) {
        return ObjectManagerSpecialField(context, record, row);
    };
    ViewHandlerContext view_handler{0, view};
    const auto view_special = [&view_handler](const LabelledRecord& record, const FieldRow& row) {
        return ViewSpecialField(view_handler, record, row);
    };
    // The handler and the section's conversion below must fill the same slot, so both use this
    // reference.
    ordered_json& construction = manager("construction");
    ConstructionHandlerContext construction_handler{context, construction};
    const auto construction_special = [&construction_handler](const LabelledRecord& record, const FieldRow& row) {
        return ConstructionSpecialField(construction_handler, record, row);
    };

    // The chain stops at the first step that returns false.
    bool converted = ConvertSectionByName(context, "World", SectionTable("World"), world, world_special) &&
                     ConvertSectionByName(context, "Player", SectionTable("Player"), player) &&
                     ConvertWorldMap(context, map) &&
                     ConvertSectionByName(context, "ObjectManager", SectionTable("ObjectManager"),
                                          manager("objects"), object_manager_special) &&
                     ConvertObjects(context, objects) &&
                     ConvertSectionByName(context, "DUzodev", SectionTable("DUzodev"), view, view_special);
    for (const ManagerSection& plain : kPlainManagers) {
        // `converted` comes first, so that after a failure the remaining sections are skipped and
        // cannot replace the error already set.
        converted = converted && ConvertSectionByName(context, plain.section, SectionTable(plain.section),
                                                      manager(plain.manager));
    }
    converted = converted && ConvertSectionByName(context, "ConstructionManager",
                                                  SectionTable("ConstructionManager"), construction,
                                                  construction_special);
    if (!converted) {
        return false;
    }
    // The parts are attached only once all have succeeded, and in the document's order: "map" goes
    // before "objects", and "view" last although it was converted before the plain managers.
    document["world"] = std::move(world);
    document["player"] = std::move(player);
    document["map"] = std::move(map);
    document["objects"] = std::move(objects);
    ordered_json all = ordered_json::object();
    for (std::size_t i = 0; i < kManagerOrder.size(); ++i) {
        // Seven plain sections, "objects" and "construction" have filled the nine slots by now.
        // Moving them out here puts "weather" before "events", though "events" was converted
        // first.
        all[std::string(kManagerOrder[i])] = std::move(managers[i]);
    }
    document["managers"] = std::move(all);
    document["view"] = std::move(view);
    return true;
}

}  // namespace tdm::convert
