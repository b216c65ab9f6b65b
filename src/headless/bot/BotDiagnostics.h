// The optional diagnostics of the bot runs. TDM_BOT_TYPES prints, once after
// boot, what the catalogue offers (the available building types, every
// building's capacity and commodities, every scenery definition).
// TDM_BOT_OPINIONS adds after each hourly sample a block of guest
// statistics, and tracks on every tick which situations make a guest's
// variety opinion drop. Nothing here changes the simulation.
//
// The opinion memory, the drop counts and the sets of guests and types
// already printed live in one record of the run, emptied when a run starts
// (ResetBotDiagnostics). Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tdm::bot {

// The catalogue lines ("type ...", "capacity ...", "scenery ...").
void PrintCatalogueListing();
// The guest block after a sample line; nothing unless TDM_BOT_OPINIONS is
// set (read on each call) and there are guests.
void PrintGuestDiagnostics();
// Updates the opinion memory and the variety-drop counts (TDM_BOT_OPINIONS,
// read once per process).
void TrackOpinionDrops();
// Empties the run's record.
void ResetBotDiagnostics();

// The drop key of one variety drop: the desire's name ("NONE" outside
// 0..25), "@", the destination building's key ("-" for none), "/queue" when
// the crowd opinion fell too, ":", the thought's stem ("?" for no text).
[[nodiscard]] std::string VarietyDropKey(std::int32_t desire, std::string_view building_key, bool crowd_fell,
                                         const char* thought);
// The text without its trailing digits and underscores.
[[nodiscard]] std::string_view ThoughtStem(std::string_view thought);

}  // namespace tdm::bot
