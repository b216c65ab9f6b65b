#include "headless/dump/WorldFieldCollector.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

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

// Interned names keep room for kNameCopy bytes, so that WriteText can copy a
// short one with one fixed-size move (the bytes past its end are overwritten
// after).
constexpr std::size_t kNameCopy = 32;

std::string PaddedName(const char* name) {
    std::string text;
    text.reserve(kNameCopy);
    text.assign(name);
    return text;
}

// The name's bytes at `out`; a short one copied as kNameCopy bytes, which
// the text has room for past its end.
char* PutName(char* out, const std::string& name) {
    if (name.size() <= kNameCopy && name.capacity() >= kNameCopy) {
        std::memcpy(out, name.data(), kNameCopy);
    } else {
        std::memcpy(out, name.data(), name.size());
    }
    return out + name.size();
}

// Runs of one value byte at least this long are hashed a cycle at a time.
constexpr std::uint32_t kLongRun = 8;

// The FNV-1a value `h` after the two characters `first`, `second` repeated
// `count` times. The XOR with a character changes only h's low 8 bits, and
// those bits evolve on their own (a permutation of the 256 values for each
// pair), so from h's low byte L the chain returns to L after some s pairs;
// over them h becomes h * prime^(2s) + (v - L * prime^(2s)), v being the
// chain's value from L alone. Whole cycles then take one multiply and add
// each; the pairs left over go one at a time.
template <typename Word>
Word RepeatPair(Word h, std::uint8_t first, std::uint8_t second, std::uint64_t count, Word prime) {
    const Word low = h & 0xFF;
    Word v = low;
    Word power = 1;
    std::uint64_t steps = 0;
    do {
        v = static_cast<Word>((static_cast<Word>((v ^ first) * prime) ^ second) * prime);
        power = static_cast<Word>(power * prime * prime);
        ++steps;
    } while ((v & 0xFF) != low && steps < count);
    const Word sum = static_cast<Word>(v - low * power);
    if (steps == count) {
        return static_cast<Word>(h * power + sum);
    }
    for (std::uint64_t q = count / steps; q > 0; --q) {
        h = static_cast<Word>(h * power + sum);
    }
    for (std::uint64_t k = count % steps; k > 0; --k) {
        h = static_cast<Word>((static_cast<Word>((h ^ first) * prime) ^ second) * prime);
    }
    return h;
}

// Two lowercase hex digits per byte value.
constexpr auto kHexPairs = [] {
    std::array<char, 512> pairs{};
    constexpr char kHex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < 256; ++i) {
        pairs[2 * i] = kHex[i >> 4];
        pairs[2 * i + 1] = kHex[i & 15];
    }
    return pairs;
}();

// The hashed part of a record line, its kind's digits and tab, at `out`;
// the position after them.
char* PutKind(char* out, unsigned kind) {
    if (kind >= 10) {
        *out++ = static_cast<char>('0' + kind / 10);
    }
    *out++ = static_cast<char>('0' + kind % 10);
    *out++ = '\t';
    return out;
}

// Both chains over the hashed part of one line (kind, tab, the value's hex
// digits, line feed), byte by byte but for runs of one value byte, which go
// a cycle at a time.
void HashLineBytes(std::uint64_t& whole, std::uint32_t& part, unsigned kind, const std::uint8_t* bytes,
                   std::uint32_t size) {
    const auto step = [&part, &whole](char c) {
        const auto b = static_cast<std::uint8_t>(c);
        part = (part ^ b) * kFnv1a32Prime;
        whole = (whole ^ b) * kFnv1a64Prime;
    };
    char prefix[4];
    for (const char* c = prefix, *end = PutKind(prefix, kind); c != end; ++c) {
        step(*c);
    }
    for (std::uint32_t i = 0; i < size;) {
        std::uint32_t j = i + 1;
        while (j < size && bytes[j] == bytes[i]) {
            ++j;
        }
        const char* pair = &kHexPairs[2 * static_cast<std::size_t>(bytes[i])];
        if (j - i >= kLongRun) {
            const auto first = static_cast<std::uint8_t>(pair[0]);
            const auto second = static_cast<std::uint8_t>(pair[1]);
            whole = RepeatPair<std::uint64_t>(whole, first, second, j - i, kFnv1a64Prime);
            part = RepeatPair<std::uint32_t>(part, first, second, j - i, kFnv1a32Prime);
        } else {
            for (std::uint32_t k = i; k < j; ++k) {
                step(pair[0]);
                step(pair[1]);
            }
        }
        i = j;
    }
    step('\n');
}

}  // namespace

