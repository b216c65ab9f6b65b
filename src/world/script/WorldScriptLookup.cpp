// A test's jump to a named state of the running world script.
#include <algorithm>

#include "object/Message.h"
#include "world/script/WorldScript.h"
#include "world/script/WorldScriptWorld.h"

namespace tdm::world {

// Returns the index of the first state with this name, -1 when none matches, -2 without a running
// script and -3 when it has no states. A match does not switch the state here; it posts a
// change-state message from the world to itself, carrying the index.
std::int32_t WorldScript::LookupName(WorldScriptWorld& world, const char* name) {
    WorldScript* script = world.RunningWorldScript();
    if (script == nullptr) {
        return -2;
    }
    if (script->state_count <= 0) {
        return -3;
    }
    std::int32_t index = -1;
    const auto count = std::min<std::size_t>(static_cast<std::size_t>(script->state_count), script->names.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (script->names[i] == name) {
            index = static_cast<std::int32_t>(i);
            break;
        }
    }
    if (index >= 0) {
        object::Message message;
        message.sender = object::kWorldId;
        message.receiver = object::kWorldId;
        message.type = object::kChangeState;
        message.data = index;
        world.PostMessage(message);
    }
    return index;
}

}  // namespace tdm::world
