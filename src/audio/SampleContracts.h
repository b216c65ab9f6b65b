// The sample layer's self-checks, run inside the game by the test commands
// "samples-contract", "sound-lifecycle-contract" and "spatial-contract".
// Each runs a fixed sequence on the live sound system (the lifecycle
// contract on two extra ones) and logs one line per check:
// "autotest: PASS|FAILED samples-contract|lifecycle-contract|spatial-contract
// <label>". They need the pack's "waves_loop" (a loop) and "arrested001".
// The samples and spatial contracts leave the layer muted, stopped and at
// effects volume 1.0. Main thread only.
#pragma once

namespace tdm::audio {

class SoundSystem;

// The plain channels' checks, then the lookups' (both "samples-contract").
void RunSamplesContract(SoundSystem& sound);
void RunSampleQueriesContract(SoundSystem& sound);
// Construction and release on two extra objects; the game context's sound
// system (and the simulation's sound slots) are put back.
void RunSoundLifecycleContract();
void RunSpatialContract(SoundSystem& sound);
// Turns sound on or off for the test commands, leaving everything else.
void SetSoundEnabledForTests(SoundSystem& sound, bool enabled);

}  // namespace tdm::audio
