// A guest's random voice sounds, their capture mode and the contract
// driver that checks them.
#include <bit>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "content/GuestDefinition.h"
#include "content/tuning/SoundScript.h"
#include "foundation/Counter.h"
#include "foundation/GameRandom.h"
#include "guest/Guest.h"
#include "guest/GuestCounters.h"
#include "guest/GuestServices.h"
#include "guest/GuestSoundCapture.h"

namespace tdm::guest {

namespace {

foundation::Counter play_random_sound_counter(counters::kPlayRandomSound);
foundation::Counter contract_counter(counters::kPlayRandomSoundContract);

// The index must lie in 0 to sound_count - 1 of the list; it is not checked here, and
// PlayRandomSound ensures it with its remainder.
void PlayChosenSound(const content::SoundScript& script, const content::SoundList& list, std::int32_t index,
                     const object::WorldPoint* position) {
    // The sound travels with its own copy of the position, and a null position becomes a default
    // WorldPoint. The capture compares the address of this copy with the reference, so passing the
    // caller's object straight on would clear position_differs.
    const object::WorldPoint copy = position != nullptr ? *position : object::WorldPoint{};
    const std::int32_t group = list.group_index;
    // A group outside the table, or a script without limits, gives -1. With the synthetic script,
    // group 2 gives 3 * 2 - 2 = 4 and group -1 gives -1.
    const std::int32_t limit =
        group >= 0 && group < script.group_count && script.group_limits != nullptr ? script.group_limits[group] : -1;
    // A string_view must not be built from a null pointer, so a missing sample name becomes an
    // empty text.
    const std::string_view sample = list.samples[index] != nullptr ? list.samples[index] : "";
    const float volume = list.volumes[index];
    GuestSounds* sounds = GetGuestSounds();
    SoundCapture& capture = GetSoundCapture();
    if (capture.on) {
        // The service pointer is recorded even when it is null, and the name is copied into a
        // string because the entry can outlive the script it came from.
        capture.captured.push_back(
            {sounds, std::string(sample), copy.x, copy.y, copy.z, volume, limit, group, &copy != capture.reference});
        return;
    }
    if (sounds != nullptr) {
        sounds->QueuePositional(sample, copy, volume, limit, group);
    }
}

// The synthetic script of the contract driver: 16 lists "event0" ..
// "event15"; the case's list gets its sounds and group, the others none.
struct SyntheticScript {
    // These vectors own all the storage that the script and its lists point into, so none of them
    // may grow or be reassigned once the pointers are taken.
    std::vector<std::string> names;
    std::vector<std::string> samples;
    std::vector<char*> sample_pointers;
    std::vector<float> volumes;
    std::vector<content::SoundList> lists;
    std::vector<std::int32_t> limits;
    content::SoundScript script;

    // Needs list in 0 to 15 and count in 0 to 7, as there are 16 lists and seven samples and
    // volumes.
    SyntheticScript(std::int32_t list, std::int32_t count, std::int32_t group) {
        constexpr std::uint32_t kQuietNanWithPayload = 0x7FC01234u;
        // Several of these values defeat an ordinary float comparison: 0.0 equals -0.0, and a NaN
        // does not equal itself. The driver therefore compares volumes by their bits.
        const float values[7] = {0.0f,
                                 -0.0f,
                                 0.25f,
                                 -1.5f,
                                 std::numeric_limits<float>::denorm_min(),
                                 std::numeric_limits<float>::infinity(),
                                 std::bit_cast<float>(kQuietNanWithPayload)};
        for (std::int32_t i = 0; i < 16; ++i) {
            names.push_back("event" + std::to_string(i));
        }
        for (std::int32_t i = 0; i < 7; ++i) {
            samples.push_back("sound" + std::to_string(i));
        }
        // The pointers are taken only after the last push_back, since growth of the vector can
        // move the strings and leave earlier pointers dangling.
        for (std::string& sample : samples) {
            sample_pointers.push_back(sample.data());
        }
        volumes.assign(values, values + 7);
        for (std::int32_t g = 0; g < 20; ++g) {
            // The limits run -2, 1, 4 up to 55 and differ for every group, so a limit taken from
            // the wrong group is noticed.
            limits.push_back(3 * g - 2);
        }
        lists.resize(16);
        for (std::int32_t i = 0; i < 16; ++i) {
            lists[i].name = names[i].data();
            lists[i].group_index = -1;
        }
        lists[list].sound_count = count;
        lists[list].group_index = group;
        lists[list].samples = sample_pointers.data();
        lists[list].volumes = volumes.data();
        script.events = lists.data();
        script.event_count = 16;
        script.group_limits = limits.data();
        script.group_count = 20;
    }
    ~SyntheticScript() {
        // The tables own nothing here: the vectors hold every block.
        script.events = nullptr;
        script.group_limits = nullptr;
        script.event_count = script.group_count = 0;
    }

