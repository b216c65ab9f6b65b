/*
 * Turns a parsed JSON document into the fixed tables of SoundScript, plays sounds out of those
 * tables and finally gives their blocks back. ReadSoundScriptDocument runs a Reader, which stores
 * crowd values, groups, sprites, buildings and events in that order, since sprites and events
 * refer to groups by position. Failures inside the Reader travel as exceptions and become error
 * text at that one entry point. The counts in the tables rise as entries are stored, and Free
 * relies on them to find what a complete or broken-off read has left.
 */
#include "content/tuning/SoundScript.h"

#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/AsciiCase.h"

namespace tdm::content {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kFormat = "tdm.sound_script";
constexpr std::int64_t kVersion = 2;

// The members of an object in document order; any other value fails with the
// JSON library's own type error.
const Json::object_t& MembersOf(const Json& value) {
    return value.get_ref<const Json::object_t&>();
}

// The number of elements of a "sounds" list: null counts none, anything but a
// list fails with the JSON library's type error.
std::size_t SoundCountOf(const Json& sounds) {
    if (sounds.is_null()) {
        return 0;
    }
    return sounds.get_ref<const Json::array_t&>().size();
}

// Whether a value read as an integer (a number truncated toward zero, a
// boolean as 0 or 1) equals `expected`; compared without casting a huge
// floating value. Other types fail with the JSON library's type error.
bool IntegerEquals(const Json& value, std::int64_t expected) {
    // The fraction is dropped before comparing, so 2.9 counts as 2.
    if (value.is_number_float()) {
        return std::trunc(value.get<double>()) == static_cast<double>(expected);
    }
    // Compared as unsigned, because a value above the signed 64-bit range would turn negative in a
    // cast. The test for a negative `expected` comes first, or -1 would equal
    // 18446744073709551615.
    if (value.is_number_unsigned()) {
        return expected >= 0 && value.get<std::uint64_t>() == static_cast<std::uint64_t>(expected);
    }
    return value.get<std::int64_t>() == expected;
}

// A number truncated toward zero, or a boolean, as int32; a value beyond 32
// bits is refused instead of being cast.
std::int32_t ReadInt32(const Json& value) {
    if (value.is_boolean()) {
        return value.get<bool>() ? 1 : 0;
    }
    // Truncating before the range test lets 2147483647.9 pass as 2147483647, while 2147483648 is
    // refused.
    const double number = std::trunc(value.get<double>());
    // Written as a negated "in range" so that a NaN, for which both comparisons are false, is
    // refused too.
    if (!(number >= std::numeric_limits<std::int32_t>::min() && number <= std::numeric_limits<std::int32_t>::max())) {
        throw std::runtime_error("number outside engine range: " + value.dump());
    }
    return static_cast<std::int32_t>(number);
}

// A number, or a boolean as 0 or 1, as a 32-bit float; a value beyond the
// float range is refused instead of being converted, which would be undefined.
float ReadFloat(const Json& value) {
    if (value.is_boolean()) {
        return value.get<bool>() ? 1.0f : 0.0f;
    }
    const double number = value.get<double>();
    if (!(std::fabs(number) <= static_cast<double>(std::numeric_limits<float>::max()))) {
        throw std::runtime_error("number outside engine range: " + value.dump());
    }
    return static_cast<float>(number);
}

// Calls Host::ReleaseSprite when the sprite being read ends, also on failure.
class HeldSprite {
public:
    // Construct this only after Host::FindSprite has returned true; from then on the destructor
    // gives the sprite back on return and on a throw alike.
    explicit HeldSprite(scripted_sound::Host& host) : host_(host) {}
    ~HeldSprite() { host_.ReleaseSprite(); }
    HeldSprite(const HeldSprite&) = delete;
    HeldSprite& operator=(const HeldSprite&) = delete;

private:
    scripted_sound::Host& host_;
};

// One read of a document into the tables. Every block is stored in the
// tables (and counted) as soon as it is allocated, so that whatever a failure
// leaves behind is reachable by SoundScript::Free.
class Reader {
public:
    Reader(SoundScript& tables, scripted_sound::Host& host) : tables_(tables), host_(host) {}