// The hashes of short lines met before. FNV-1a's XOR with a byte changes
// only the low 8 bits of the state, and those bits after a byte depend on
// nothing but themselves and the byte; so for a fixed text S of n bytes,
// from a state h whose low byte is L, the state after S is
// (h - L) * prime^n + FNV(S) started from L. Per distinct line (its kind and
// value) the slot keeps prime^n and FNV(S) of every L met so far, for each
// of the two hashes, and a line that finds them takes one multiply and add
// per hash instead of one per byte. Lines map to a set of two slots by their
// kind and value; a line takes a slot only when it came last among the
// lines that missed the set, so values met once (positions, cash) do not
// push out the ones met all the time (the map's tiles).
struct WorldFieldCollector::LineMemo {
    static constexpr std::uint32_t kMaxValue = 8;  // value bytes a slot can hold
    static constexpr std::size_t kSets = 256;      // of two slots each

    struct Slot {
        std::uint64_t value = 0;
        std::uint32_t tag = 0;  // kind | size << 8 | 1 << 16 once taken
        std::uint32_t length = 0;
        std::uint64_t power64 = 0;
        std::uint32_t power32 = 0;
        char line[2 + 1 + 2 * kMaxValue + 1] = {};
        std::array<std::uint64_t, 4> known64{};
        std::array<std::uint64_t, 4> known32{};
        std::array<std::uint64_t, 256> from64;
        std::array<std::uint32_t, 256> from32;
    };
    // Two slots, the one used last, and the last line that missed both.
    struct Set {
        std::uint64_t candidate_value = 0;
        std::uint32_t candidate_tag = 0;
        std::uint32_t last = 0;
        std::array<Slot, 2> ways;
    };

    [[gnu::always_inline]] void Line(std::uint64_t& whole, std::uint32_t& part, unsigned kind,
                                     const std::uint8_t* bytes, std::uint32_t size) {
        const std::uint64_t value = Key(bytes, size);
        const std::uint32_t tag = kind | size << 8 | 1u << 16;
        const std::uint64_t mixed = (value ^ (static_cast<std::uint64_t>(tag) << 40)) * 0x9E3779B97F4A7C15ull;
        Set& set = sets[mixed >> 56];
        std::uint32_t way = 0;
        if (set.ways[0].value != value || set.ways[0].tag != tag) {
            way = 1;
            if (set.ways[1].value != value || set.ways[1].tag != tag) [[unlikely]] {
                // A line takes the slot used less lately when it comes a
                // second time in a row of the lines that missed the set; one
                // seen once is hashed byte by byte and leaves the set as it is.
                if (set.candidate_value != value || set.candidate_tag != tag) {
                    set.candidate_value = value;
                    set.candidate_tag = tag;
                    HashLineBytes(whole, part, kind, bytes, size);
                    return;
                }
                way = 1 - set.last;
                Take(set.ways[way], value, tag, kind, bytes, size);
            }
        }
        set.last = way;
        Slot& slot = set.ways[way];
        const std::uint32_t low64 = static_cast<std::uint32_t>(whole & 0xFF);
        if ((slot.known64[low64 >> 6] >> (low64 & 63) & 1) == 0) [[unlikely]] {
            Learn64(slot, low64);
        }
        whole = (whole - low64) * slot.power64 + slot.from64[low64];
        const std::uint32_t low32 = part & 0xFF;
        if ((slot.known32[low32 >> 6] >> (low32 & 63) & 1) == 0) [[unlikely]] {
            Learn32(slot, low32);
        }
        part = (part - low32) * slot.power32 + slot.from32[low32];
    }

