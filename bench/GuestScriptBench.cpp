// The guest's script interface: 1,000,000 GetValue, SetValue and
// CallFunction calls spread over 100 guests, in the mix a guest's script
// makes them (fields, desires, the message being received, an animation
// name, the ride ring and the visible flag).
// Target: under 20 ms per 1,000,000 calls.
#include <array>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "guest/Guest.h"
#include "guest/fakes/GuestFakes.h"
#include "object/Message.h"

namespace {

using namespace tdm;

constexpr std::int64_t kCalls = 1'000'000;
constexpr std::size_t kGuests = 100;

void BM_OneMillionScriptCalls(benchmark::State& state) {
    guest::fakes::GuestTestWorld world;
    std::vector<guest::Guest*> guests;
    for (std::size_t i = 0; i < kGuests; ++i) {
        guests.push_back(&world.Make(guest::fakes::kFixtureTypeKeys[i % 4]));
    }
    object::Message message{.sender = 7, .type = 60, .data = 3, .float_data = 0.5f};
    for (guest::Guest* guest : guests) {
        guest->current_message = &message;
    }
    const object::ScriptValue four = object::ScriptValue::Integer(4);
    const object::ScriptValue half = object::ScriptValue::Float(0.5f);
    std::uint64_t sum = 0;
    for (auto _ : state) {
        for (std::int64_t i = 0; i < kCalls; i += 10) {
            guest::Guest& guest = *guests[static_cast<std::size_t>(i / 10) % kGuests];
            sum += guest.GetValue(3, {}).word;   // Walkpoint
            sum += guest.GetValue(64, {}).word;  // ActionState
            sum += guest.GetValue(26, {}).word;  // DesireToilet
            sum += guest.GetValue(44, {}).word;  // Happiness
            sum += guest.GetValue(5, {}).word;   // MessData
            guest.SetValue(64, {}, four.Tag(), four.Payload());
            guest.SetValue(26, {}, half.Tag(), half.Payload());
            sum += guest.GetValue(4, {}).word;  // Walkanimation
            guest.CallFunction(10);             // AddRide
            guest.CallFunction(12);             // SetVisible
        }
        benchmark::DoNotOptimize(sum);
    }
    for (guest::Guest* guest : guests) {
        guest->current_message = nullptr;
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_OneMillionScriptCalls)->Unit(benchmark::kMillisecond);

}  // namespace