    // Whether the tables still say what the constructor wrote.
    bool Unchanged(std::int32_t list, std::int32_t count, std::int32_t group) const {
        // The table pointers are compared as well as the contents, so a table swapped for an equal
        // copy also counts as a change.
        if (script.events != lists.data() || script.event_count != 16 || script.group_limits != limits.data() ||
            script.group_count != 20) {
            return false;
        }
        for (std::int32_t g = 0; g < 20; ++g) {
            if (limits[g] != 3 * g - 2) return false;
        }
        for (std::int32_t i = 0; i < 16; ++i) {
            const bool chosen = i == list;
            if (lists[i].name != names[i].data() || names[i] != "event" + std::to_string(i) ||
                lists[i].sound_count != (chosen ? count : 0) || lists[i].group_index != (chosen ? group : -1)) {
                return false;
            }
        }
        for (std::int32_t i = 0; i < 7; ++i) {
            if (samples[i] != "sound" + std::to_string(i) || sample_pointers[i] != samples[i].data()) return false;
        }
        return true;
    }
};

bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

}  // namespace

SoundCapture& GetSoundCapture() {
    // One capture is shared by PlayChosenSound, which fills it, and the driver, which switches it
    // on and reads it.
    static SoundCapture capture;
    return capture;
}

void Guest::PlayRandomSound(const content::SoundScript* script, const char* list_name,
                            const object::WorldPoint* position) {
    // A null script, a null name, an unknown list and an empty list all end the same way: no sound
    // and no random draw.
    const content::SoundList* list = script != nullptr && list_name != nullptr ? script->FindSoundList(list_name) : nullptr;
    if (list != nullptr && list->sound_count > 0) {
        // The draw is made only for a list with sounds, and also when it has just one, so the
        // shared random sequence advances by exactly one for each sound chosen. A draw of 23 over
        // 7 sounds gives index 2.
        const std::int32_t r = foundation::GameRand();
        PlayChosenSound(*script, *list, r % list->sound_count, position);
    }
    // Counts every call, including those that chose no sound.
    play_random_sound_counter.Bump();
}

void Guest::PlayRandomSound(const char* list_name) {
    GuestSounds* sounds = GetGuestSounds();
    const object::WorldPoint position = GetPosition();
    // Without a sound service the script is null, so the call below only bumps the counter.
    PlayRandomSound(sounds != nullptr ? sounds->Script() : nullptr, list_name, &position);
}

void PlayRandomSoundDriver(std::int32_t cases) {
    SoundCapture& capture = GetSoundCapture();
    // The whole capture is kept, its list included, because each case clears the list and changes
    // the mode and the reference; the copy goes back after the last case.
    const SoundCapture saved = capture;
    for (std::int32_t c = 0; c < cases; ++c) {
        // The case number is split like a mixed-radix number with the list changing fastest, so 16
        // * 8 * 21 = 2688 cases cover every combination. Case 300 gives list 12, count 2 and group
        // 1.
        const std::int32_t list = c % 16;
        const std::int32_t count = (c / 16) % 8;
        const std::int32_t group = (c / 128) % 21 - 1;
        SyntheticScript synthetic(list, count, group);
        const object::WorldPoint position{-0.0f, static_cast<float>(c) - 1000.25f,
                                          std::numeric_limits<float>::quiet_NaN()};
        capture.on = true;
        // The reference points at a local of this pass, so it is valid only until the pass ends
        // and is set anew in each one.
        capture.reference = &position;
        capture.captured.clear();
        const std::uint64_t before = foundation::GameRandCalls();
        Guest::PlayRandomSound(&synthetic.script, synthetic.names[list].c_str(), count > 0 ? &position : nullptr);
        const std::uint64_t draws = foundation::GameRandCalls() - before;

        // A list with sounds must give one captured sound and one random draw, an empty list
        // neither.
        const std::size_t expected = count > 0 ? 1 : 0;
        bool ok = synthetic.Unchanged(list, count, group) && capture.captured.size() == expected && draws == expected;
        if (ok && count > 0) {
            const CapturedSound& sound = capture.captured.front();
            std::int32_t index = -1;
            for (std::int32_t i = 0; i < count; ++i) {
                // The random pick is not known here, so it is recovered from the sample name. The
                // names are distinct, and an index still at -1 means the sample is not among the
                // first count entries.
                if (sound.sample == synthetic.samples[i]) index = i;
            }
            ok = index != -1 && SameBits(sound.volume, synthetic.volumes[index]) && SameBits(sound.x, position.x) &&
                 SameBits(sound.y, position.y) && SameBits(sound.z, position.z) && sound.sounds == GetGuestSounds() &&
                 sound.group == group && sound.group_limit == (group >= 0 ? 3 * group - 2 : -1) &&
                 sound.position_differs;
        }
        const std::string detail = "category=" + std::to_string(list) + " count=" + std::to_string(count);
        contract_counter.Check(ok, detail.c_str());
    }
    capture = saved;
}

}  // namespace tdm::guest