    // FNV(S) from the low byte `low`, for each hash.
    [[gnu::noinline]] static void Learn64(Slot& slot, std::uint32_t low) {
        std::uint64_t h = low;
        for (std::uint32_t i = 0; i < slot.length; ++i) {
            h = (h ^ static_cast<std::uint8_t>(slot.line[i])) * kFnv1a64Prime;
        }
        slot.from64[low] = h;
        slot.known64[low >> 6] |= std::uint64_t{1} << (low & 63);
    }
    [[gnu::noinline]] static void Learn32(Slot& slot, std::uint32_t low) {
        std::uint32_t h = low;
        for (std::uint32_t i = 0; i < slot.length; ++i) {
            h = (h ^ static_cast<std::uint8_t>(slot.line[i])) * kFnv1a32Prime;
        }
        slot.from32[low] = h;
        slot.known32[low >> 6] |= std::uint64_t{1} << (low & 63);
    }

    // The value's bytes as one number (with the size in the tag, distinct
    // values give distinct keys).
    static std::uint64_t Key(const std::uint8_t* bytes, std::uint32_t size) {
        switch (size) {
            case 1: return bytes[0];
            case 2: {
                std::uint16_t v;
                std::memcpy(&v, bytes, 2);
                return v;
            }
            case 4: {
                std::uint32_t v;
                std::memcpy(&v, bytes, 4);
                return v;
            }
            case 8: {
                std::uint64_t v;
                std::memcpy(&v, bytes, 8);
                return v;
            }
            default: {
                std::uint64_t v = 0;
                for (std::uint32_t i = 0; i < size; ++i) {
                    v |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
                }
                return v;
            }
        }
    }

    [[gnu::noinline]] static void Take(Slot& slot, std::uint64_t value, std::uint32_t tag, unsigned kind,
                                       const std::uint8_t* bytes, std::uint32_t size) {
        slot.value = value;
        slot.tag = tag;
        char* out = PutKind(slot.line, kind);
        for (std::uint32_t i = 0; i < size; ++i) {
            std::memcpy(out, &kHexPairs[2 * static_cast<std::size_t>(bytes[i])], 2);
            out += 2;
        }
        *out++ = '\n';
        slot.length = static_cast<std::uint32_t>(out - slot.line);
        slot.power64 = 1;
        slot.power32 = 1;
        for (std::uint32_t i = 0; i < slot.length; ++i) {
            slot.power64 *= kFnv1a64Prime;
            slot.power32 *= kFnv1a32Prime;
        }
        slot.known64 = {};
        slot.known32 = {};
    }

    std::array<Set, kSets> sets;
};

WorldFieldCollector::~WorldFieldCollector() = default;

WorldFieldCollector::WorldFieldCollector(std::size_t expected_records, std::size_t expected_bytes) {
    records_.reserve(expected_records);
    Grow(expected_bytes != 0 ? expected_bytes : expected_records * 8);
    Clear();
}

void WorldFieldCollector::Clear() {
    records_.clear();
    runs_.assign(1, SectionRun{&kNoSection, 0});
    arena_size_ = 0;
    section_ = &kNoSection;
    section_rule_ = 0;
}

inline std::uint32_t WorldFieldCollector::Grow(std::size_t n) {
    const std::size_t offset = arena_size_;
    if (arena_capacity_ - offset < n) [[unlikely]] {
        const std::size_t capacity = std::max({arena_capacity_ * 2, offset + n, std::size_t{4096}});
        auto grown = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
        if (offset != 0) {
            std::memcpy(grown.get(), arena_.get(), offset);
        }
        arena_ = std::move(grown);
        arena_capacity_ = capacity;
    }
    arena_size_ = offset + n;
    return static_cast<std::uint32_t>(offset);
}

const WorldFieldCollector::Interned& WorldFieldCollector::Intern(const char* name) {
    const auto bits = reinterpret_cast<std::uintptr_t>(name);
    Interned& slot = front_[(bits ^ (bits >> 10)) % front_.size()];
    if (slot.address == name && std::strncmp(name, slot.text->data(), slot.text->size()) == 0 &&
        name[slot.text->size()] == '\0') {
        return slot;
    }
    const std::string& text = *names_.insert(PaddedName(name)).first;
    std::uint8_t dropped = kRuleHidden;
    if (!IsObjectFieldName(text)) {
        dropped |= kRuleObjects;
    }
    if (text == "boat_list" || text == "profit_history" || text == "income_history" || text == "cost_history") {
        dropped |= kRuleWorld;
    }
    if (text == "distance") {
        dropped |= kRuleRepair;
    }
    if (text == "float_data") {
        dropped |= kRuleMessages;
    }
    if (text == "extra") {
        dropped |= kRuleMessageInt32;
    }
    slot = {name, &text, dropped};
    return slot;
}

