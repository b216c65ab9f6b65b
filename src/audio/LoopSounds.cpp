/*
 * Keeps two lists, loops by owner and queued one-shots, and turns them into channel calls on the
 * sound system. StartLoop and QueuePositional only add entries; the next Update places the loops
 * by their owners' positions and then tries the queue. StopLoop is the one call that touches a
 * channel outside an update. A disabled manager leaves both lists empty and plays nothing. The
 * driver at the end runs scratch managers through the same calls and then puts the registered one
 * back.
 */
#include "audio/LoopSounds.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "audio/AudioCounters.h"
#include "audio/SimulationSounds.h"
#include "audio/SoundSystem.h"
#include "context/GameContext.h"
#include "object/Base.h"
#include "object/Manager.h"

namespace tdm::audio {

namespace {

constexpr std::uint8_t kPlayOnce = 1;

// The array starts zeroed and at most 31 characters are copied, so the last byte stays NUL even
// for a cut name. A null name gives an empty one.
LoopSoundName CutName(const char* name) {
    LoopSoundName cut{};
    if (name != nullptr) {
        std::strncpy(cut.data(), name, cut.size() - 1);
    }
    return cut;
}

std::optional<SoundPosition> LiveObjectPosition(std::int32_t owner) {
    const object::Manager* objects = game::GetObjectManager();
    object::Base* object = objects != nullptr ? objects->FindById(owner) : nullptr;
    if (object == nullptr) {
        return std::nullopt;
    }
    return SoundPosition{object->pos.x, object->pos.y + static_cast<float>(object->GetOverlayYOffset()), object->pos.z};
}

// Height z is left out. The square is enough for comparing with a squared limit; UpdateLoops takes
// the root because its volume needs the real distance.
float PlanarDistanceSquared(const SoundPosition& a, const SoundPosition& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

}  // namespace

// With reference 200 and maximum 1000, a distance of 600 gives 1 - 400 / 800 = 0.5. The result is
// not clamped: past the maximum it turns negative, so UpdateLoops asks only for distances up to
// it. The maximum must be greater than the reference.
float LoopDistanceFactor(float distance, float reference, float maximum) {
    if (distance < reference) {
        return 1.0f;
    }
    return 1.0f - (distance - reference) / (maximum - reference);
}

LoopSounds::LoopSounds(bool enabled, LoopOwnerLocator locator)
    : enabled_(enabled), locator_(locator ? std::move(locator) : LoopOwnerLocator(&LiveObjectPosition)) {
    game::SetLoopSounds(this);
    RegisterLoopSoundServices();
    counters::loopSounds.Check(queue_.empty() && loops_.empty() && enabled_ == enabled && game::GetLoopSounds() == this,
                               "Construct");
}

LoopSounds::~LoopSounds() {
    // A manager constructed later takes over the registration; the older one must then leave the
    // slots alone when it goes.
    if (game::GetLoopSounds() == this) {
        game::SetLoopSounds(nullptr);
        ClearLoopSoundServices();
    }
}

LoopSounds* LoopSounds::Get() { return game::GetLoopSounds(); }

void LoopSounds::QueuePositional(const char* name, float x, float y, float z, float volume, std::int32_t limit,
                                 std::int32_t group) {
    counters::loopSounds.Bump();
    if (!enabled_) {
        return;
    }
    QueuedSound sound;
    sound.name = CutName(name);
    sound.position = {x, y, z};
    sound.volume = volume;
    sound.limit = limit;
    sound.group = group;
    queue_.push_back(sound);
    // The new entry is not retrying yet, so it survives this sweep, as do entries that no update
    // has tried.
    queue_.remove_if([](const QueuedSound& queued) { return queued.retrying; });
}

void LoopSounds::StartLoop(const char* name, std::int32_t owner, float volume, bool under_music) {
    counters::loopSounds.Bump();
    if (!enabled_ ||
        std::any_of(loops_.begin(), loops_.end(), [owner](const LoopSound& loop) { return loop.owner == owner; })) {
        return;
    }
    LoopSound loop;
    loop.owner = owner;
    loop.volume = volume;
    loop.name = CutName(name);
    loop.underMusic = under_music;
    loops_.push_back(loop);
}

void LoopSounds::StopLoop(std::int32_t owner) {
    counters::loopSounds.Bump();
    if (!enabled_) {
        return;
    }
    const auto found =
        std::find_if(loops_.begin(), loops_.end(), [owner](const LoopSound& loop) { return loop.owner == owner; });
    if (found == loops_.end()) {
        return;
    }
    // The channel number outlives a fade-out in UpdateLoops, so only `started` tells whether the
    // channel still belongs to this loop. Fading by the number alone could silence another sound.
    if (found->started) {
        if (SoundSystem* sound = SoundSystem::Get()) {
            sound->FadeOutChannel(found->channel, kLoopFadeOutSeconds);
        }
    }
    loops_.erase(found);
}

void LoopSounds::Update(float seconds) {
    counters::loopSounds.Bump();
    UpdateLoops();
    UpdateQueue(seconds);
}

void LoopSounds::UpdateLoops() {
    counters::loopSounds.Bump();
    SoundSystem* sound = SoundSystem::Get();
    if (!enabled_ || sound == nullptr) {
        return;
    }
    const SoundPosition& listener = sound->Listener();
    const float reference = sound->ReferenceDistance();
    const float maximum = sound->MaximumDistance();
    const bool loud_music = sound->IsMusicPlaying() && sound->GetMusicVolume() > kLoudMusicVolume;
    for (LoopSound& loop : loops_) {
        const std::optional<SoundPosition> at = locator_(loop.owner);
        // An owner without a position leaves its loop as it is, entry and channel alike, until the
        // owner is found again or StopLoop removes it.
        if (!at) {
            continue;
        }
        const float distance = std::sqrt(PlanarDistanceSquared(*at, listener));
        const bool silenced = !loop.underMusic && loud_music;
        if (loop.started) {
            // Exactly at the maximum a started loop plays on at factor 0, while a stopped one does
            // not start.
            if (silenced || distance > maximum) {
                sound->FadeOutChannel(loop.channel, kLoopFadeOutSeconds);
                // The entry stays in the list, so the loop starts again, perhaps on another
                // channel, once the owner is near enough and the music allows it.
                loop.started = false;
            } else {
                // Every update aims a new short fade at the volume for the present distance, so a
                // moving owner or listener changes the loudness without steps.
                sound->FadeChannelTo(loop.channel, LoopDistanceFactor(distance, reference, maximum) * loop.volume,
                                     kLoopFadeSeconds);
            }
        } else if (distance < maximum && !silenced) {
            loop.channel = sound->PlaySampleAtVolume(loop.name.data(),
                                                     LoopDistanceFactor(distance, reference, maximum) * loop.volume,
                                                     kPlayLoop, kLoopFadeSeconds);
            // Started only when the channel holds the loop: a sample that did
            // not play is tried again, and its fades never reach a channel
            // that another sound takes.
            loop.started = loop.channel != -1 && sound->Channel(loop.channel) != nullptr;
        }
    }
}

// Each entry is dropped, played or kept for another try. The playing attempt comes before the
// countdown, so an entry gets one more chance in the update in which its time runs out.
void LoopSounds::UpdateQueue(float seconds) {
    counters::loopSounds.Bump();
    SoundSystem* sound = SoundSystem::Get();
    if (!enabled_ || sound == nullptr) {
        return;
    }
    const SoundPosition& listener = sound->Listener();
    const float maximum = sound->MaximumDistance();
    for (auto it = queue_.begin(); it != queue_.end();) {
        QueuedSound& queued = *it;
        // Too far away or over the group's limit means dropped at once, without a retry. With a
        // limit of 1, one channel already owned by the group is enough; group -1 skips the count.
        if (PlanarDistanceSquared(queued.position, listener) > maximum * maximum ||
            (queued.group != -1 && sound->CountChannelsOfOwner(queued.group) >= queued.limit)) {
            it = queue_.erase(it);
            continue;
        }
        const std::int32_t channel =
            sound->PlaySample3DAtVolume(queued.name.data(), queued.volume, &queued.position, kPlayOnce, queued.group);
        if (channel != -1) {
            it = queue_.erase(it);
            continue;
        }
        // The first failure only sets the clock and takes no time off. With updates of 0.1 s the
        // time left goes 0.25, 0.15, 0.05, -0.05, so the sound is tried four times before it is
        // dropped.
        if (!queued.retrying) {
            queued.retrying = true;
            queued.retryTime = kQueueRetrySeconds;
        } else {
            queued.retryTime -= seconds;
            if (queued.retryTime <= 0.0f) {
                it = queue_.erase(it);
                continue;
            }
        }
        ++it;
    }
}

namespace {

constexpr std::int32_t kDriverMissingOwner = -12345;
constexpr std::int32_t kDriverStoppedOwner = -999;
constexpr std::size_t kDriverLiveOwners = 6;

// The cap holds across the three lists together, in the order buildings, guests, others: six
// buildings leave no room for a guest. Null entries are skipped and do not count.
std::vector<std::int32_t> LiveObjectIds() {
    std::vector<std::int32_t> ids;
    if (const object::Manager* objects = game::GetObjectManager()) {
        for (const std::vector<object::Base*>* list : {&objects->buildings(), &objects->guests(), &objects->others()}) {
            for (const object::Base* object : *list) {
                if (object != nullptr && ids.size() < kDriverLiveOwners) {
                    ids.push_back(object->id);
                }
            }
        }
    }
    return ids;
}

void DriveLoopSounds(std::int32_t repeat) {
    LoopSounds* saved = game::GetLoopSounds();
    for (std::int32_t pass = 0; pass < repeat; ++pass) {
        {
            // Even passes run an enabled manager, odd ones a disabled one, so the early returns
            // are exercised too. The inner block ends its life before the saved manager is
            // registered again.
            LoopSounds scratch(pass % 2 == 0);
            std::vector<std::int32_t> owners = LiveObjectIds();
            owners.push_back(kDriverMissingOwner);
            for (const std::int32_t owner : owners) {
                scratch.StartLoop("flies", owner, 1.0f, false);
            }
            scratch.Update(0.0f);
            scratch.StopLoop(kDriverStoppedOwner);
            // Stops every second owner, so removal from the middle of the list is covered; with
            // seven owners these are indexes 1, 3 and 5.
            for (std::size_t i = 1; i < owners.size(); i += 2) {
                scratch.StopLoop(owners[i]);
            }
            const SoundSystem* sound = SoundSystem::Get();
            const SoundPosition listener = sound != nullptr ? sound->Listener() : SoundPosition{};
            for (const std::int32_t group : {-1, 77, 5}) {
                scratch.QueuePositional("gull", listener.x + 10.0f, listener.y, listener.z, 1.0f, 1, group);
                scratch.QueuePositional("gull", listener.x + 3000.0f, listener.y, listener.z, 1.0f, 1, group);
            }
            // Six updates of 1/60 s take at most 5/60, about 0.083 s, off a retry time of 0.25 s,
            // so a waiting entry does not time out here and goes with the scratch manager.
            for (int run = 0; run < 6; ++run) {
                scratch.UpdateQueue(1.0f / 60.0f);
            }
        }
        // Constructing the scratch manager replaced the saved one and its destructor left the
        // slots empty, so both the pointer and the services have to be set again.
        game::SetLoopSounds(saved);
        if (saved != nullptr) {
            RegisterLoopSoundServices();
        }
    }
}

}  // namespace

void InstallLoopSoundDriver() { (void)foundation::SetCounterDriver(kCounterLoopSounds, &DriveLoopSounds); }

}  // namespace tdm::audio
