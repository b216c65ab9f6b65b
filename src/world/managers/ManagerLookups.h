// What every manager looks up in the world: an object by id through the
// game context's object manager, and the world's game time.
#pragma once

#include <cstdint>

namespace tdm::object {
struct Base;
}

namespace tdm::world {

// The live object with the id; null without an object manager or object.
object::Base* FindWorldObject(std::int32_t id);
// The world's game time in seconds; 0 without a world.
float WorldGameTime();

}  // namespace tdm::world
