// The world's start-up step that installs the self-test drivers of its
// message posts.
#pragma once

namespace tdm::world {

// The drivers of "world.post-message-to-buildings", "world.post-message-to-
// class-alt" and "world.post-message-to-humans" (World::InstallTestDrivers
// installs them too); true.
bool InstallPostTestDrivers();

}  // namespace tdm::world