bool WorldFieldCollector::Dropped(std::uint8_t dropped_in, FieldKind kind) const {
    const std::uint8_t hit = dropped_in & section_rule_;
    return hit != 0 && (hit != kRuleMessageInt32 || kind == FieldKind::kInt32);
}

inline void WorldFieldCollector::Append(const std::string* section, const std::string* name, FieldKind kind,
                                 const void* value, std::size_t size) {
    const std::uint32_t offset = Grow(size);
    if (size != 0) {
        std::memcpy(arena_.get() + offset, value, size);
    }
    AddRecord(section, name, kind, offset, size);
}

inline void WorldFieldCollector::AddRecord(const std::string* section, const std::string* name, FieldKind kind,
                                    std::uint32_t offset, std::size_t size) {
    // Written field by field in place: a record built aside and copied in
    // would be read back wider than it was stored.
    FieldRecord& record = records_.emplace_back();
    record.section = section;
    record.name = name;
    record.kind = kind;
    record.offset = offset;
    record.size = static_cast<std::uint32_t>(size);
}

void WorldFieldCollector::BeginSection(const char* section) {
    section_ = Intern(section).text;
    const std::string_view text = *section_;
    section_rule_ = text == kObjectManager      ? kRuleObjects
                    : text == "DUzodev"         ? kRuleHidden
                    : text == "World"           ? kRuleWorld
                    : text == "RepairManager"   ? kRuleRepair
                    : text == "MessageHandler"  ? kRuleMessages | kRuleMessageInt32
                                                : 0;
    if (section_ != runs_.back().section) {
        runs_.push_back({section_, records_.size()});
    }
    if (section_rule_ == kRuleHidden) {
        return;  // not even its class line
    }
    Append(section_, Intern("class").text, FieldKind::kClass, section_->data(), section_->size());
}

void WorldFieldCollector::Record(const char* name, FieldKind kind, const void* value, std::size_t size) {
    const Interned& interned = Intern(name);
    if (Dropped(interned.dropped_in, kind)) {
        return;
    }
    Append(section_, interned.text, kind, value, size);
}

void WorldFieldCollector::Record(const FieldName& name, FieldKind kind, const void* value, std::size_t size) {
    if (Dropped(name.dropped_in, kind)) {
        return;
    }
    Append(section_, name.text, kind, value, size);
}

FieldName WorldFieldCollector::Name(const char* name) {
    const Interned& interned = Intern(name);
    return {interned.text, interned.dropped_in};
}

const std::string* WorldFieldCollector::InternedAddress(std::string_view text) const {
    static const std::string kNever;
    const auto found = names_.find(std::string(text));
    return found != names_.end() ? &*found : &kNever;
}

void WorldFieldCollector::RecordName(const char* name, std::string_view text) {
    const Interned& interned = Intern(name);
    if (Dropped(interned.dropped_in, FieldKind::kText)) {
        return;
    }
    const std::uint32_t offset = Grow(text.size());
    std::uint8_t* out = arena_.get() + offset;
    for (const char c : text) {
        char lowered = c;
        if (c >= 'A' && c <= 'Z') {
            lowered = static_cast<char>(c - 'A' + 'a');
        } else if (c == ' ') {
            lowered = '_';
        }
        *out++ = static_cast<std::uint8_t>(lowered);
    }
    AddRecord(section_, interned.text, FieldKind::kText, offset, text.size());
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
    const Interned& interned = Intern(name);
    if (Dropped(interned.dropped_in, FieldKind::kFlagArray)) {
        return;
    }
    const std::uint32_t offset = Grow(values.size());
    std::uint8_t* out = arena_.get() + offset;
    for (const bool value : values) {
        std::memcpy(out++, &value, 1);
    }
    AddRecord(section_, interned.text, FieldKind::kFlagArray, offset, values.size());
}