    // Groups must be read before sprites and events, because GroupIndexOf searches the members
    // that ReadGroups remembers. A required key that is missing makes `at` throw, which ends the
    // read with the earlier parts already stored.
    void Read(const Json& document) {
        const Json& format = document.at("format");
        // The string test comes before get_ref, so a format of another type gives the plain
        // message below and not a type error. The version is looked up only once the format has
        // matched.
        if (!format.is_string() || format.get_ref<const std::string&>() != kFormat ||
            !IntegerEquals(document.at("version"), kVersion)) {
            throw std::runtime_error("not a sound script document");
        }
        if (document.contains("crowd")) {
            ReadCrowd(document.at("crowd"));
        }
        // Both choices are const lvalues, so no temporary copy is made. ReadGroups keeps a pointer
        // into the chosen object, which a temporary would leave dangling.
        ReadGroups(document.contains("groups") ? document.at("groups") : no_groups_);
        for (const auto& [name, animations] : MembersOf(document.at("sprite_sounds"))) {
            ReadSprite(name, animations);
        }
        for (const auto& [key, building] : MembersOf(document.at("building_sounds"))) {
            ReadBuilding(key, building);
        }
        ReadEvents(document.at("events"));
    }

private:
    // The block has room for the NUL: a four-letter name takes 5 bytes. The caller must store the
    // result in the tables before anything else can throw, or Free cannot reach it.
    char* CopyText(const std::string& text) {
        char* block = static_cast<char*>(host_.Allocate(text.size() + 1));
        if (block == nullptr) {
            throw std::runtime_error("allocation failed");
        }
        std::memcpy(block, text.c_str(), text.size() + 1);
        return block;
    }

    // `count` zeroed elements; null for none.
    template <typename T>
    T* NewArray(std::size_t count) {
        // The limit keeps the byte count below from overflowing and lets callers cast the same
        // count to int32.
        if (count > kMaxSoundScriptArrayCount) {
            throw std::runtime_error("invalid array count");
        }
        if (count == 0) {
            return nullptr;
        }
        void* block = host_.Allocate(count * sizeof(T));
        if (block == nullptr) {
            throw std::runtime_error("allocation failed");
        }
        T* elements = static_cast<T*>(block);
        // Allocate promises nothing about the block's content. Freeing after a failed read depends
        // on unfilled entries being null or 0, so the elements are set before the array is handed
        // out.
        std::uninitialized_value_construct_n(elements, count);
        return elements;
    }

    // A member that is absent keeps the value the tables already hold, which is the default after
    // Init.
    void ReadCrowd(const Json& crowd) {
        const struct {
            const char* name;
            float SoundScript::*field;
        } members[] = {{"max_number", &SoundScript::crowd_max_number},
                       {"max_volume", &SoundScript::crowd_max_volume},
                       {"fade_time", &SoundScript::crowd_fade_time}};
        for (const auto& member : members) {
            if (crowd.contains(member.name)) {
                tables_.*member.field = ReadFloat(crowd.at(member.name));
            }
        }
    }

    void ReadGroups(const Json& groups) {
        const Json::object_t& members = MembersOf(groups);
        // Points into the document (or at no_groups_), so it is valid only while this read lasts.
        groups_ = &members;
        tables_.group_limits = NewArray<std::int32_t>(members.size());
        for (const auto& [name, group] : members) {
            // The count is also the write position. Limits of 3 and 1 for two groups are stored as
            // {3, 1}, and the second group is then known as index 1.
            tables_.group_limits[tables_.group_count] = ReadInt32(group.at("limit"));
            ++tables_.group_count;
        }
    }

