/*
 * Turns the bytes of an original save into header, sections and objects. ParseOldSave runs the
 * header reader first, then hands the same RecordReader to a StreamSource, through which
 * ReadOldSaveSections walks the body. Order is everything here: each step starts where the
 * previous one stopped, so a section can be neither skipped nor moved. Both stages build into
 * locals and hand the result over only after the last check. The groups share one RecordStore.
 */
#include "save/oldsave/OldSaveParse.h"

#include <bit>
#include <memory>
#include <utility>

#include "save/oldsave/ObjectLayouts.h"
#include "save/oldsave/RecordReading.h"
#include "save/oldsave/SectionLayouts.h"
#include "save/oldsave/StreamSource_internal.h"

namespace tdm::convert {
namespace {

// 1.6 as the original writes it; compared by its bits, not as a number.
constexpr std::uint32_t kVersionBits = 0x3FCCCCCDu;

// With its class record, this one table is all that is read for the Path section.
constexpr RecordSpec kPathRecords[] = {{"sizeof", RecordTag::Uint, 1}};

// Reinterprets the stored word instead of converting it: 0x3F800000 gives 1.0, where a numeric
// cast would give 1065353216.
float FloatOf(const StreamRecord& record) {
    return std::bit_cast<float>(record.Element(0));
}

// Every section keeps its records and labels in the save's one store (and so
// do the objects, which take the ObjectManager's).
RecordGroup& AppendSection(OldSave& save, const std::shared_ptr<RecordStore>& store, std::string name,
                           std::uint64_t offset = 0) {
    // The returned reference points into save.sections and would dangle if that vector
    // reallocated.
    RecordGroup& section = save.sections.emplace_back(store);
    section.name = std::move(name);
    section.offset = offset;
    return section;
}

}  // namespace

bool ReadOldSaveHeader(RecordReader& reader, OldSaveHeader& header, std::string& error) {
    StreamRecord version, saved_at, scenario, day, day_time, cash, guests, title, sandbox, world;
    StreamRecord opening;
    if (!ExpectClass("Binary Serial Stream", reader, opening, error) ||
        !ExpectClass("Lidoria Save", reader, opening, error) ||
        !ExpectRecord(RecordTag::Float, "version", reader, version, error)) {
        return false;
    }
    if (version.Element(0) != kVersionBits) {
        return StreamError(version.offset, "unsupported save version (expected 1.6)", error);
    }
    if (!ExpectRecord(RecordTag::Int, "saved_at", reader, saved_at, error) ||
        !ExpectRecord(RecordTag::Int, "scenario", reader, scenario, error)) {
        return false;
    }
    // Elements are unsigned words, so the sign shows only after the cast: 0xFFFFFFFF becomes -1
    // and is refused.
    if (static_cast<std::int32_t>(scenario.Element(0)) < 0) {
        return StreamError(scenario.offset, "negative scenario", error);
    }
    if (!ExpectRecord(RecordTag::Int, "day", reader, day, error) ||
        !ExpectRecord(RecordTag::Float, "day_time", reader, day_time, error) ||
        !ExpectRecord(RecordTag::Float, "cash", reader, cash, error) ||
        !ExpectRecord(RecordTag::Int, "guests", reader, guests, error)) {
        return false;
    }
    if (static_cast<std::int32_t>(guests.Element(0)) < 0) {
        return StreamError(guests.offset, "negative guest count", error);
    }
    // The "World" class record is consumed here although it opens the first section; its offset
    // travels in the header so that the section can still report where it begins.
    if (!ExpectRecord(RecordTag::String, "title", reader, title, error) ||
        !ExpectRecord(RecordTag::Bool, "sandbox", reader, sandbox, error) ||
        !ExpectClass("World", reader, world, error)) {
        return false;
    }
    header.saved_at = saved_at.Element(0);
    header.scenario = static_cast<std::int32_t>(scenario.Element(0));
    header.day = static_cast<std::int32_t>(day.Element(0));
    header.day_time = FloatOf(day_time);
    header.cash = FloatOf(cash);
    header.guests = static_cast<std::int32_t>(guests.Element(0));
    header.title = title;
    header.sandbox = sandbox.Element(0) != 0;
    header.world_offset = world.offset;
    return true;
}

bool ReadOldSaveSections(RecordSource& source, const OldSaveHeader& header, OldSave& out) {
    OldSave save;
    save.header = header;
    // Carried over now because the final move replaces the whole of `out`.
    save.keep_alive = out.keep_alive;
    // The walk never appends past the reserve, so the references it holds to
    // earlier sections stay valid.
    save.sections.reserve(kOldSaveSectionRoom);
    const auto store = std::make_shared<RecordStore>();

    // The short circuit matters: WorldMap is appended only after World has been read, which keeps
    // the list in stream order.
    if (!ReadWorldSection(source, AppendSection(save, store, "World", header.world_offset)) ||
        !ReadWorldMapSection(source, AppendSection(save, store, "WorldMap"))) {
        return false;
    }
    RecordGroup& path = AppendSection(save, store, "Path");
    if (!source.EnterClass(path, "Path") || !ReadRecordTable(source, path, "", kPathRecords)) {
        return false;
    }
    // The objects follow the manager's own fields in the stream and go to save.objects, not into a
    // section; Player can be read only after the last of them.
    RecordGroup& manager = AppendSection(save, store, "ObjectManager");
    if (!ReadObjectManagerSection(source, manager) || !ReadOldSaveObjects(source, manager, save.objects) ||
        !ReadPlayerSection(source, AppendSection(save, store, "Player"))) {
        return false;
    }
    // Appended in its own statement because C++ leaves the order of evaluating arguments open: two
    // AppendSection calls in one argument list could put EventManager ahead of FerryManager.
    RecordGroup& ferries = AppendSection(save, store, "FerryManager");
    if (!ReadFerryAndEventManagers(source, ferries, AppendSection(save, store, "EventManager"))) {
        return false;
    }
    using SectionRead = bool (*)(RecordSource&, RecordGroup&);
    // The rows stand in stream order, so moving one would apply its layout to another section's
    // records.
    constexpr std::pair<const char*, SectionRead> kManagers[] = {
        {"RepairManager", ReadRepairManagerSection},     {"FeedbackManager", ReadFeedbackManagerSection},
        {"MessageHandler", ReadMessageHandlerSection},   {"DUzodev", ReadDUzodevSection},
        {"CleaningManager", ReadCleaningManagerSection},
    };
    for (const auto& [name, read] : kManagers) {
        if (!read(source, AppendSection(save, store, name))) {
            return false;
        }
    }
    RecordGroup& construction = AppendSection(save, store, "ConstructionManager");
    if (!ReadConstructionAndWeather(source, construction, AppendSection(save, store, "Weather"))) {
        return false;
    }
    out = std::move(save);
    return true;
}

bool ParseOldSave(std::span<const std::uint8_t> bytes, OldSave& out, std::string& error) {
    // This drops an earlier keep_alive too, so a caller that needs one has to set it after
    // parsing.
    out = OldSave();
    RecordReader reader(bytes);
    OldSaveHeader header;
    if (!ReadOldSaveHeader(reader, header, error)) {
        return false;
    }
    OldSave save;
    StreamSource source(reader, error, bytes.size());
    if (!ReadOldSaveSections(source, header, save)) {
        return false;
    }
    // The source advanced this same reader, so its offset tells how far the sections reached. If
    // weather ends at 990 in a save of 1000 bytes, the save is refused at offset 990.
    if (reader.offset != bytes.size()) {
        return StreamError(reader.offset, "records after the weather section", error);
    }
    out = std::move(save);
    return true;
}

}  // namespace tdm::convert
