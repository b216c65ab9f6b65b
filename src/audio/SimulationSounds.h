// The sample layer as the world and the weather reach it: their sound
// interfaces (world::WorldSound, weather::WeatherSound), served by the
// registered SoundSystem. Construct registers them and FreeSamples withdraws
// them. Main thread only.
#pragma once

namespace tdm::audio {

// Puts the adapters into the world's and the weather's sound slots.
void RegisterSimulationSounds();
// Clears the slots that still hold the adapters.
void ClearSimulationSounds();

}  // namespace tdm::audio
