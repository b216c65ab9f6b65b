// Thunder and lightning: arming the strikes, their target, one strike with
// its damage, thunderclap and flash, and the bolt drawn into the light mask.
#include <algorithm>
#include <cstdlib>

#include "context/GameContext.h"
#include "foundation/AsciiCase.h"
#include "foundation/Counter.h"
#include "foundation/GameRandom.h"
#include "object/Base.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/MapViewServices.h"
#include "object/Message.h"
#include "object/MessageHandler.h"
#include "weather/Weather.h"
#include "weather/WeatherCounters.h"
#include "weather/WeatherServices.h"
#include "weather/Weather_internal.h"

namespace tdm::weather {

namespace detail {
// Arms lightning strikes, carries them out and draws their bolt. SetThunderLevel and
// SetLightningTargetByName set `strikes`; ComputeLighting then calls StrikeLightning, which
// settles the strike point, deals the damage, starts the flash and re-arms itself while a thunder
// level is set. CreateLightningBolt stores the mask that DrawLightningBolt shows late in the
// flash, after which ComputeLighting releases it. The services are looked up at each use, and a
// missing one drops just its own part of the effect.
foundation::Counter g_create_lightning_bolt{kCounterCreateLightningBolt};
foundation::Counter g_set_thunder_level{kCounterSetThunderLevel};
foundation::Counter g_set_lightning_area{kCounterSetLightningArea};
foundation::Counter g_set_lightning_target_by_name{kCounterSetLightningTargetByName};
}  // namespace detail

namespace {

constexpr std::uint8_t kSceneryClass = 1;
constexpr std::uint8_t kGuestClass = 3;
constexpr std::uint32_t kSheltering = 13;     // the guest state a strike startles
constexpr std::int32_t kStartledAction = 11;  // the action code it then gets
constexpr std::int32_t kStartledState = 33;
constexpr std::int32_t kStopMessage = 21;
constexpr std::uint32_t kBrokenState = 4;
// Matches beyond this many are counted but cannot be chosen.
constexpr std::size_t kTargetChoices = 100;
constexpr std::int32_t kDriftLimit = 15;

// The next strike's time: `now` + 3 + 0.7 x (10 - level), the difference
// taken as an unsigned 32-bit number (a level above 10 is practically never).
float NextStrikeTime(float now, std::int32_t level) {
    // Level 10 gives now + 3, level 4 gives now + 3 + 4.2; a higher level means shorter gaps.
    const std::uint32_t steps = 10u - static_cast<std::uint32_t>(level);
    return now + 3.0f + 0.7f * static_cast<float>(steps);
}

// left + GameRand() mod (right - left), in 64 bits; the remainder keeps the
// sign of the dividend. An empty span gives left.
float RandomBetween(std::int32_t low, std::int32_t high) {
    // Widened first, because the difference of two 32-bit values may not fit in 32 bits. With low
    // 10, high 20 and a random 37 the result is 10 + 7 = 17, so high itself is not reached.
    const std::int64_t span = static_cast<std::int64_t>(high) - low;
    if (span == 0) {
        return static_cast<float>(low);
    }
    return static_cast<float>(low + foundation::GameRand() % span);
}

// Picks out guests in the sheltering state among the people near the tile. The action code is set
// at once, while the state change and the stop go out as messages, the change first. Either
// service may be missing without stopping the other.
void StartlePeople(object::Manager& objects, object::TileCoord tile) {
    WeatherGuests* guests = GetWeatherGuests();
    object::MessageHandler* messages = game::GetMessageHandler();
    for (object::Base* person : objects.GetPeopleNearTile(static_cast<std::int32_t>(tile.column),
                                                          static_cast<std::int32_t>(tile.row), 4)) {
        if (person->type != kGuestClass || person->state != kSheltering) {
            continue;
        }
        if (guests != nullptr) {
            guests->SetActionCode(*person, kStartledAction);
        }
        if (messages != nullptr) {
            object::Message change;
            change.sender = object::kWorldId;
            change.receiver = person->id;
            change.type = object::kChangeState;
            change.data = kStartledState;
            messages->Post(change);
            object::Message stop;
            stop.sender = object::kWorldId;
            stop.receiver = person->id;
            stop.type = kStopMessage;
            messages->Post(stop);
        }
    }
}

// The first building whose footprint, walked from its own tile, reaches the
// strike tile takes a hit; its own tile is never compared.
void HitBuildingFootprint(object::Manager& objects, const object::Grid& grid, object::TileCoord target) {
    WeatherBuildings* buildings = GetWeatherBuildings();
    if (buildings == nullptr) {
        return;
    }
    // A copy of the ids, each looked up again, so the loop does not depend on the manager's own
    // list staying as it is.
    const std::vector<std::int32_t> ids = objects.building_ids();
    for (const std::int32_t id : ids) {
        object::Base* building = objects.FindById(id);
        if (building == nullptr) {
            continue;
        }
        const auto [rows, columns] = buildings->FootprintSize(*building);
        object::TileCoord row_start = building->GetTile();
        for (std::int32_t row = 0; row < rows; ++row) {
            object::TileCoord tile = row_start;
            // The step comes before the comparison, so each row tests the tiles 1 to `columns`
            // steps away from its start. A size of 2 rows by 3 columns compares six tiles: three
            // from the building's own tile, then three from its neighbour in direction 6.
            for (std::int32_t step = 0; step < columns; ++step) {
                tile = grid.Neighbour(tile.column, tile.row, 0);
                if (tile == target) {
                    buildings->ApplyLightningDamage(*building);
                    // At most one building is hit here for a strike, even where footprints
                    // overlap.
                    return;
                }
            }
            row_start = grid.Neighbour(row_start.column, row_start.row, 6);
        }
    }
}

// Vandalises every piece of repairable, unbroken scenery near the strike tile, unlike the
// footprint test, which stops at its first hit.
void BreakScenery(object::Manager& objects, object::TileCoord target) {
    WeatherScenery* scenery = GetWeatherScenery();
    if (scenery == nullptr) {
        return;
    }
    const std::vector<std::int32_t> ids = objects.other_ids();
    for (const std::int32_t id : ids) {
        object::Base* object = objects.FindById(id);
        if (object == nullptr || object->type != kSceneryClass || object->state == kBrokenState ||
            !scenery->Repairable(*object)) {
            continue;
        }
        const object::TileCoord tile = object->GetTile();
        const std::int64_t columns = std::llabs(static_cast<std::int64_t>(tile.column) - target.column);
        const std::int64_t rows = std::llabs(static_cast<std::int64_t>(tile.row) - target.row);
        // A square of 7 by 7 tiles: for a target column of 10, columns 7 to 13 count.
        if (columns < 4 && rows < 4) {
            scenery->Vandalise(*object);
        }
    }
}

void Thunder() {
    WeatherSound* sound = GetWeatherSound();
    if (sound == nullptr) {
        return;
    }
    const std::int32_t playing = sound->ChannelPlaying("thunderclap");
    // -1 means no channel. A clap still sounding is halted and none is started in this call, so
    // claps do not overlap.
    if (playing != -1) {
        sound->Halt(playing);
        return;
    }
    const std::int32_t channel = sound->Play("thunderclap", 1.0f, 1, 0.0f);
    if (channel != -1) {
        sound->SetVolume(channel, 0.8f);
    }
}

}  // namespace

// A strike is armed only when the level goes from 0 to something else. A call made while a level
// is already set disarms the pending strike and just stores the new level.
void Weather::SetThunderLevel(std::uint32_t level) {
    detail::g_set_thunder_level.Bump();
    if (strike_level != 0) {
        strikes = false;
    } else if (level != 0) {
        strike_time = NextStrikeTime(detail::ClockGameTime(), static_cast<std::int32_t>(level));
        strikes = true;
    }
    strike_level = static_cast<std::int32_t>(level);
}

// Only stores the area and arms nothing. It is used when no building target can be found; with no
// width or no height a due strike lapses in UpdateLighting.
void Weather::SetLightningArea(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    detail::g_set_lightning_area.Bump();
    strike_area = {left, top, right, bottom};
}

void Weather::SetLightningTargetByName(std::string_view key) {
    detail::g_set_lightning_target_by_name.Bump();
    const object::Manager* objects = game::GetObjectManager();
    const WeatherBuildings* buildings = GetWeatherBuildings();
    if (objects == nullptr || buildings == nullptr) {
        return;
    }
    std::vector<std::int32_t> kept;
    std::size_t count = 0;
    const std::vector<object::Base*>& list = objects->buildings();
    // Walked from the back, so with more than 100 matches the ones latest in the list are the
    // candidates.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        const std::string_view other = buildings->DefinitionKey(**it);
        if (other.size() == key.size() && foundation::EqualsIgnoringAsciiCase(other, key)) {
            if (kept.size() < kTargetChoices) {
                kept.push_back((*it)->id);
            }
            ++count;
        }
    }
    // Without a match, an earlier target and the arming stay as they were.
    if (count == 0) {
        return;
    }
    // strike_time is left alone, so the strike falls due as soon as that time has passed in a
    // thunderstorm.
    strikes = true;
    striking_building = true;
    // With 3 matches and a random 7 the index is 1, the second match from the end.
    strike_building = kept[static_cast<std::size_t>(foundation::GameRand()) % std::min(count, kTargetChoices)];
}