    // -1 without a "group"; otherwise the position of the first group of that
    // exact name.
    std::int32_t GroupIndexOf(const Json& entry) const {
        if (!entry.contains("group")) {
            return -1;
        }
        const std::string name = entry.at("group").get<std::string>();
        // Counts along the same object that ReadGroups walked, so the result is a valid index into
        // group_limits.
        std::int32_t index = 0;
        for (const auto& member : *groups_) {
            if (member.first == name) {
                return index;
            }
            ++index;
        }
        throw std::runtime_error("sound script names a group it does not define");
    }

    // Fills `samples` and `volumes`, both zeroed and `sounds`-long.
    void ReadSounds(const Json& sounds, char** samples, float* volumes) {
        if (sounds.is_null()) {
            return;
        }
        std::size_t i = 0;
        for (const Json& sound : sounds) {
            // Stored before the sample is looked up, so that a name the host does not know is
            // still freed. Entries after a failure stay null and are skipped when freeing.
            samples[i] = CopyText(sound.at("sample").get<std::string>());
            if (!host_.HasSample(samples[i])) {
                throw std::runtime_error("sound not found");
            }
            volumes[i] = ReadFloat(sound.at("volume"));
            ++i;
        }
    }

    void ReadSprite(const std::string& name, const Json& animations) {
        if (tables_.sprite_count >= kMaxSoundScriptSprites) {
            throw std::runtime_error("too many sprites");
        }
        SpriteSounds& sprite = tables_.sprites[tables_.sprite_count];
        sprite = SpriteSounds{};
        // The sprite is counted only once its name is stored: Free visits counted entries only,
        // and a counted sprite has a name to compare at play time.
        sprite.name = CopyText(name);
        ++tables_.sprite_count;

        std::vector<std::string> animation_names;
        if (!host_.FindSprite(sprite.name, animation_names)) {
            throw std::runtime_error("sprite not found");
        }
        const HeldSprite held(host_);
        const std::size_t n = animation_names.size();
        sprite.sound_counts = NewArray<std::int32_t>(n);
        // Set only after sound_counts exists, because FreeSprite reads that array for this many
        // animations. The arrays allocated below may still be null if one of them fails, and
        // FreeSprite allows for that.
        sprite.animation_count = static_cast<std::int32_t>(n);
        sprite.cursors = NewArray<std::int32_t>(n);
        sprite.group_indices = NewArray<std::int32_t>(n);
        // Zero would mean the first group, so the zeroed array is overwritten with the "no group"
        // value.
        std::fill_n(sprite.group_indices, n, -1);
        sprite.samples = NewArray<char**>(n);
        sprite.volumes = NewArray<float*>(n);

        for (const auto& [animation, entry] : MembersOf(animations)) {
            std::size_t k = 0;
            // Finds the first animation of that name in the bank's order. The position k then
            // indexes all five arrays of the sprite, so the order of the document does not matter.
            while (k < n && !foundation::EqualsIgnoringAsciiCase(animation_names[k], animation)) {
                ++k;
            }
            if (k == n) {
                throw std::runtime_error("animation not found");
            }
            // Two document names that differ only in case meet at one
            // animation; the second would orphan the first one's arrays.
            if (sprite.sound_counts[k] != 0) {
                throw std::runtime_error("animation sounds given twice");
            }
            const Json& sounds = entry.at("sounds");
            const std::size_t count = SoundCountOf(sounds);
            if (count == 0) {
                throw std::runtime_error("zero sound count");
            }
            sprite.group_indices[k] = GroupIndexOf(entry);
            if (count > kMaxSoundScriptArrayCount) {
                throw std::runtime_error("invalid array count");
            }
            // Recorded before the names are copied. If ReadSounds fails halfway, FreeSprite needs
            // this count to walk the names already made; a nonzero count also marks the animation
            // as taken for the duplicate test above.
            sprite.sound_counts[k] = static_cast<std::int32_t>(count);
            sprite.samples[k] = NewArray<char*>(count);
            sprite.volumes[k] = NewArray<float>(count);
            sprite.cursors[k] = 0;
            ReadSounds(sounds, sprite.samples[k], sprite.volumes[k]);
        }
    }

