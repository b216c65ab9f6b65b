#include "headless/dump/Visitors_internal.h"
#include "headless/dump/WorldFieldCollector.h"
#include "world/World.h"

namespace tdm::headless::dump {

void VisitPlayer(WorldFieldCollector& c, const world::Player* player) {
    c.BeginSection("Player");
    if (player == nullptr) {
        return;
    }
    // Up to the first zero unit, as the name is shown.
    const std::u16string_view name(player->name);
    c.Wide("Name", name.substr(0, name.find(u'\0')));
    c.F32("Cash", player->cash);
}

}  // namespace tdm::headless::dump
