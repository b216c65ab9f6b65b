#include "headless/dump/WorldFieldCollector.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "headless/dump/ObjectFieldNames.h"

namespace tdm::headless {
namespace {

constexpr std::string_view kObjectManager = "ObjectManager";
constexpr std::string_view kHeader = "TDM-world-v3\n";

std::int32_t ReadInt32(std::span<const std::uint8_t> bytes) {
    std::int32_t value = 0;
    std::memcpy(&value, bytes.data(), 4);
    return value;
}

bool AnyNonZero(std::span<const std::uint8_t> bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b != 0; });
}

// The bytes of a shortened id or flag list: `count` entries of `width`
// bytes when that is less than the record holds. A negative count (or one
// that overflowed on the way) keeps nothing rather than a wrapped size.
std::uint32_t ShortenedSize(std::int64_t count, std::uint32_t width, std::uint32_t size) {
    if (count < 0) {
        return 0;
    }
    const std::int64_t wanted = count * width;
    return wanted < size ? static_cast<std::uint32_t>(wanted) : size;
}

}  // namespace

WorldFieldCollector::WorldFieldCollector(std::size_t expected_records) {
    records_.reserve(expected_records);
    arena_.reserve(expected_records * 8);
}

const WorldFieldCollector::Interned& WorldFieldCollector::Intern(const char* name) {
    const auto bits = reinterpret_cast<std::uintptr_t>(name);
    Interned& slot = front_[(bits ^ (bits >> 10)) % front_.size()];
    if (slot.address == name && std::strncmp(name, slot.text.data(), slot.text.size()) == 0 &&
        name[slot.text.size()] == '\0') {
        return slot;
    }
    const std::string& text = *names_.emplace(name).first;
    slot = {name, text, IsObjectFieldName(text)};
    return slot;
}

void WorldFieldCollector::Append(std::string_view section, std::string_view name, FieldKind kind,
                                 const void* value, std::size_t size) {
    const auto offset = static_cast<std::uint32_t>(arena_.size());
    const auto* bytes = static_cast<const std::uint8_t*>(value);
    arena_.insert(arena_.end(), bytes, bytes + size);
    records_.push_back({section, name, kind, offset, static_cast<std::uint32_t>(size)});
}

void WorldFieldCollector::BeginSection(const char* section) {
    section_ = Intern(section).text;
    in_object_manager_ = section_ == kObjectManager;
    const std::string_view name = Intern("class").text;
    Append(section_, name, FieldKind::kClass, section_.data(), section_.size());
}

void WorldFieldCollector::Record(const char* name, FieldKind kind, const void* value, std::size_t size) {
    const Interned& interned = Intern(name);
    if (in_object_manager_ && !interned.object_field) {
        return;
    }
    Append(section_, interned.text, kind, value, size);
}

void WorldFieldCollector::RecordName(const char* name, std::string_view text) {
    const Interned& interned = Intern(name);
    if (in_object_manager_ && !interned.object_field) {
        return;
    }
    const auto offset = static_cast<std::uint32_t>(arena_.size());
    for (const char c : text) {
        char out = c;
        if (c >= 'A' && c <= 'Z') {
            out = static_cast<char>(c - 'A' + 'a');
        } else if (c == ' ') {
            out = '_';
        }
        arena_.push_back(static_cast<std::uint8_t>(out));
    }
    records_.push_back({section_, interned.text, FieldKind::kText, offset, static_cast<std::uint32_t>(text.size())});
}

void WorldFieldCollector::RecordFixedText(const char* name, const char* text, std::size_t capacity) {
    const void* zero = std::memchr(text, 0, capacity);
    const std::size_t length = zero != nullptr ? static_cast<const char*>(zero) - text : capacity;
    RecordName(name, std::string_view(text, length));
}

void WorldFieldCollector::Count(const char* name, std::size_t count) {
    U32(name, static_cast<std::uint32_t>(std::min<std::size_t>(count, std::numeric_limits<std::uint32_t>::max())));
}

void WorldFieldCollector::Flags(const char* name, std::span<const bool> values) {
    const auto offset = static_cast<std::uint32_t>(arena_.size());
    const Interned& interned = Intern(name);
    if (in_object_manager_ && !interned.object_field) {
        return;
    }
    for (const bool value : values) {
        std::uint8_t byte = 0;
        std::memcpy(&byte, &value, 1);
        arena_.push_back(byte);
    }
    records_.push_back(
        {section_, interned.text, FieldKind::kFlagArray, offset, static_cast<std::uint32_t>(values.size())});
}