void WorldFieldCollector::NormaliseForHash() {
    const std::size_t n = records_.size();
    auto value = [this](const FieldRecord& r) { return std::span<std::uint8_t>(arena_.get() + r.offset, r.size); };
    auto zero = [&value](const FieldRecord& r) { std::fill(value(r).begin(), value(r).end(), std::uint8_t{0}); };
    // Interned texts are unique, so equal names are equal addresses.
    const std::string* const objects = InternedAddress(kObjectManager);
    const std::string* const ferry = InternedAddress("FerryManager");
    const std::string* const construction = InternedAddress("ConstructionManager");
    const std::string* const object_type = InternedAddress("object.type");
    const std::string* const base_id = InternedAddress("base.id");
    auto is = [](const std::string* text, const std::string* interned) { return text == interned; };
    // The records of each run of `section`, [begin, end): a run holds every
    // record up to the next section's first, so a group never crosses it.
    auto each_run = [&](const std::string* section, auto&& visit) {
        for (std::size_t k = 0; k < runs_.size(); ++k) {
            if (runs_[k].section == section) {
                visit(runs_[k].begin, k + 1 < runs_.size() ? runs_[k + 1].begin : n);
            }
        }
    };
    auto group_end = [&](std::size_t i, std::size_t run_end) {
        std::size_t end = i + 1;
        while (end < run_end && !is(records_[end].name, object_type)) {
            ++end;
        }
        return end;
    };

    // 1. The ids of the live vehicles.
    std::vector<std::int32_t> vehicle_ids;
    each_run(objects, [&](std::size_t begin, std::size_t run_end) {
        for (std::size_t i = begin; i < run_end; ++i) {
            const FieldRecord& r = records_[i];
            if (!is(r.name, object_type) || r.size != 1 || value(r)[0] != 4) {
                continue;
            }
            for (std::size_t j = i + 1, end = group_end(i, run_end); j < end; ++j) {
                if (is(records_[j].name, base_id) && records_[j].size == 4) {
                    vehicle_ids.push_back(ReadInt32(value(records_[j])));
                }
            }
        }
    });
    std::sort(vehicle_ids.begin(), vehicle_ids.end());

    // 2. Per object group: the unused staff slots and vanished vehicles.
    const std::string* const male_name = InternedAddress("building.male_staff");
    const std::string* const female_name = InternedAddress("building.female_staff");
    const std::string* const nonserve_name = InternedAddress("building.non_serve_staff_count");
    const std::string* const staff_list = InternedAddress("building.staff");
    const std::string* const busy_list = InternedAddress("building.staff_busy");
    const std::string* const nonserve_list = InternedAddress("building.non_serve_staff");
    const std::string* const guest_vehicle = InternedAddress("guest.vehicle");
    each_run(objects, [&](std::size_t begin, std::size_t run_end) {
        for (std::size_t i = begin; i < run_end; ++i) {
            if (!is(records_[i].name, object_type)) {
                continue;
            }
            const std::size_t end = group_end(i, run_end);
            std::int64_t male = 0;
            std::int64_t female = 0;
            std::int64_t nonserve = 0;
            for (std::size_t j = i; j < end; ++j) {
                const FieldRecord& r = records_[j];
                if (r.size != 4) {
                    continue;
                }
                if (is(r.name, male_name)) {
                    male = ReadInt32(value(r));
                } else if (is(r.name, female_name)) {
                    female = ReadInt32(value(r));
                } else if (is(r.name, nonserve_name)) {
                    nonserve = ReadInt32(value(r));
                }
            }
            std::int64_t staff = male + female;
            if (staff > std::numeric_limits<std::int32_t>::max() ||
                staff < std::numeric_limits<std::int32_t>::min()) {
                staff = -1;  // a sum that overflows its 32 bits keeps no slot
            }
            for (std::size_t j = i; j < end; ++j) {
                FieldRecord& r = records_[j];
                if (is(r.name, staff_list)) {
                    r.size = ShortenedSize(staff, 4, r.size);
                } else if (is(r.name, busy_list)) {
                    r.size = ShortenedSize(staff, 1, r.size);
                } else if (is(r.name, nonserve_list)) {
                    r.size = ShortenedSize(nonserve, 4, r.size);
                } else if (is(r.name, guest_vehicle) && r.size == 4 &&
                           !std::binary_search(vehicle_ids.begin(), vehicle_ids.end(), ReadInt32(value(r)))) {
                    std::fill_n(value(r).begin(), 4, std::uint8_t{0xFF});
                }
            }
            i = end - 1;
        }
    });

    // 3. A daily boat's day does not matter. (A run starts with its class
    // line, so the record before any other of the run is in it.)
    const std::string* const time_flags = InternedAddress("time_flags");
    const std::string* const day = InternedAddress("day");
    each_run(ferry, [&](std::size_t begin, std::size_t run_end) {
        for (std::size_t i = std::max<std::size_t>(begin, 1); i < run_end; ++i) {
            const FieldRecord& r = records_[i];
            if (is(r.name, time_flags) && r.size == 4 && (value(r)[0] & 1) != 0 && is(records_[i - 1].name, day)) {
                zero(records_[i - 1]);
            }
        }
    });

    // 4. Weather values that lie dormant.
    const std::string* const light_index = InternedAddress("light_index");
    each_run(construction, [&](std::size_t begin, std::size_t run_end) {
        for (std::size_t i = begin; i < run_end; ++i) {
            if (!is(records_[i].name, light_index)) {
                continue;
            }
            std::size_t end = i + 1;
            while (end < run_end && !is(records_[end].name, light_index)) {
                ++end;
            }
            auto set = [&](std::string_view name) {
                for (std::size_t j = i; j < end; ++j) {
                    if (*records_[j].name == name) {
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
                const std::string_view name = *records_[j].name;
                if ((name == "flash_time" && !lit) || (name.starts_with("strike_point.") && !struck) ||
                    name == "strike_point.z" || (name.starts_with("strike_area.") && !striking) ||
                    (name == "time" && !scheduled)) {
                    zero(records_[j]);
                }
            }
            i = end - 1;
        }
    });

    // 5. Unused work points.
    const std::string* const point_x = InternedAddress("work_points[].x");
    const std::string* const point_y = InternedAddress("work_points[].y");
    const std::string* const point_dir = InternedAddress("work_points[].dir");
    each_run(construction, [&](std::size_t begin, std::size_t run_end) {
        for (std::size_t i = std::max<std::size_t>(begin, 2); i < run_end; ++i) {
            const FieldRecord& r = records_[i];
            if (is(r.name, point_dir) && is(records_[i - 1].name, point_y) && is(records_[i - 2].name, point_x) &&
                !AnyNonZero(value(r))) {
                zero(records_[i - 1]);
                zero(records_[i - 2]);
            }
        }
    });

    // 6. Records that never enter the hash and were kept until now: the
    // construction manager's last colour (the work points' rule reads its
    // neighbours). The others never got in.
    const std::string* const last_colour = InternedAddress("last_colour");
    std::size_t first = n;
    each_run(construction, [&](std::size_t begin, std::size_t run_end) {
        for (std::size_t i = begin; i < run_end && i < first; ++i) {
            if (is(records_[i].name, last_colour)) {
                first = i;
            }
        }
    });
    if (first == n) {
        return;
    }
    std::size_t kept = first;
    std::size_t k = 0;
    for (std::size_t i = first; i < n; ++i) {
        while (k + 1 < runs_.size() && runs_[k + 1].begin <= i) {
            ++k;
            if (runs_[k].begin > first) {
                runs_[k].begin = kept;
            }
        }
        if (is(records_[i].section, construction) && is(records_[i].name, last_colour)) {
            continue;
        }
        records_[kept++] = records_[i];
    }
    for (++k; k < runs_.size(); ++k) {
        runs_[k].begin = kept;
    }
    records_.resize(kept);
}

std::string WorldFieldCollector::WriteText() const {
    std::string text;
    WriteText(text, nullptr);
    return text;
}

// Both hashes over the record lines, one record at a time (WriteText takes
// them as it writes each line, HashRecords without writing).
class WorldFieldCollector::LineHashes {
public:
    LineHashes(const WorldFieldCollector& collector, DumpHashes& hashes)
        : hashes_(hashes),
          memo_(collector.Memo()),
          class_name_(collector.InternedAddress("class")),
          object_type_(collector.InternedAddress("object.type")),
          light_index_(collector.InternedAddress("light_index")),
          world_(collector.InternedAddress("World")) {
        hashes_ = DumpHashes{};
        for (const char c : kHeader) {
            whole_ = (whole_ ^ static_cast<std::uint8_t>(c)) * kFnv1a64Prime;
        }
    }

    // A line's section follows ClassifyDumpLine; within one section only a
    // "class", "object.type" or "light_index" line, or any "World" line, can
    // change it, so the others reuse the previous line's without comparing
    // texts. Of the values the classification reads only an "object.type"
    // line's, which is written out for it.
    void Add(const FieldRecord& r, const std::uint8_t* bytes) {
        const std::string* const name = r.name;
        if (target_ == nullptr || r.section != last_section_ || name == class_name_ || name == object_type_ ||
            name == light_index_ || r.section == world_) {
            type_text_.clear();
            if (name == object_type_) {
                for (std::uint32_t i = 0; i < r.size; ++i) {
                    type_text_.append(&kHexPairs[2 * static_cast<std::size_t>(bytes[i])], 2);
                }
            }
            const HashSection index = ClassifyDumpLine(classifier_, *r.section, *name, type_text_);
            target_ = &hashes_.sections[static_cast<std::size_t>(index)];
            last_section_ = r.section;
        }
        const auto kind = static_cast<unsigned>(r.kind);
        if (r.size <= LineMemo::kMaxValue) {
            memo_.Line(whole_, target_->hash, kind, bytes, r.size);
        } else {
            HashLineBytes(whole_, target_->hash, kind, bytes, r.size);
        }
        ++target_->fields;
    }

    void Finish() { hashes_.hash = FormatHash64(whole_); }

private:
    DumpHashes& hashes_;
    LineMemo& memo_;
    const std::string* const class_name_;
    const std::string* const object_type_;
    const std::string* const light_index_;
    const std::string* const world_;
    std::uint64_t whole_ = kFnv1a64Basis;
    DumpClassifier classifier_;
    const std::string* last_section_ = nullptr;
    SectionHash* target_ = nullptr;
    std::string type_text_;
};

WorldFieldCollector::LineMemo& WorldFieldCollector::Memo() const {
    if (!memo_) {
        memo_ = std::make_unique<LineMemo>();
    }
    return *memo_;
}

void WorldFieldCollector::WriteText(std::string& text, DumpHashes* hashes) const {
    std::size_t total = kHeader.size();
    for (const FieldRecord& r : records_) {
        total += r.section->size() + r.name->size() + 2 * static_cast<std::size_t>(r.size) + 8;
    }
    text.resize(total + kNameCopy);  // the last short name's fixed-size copy
    char* out = text.data();
    std::memcpy(out, kHeader.data(), kHeader.size());
    out += kHeader.size();
    std::optional<LineHashes> lines;
    if (hashes != nullptr) {
        lines.emplace(*this, *hashes);
    }
    for (const FieldRecord& r : records_) {
        out = PutName(out, *r.section);
        *out++ = '\t';
        out = PutName(out, *r.name);
        *out++ = '\t';
        out = PutKind(out, static_cast<unsigned>(r.kind));
        const std::uint8_t* bytes = arena_.get() + r.offset;
        for (std::uint32_t i = 0; i < r.size; ++i) {
            std::memcpy(out, &kHexPairs[2 * static_cast<std::size_t>(bytes[i])], 2);
            out += 2;
        }
        *out++ = '\n';
        if (lines) {
            lines->Add(r, bytes);
        }
    }
    text.resize(static_cast<std::size_t>(out - text.data()));
    if (lines) {
        lines->Finish();
    }
}

void WorldFieldCollector::HashRecords(DumpHashes& hashes) const {
    LineHashes lines(*this, hashes);
    for (const FieldRecord& r : records_) {
        lines.Add(r, arena_.get() + r.offset);
    }
    lines.Finish();
}

}  // namespace tdm::headless