// Called from ComputeLighting, which has tested that a strike is due. The steps share
// strike_point, so it must be settled before the bolt and the damage around it.
void Weather::StrikeLightning(float strike_time_now) {
    object::Manager* objects = game::GetObjectManager();
    // Looked up at the moment of the strike, since the building may have gone after it was chosen;
    // then the area is used.
    object::Base* target =
        striking_building && objects != nullptr ? objects->FindById(strike_building) : nullptr;
    if (target != nullptr) {
        strike_point = target->GetPosition();
        if (WeatherBuildings* buildings = GetWeatherBuildings(); buildings != nullptr) {
            buildings->ApplyLightningDamage(*target);
        }
    } else {
        strike_point.x = RandomBetween(strike_area.left, strike_area.right);
        strike_point.y = RandomBetween(strike_area.top, strike_area.bottom);
    }
    CreateLightningBolt();
    const object::Grid* grid = game::GameContext::Get().grid;
    if (objects != nullptr && grid != nullptr) {
        const object::TileCoord tile = grid->PointToTile(strike_point.x, strike_point.y);
        StartlePeople(*objects, tile);
        HitBuildingFootprint(*objects, *grid, tile);
        BreakScenery(*objects, tile);
    }
    // A building target serves for one strike; later ones fall in the area unless a building is
    // named again.
    striking_building = false;
    strikes = false;
    Thunder();
    light_flash = true;
    light_colour = 0;
    // Start of the flash windows that ComputeLighting measures in game time.
    flash_time = strike_time_now;
    // With a level set, the strikes go on by themselves; without one, this was a single strike.
    if (strike_level != 0) {
        strikes = true;
        strike_time = NextStrikeTime(strike_time_now, strike_level);
    }
}

