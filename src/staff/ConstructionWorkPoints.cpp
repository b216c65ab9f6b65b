// The work points round a building site, the builders' claims on them and
// their facing, and the hoarding pieces a loaded site still has to put up.
#include <cmath>
#include <string>

#include "building/Building.h"
#include "foundation/Counter.h"
#include "context/GameContext.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/Message.h"
#include "staff/ConstructionManager.h"
#include "staff/ConstructionSites_internal.h"
#include "staff/StaffCounters.h"
#include "world/World.h"
#include "world/WorldCreation.h"

namespace tdm::staff {

namespace {

foundation::Counter work_points_counter(counters::kConstructionWorkPoints);

constexpr std::uint32_t kDirectionMask = 0x7FFFFFFFu;
constexpr std::uint32_t kBuiltBit = 1u << 11;
constexpr std::uint32_t kNotWorkBit = 1u << 30;
constexpr std::uint32_t kLandOrBeach = 0x3u;
// Below this a work point's coordinate counts as none (2^-23).
constexpr double kNoCoordinate = 1.1920928955078125e-7;
constexpr double kHoardingInterval = static_cast<double>(0.1f);
constexpr std::uint8_t kSceneryClass = 1;

// A footprint value marks a work point when at least one of its lower 31 bits is set and neither
// bit 11 nor bit 30 is. So 5 passes, 0x805 fails on bit 11, and 0x80000000 fails because the mask
// drops the top bit.
bool MarksWorkPoint(std::uint32_t value) {
    return (value & kDirectionMask) != 0 && (value & kBuiltBit) == 0 && (value & kNotWorkBit) == 0;
}

// Rounds towards zero, so 12.9 gives 12 and -12.9 gives -12; a floor would move negative
// coordinates one unit further out.
std::int32_t TruncatedCoordinate(float value) { return static_cast<std::int32_t>(std::trunc(value)); }

}  // namespace

namespace detail {

building::Building* FindSiteBuilding(std::int32_t building) {
    object::Manager* objects = game::GetObjectManager();
    return objects != nullptr ? building::AsBuilding(objects->FindById(building)) : nullptr;
}

}  // namespace detail

namespace detail {
// Writes the id in base 20, lowest digit first, which is why each digit goes in at the front. Id
// 45 leaves 5, then 2, and gives "HOARDING_25". The loop body runs before the test so that id 0
// still yields one digit, and a negative id is written as its unsigned 32-bit value.
std::string HoardingName(std::int32_t building) {
    static constexpr char kDigits[] = "0123456789abcdefghij";
    auto value = static_cast<std::uint32_t>(building);
    std::string digits;
    do {
        digits.insert(digits.begin(), kDigits[value % 20]);
        value /= 20;
    } while (value != 0);
    return "HOARDING_" + digits;
}

}  // namespace detail

// Fills the job's slots in the order in which the walk meets marked cells. Owners are not touched,
// and slots beyond the last marked cell keep what they held.
void ConstructionManager::LayOutWorkPoints(std::int32_t building) {
    work_points_counter.Bump();
    ConstructionJob* job = FindJob(building);
    const building::Building* site = detail::FindSiteBuilding(building);
    const object::Grid* grid = game::GameContext::Get().grid;
    if (job == nullptr || site == nullptr || site->definition == nullptr || site->definition->footprint == nullptr ||
        grid == nullptr) {
        return;
    }
    const tables::BuildingFootprint& footprint = *site->definition->footprint;
    std::size_t stored = 0;
    detail::WalkSite(*grid, *site->definition, site->GetTile(), site->Rotation(), [&](const detail::SiteCell& cell) {
        // The footprint table is indexed by the cell's layer row and column, while the position
        // below comes from its map tile; the two pairs are not interchangeable.
        const std::uint32_t value = footprint.cells[tables::kFootprintWork][cell.layer_row][cell.layer_column];
        if (!MarksWorkPoint(value)) {
            return;
        }
        const object::WorldPoint centre = grid->TileToWorld(cell.tile.column, cell.tile.row, object::kTileCentre);
        // Keeps a footprint with more marked cells than slots from writing past the array; the
        // surplus cells are passed over.
        if (stored < kWorkPointCount && job->has_footprint) {
            job->work_points[stored] = {TruncatedCoordinate(centre.x), TruncatedCoordinate(centre.y),
                                        static_cast<std::int32_t>(value & kDirectionMask)};
        }
        ++stored;
    });
}

// Gives the builder the first slot that is free (-1) or already its own. Asking again returns the
// same slot as long as no earlier one has become free. An empty position means that there is no
// site, no slot left or no footprint on the job.
WorkPosition ConstructionManager::ClaimWorkPoint(ConstructionJob& job, std::int32_t number) {
    const building::Building* site = detail::FindSiteBuilding(job.building);
    if (site == nullptr || site->definition == nullptr) {
        return {};
    }
    const float cap = site->definition->max_builders;
    // The builder limit is a float, and a slot is open while its index is below it: a limit of 2
    // opens slots 0 and 1, a limit of 2.5 also opens slot 2. The array size bounds the loop
    // whatever the definition says.
    for (std::size_t slot = 0; slot < kWorkPointCount && !(static_cast<float>(slot) >= cap); ++slot) {
        std::int32_t& owner = job.work_point_owners[slot];
        if (owner != number && owner != -1) {
            continue;
        }
        // The claim is recorded before the footprint test, so a job without one still has its slot
        // taken although no position comes back.
        owner = number;
        if (!job.has_footprint) {
            return {};
        }
        return {job.work_points[slot].x, job.work_points[slot].y};
    }
    return {};
}

// Despite its name this changes the job, because asking for a point claims a slot for the builder.
// A missing site gives an empty point, while a missing job or a full site gives the fallback.
object::WorldPoint ConstructionManager::GetWorkPoint(std::int32_t building, std::int32_t number,
                                                     object::WorldPoint fallback) {
    work_points_counter.Bump();
    const building::Building* site = detail::FindSiteBuilding(building);
    if (site == nullptr || site->definition == nullptr) {
        return {};
    }
    // A site without a footprint has no work points: the builder works where it stands.
    if (site->definition->footprint == nullptr) {
        return fallback;
    }
    ConstructionJob* job = FindJob(building);
    const WorkPosition claimed = job != nullptr ? ClaimWorkPoint(*job, number) : WorkPosition{};
    const auto x = static_cast<float>(claimed.x);
    const auto y = static_cast<float>(claimed.y);
    // One coordinate away from zero is enough: (0, 350) is a real point, and only (0, 0) is read
    // as no claim. A work point that truncates to the origin would therefore be answered with the
    // fallback.
    if (std::fabs(static_cast<double>(x)) > kNoCoordinate || std::fabs(static_cast<double>(y)) > kNoCoordinate) {
        return {x, y, 0.0f};
    }
    return fallback;
}

// Turns the stored direction by the site's rotation, two of the eight directions per step. It
// claims nothing, so the builder's slot has to come from an earlier GetWorkPoint.
std::int32_t ConstructionManager::GetWorkPointDirection(std::int32_t building, std::int32_t number) const {
    // The job's lookup counts the query ("construction.queries").
    const ConstructionJob* job = FindJob(building);
    if (job == nullptr || !job->has_footprint) {
        return 0;
    }
    const building::Building* site = detail::FindSiteBuilding(building);
    const std::int32_t rotation = site != nullptr ? site->Rotation() : 0;
    // A builder that owns no slot is answered with the direction of slot 0.
    std::size_t slot = 0;
    for (std::size_t i = 0; i < kWorkPointCount; ++i) {
        if (job->work_point_owners[i] == number) {
            slot = i;
            break;
        }
    }
    // Direction 1 at rotation 2 gives 1 - 4 = -3, which wraps to 5. One addition of 8 is enough
    // for rotations 0 to 3, as they subtract at most 6.
    std::int32_t direction = job->work_points[slot].dir - 2 * rotation;
    if (direction < 0) {
        direction += 8;
    }
    return direction;
}

// Puts up at most one piece per call, taken from the back of the list, so the piece listed last is
// placed first. Leaving before the pop keeps the list whole for a later call.
void ConstructionManager::PlaceNextHoardingStep(const SiteContext& site) {
    world::World* world = game::GetWorld();
    const object::Grid* grid = game::GameContext::Get().grid;
    if (site.definition.footprint == nullptr || world == nullptr || grid == nullptr) {
        return;
    }
    ConstructionJob* job = FindJob(site.building.id);
    if (job == nullptr || job->hoardings.empty()) {
        return;
    }
    const float now = world->clock.game_time;
    // The interval must be exceeded, not just reached. Both times are widened first so that the
    // subtraction is done in double, like the constant it is compared with.
    if (!(static_cast<double>(now) - static_cast<double>(site.snapshot.last_hoarding_time) > kHoardingInterval)) {
        return;
    }
    // Copied by value because pop_back destroys the element.
    const Hoarding piece = job->hoardings.back();
    job->hoardings.pop_back();
    const auto column = static_cast<std::uint32_t>(piece.x);
    const auto row = static_cast<std::uint32_t>(piece.y);
    // A piece whose cell has either of the two low flag bits set is dropped for good, as it has
    // already left the list. The time stays unchanged, so the next call can try another piece
    // without waiting.
    if ((grid->CellAt(column, row).flags & kLandOrBeach) != 0) {
        return;
    }
    object::Message message;
    message.sender = object::kWorldId;
    message.receiver = object::kWorldId;
    message.type = 0;
    message.flags = 0;
    message.data = kSceneryClass;
    world::SceneryCreation payload;
    world::CopyCreationText(payload.type_key, sizeof payload.type_key, "singlecell");
    // Every piece of one site gets the same name, since it is built from the building's id alone.
    world::CopyCreationText(payload.name, sizeof payload.name, detail::HoardingName(site.building.id));
    payload.column = piece.x;
    payload.row = piece.y;
    payload.has_frame = true;
    payload.frame = static_cast<std::uint8_t>(piece.dir & 0xFF);
    // The piece is posted without an owning building; the name above is what carries the site's
    // id.
    payload.owner_building = world::kNoOwnerBuilding;
    world->PostPlaceCommand(message, &payload);
    site.snapshot.last_hoarding_time = now;
}

}  // namespace tdm::staff
