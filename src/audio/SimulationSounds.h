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

}  // namespace tdm::audio
