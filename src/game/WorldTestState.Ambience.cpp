// The in-game state's ambience: the sea waves follow the water in view, the
// crowd the guests drawn, the crickets the night, and a bird now and then
// over land by day.
#include <cmath>

#include "game/FrontEnd.h"
#include "game/WorldTestState.h"

namespace tdm::game {

namespace {

constexpr float kWavesShare = 0.95f;
constexpr float kWavesMin = 0.05f;
constexpr float kWavesMax = 0.8f;
constexpr float kWavesFadeSeconds = 0.3f;
// A crowd level is set again only when it moved by at least this much.
constexpr float kCrowdStep = 1.1920928955078125e-07f;
constexpr float kCricketLevel = 0.4f;
constexpr float kCricketQuietWaves = 0.1f;
constexpr float kNightFrom = 21.0f;
constexpr float kNightUntil = 5.0f;
constexpr float kBirdLandShare = 0.9f;
constexpr int kBirdChances = 2000;
constexpr int kBirdAbove = 1985;
constexpr float kBirdVolume = 0.75f;
constexpr const char* kBirdSamples[] = {"bird01", "bird02", "bird03"};

}  // namespace

void WorldTestState::UpdateAmbience(const AmbienceView& view) {
    float waves = view.water_share * kWavesShare;
    if (waves > kWavesMax) {
        waves = kWavesMax;
    }
    if (waves < kWavesMin) {
        waves = kWavesMin;
    }
    front_.FadeChannelTo(waves_channel, waves, kWavesFadeSeconds);
    UpdateCrowdAmbience(waves, view);
    MaybePlayBird(1.0f - view.water_share, view.hour);
}

void WorldTestState::UpdateCrowdAmbience(float waves_volume, const AmbienceView& view) {
    const CrowdSettings settings = front_.Crowd();
    float level = static_cast<float>(view.guests_drawn) / settings.max_number * settings.max_volume;
    if (level > settings.max_volume) {
        level = settings.max_volume;
    }
    if (!(std::fabs(level - crowd_level) >= kCrowdStep)) {
        return;
    }
    front_.FadeChannelTo(crowd_channel, level, settings.fade_time);
    crowd_level = level;
    const float hour = view.hour;
    const bool night = hour > kNightFrom || hour < kNightUntil;
    const float crickets = night && waves_volume < kCricketQuietWaves ? kCricketLevel - level : 0.0f;
    front_.FadeChannelTo(cricket_channel, crickets, settings.fade_time);
}

void WorldTestState::MaybePlayBird(float land_share, float hour) {
    if (!(hour > kNightUntil && hour < kNightFrom && land_share > kBirdLandShare)) {
        return;
    }
    if (random() % kBirdChances <= kBirdAbove) {
        return;
    }
    const SoundPoint listener = front_.ListenerPosition();
    const float range = front_.ListenerRange();
    // The spread is the whole part of twice the range; below half a unit
    // (or not a number) there is none, and no bird.
    const double spread = std::trunc(2.0 * static_cast<double>(range));
    if (!(spread >= 1.0) || spread > 2147483647.0) {
        return;
    }
    const int span = static_cast<int>(spread);
    const int r2 = random();
    const int r3 = random();
    SoundPoint at;
    at.x = listener.x + range - static_cast<float>(r2 % span);
    at.y = listener.y + range - static_cast<float>(r3 % span);
    at.z = listener.z;
    const int r4 = random();
    const float volume = kBirdVolume - crowd_level;
    if (!(volume >= 0.0f)) {
        return;
    }
    front_.QueuePositional(kBirdSamples[r4 % 3], at, volume, 1, -1);
}

}  // namespace tdm::game
