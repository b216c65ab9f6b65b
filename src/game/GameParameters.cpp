/*
 * Loads the parameter document into a linked chain of C-heap slots, publishes the address of the
 * chain's head through the game context, and later frees the chain. Load and Release take the same
 * head pointer, which the caller owns and must keep alive while it is registered. Reading failures
 * travel up as a reason text, and Load alone turns them into the fatal exit.
 */
#include "game/GameParameters.h"

#include <cstdlib>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "content/tuning/GameParameterLookup.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/DataPack.h"
#include "foundation/Fatal.h"
#include "foundation/FileRead.h"
#include "foundation/Log.h"

namespace tdm::game {

namespace {

constexpr const char* kDocumentPath = "rules/game_parameters.json";

// The slots come from the C heap, as Release gives them back.
void* AllocateSlot(std::size_t bytes) { return std::malloc(bytes); }

// The document's slots in `table`; false with the reason otherwise.
bool ReadTable(content::GameParameterSlot*& table, std::string& error) {
    const std::optional<std::string> bytes =
        foundation::ReadTextFile(foundation::ResolvePackPath(foundation::ActivePackRoot(), kDocumentPath));
    if (!bytes) {
        error = "cannot open";
        return false;
    }
    // The last argument turns exceptions off, so malformed text yields a discarded value, tested
    // next, instead of a throw.
    const nlohmann::ordered_json document = nlohmann::ordered_json::parse(*bytes, nullptr, false);
    if (document.is_discarded()) {
        error = "invalid JSON";
        return false;
    }
    const content::ParameterAllocator allocator{&foundation::FatalError, &AllocateSlot};
    return content::ReadGameParameters(table, document, allocator, error);
}

}  // namespace

void GameParameters::Load(content::GameParameterSlot** table) {
    content::GameParameterCalls().Bump();
    // What is registered is the head's address, not the chain, so slots attached afterwards are
    // visible without registering again.
    SetGameParameters(table);
    *table = nullptr;
    std::string error;
    if (!ReadTable(*table, error)) {
        foundation::LogPrint("game parameters: %s: %s", kDocumentPath, error.c_str());
        foundation::FatalError("Cannot load %s (%s).\r\nImport the game data again", kDocumentPath, error.c_str());
    }
}

// Two levels can be null: the returned address when nothing is registered, and the head it points
// to when the chain is empty.
content::GameParameterSlot** GameParameters::Get() { return GameContext::Get().parameters; }

void GameParameters::Release(content::GameParameterSlot** table) {
    content::GameParameterCalls().Bump();
    if (table != nullptr) {
        while (*table != nullptr) {
            // The link must be read before its slot is freed. For a chain A, B the head moves to B
            // once A is gone, then to null, which ends the loop.
            content::GameParameterSlot* const next = (*table)->next;
            std::free((*table)->text);
            std::free(*table);
            *table = next;
        }
    }
    SetGameParameters(nullptr);
}

}  // namespace tdm::game
