// The world state hash of the running game.
#include "headless/run/ComputeWorldHash.h"

#include <utility>

#include "context/GameContext.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "headless/HarnessLink.h"
#include "headless/dump/WorldDump.h"

namespace tdm::headless {

namespace {

// The in-game state is current and the GUI that goes with it is built.
bool InGameWithGui(const game::Game& game) {
    return game.IndexOf(game.CurrentState()) == game::kStateInGame && game.screenRebuildRequested == 0;
}

}  // namespace

// Stricter than the gate in BuildCurrentDump, which ignores the requested state and the load slot:
// while a state change is pending or a slot is marked, this returns false although a dump could
// still be built.
bool GameplaySettled() {
    const game::GameContext& context = game::GameContext::Get();
    if (context.world == nullptr || context.game == nullptr) {
        return false;
    }
    const game::Game& game = *context.game;
    return InGameWithGui(game) && game.NextState() == game.CurrentState() && game.loadSlot == -1;
}

namespace {

// Shared by both public entries, so they refuse under the same conditions. The context pointers
// are tested first because InGameWithGui dereferences the game.
bool BuildCurrentDump(WorldDump& built, std::string& error, DumpText text) {
    const game::GameContext& context = game::GameContext::Get();
    if (context.world == nullptr || context.game == nullptr || !InGameWithGui(*context.game)) {
        error = "needs gameplay with a built GUI";
        return false;
    }
    const HarnessLink* link = GetHarnessLink();
    // The draw count goes into the dump. Without a harness link or its counter it is 0, so dumping
    // works without the harness.
    const std::uint64_t draws = link != nullptr && link->randomDraws != nullptr ? link->randomDraws() : 0;
    return BuildWorldDump(*context.world, draws, built, error, text);
}

}  // namespace

bool ComputeWorldHash(std::string& dump, std::string& hash, std::uint64_t& fields, std::string& error) {
    WorldDump built;
    if (!BuildCurrentDump(built, error, DumpText::kWritten)) {
        return false;
    }
    dump = std::move(built.text);
    hash = std::move(built.hashes.hash);
    fields = built.fields;
    return true;
}

bool WorldHashResult::Compute(std::string& error, DumpText text) {
    WorldDump built;
    // On failure the function returns before any member is assigned, so a reused result keeps its
    // earlier hash and dump.
    if (!BuildCurrentDump(built, error, text)) {
        return false;
    }
    dump = std::move(built.text);
    hash = std::move(built.hashes.hash);
    fields = built.fields;
    sections = built.hashes.sections;
    return true;
}

// The fallback works from the dump text, so it needs a dump that was written, and it is recomputed
// on every call.
SectionHashes WorldHashResult::Sections() const { return sections ? *sections : HashDumpBySection(dump); }

}  // namespace tdm::headless
