// Drawing a building: the burn into the island cache, the building sites,
// lights and shadow, the animations, the toilet's flies and the smoke of a
// broken building, the light map's occlusion, the overlay icons and the
// screen rectangle and extents.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "building/Building.h"
#include "building/BuildingDrawServices.h"
#include "building/BuildingServices.h"
#include "building/BuildingWorld_internal.h"
#include "foundation/AsciiCase.h"
#include "foundation/Counter.h"
#include "object/Manager.h"
#include "object/MapViewServices.h"
#include "object/SpriteBankServices.h"
#include "object/SpriteInstance.h"
#include "world/World.h"

namespace tdm::building {

namespace {

// Draw works through fixed stages: it stamps the building into the cache when a burn is due, draws
// a site or a building in limbo, and then adds lights, shadow, animations and smoke. The stages
// share one sprite whose current animation is switched for each purpose, and the measuring helpers
// read whichever animation is selected, so the order of switching and measuring matters. LightMask
// uses other buildings' sprites as well and puts their animation back. Rectangles are in map
// pixels, which are screen points plus the scroll offset.
foundation::Counter draw_counter("objects.building-draw");
foundation::Counter light_mask_counter("objects.building-light-mask");
foundation::Counter overlay_counter("objects.building-overlay");
foundation::Counter overlay_offset_counter("objects.building-get-overlay-y-offset");

constexpr std::int32_t kHalfSizeZoom = 2;
constexpr std::int32_t kFliesVisits = 20;
constexpr std::int32_t kSmokeVisits = 30;
constexpr std::int32_t kTopDepth = 65535;
constexpr float kNeverWhole = 0.0001f;

// Without a world this returns the current time, so "before" equals "now" and no lamp hour counts
// as just reached.
float LastDayTime() {
    const world::World* world = detail::CurrentWorld();
    return world != nullptr ? world->clock.last_day_time : detail::DayTime();
}

// Draws a fresh instance of a sprite at a world point and releases it.
void DrawEffect(std::string_view name, object::WorldPoint at, float time) {
    object::SpriteBankServices* bank = object::GetSpriteBankServices();
    object::SpriteInstance* effect = bank != nullptr ? bank->NewInstance(name) : nullptr;
    if (effect == nullptr) {
        return;
    }
    effect->DrawAtWorld(at.x, at.y, at.z, time);
    bank->ReleaseInstance(effect);
}

// h1 / h2 x q; q alone when h2 is 0.
float Ratio(std::int32_t h1, std::int32_t h2, float q) {
    // Both heights are converted before the division; as integers, 100 / 200 would give 0.
    return h2 != 0 ? static_cast<float>(h1) / static_cast<float>(h2) * q : q;
}

// Intersect gives a rectangle with crossed edges when its inputs do not meet, and this test
// reports that as empty as well.
bool Empty(const object::ScreenRect& r) { return r.left >= r.right || r.top >= r.bottom; }

object::ScreenRect Intersect(const object::ScreenRect& a, const object::ScreenRect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

}  // namespace

bool Building::LightsBurning() const {
    const float t = detail::DayTime();
    // Joined with "or" because the lit period spans midnight: with lights on at 20 and off at 6,
    // both 23 and 5 are lit and 12 is not.
    return open_status == kOpen && (t >= lights_on || t <= lights_off);
}

// Measures the animation selected at the time of the call, so a caller must select the wanted one
// first. Without a view or a sprite the result is an empty rectangle.
object::ScreenRect Building::FrameMapRect() const {
    const object::MapViewServices* view = object::GetMapViewServices();
    if (view == nullptr || sprite == nullptr) {
        return {};
    }
    const object::ScreenPoint o = view->ScrollOffset();
    const object::ScreenPoint s = view->WorldToScreen(pos);
    object::ScreenRect rect;
    rect.left = o.x + s.x + sprite->DrawOffsetX();
    rect.top = o.y + s.y + sprite->FrameDrawOffset(1).value_or(0);
    rect.right = rect.left + sprite->FrameWidth();
    rect.bottom = rect.top + sprite->FrameHeight();
    return rect;
}

std::array<std::int32_t, 4> Building::GetScreenRect() {
    const object::ScreenRect rect = FrameMapRect();
    screen_rect = {rect.left, rect.top, rect.right, rect.bottom};
    return screen_rect;
}

void Building::UpdateScreenExtents(object::WorldPoint point) {
    const object::MapViewServices* view = object::GetMapViewServices();
    const BuildingDrawing* drawing = GetBuildingDrawing();
    if (view == nullptr || sprite == nullptr) {
        return;
    }
    const std::int32_t shown = sprite->CurrentAnimation();
    sprite->SetCurrentAnimation(0);
    sprite->SetFrame(0);
    const object::ScreenPoint o = view->ScrollOffset();
    const object::ScreenPoint s = view->WorldToScreen(point);
    // At least 1, because the cell size divides below.
    const std::int32_t c = drawing != nullptr ? std::max(drawing->CacheCellSize(), 1) : 1;
    const std::int32_t x = s.x + sprite->DrawOffsetX() + o.x;
    const std::int32_t y = s.y + sprite->FrameDrawOffset(1).value_or(0) + o.y;
    // Converts map pixels to cache cells, with the right and bottom ends exclusive. With cells of
    // 64, a left edge of 130 and a width of 100, the columns run from 130 / 64 = 2 to 230 / 64 + 1
    // = 4, so cells 2 and 3 are covered.
    screen_extents = {x / c, y / c, (x + sprite->FrameWidth()) / c + 1, (y + sprite->FrameHeight()) / c + 1};
    // Only the animation is put back; the sprite stays on frame 0.
    sprite->SetCurrentAnimation(shown);
}

void Building::DrawSite(BuildingDrawing& drawing, float p, bool demolition, std::int32_t w, std::int32_t h) {
    // From here on q is the share of the building still standing, so demolition runs the same
    // drawing backwards.
    const float q = demolition ? 1.0f - p : p;
    if (!definition->has_construction_sprite || construction_sprite == nullptr) {
        drawing.DrawCut(*sprite, pos, w, h, demolition ? 1.0f - p - kNeverWhole : p, true);
        return;
    }
    object::SpriteInstance& c = *construction_sprite;
    if (BuildingSprites* sprites = GetBuildingSprites(); sprites != nullptr) {
        // Limits the rotation to the directions the sprite has: rotation 3 with two directions
        // uses direction 1, and a count of 0 uses direction 0.
        sprites->SetDirection(c, std::min(Rotation(), std::max(drawing.DirectionCount(c), 1) - 1));
    }
    const std::int32_t hc = c.FrameHeight();
    const std::int32_t hs = sprite->FrameHeight();
    float cut_c = q;
    float cut_s = q;
    // The cuts are scaled so that both sprites are cut at the same pixel height, as cut times
    // frame height is equal for the two. Construction uses q times the smaller height: with 200
    // and 100 at q 0.5, the cuts are 0.25 and 0.5, both 50 pixels. Demolition uses q times the
    // larger one: the same heights give 0.5 and 1.0, both 100 pixels.
    if (hc > hs && !demolition) {
        cut_c = Ratio(hs, hc, q);
    } else if (!demolition) {
        cut_s = Ratio(hc, hs, q);
    } else if (hc > hs) {
        cut_s = Ratio(hc, hs, q);
    } else {
        cut_c = Ratio(hs, hc, q);
    }
    drawing.DrawCut(c, pos, w, h, cut_c, false);
    drawing.DrawCut(*sprite, pos, w, h, cut_s, true);
}

// Returns false only when the drawing service, the map view or the sprite is missing, and then
// nothing is drawn or changed.
bool Building::Draw() {
    draw_counter.Bump();
    BuildingDrawing* drawing = GetBuildingDrawing();
    const object::MapViewServices* view = object::GetMapViewServices();
    if (drawing == nullptr || view == nullptr || sprite == nullptr) {
        return false;
    }
    const BuildingConstruction* construction = GetBuildingConstruction();
    const bool building_site = construction != nullptr && construction->IsUnderConstruction(id);
    const bool demolition_site = !building_site && construction != nullptr && construction->IsUnderDemolition(id);
    const float time = detail::GameTime();
    const bool turned = (Rotation() & 1) != 0;
    // An odd rotation is a quarter turn, so the footprint swaps its sides: 3 by 2 becomes 2 by 3.
    const std::int32_t w = turned ? definition->height : definition->width;
    const std::int32_t h = turned ? definition->width : definition->height;

    // 1. The burn into the island cache.
    if (burn && !building_site) {
        UpdateScreenExtents(pos);
        sprite->SetCurrentAnimation(0);
        sprite->SetFrame(0);
        drawing->Stamp(*sprite, pos, w, h);
        burn = false;
        drawing->DrawCut(*sprite, pos, w, h, 1.0f, true);
    }
    // 2. The building sites and the limbo.
    if (building_site || demolition_site) {
        // Both flags require a construction manager, so the pointer cannot be null here.
        DrawSite(*drawing, construction->Progress(id), demolition_site, w, h);
    } else if (burn_limbo) {
        drawing->DrawCut(*sprite, pos, w, h, 1.0f, true);
        if (time_in_limbo < time) {
            // The burn stage has already passed in this call, so the stamp is made by the next
            // Draw; until then the building is drawn whole each time.
            burn = true;
            burn_limbo = false;
            time_in_limbo = 0.0f;
        }
    }
    // 3. The screen point.
    const object::ScreenPoint screen = view->WorldToScreen(pos);
    // 4. Lights, shadow and animations of a finished building.
    if (!building_site && !demolition_site) {
        if (drawing->LightEffects()) {
            const bool has_light = light_map_offset >= 0;
            const float t = detail::DayTime();
            const float before = LastDayTime();
            // True only in the frame that crosses the hour: with lamps at 20, going from 19.9 to
            // 20.1 asks for a rebuild, and the next frame, starting from 20.1, does not.
            const auto reached = [&](float hour) { return t >= hour && before < hour; };
            if (has_light && (reached(lights_on) || reached(lights_off))) {
                drawing->RequestLightMapRebuild();
            }
            if (drawing->ZoomMode() != kHalfSizeZoom) {
                LightMask(drawing->LightMap());
            }
            const bool day = t < lights_on && t > lights_off;
            // Shadow and light exclude each other. A closed building, or one without a light
            // animation, keeps its shadow even at night.
            if (day || open_status != kOpen || !has_light) {
                if (shadow_offset >= 0) {
                    sprite->SetCurrentAnimation(shadow_offset);
                    sprite->DrawAtWorld(pos.x, pos.y, pos.z, time);
                    // Back to animation 0, because the offsets and widths read further down must
                    // not be those of the shadow.
                    sprite->SetCurrentAnimation(0);
                }
            } else if (drawing->LightsOn()) {
                if (LightMapSurface* light_map = drawing->LightMap(); light_map != nullptr) {
                    sprite->SetCurrentAnimation(light_map_offset);
                    drawing->DecodeIntoLightMap(
                        *light_map, *sprite,
                        {screen.x + sprite->DrawOffsetX(), screen.y + sprite->FrameDrawOffset(1).value_or(0)});
                    sprite->SetCurrentAnimation(0);
                }
            }
        }
        const auto animations = static_cast<std::size_t>(
            std::clamp<std::int32_t>(definition->animation_count, 0, static_cast<std::int32_t>(animation_sprites.size())));
        if (open_status == kOpen && animations > 0) {
            // The clock moves only while the building is open, so a closed building's animations
            // freeze at the last open moment. Animations with the flag set run on game time and
            // keep moving.
            anim_time = time;
        }
        const std::int32_t rotation = Rotation();
        for (std::size_t i = 0; i < animations && i < definition->animations.size(); ++i) {
            object::SpriteInstance* animation = animation_sprites[i];
            if (animation == nullptr) {
                continue;
            }
            const content::BuildingAnim& anim = definition->animations[i];
            const float clock = anim.flag ? time : anim_time;
            if (foundation::EqualsIgnoringAsciiCase(anim.sprite, "BEACHDISCO_ANIM")) {
                animation->DrawAtWorld(pos.x, pos.y, pos.z, clock);
                continue;
            }
            const auto r = static_cast<std::size_t>(rotation);
            std::int32_t adjust = drawing->FirstFrameOffsetX(*animation);
            if ((rotation & 1) != 0) {
                // On odd rotations this subtracts the sum of the sprite's left and right edges
                // relative to its point. With a left offset of -40 and a width of 90 that sum is
                // 10, so the animation moves 10 pixels left; a sprite centred on its point, at
                // -45, needs no shift.
                adjust -= 2 * drawing->FirstFrameOffsetX(*sprite) + sprite->FrameWidth();
            }
            drawing->DrawOnScreen(*animation, screen.x + anim.x[r] + adjust,
                                  screen.y + anim.y[r] + animation->AnimationOffsetY(), view->GetDepth(pos), clock);
        }
    }
    // 5. Flies and worse at a dirty toilet.
    if (definition->behavior == behaviours::kToilet && !demolition_site) {
        // Both limits are strict and independent: 20 visits show nothing, 21 show flies, and 31
        // show smoke and flies together.
        if (visits_since_cleaned > kSmokeVisits) {
            DrawEffect("test_smoke", pos, time);
        }
        if (visits_since_cleaned > kFliesVisits) {
            DrawEffect("fly", pos, time);
        }
    }
    // 6. A broken building smokes.
    if (repair_state == kBroken && !demolition_site) {
        object::SpriteBankServices* bank = object::GetSpriteBankServices();
        if (object::SpriteInstance* smoke = bank != nullptr ? bank->NewInstance("smoke") : nullptr; smoke != nullptr) {
            const object::ScreenPoint top = view->WorldToScreen(top_world_pos);
            const std::int32_t fh = smoke->FrameHeight();
            // The smoke is centred on the building's top point and sits on it with its lower edge.
            // Its depth falls by 16 for each pixel of height, so a frame 32 high gets 65535 - 512
            // = 65023.
            drawing->DrawOnScreen(*smoke, top.x - smoke->FrameWidth() / 2, top.y - fh, kTopDepth - 16 * fh, time);
            bank->ReleaseInstance(smoke);
        }
    }
    return true;
}

void Building::LightMask(LightMapSurface* light_map) {
    light_mask_counter.Bump();
    BuildingDrawing* drawing = GetBuildingDrawing();
    const object::Manager* objects = game::GameContext::Get().objects;
    if (drawing == nullptr || sprite == nullptr || objects == nullptr) {
        return;
    }
    if (pick_offset >= 0) {
        sprite->SetCurrentAnimation(pick_offset);
    }
    // Taken after the switch above, so the rectangle belongs to the same animation that is copied
    // into the light map.
    const object::ScreenRect frame = FrameMapRect();
    const object::ScreenRect visible = Intersect(frame, drawing->VisibleMapRect());
    if (Empty(visible)) {
        return;
    }
    const object::MapViewServices* view = object::GetMapViewServices();
    if (view == nullptr) {
        return;  // no light frame has a rectangle, so nothing overlaps
    }
    const object::ScreenPoint scroll = view->ScrollOffset();
    const float t = detail::DayTime();
    const std::vector<object::Base*>& buildings = objects->buildings();
    // Only buildings listed before this one are visited, from the nearest backwards, so the order
    // of the manager's list decides whose light this building covers. If this building is not in
    // the list, the search ends at its end and the whole list is visited.
    const auto self = std::find(buildings.begin(), buildings.end(), this);
    for (auto it = self; it != buildings.begin();) {
        --it;
        Building* other = AsBuilding(*it);
        if (other == nullptr || other->sprite == nullptr || other->light_map_offset < 0 ||
            other->open_status != kOpen || !(t >= other->lights_on || t <= other->lights_off)) {
            continue;
        }
        // The light frame's rectangle in map pixels (FrameMapRect), its
        // height only once its columns overlap.
        object::SpriteInstance& light = *other->sprite;
        // The other building's sprite is borrowed just to measure its light animation, so the
        // animation it was showing is remembered and put back before the copy.
        const std::int32_t shown = light.CurrentAnimation();
        light.SetCurrentAnimation(other->light_map_offset);
        const object::ScreenPoint s = view->WorldToScreen(other->pos);
        object::ScreenRect overlap;
        const std::int32_t left = scroll.x + s.x + light.DrawOffsetX();
        overlap.left = std::max(left, visible.left);
        overlap.right = std::min(left + light.FrameWidth(), visible.right);
        // If the columns do not meet, top and bottom are left unset by this block, and the crossed
        // or equal left and right edges alone make the overlap count as empty. A light 50 wide at
        // 100 against a visible range of 120 to 200 leaves 120 to 150.
        if (overlap.left < overlap.right) {
            const std::int32_t top = scroll.y + s.y + light.FrameDrawOffset(1).value_or(0);
            overlap.top = std::max(top, visible.top);
            overlap.bottom = std::min(top + light.FrameHeight(), visible.bottom);
        }
        light.SetCurrentAnimation(shown);
        if (!Empty(overlap) && light_map != nullptr) {
            drawing->CopyIntoLightMap(*light_map, *sprite, frame, overlap);
        }
    }
}

void Building::DrawOverlay() {
    overlay_counter.Bump();
    BuildingDrawing* drawing = GetBuildingDrawing();
    const object::MapViewServices* view = object::GetMapViewServices();
    const BuildingConstruction* construction = GetBuildingConstruction();
    if (drawing == nullptr || view == nullptr || shortage_icon == nullptr ||
        (construction != nullptr && construction->IsUnderDemolition(id))) {
        return;
    }
    // A power shortage takes precedence over a breakdown, so a building with both shows the
    // shortage icon.
    object::SpriteInstance* icon = closed_for_power ? shortage_icon : repair_state == kBroken ? spanner_icon : nullptr;
    if (icon == nullptr) {
        return;
    }
    const object::ScreenPoint s = view->WorldToScreen(top_world_pos);
    const float scale = drawing->ZoomScale();
    // Only the anchor point is scaled by the zoom; the icon keeps its size. The shortage icon's
    // size places either icon, which is why it must exist even when the spanner is drawn. With a
    // scaled y of 200 and a height of 32, the icon is drawn at 136.
    const auto x = static_cast<std::int32_t>(static_cast<float>(s.x) * scale);
    const auto y = static_cast<std::int32_t>(static_cast<float>(s.y) * scale);
    const std::int32_t w = shortage_icon->FrameWidth();
    const std::int32_t h = shortage_icon->FrameHeight();
    drawing->DrawOnScreen(*icon, x - w / 2, y - 2 * h, 0, detail::GameTime());
}

std::int32_t Building::GetOverlayYOffset() {
    overlay_offset_counter.Bump();
    return sprite != nullptr ? sprite->AnimationOffsetY() / 2 : 0;
}

}  // namespace tdm::building