    // Keys are not checked for duplicates: StartBuildingSound takes the first match, so a later
    // key that differs only in case is stored but not reached.
    void ReadBuilding(const std::string& key, const Json& building) {
        if (tables_.building_count >= kMaxSoundScriptBuildings) {
            throw std::runtime_error("too many buildings");
        }
        BuildingSound& sound = tables_.buildings[tables_.building_count];
        sound = BuildingSound{};
        sound.key = CopyText(key);
        ++tables_.building_count;
        sound.sample = CopyText(building.at("sample").get<std::string>());
        if (!host_.HasSample(sound.sample)) {
            throw std::runtime_error("building sound not found");
        }
        sound.volume = ReadFloat(building.at("volume"));
        // Unlike the volume, this must be a real JSON boolean; 0 or 1 fails with a type error.
        sound.loop = building.at("loop").get<bool>();
    }

    // An empty or null "sounds" is accepted here, unlike for sprite animations, and leaves a count
    // of 0 with both arrays null.
    void ReadEvents(const Json& events) {
        const Json::object_t& members = MembersOf(events);
        tables_.events = NewArray<SoundList>(members.size());
        for (const auto& [name, entry] : members) {
            SoundList& list = tables_.events[tables_.event_count];
            list.name = CopyText(name);
            list.group_index = -1;
            ++tables_.event_count;
            const Json& sounds = entry.at("sounds");
            list.group_index = GroupIndexOf(entry);
            const std::size_t count = SoundCountOf(sounds);
            if (count > kMaxSoundScriptArrayCount) {
                throw std::runtime_error("invalid array count");
            }
            // Set before the arrays are filled, so that Free can walk the names of a half-read
            // event.
            list.sound_count = static_cast<std::int32_t>(count);
            list.volumes = NewArray<float>(count);
            list.samples = NewArray<char*>(count);
            ReadSounds(sounds, list.samples, list.volumes);
        }
    }

    SoundScript& tables_;
    scripted_sound::Host& host_;
    const Json no_groups_ = Json::object();
    const Json::object_t* groups_ = nullptr;
};

void FreeBlock(scripted_sound::RuntimeHost& host, void* block) {
    if (block != nullptr) {
        host.Free(block);
    }
}

// A sample-name array of `count` texts (entries not yet filled are null).
void FreeTexts(scripted_sound::RuntimeHost& host, char** texts, std::int32_t count) {
    if (texts == nullptr) {
        return;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        FreeBlock(host, texts[i]);
    }
    host.Free(texts);
}

// The inner arrays go first: their lengths come from sound_counts, and the pointers to them sit in
// samples and volumes. The slot is then emptied so that no freed pointer stays behind.
void FreeSprite(scripted_sound::RuntimeHost& host, SpriteSounds& sprite) {
    for (std::int32_t k = 0; k < sprite.animation_count; ++k) {
        const std::int32_t count = sprite.sound_counts[k];
        if (sprite.samples != nullptr) {
            FreeTexts(host, sprite.samples[k], count);
        }
        if (sprite.volumes != nullptr) {
            FreeBlock(host, sprite.volumes[k]);
        }
    }
    FreeBlock(host, sprite.samples);
    FreeBlock(host, sprite.sound_counts);
    FreeBlock(host, sprite.cursors);
    FreeBlock(host, sprite.group_indices);
    FreeBlock(host, sprite.volumes);
    FreeBlock(host, sprite.name);
    sprite = SpriteSounds{};
}

}  // namespace

// These values repeat the member initialisers in the header, so change both together.
void SoundScript::Init() {
    sprites = {};
    sprite_count = 0;
    buildings = {};
    building_count = 0;
    events = nullptr;
    event_count = 0;
    group_limits = nullptr;
    group_count = 0;
    crowd_max_volume = 0.75f;
    crowd_max_number = 50.0f;
    crowd_fade_time = 0.2f;
}

