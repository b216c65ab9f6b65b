// The sample layer as the world, the weather and the object scripts reach
// it: their sound interfaces (world::WorldSound, weather::WeatherSound,
// object::ScriptSoundServices), served by the
// registered SoundSystem. Construct registers them and FreeSamples withdraws
// them. Main thread only.
#pragma once

namespace tdm::audio {

// Puts the adapters into the world's, the weather's and the scripts' sound slots.
void RegisterSimulationSounds();
// Clears the slots that still hold the adapters.
void ClearSimulationSounds();

// The buildings', vehicles', guests' and sprite drawing's sound slots
// (building::BuildingSound, building::VehicleSounds, guest::GuestSounds,
// render::SpriteSounds), served by the loop-sound manager, the scripted
// sounds and the sound system; the loop-sound manager registers them and
// withdraws them.
void RegisterLoopSoundServices();
void ClearLoopSoundServices();

}  // namespace tdm::audio
