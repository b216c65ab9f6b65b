// Until the site code (work points, hoardings and the marking of sites on
// the grid) is in, a site has no work points, gets no hoardings and leaves
// the grid as it is. The site code replaces this file.
#include "staff/ConstructionManager.h"

namespace tdm::staff {

void ConstructionManager::LayOutWorkPoints(std::int32_t) {}
WorkPosition ConstructionManager::ClaimWorkPoint(ConstructionJob&, std::int32_t) { return {}; }
object::WorldPoint ConstructionManager::GetWorkPoint(std::int32_t, std::int32_t, object::WorldPoint fallback) {
    return fallback;
}
std::int32_t ConstructionManager::GetWorkPointDirection(std::int32_t, std::int32_t) const { return 0; }
void ConstructionManager::PlaceNextHoardingStep(const SiteContext&) {}
void ConstructionManager::MarkSite(std::int32_t) {}
void ConstructionManager::StampFootprint(object::TileCoord, std::int32_t, std::int32_t, std::int32_t) {}
void ConstructionManager::ClearSite(std::int32_t) {}
void ConstructionManager::RemoveLitterOnTile(std::uint32_t, std::uint32_t) {}

}  // namespace tdm::staff
