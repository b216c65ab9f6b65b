// The game core's sound system: created in the second construction phase
// with the game parameter bSOUND_ENABLED (off in headless runs), given the
// settings' music and effects volumes, and shut down by its destroy function;
// the loop-sound manager right after it, enabled the same way.
#include <memory>

#include "audio/LoopSounds.h"
#include "audio/SoundSystem.h"
#include "content/tuning/GameParameterLookup.h"
#include "context/GameContext.h"
#include "foundation/LaunchOptions.h"
#include "foundation/Settings.h"
#include "game/Game.h"

namespace tdm::game {

namespace {

void DestroySound(audio::SoundSystem* sound) {
    std::unique_ptr<audio::SoundSystem> owned(sound);
    owned->Shutdown();
}

void DestroyLoopSounds(audio::LoopSounds* loops) { std::unique_ptr<audio::LoopSounds> owned(loops); }

}  // namespace

void Game::InitSound() {
    bool wanted = false;
    content::GetBool(GetGameParameters(), wanted, "bSOUND_ENABLED");
    if (foundation::GetLaunchOptions().Headless) {
        wanted = false;
    }
    auto built = std::make_unique<audio::SoundSystem>();
    built->Construct(wanted);
    sound = Own(built.release(), &DestroySound);
    sound->SetMusicVolume(settings->MusicVolume);
    sound->SetEffectsVolume(settings->EffectsVolume);
    loopSounds = Own(std::make_unique<audio::LoopSounds>(wanted).release(), &DestroyLoopSounds);
}

}  // namespace tdm::game
