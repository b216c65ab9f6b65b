#include "staff/ConstructionManagerSection.h"

#include <string>

namespace tdm::staff {

namespace {

// The roster bound check; false after recording the error.
template <typename Section>
bool WithinRoster(Section& section, std::int32_t count) {
    const auto unsigned_count = static_cast<std::uint32_t>(count);
    if (unsigned_count > static_cast<std::uint32_t>(kRosterSize)) {
        section.Fail("builders: " + std::to_string(unsigned_count) + " over " + std::to_string(kRosterSize));
        return false;
    }
    return true;
}

}  // namespace

void WriteBuilderList(save::SectionWriter& writer, std::int32_t count, const BuilderEntry* builders) {
    if (!WithinRoster(writer, count)) {
        return;
    }
    writer.WriteList("builders", static_cast<std::size_t>(count), [&](std::size_t i) {
        const BuilderEntry& entry = builders[i];
        writer.WriteInt("staff", entry.staff);
        writer.WriteInt("status", entry.status);
        writer.WriteUnsigned("location", static_cast<std::uint32_t>(entry.location));
        writer.WriteInt("building", entry.building);
        writer.WriteBool("manual", entry.manual ? 1 : 0);
    });
}

void ReadBuilderList(save::SectionReader& reader, std::int32_t count, BuilderEntry* builders) {
    if (!WithinRoster(reader, count) || reader.Value() == nullptr || !reader.Value()->is_object()) {
        return;
    }
    const auto list = reader.Value()->find("builders");
    if (list == reader.Value()->end()) {
        return;
    }
    std::size_t index = 0;
    reader.ReadList("builders", &*list, [&](const nlohmann::json&) {
        if (index >= static_cast<std::size_t>(kRosterSize)) {
            reader.Fail("builders: " + std::to_string(index + 1) + " over " + std::to_string(kRosterSize));
            return;
        }
        BuilderEntry& entry = builders[index++];
        entry.staff = reader.ReadIntOrState("staff");
        entry.status = reader.ReadIntOrState("status");
        entry.location = reader.ReadIntOrState("location");
        entry.building = reader.ReadIntOrState("building");
        entry.manual = reader.ReadIntOrState("manual") != 0;
    });
}

}  // namespace tdm::staff