// Builds the bolt from the ground up in straight segments of 10 to 59 rows. `drift` is read and
// updated, so a bolt starts with the sideways shift the last one ended with. A height of 0 or less
// gives an empty mask and draws no random numbers.
BoltMask GenerateBolt(std::int32_t height, std::int32_t& drift) {
    BoltMask mask;
    mask.height = std::max(height, 0);
    mask.pixels.assign(static_cast<std::size_t>(mask.height) * kBoltWidth, 0);
    const std::int32_t h = mask.height;
    const float hf = static_cast<float>(h);
    std::int32_t x = 100;
    std::int32_t c = 0;
    while (c < h) {
        const float reach = static_cast<float>(c) / hf * 0.5f + 0.5f;
        const std::int32_t target =
            detail::TruncateChecked(static_cast<float>(foundation::GameRand() % 100) * reach);
        const std::int32_t length = foundation::GameRand() % 50 + 10;
        // Aims the segment at column target + 50: from x = 100 with target 30 and length 20 the
        // slope is -1, ending at 80.
        const float slope = static_cast<float>(target - x + 50) / static_cast<float>(length);
        const std::int32_t x0 = x;
        const std::int32_t c0 = c;
        while (c < c0 + length && c < h) {
            c += 1;
            // Worked out from the segment's start, so the truncation does not add up from row to
            // row.
            x = x0 + detail::TruncateChecked(static_cast<float>(c - c0) * slope);
            const float wander = static_cast<float>(c) / hf * 0.5f + 0.5f;
            const std::int32_t step =
                detail::TruncateChecked(static_cast<float>(foundation::GameRand() % 5 - 2) * wander);
            drift = std::clamp(drift + step, -kDriftLimit, kDriftLimit);
            // The bolt narrows toward the ground: for h = 600 the width is 30 at the top, 15
            // halfway and 0 in the lowest rows.
            const std::int32_t width = detail::TruncateChecked(static_cast<float>(c) / (hf * 0.5f) * 15.0f);
            // c = 1 is the bottom row and c = h is row 0, as DrawLightningBolt puts the mask's
            // lower edge on the strike point.
            std::uint8_t* row = mask.pixels.data() + static_cast<std::size_t>(h - c) * kBoltWidth;
            for (std::int32_t i = 0; i < width; ++i) {
                const std::int32_t column = x + drift + i;
                // Without this test a pixel past the edge would land in a neighbouring row or
                // outside the mask.
                if (column >= 0 && column < kBoltWidth) {
                    row[column] = kBoltLight;
                }
            }
        }
    }
    return mask;
}