// The counts bound the walks and the pointers are cleared, so a second call finds nothing to free.
void SoundScript::Free(scripted_sound::RuntimeHost& host) {
    for (std::int32_t i = 0; i < sprite_count; ++i) {
        FreeSprite(host, sprites[i]);
    }
    sprite_count = 0;
    for (std::int32_t i = 0; i < building_count; ++i) {
        FreeBlock(host, buildings[i].key);
        FreeBlock(host, buildings[i].sample);
        buildings[i] = BuildingSound{};
    }
    building_count = 0;
    for (std::int32_t i = 0; i < event_count; ++i) {
        FreeBlock(host, events[i].name);
        FreeBlock(host, events[i].volumes);
        FreeTexts(host, events[i].samples, events[i].sound_count);
    }
    // Freed whatever the count says: a read that fails on the first event's name leaves the array
    // allocated with event_count still 0.
    FreeBlock(host, events);
    events = nullptr;
    event_count = 0;
    FreeBlock(host, group_limits);
    group_limits = nullptr;
    group_count = 0;
}

const SoundList* SoundScript::FindSoundList(std::string_view name) const {
    for (std::int32_t i = 0; i < event_count; ++i) {
        if (name == events[i].name) {
            return &events[i];
        }
    }
    return nullptr;
}

bool SoundScript::PlaySpriteSound(std::string_view sprite_name, std::int32_t animation, float x, float y, float z,
                                  scripted_sound::RuntimeHost& host) {
    for (std::int32_t s = 0; s < sprite_count; ++s) {
        SpriteSounds& sprite = sprites[s];
        if (!foundation::EqualsIgnoringAsciiCase(sprite.name, sprite_name)) {
            continue;
        }
        // The index is tested before it is used to read sound_counts. A matching sprite ends the
        // search even when it has nothing to play.
        if (animation < 0 || animation >= sprite.animation_count || sprite.sound_counts[animation] == 0) {
            return false;
        }
        const std::int32_t count = sprite.sound_counts[animation];
        const std::int32_t i = sprite.cursors[animation];
        const std::int32_t group = sprite.group_indices[animation];
        const std::int32_t limit = group == -1 ? -1 : group_limits[group];
        host.PlaySound(sprite.samples[animation][i], x, y, z, sprite.volumes[animation][i], limit, group);
        // With three sounds the cursor runs 0, 1, 2, 0. The count is above 0 here, so the
        // remainder is defined. PlaySound reports nothing back, so the cursor moves on even if the
        // host is muted.
        sprite.cursors[animation] = (i + 1) % count;
        return true;
    }
    return false;
}

void SoundScript::StartBuildingSound(std::int32_t object_id, scripted_sound::RuntimeHost& host) const {
    const char* name = host.ObjectName(object_id);
    if (name == nullptr) {
        return;
    }
    for (std::int32_t i = 0; i < building_count; ++i) {
        const BuildingSound& sound = buildings[i];
        if (foundation::EqualsIgnoringAsciiCase(sound.key, name)) {
            // Only the first matching building is started. Its loop flag is passed on, so a
            // one-shot sample takes the same path.
            host.StartLoop(sound.sample, object_id, sound.volume, sound.loop);
            return;
        }
    }
}

void StopBuildingSound(std::int32_t object_id, scripted_sound::RuntimeHost& host) {
    host.StopLoop(object_id);
}

bool ReadSoundScriptDocument(SoundScript& tables, std::string_view text, scripted_sound::Host& host,
                             std::string& error) {
    try {
        // The last two arguments make a parse error throw, so that the handler below sees it, and
        // make comments in the JSON text an error.
        const Json document = Json::parse(text.begin(), text.end(), nullptr, true, false);
        Reader(tables, host).Read(document);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    error.clear();
    return true;
}

}  // namespace tdm::content