void WorldFieldCollector::NormaliseForHash() {
    const std::size_t n = records_.size();
    auto value = [this](const FieldRecord& r) { return std::span<std::uint8_t>(arena_.data() + r.offset, r.size); };
    auto in_objects = [](const FieldRecord& r) { return r.section == kObjectManager; };

    // 1. The ids of the live vehicles.
    std::vector<std::int32_t> vehicle_ids;
    for (std::size_t i = 0; i < n; ++i) {
        const FieldRecord& r = records_[i];
        if (!in_objects(r) || r.name != "object.type" || r.size != 1 || value(r)[0] != 4) {
            continue;
        }
        for (std::size_t j = i + 1; j < n && in_objects(records_[j]) && records_[j].name != "object.type"; ++j) {
            if (records_[j].name == "base.id" && records_[j].size == 4) {
                vehicle_ids.push_back(ReadInt32(value(records_[j])));
            }
        }
    }
    std::sort(vehicle_ids.begin(), vehicle_ids.end());

    // 2. Per object group: the unused staff slots and vanished vehicles.
    for (std::size_t i = 0; i < n; ++i) {
        if (!in_objects(records_[i]) || records_[i].name != "object.type") {
            continue;
        }
        std::size_t end = i + 1;
        while (end < n && in_objects(records_[end]) && records_[end].name != "object.type") {
            ++end;
        }
        std::int64_t male = 0;
        std::int64_t female = 0;
        std::int64_t nonserve = 0;
        for (std::size_t j = i; j < end; ++j) {
            const FieldRecord& r = records_[j];
            if (r.size != 4) {
                continue;
            }
            if (r.name == "building.male_staff") {
                male = ReadInt32(value(r));
            } else if (r.name == "building.female_staff") {
                female = ReadInt32(value(r));
            } else if (r.name == "building.non_serve_staff_count") {
                nonserve = ReadInt32(value(r));
            }
        }
        std::int64_t staff = male + female;
        if (staff > std::numeric_limits<std::int32_t>::max() || staff < std::numeric_limits<std::int32_t>::min()) {
            staff = -1;  // a sum that overflows its 32 bits keeps no slot
        }
        for (std::size_t j = i; j < end; ++j) {
            FieldRecord& r = records_[j];
            if (r.name == "building.staff") {
                r.size = ShortenedSize(staff, 4, r.size);
            } else if (r.name == "building.staff_busy") {
                r.size = ShortenedSize(staff, 1, r.size);
            } else if (r.name == "building.non_serve_staff") {
                r.size = ShortenedSize(nonserve, 4, r.size);
            } else if (r.name == "guest.vehicle" && r.size == 4 &&
                       !std::binary_search(vehicle_ids.begin(), vehicle_ids.end(), ReadInt32(value(r)))) {
                std::fill_n(value(r).begin(), 4, std::uint8_t{0xFF});
            }
        }
        i = end - 1;
    }

    // 3. A daily boat's day does not matter.
    for (std::size_t i = 1; i < n; ++i) {
        const FieldRecord& r = records_[i];
        if (r.section == "FerryManager" && r.name == "time_flags" && r.size == 4 && (value(r)[0] & 1) != 0 &&
            records_[i - 1].name == "day") {
            std::fill(value(records_[i - 1]).begin(), value(records_[i - 1]).end(), std::uint8_t{0});
        }
    }

    // 4. Weather values that lie dormant.
    for (std::size_t i = 0; i < n; ++i) {
        if (records_[i].section != "ConstructionManager" || records_[i].name != "light_index") {
            continue;
        }
        std::size_t end = i + 1;
        while (end < n && records_[end].section == "ConstructionManager" && records_[end].name != "light_index") {
            ++end;
        }
        auto set = [&](std::string_view name) {
            for (std::size_t j = i; j < end; ++j) {
                if (records_[j].name == name) {
                    return AnyNonZero(value(records_[j]));
                }
            }
            return true;
        };
        const bool lit = set("light_flash");
        const bool struck = set("strike_time");
        const bool striking = set("strikes");
        const bool scheduled = set("next_event");
        for (std::size_t j = i; j < end; ++j) {
            const std::string_view name = records_[j].name;
            const bool zero = (name == "flash_time" && !lit) || (name.starts_with("strike_point.") && !struck) ||
                              name == "strike_point.z" || (name.starts_with("strike_area.") && !striking) ||
                              (name == "time" && !scheduled);
            if (zero) {
                std::fill(value(records_[j]).begin(), value(records_[j]).end(), std::uint8_t{0});
            }
        }
        i = end - 1;
    }

    // 5. Unused work points.
    for (std::size_t i = 2; i < n; ++i) {
        const FieldRecord& r = records_[i];
        if (r.section == "ConstructionManager" && r.name == "work_points[].dir" &&
            records_[i - 1].name == "work_points[].y" && records_[i - 2].name == "work_points[].x" &&
            !AnyNonZero(value(r))) {
            for (std::size_t j : {i - 1, i - 2}) {
                std::fill(value(records_[j]).begin(), value(records_[j]).end(), std::uint8_t{0});
            }
        }
    }

    // 6. Records that never enter the hash.
    auto excluded = [](const FieldRecord& r) {
        const std::string_view s = r.section;
        const std::string_view f = r.name;
        return s == "DUzodev" ||
               (s == "World" &&
                (f == "boat_list" || f == "profit_history" || f == "income_history" || f == "cost_history")) ||
               (s == kObjectManager && !IsObjectFieldName(f)) || (s == "ConstructionManager" && f == "last_colour") ||
               (s == "RepairManager" && f == "distance") ||
               (s == "MessageHandler" && (f == "float_data" || (f == "extra" && r.kind == FieldKind::kInt32)));
    };
    records_.erase(std::remove_if(records_.begin(), records_.end(), excluded), records_.end());
}

std::string WorldFieldCollector::WriteText() const {
    static constexpr char kHex[] = "0123456789abcdef";
    std::size_t total = kHeader.size();
    for (const FieldRecord& r : records_) {
        total += r.section.size() + r.name.size() + 2 * static_cast<std::size_t>(r.size) + 8;
    }
    std::string text;
    text.reserve(total);
    text += kHeader;
    for (const FieldRecord& r : records_) {
        text += r.section;
        text += '\t';
        text += r.name;
        text += '\t';
        const auto kind = static_cast<unsigned>(r.kind);
        if (kind >= 10) {
            text += static_cast<char>('0' + kind / 10);
        }
        text += static_cast<char>('0' + kind % 10);
        text += '\t';
        const std::uint8_t* bytes = arena_.data() + r.offset;
        for (std::uint32_t i = 0; i < r.size; ++i) {
            text += kHex[bytes[i] >> 4];
            text += kHex[bytes[i] & 15];
        }
        text += '\n';
    }
    return text;
}

}  // namespace tdm::headless