void Weather::CreateLightningBolt() {
    detail::g_create_lightning_bolt.Bump();
    const WeatherFrame* frame = GetWeatherFrame();
    // With no frame the mask is empty but not null; DrawLightningBolt skips it by its height.
    const std::int32_t height = frame != nullptr ? frame->ScreenHeight() : 0;
    lightning_lightmap = std::make_unique<BoltMask>(GenerateBolt(height, game::GameContext::Get().weatherDrift));
}

void Weather::DrawLightningBolt() {
    WeatherFrame* frame = GetWeatherFrame();
    const object::MapViewServices* view = object::GetMapViewServices();
    if (lightning_lightmap == nullptr || lightning_lightmap->height == 0 || frame == nullptr || view == nullptr) {
        return;
    }
    const object::ScreenPoint point = view->WorldToScreen(strike_point);
    // Centred on the strike point and standing on it, in 64 bits so that the subtraction cannot
    // overflow before the range test below.
    const std::int64_t left = static_cast<std::int64_t>(point.x) - kBoltWidth / 2;
    const std::int64_t top = static_cast<std::int64_t>(point.y) - lightning_lightmap->height;
    const std::int64_t right = left + kBoltWidth;
    const std::int64_t bottom = static_cast<std::int64_t>(point.y);
    constexpr std::int64_t kMin = INT32_MIN;
    constexpr std::int64_t kMax = INT32_MAX;
    if (left < kMin || top < kMin || right > kMax || bottom > kMax) {
        return;  // off any screen
    }
    const object::ScreenRect whole{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
                                   static_cast<std::int32_t>(right), static_cast<std::int32_t>(bottom)};
    object::ScreenRect clipped = whole;
    // The clipped rectangle must be non-empty and lie inside the whole one, or the offset below
    // would point outside the mask.
    if (frame->ClipUnscaled(clipped) && clipped.left < clipped.right && clipped.top < clipped.bottom &&
        clipped.left >= whole.left && clipped.top >= whole.top && clipped.right <= whole.right &&
        clipped.bottom <= whole.bottom) {
        // The first mask pixel still visible: if 10 rows are cut at the top and 40 columns at the
        // left, it is 10 x kBoltWidth + 40.
        const std::size_t offset = static_cast<std::size_t>(clipped.top - whole.top) * kBoltWidth +
                                   static_cast<std::size_t>(clipped.left - whole.left);
        frame->MaxIntoLightMask(lightning_lightmap->pixels.data() + offset, kBoltWidth, clipped);
    }
    frame->RequestFullRedraw();
}

}  // namespace tdm::weather
