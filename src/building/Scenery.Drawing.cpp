// The scenery's drawing: the per-kind draw routines (preview, bench and
// lounger with the people on them, the burn into the island cache), the
// lights of lamps, fountains, statues, fires and string lights in the
// renderer's light mask, and the removal that takes a burnt-in scenery out
// of the cache again.
#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "building/Building.h"
#include "building/BuildingWorld_internal.h"
#include "building/Scenery.h"
#include "building/SceneryServices.h"
#include "content/SceneryDefinition.h"
#include "foundation/AsciiCase.h"
#include "foundation/Counter.h"
#include "foundation/GameRandom.h"
#include "object/Manager.h"
#include "object/MapViewServices.h"
#include "object/PathTiles.h"
#include "object/SpriteBankServices.h"
#include "object/SpriteInstance.h"
#include "world/WorldServices.h"

namespace tdm::building {

namespace {

// Bumped by Draw and again by the routine it dispatches to, so one bench draw counts two. The
// numbers follow the calls made and not the objects drawn.
foundation::Counter draw_counter("objects.scenery-draw");

// The lit kinds by Base name; a negative hour is drawn at random.
struct LightKind {
    // One lit kind. `name` is matched whole, ignoring ASCII case, against the scenery's Base name;
    // `sprite` is the name asked of the sprite bank; `on` and `off` are hours of the day.
    std::string_view name;
    std::string_view sprite;
    float on;
    float off;
};
constexpr float kRandomHour = -1.0f;
// The beach fire alone has fixed hours, 19.0 through midnight to 6.5. A random pair is recognised
// by its `on` value, so both hours of an entry must be random or both fixed.
constexpr std::array<LightKind, 12> kLightKinds = {{
    {"STREETLAMP", "streetlightmap", kRandomHour, kRandomHour},
    {"STREET_LAMP", "streetlightmap", kRandomHour, kRandomHour},
    {"FOUNTAIN01", "fountain01_Lightmap", kRandomHour, kRandomHour},
    {"FOUNTAIN02", "fountain02_Lightmap", kRandomHour, kRandomHour},
    {"FOUNTAIN03", "fountain03_Lightmap", kRandomHour, kRandomHour},
    {"FOUNTAIN04", "fountain04_Lightmap", kRandomHour, kRandomHour},
    {"STATUE01", "statue01_Lightmap", kRandomHour, kRandomHour},
    {"LOWLIGHT01", "light01_Lightmap", kRandomHour, kRandomHour},
    {"LOWLIGHT02", "light02_Lightmap", kRandomHour, kRandomHour},
    {"LOWLIGHT03", "light03_Lightmap", kRandomHour, kRandomHour},
    {"BEACHFIRE", "beachfiremap", 19.0f, 6.5f},
    {"STRINGLIGHT", "lightstring_light", kRandomHour, kRandomHour},
}};
constexpr std::int32_t kPreviewKind = 5;
constexpr std::uint32_t kLyingState = 29;
constexpr std::int32_t kCacheLimit = 4096;

object::Base* FindObject(std::int32_t id) {
    const object::Manager* objects = game::GetObjectManager();
    return objects != nullptr ? objects->FindById(id) : nullptr;
}

// Takes the hour from the world's clock and falls back to the free-standing day time while there
// is no world.
float DayTimeNow() {
    const world::World* world = detail::CurrentWorld();
    return world != nullptr ? world->clock.day_time : detail::DayTime();
}

}  // namespace

// Scales each draw by 32767 and adds a base hour, which spreads lamps over an hour so that a
// street does not switch at once. A draw of 0 gives 19.5 for `on`, a draw of 32767 gives 20.5;
// `off` likewise runs from 5.5 to 6.5. The two draws are taken in a fixed order from the game's
// random sequence.
LampHours DrawLampHours() {
    LampHours hours;
    hours.on = static_cast<float>(static_cast<double>(foundation::GameRand()) / 32767.0 + 19.5);
    hours.off = static_cast<float>(static_cast<double>(foundation::GameRand()) / 32767.0 + 5.5);
    return hours;
}

void Scenery::SetUpLight() {
    // strnlen bounds the view by the buffer, so a name that fills it completely is still read
    // within its limits.
    const std::string_view own(name, strnlen(name, sizeof name));
    const auto kind = std::find_if(kLightKinds.begin(), kLightKinds.end(), [&](const LightKind& entry) {
        return foundation::EqualsIgnoringAsciiCase(own, entry.name);
    });
    if (kind == kLightKinds.end()) {
        has_light_routine = false;
        return;
    }
    // Without a sprite bank `light` is left as it was, while the hours and has_light_routine are
    // still set. Code that needs the sprite must therefore test `light` and not the flag.
    if (object::SpriteBankServices* bank = object::GetSpriteBankServices(); bank != nullptr) {
        light = bank->NewInstance(kind->sprite);
    }
    if (kind->on == kRandomHour) {
        const LampHours hours = DrawLampHours();
        lights_on = hours.on;
        lights_off = hours.off;
    } else {
        lights_on = kind->on;
        lights_off = kind->off;
    }
    has_light_routine = true;
}

// The order of the tests decides. A preview sprite wins over any name, and BENCH and LOUNGER win
// over `burn`, because people are drawn on them anew each frame and a burnt-in picture could not
// show that. The definition must be set.
void Scenery::SelectDrawRoutine() {
    if (sprite != nullptr && sprite->Kind() == kPreviewKind) {
        draw_routine = DrawRoutine::kPreview;
    } else if (NameIs("BENCH")) {
        draw_routine = DrawRoutine::kBench;
    } else if (NameIs("LOUNGER")) {
        draw_routine = DrawRoutine::kLounger;
    } else if (definition->burn != 0) {
        draw_routine = DrawRoutine::kBurnIn;
    } else {
        draw_routine = DrawRoutine::kPlain;
    }
}

// Draws the object by its routine first, then handles its light. The result is true on every path,
// also when nothing was drawn.
bool Scenery::Draw() {
    draw_counter.Bump();
    switch (draw_routine) {
    case DrawRoutine::kPlain: Base::Draw(); break;
    case DrawRoutine::kPreview:
        draw_counter.Bump();
        if (sprite != nullptr) {
            sprite->DrawPreview(pos, definition->width, definition->height);
        }
        break;
    case DrawRoutine::kBench: DrawBench(); break;
    case DrawRoutine::kLounger: DrawLounger(); break;
    case DrawRoutine::kBurnIn: DrawBurnIn(); break;
    case DrawRoutine::kNothing: break;
    }
    if (light == nullptr) {
        return true;
    }
    const world::World* world = detail::CurrentWorld();
    const float hour = DayTimeNow();
    // Without a world, last equals hour, so neither crossing test below can hold and no redraw is
    // asked for.
    const float last = world != nullptr ? world->clock.last_day_time : hour;
    SceneryView* view = GetSceneryView();
    // With lights_on at 20.0, a clock step from 19.9 to 20.1 satisfies the first test, and the
    // view is told to redraw in the frame where the lamp comes on.
    if (view != nullptr && ((hour >= lights_on && lights_on > last) || (last > lights_off && lights_off >= hour))) {
        view->RequestFullRedraw();
    }
    if (view != nullptr && view->LightMaskEnabled()) {
        if (sprite != nullptr) {
            // The light map turns with the object. A sprite without a direction reports a negative
            // one, which is raised to 0.
            light->SetDirectionClamped(std::max(sprite->FacingDirection(), 0));
        }
        if (has_light_routine) {
            DrawLightMap();
        }
    }
    return true;
}

void Scenery::DrawBench() {
    draw_counter.Bump();
    if (sprite == nullptr) {
        return;
    }
    sprite->DrawAtWorld(pos.x, pos.y, pos.z, detail::GameTime());
    const std::int32_t direction = sprite->FacingDirection();
    // Capped at two, the number of seats BenchSeatOffset has offsets for.
    for (std::int32_t seat = 0; seat < std::min<std::int32_t>(max_attached, 2); ++seat) {
        object::Base* person = FindObject(attached_guests[static_cast<std::size_t>(seat)]);
        // A seat is skipped when it is empty, when its guest can't be found, or when the guest is
        // marked visible. What remains is a hidden guest, which has to be drawn here.
        if (attached_guests[static_cast<std::size_t>(seat)] == -1 || person == nullptr || person->visible) {
            continue;
        }
        const object::WorldPoint offset = BenchSeatOffset(seat, direction);
        // The sitter is turned half round from the bench: direction 6 becomes (6 + 4) % 8 = 2.
        DrawSeated(*person, {pos.x + offset.x, pos.y + offset.y, 0.0f}, (direction + 4) % 8);
    }
}

void Scenery::DrawLounger() {
    draw_counter.Bump();
    if (sprite != nullptr) {
        sprite->DrawAtWorld(pos.x, pos.y, pos.z, detail::GameTime());
    }
    // Out of use, the lounger gives up its can_select flag. It is raised again further down once a
    // hidden guest is found on it, so this draw routine also steers what IsSelectable answers.
    if (state != object::kPropInUseState) {
        can_select = false;
        return;
    }
    object::Base* person = attached_guests[0] != -1 ? FindObject(attached_guests[0]) : nullptr;
    if (person == nullptr || person->visible) {
        return;
    }
    can_select = true;
    // A guest who holds the seat but is not in the lying state yet makes the lounger selectable
    // without being drawn on it.
    if (person->state == kLyingState && sprite != nullptr) {
        DrawSeated(*person, pos, sprite->FacingDirection());
    }
}

// Draws a hidden person on a seat, facing the direction (clamped to its
// animation), with its own draw parameters.
void Scenery::DrawSeated(object::Base& person, object::WorldPoint point, std::int32_t direction) {
    if (person.sprite == nullptr) {
        return;
    }
    person.sprite->SetDirectionClamped(std::max(direction, 0));
    const SceneryPeople* people = GetSceneryPeople();
    // Without the people services both the palette tone and the illness value fall back to 0.
    person.sprite->DrawAtWorldEx(point, detail::GameTime(), people != nullptr ? people->PaletteTone(person) : 0.0f,
                                 people != nullptr ? people->FoodIllness(person) : 0.0f);
}

// Runs for one frame. It burns the sprite into the cache, keeps the covered rectangle for
// RestoreCacheUnder and draws the sprite directly this once. The switch to kNothing then makes
// later frames rely on the cache; it happens even when there is no sprite.
void Scenery::DrawBurnIn() {
    draw_counter.Bump();
    if (sprite != nullptr) {
        sprite->Burn(pos);
        needs_burn = false;
        screen_rect = sprite->ScreenRectAt(pos);
        sprite->DrawAtWorld(pos.x, pos.y, pos.z, detail::GameTime());
    }
    draw_routine = DrawRoutine::kNothing;
}

void Scenery::DrawLightMap() {
    draw_counter.Bump();
    const world::WorldGameCore* core = world::GetWorldGameCore();
    if (core == nullptr || core->GameVariable("GAME_LIGHTS") == 0 || !LightIsOn(DayTimeNow())) {
        return;
    }
    // A vandalised lamp shows its light just in frames where Update has raised flash_light. The
    // flag is used up here, before the view and zoom tests, so one raise gives at most one flash.
    if (vandalised) {
        if (!flash_light) {
            return;
        }
        flash_light = false;
    }
    SceneryView* view = GetSceneryView();
    const object::MapViewServices* map = object::GetMapViewServices();
    // Light maps are left out above zoom level 2; level 2 itself is passed on to the view as a
    // flag.
    if (view == nullptr || map == nullptr || light == nullptr || view->ZoomLevel() > 2) {
        return;
    }
    object::ScreenPoint point = map->WorldToScreen(pos);
    point.x += light->DrawOffsetX();
    point.y += light->AnimationOffsetY();
    view->DrawLightFrame(*light, point, view->ZoomLevel() == 2);
}

// The span runs over midnight, so the two tests are joined by "or". With hours 20.0 and 6.0, the
// light is on at 23.0 and at 3.0 and off at 12.0. This holds as long as lights_on is later than
// lights_off.
bool Scenery::LightIsOn(float hour) const { return hour >= lights_on || hour <= lights_off; }

// Takes a burnt-in scenery out of the island cache: the ground and the
// paths under its rectangle are drawn again, then every standing building
// over it, clipped to the overlap.
void Scenery::RestoreCacheUnder() {
    screen_rect.left = std::max(screen_rect.left, 0);
    screen_rect.top = std::max(screen_rect.top, 0);
    screen_rect.right = std::min(screen_rect.right, kCacheLimit);
    screen_rect.bottom = std::min(screen_rect.bottom, kCacheLimit);
    // Copied because the member is cleared below, while the ground, path and building steps still
    // need the rectangle.
    const object::ScreenRect area = screen_rect;
    if (SceneryView* view = GetSceneryView(); view != nullptr) {
        view->RestoreCacheRect(area);
    }
    screen_rect = {};
    world::World* world = detail::CurrentWorld();
    if (world != nullptr && world->path_tiles() != nullptr) {
        world->path_tiles()->DrawRect(area);
    }
    const object::Manager* objects = game::GetObjectManager();
    if (objects == nullptr) {
        return;
    }
    for (object::Base* object : objects->buildings()) {
        Building* building = AsBuilding(object);
        // Buildings with a build or demolish job are passed over, as are those without a sprite.
        if (building == nullptr || building->sprite == nullptr || building->HasBuildJob() ||
            building->HasDemolishJob()) {
            continue;
        }
        const std::array<std::int32_t, 4> rect = building->GetScreenRect();
        const object::ScreenRect overlap{std::max(rect[0], area.left), std::max(rect[1], area.top),
                                         std::min(rect[2], area.right), std::min(rect[3], area.bottom)};
        // Rectangles that just touch have no overlap. A building spanning 100 to 300 across and an
        // area spanning 250 to 400 give 250 to 300, and only that strip is drawn.
        if (overlap.left >= overlap.right || overlap.top >= overlap.bottom) {
            continue;
        }
        building->sprite->DrawIntoCacheRect(building->pos, building->definition->width, building->definition->height,
                                            overlap);
    }
}

}  // namespace tdm::building
