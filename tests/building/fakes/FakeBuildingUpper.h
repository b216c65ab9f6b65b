// The staff, table, construction and drawing services above the buildings as
// the tests set them: builder numbers, genders and sackings by object id,
// tables with a guest seated, the construction jobs' started flags and
// hoardings, and each building sprite's direction; a scope registers them
// and puts the previous ones back.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "building/Building.h"
#include "building/BuildingDrawServices.h"
#include "building/BuildingServices.h"
#include "building/BuildingStaffServices.h"
#include "object/Base.h"
#include "object/fakes/FakeSprites.h"

namespace tdm::building::fakes {

// Answers about staff, tables and drawing come from containers and fields a test sets, while
// sackings and draw requests are recorded in order. Staff and tables are looked up by object id,
// but directions by the address of the sprite instance, so the two kinds of key must not be mixed.
// UpperServicesScope connects the fakes to the buildings for its lifetime, and its SetRotation
// feeds the drawing fake's direction table. Scopes that overlap must end in reverse order, as each
// one restores the services it found.
class FakeBuildingStaff : public BuildingStaff {
public:
    // Just the id is noted, and the member itself is left as it was. Sacking the same member twice
    // gives two entries, which lets a test notice repeats.
    void Sack(object::Base& member) override { sacked.push_back(member.id); }
    bool IsFemale(const object::Base& member) const override { return female.count(member.id) != 0; }
    std::int32_t BuilderNumber(const object::Base& member) const override {
        const auto it = numbers.find(member.id);
        // Members without a number answer 0, so a test cannot tell a missing entry from one set to
        // 0.
        return it != numbers.end() ? it->second : 0;
    }
    std::map<std::int32_t, std::int32_t> numbers;
    std::set<std::int32_t> female;
    std::vector<std::int32_t> sacked;
};

class FakeBuildingTables : public BuildingTables {
public:
    // One id in the set stands for the whole table; which chair is taken is not modelled.
    bool AnyChairTaken(const object::Base& table) const override { return taken.count(table.id) != 0; }
    std::set<std::int32_t> taken;
};

// Records every draw by the instance's sprite name; the renderer's
// settings and sizes are plain fields.
class FakeBuildingDrawing : public BuildingDrawing {
public:
    // One record type serves all kinds of draw, so fields a kind does not use keep their defaults.
    // Check what before reading the others: value is a fraction for "cut" but a time for "screen".
    struct Call {
        std::string what;  // "stamp", "cut", "screen", "decode", "copy", "rebuild"
        std::string sprite;
        float value = 0.0f;      // cut: the fraction; screen: the clock
        bool preview = false;    // cut
        object::ScreenPoint at;  // screen, decode
        std::int32_t depth = 0;  // screen
        object::ScreenRect rect;     // copy: the frame
        object::ScreenRect overlap;  // copy
    };
    std::int32_t Direction(const object::SpriteInstance& instance) const override {
        // The key is the instance's address, so two instances with the same sprite name can face
        // different ways. An entry of 0 still overrides the instance's own facing, because the
        // test is for presence.
        const auto it = directions.find(&instance);
        return it != directions.end() ? it->second
                                      : static_cast<const object::fakes::FakeSpriteInstance&>(instance).facing;
    }
    std::int32_t DirectionCount(const object::SpriteInstance&) const override { return direction_count; }
    std::int32_t FirstFrameOffsetX(const object::SpriteInstance& instance) const override {
        return instance.DrawOffsetX();
    }
    bool LightEffects() const override { return light_effects; }
    std::int32_t ZoomMode() const override { return zoom_mode; }
    float ZoomScale() const override { return zoom_scale; }
    bool LightsOn() const override { return lights_on; }
    // No sprite is involved, so the name is empty. Nothing is rebuilt; the entry shows that the
    // request was made and where it fell among the draws.
    void RequestLightMapRebuild() override { calls.push_back(Make("rebuild", "")); }
    // This serves as a non-null handle with no surface behind it. The decode and copy methods
    // below ignore the surface they are given and record their other arguments instead.
    LightMapSurface* LightMap() override { return reinterpret_cast<LightMapSurface*>(&light_map_bytes); }
    object::ScreenRect VisibleMapRect() const override { return visible; }
    std::int32_t CacheCellSize() const override { return cell_size; }
    void Stamp(object::SpriteInstance& instance, object::WorldPoint, std::int32_t, std::int32_t) override {
        // Position and the two numbers are dropped, so tests can check which sprites were stamped
        // and in what order, but not where.
        calls.push_back(Make("stamp", Name(instance)));
    }
    void DrawCut(object::SpriteInstance& instance, object::WorldPoint, std::int32_t, std::int32_t, float fraction,
                 bool preview) override {
        Call call = Make("cut", Name(instance));
        call.value = fraction;
        call.preview = preview;
        calls.push_back(call);
    }
    void DrawOnScreen(object::SpriteInstance& instance, std::int32_t x, std::int32_t y, std::int32_t depth,
                      float time) override {
        Call call = Make("screen", Name(instance));
        // Screen coordinates are kept as passed, with no zoom or visible-area test applied;
        // zoom_scale and visible are merely reported to the caller.
        call.at = {x, y};
        call.depth = depth;
        call.value = time;
        calls.push_back(call);
    }
    void DecodeIntoLightMap(LightMapSurface&, const object::SpriteInstance& instance,
                            object::ScreenPoint top_left) override {
        Call call = Make("decode", Name(instance));
        call.at = top_left;
        calls.push_back(call);
    }
    void CopyIntoLightMap(LightMapSurface&, const object::SpriteInstance& instance, const object::ScreenRect& frame,
                          const object::ScreenRect& overlap) override {
        Call call = Make("copy", Name(instance));
        call.rect = frame;
        call.overlap = overlap;
        calls.push_back(call);
    }

    // The calls of one kind, in order.
    std::vector<Call> Of(const std::string& what) const {
        // The matches are copied, so the result stays valid when later draws make calls grow.
        // After stamp, cut, stamp, Of("stamp") holds two records and Of("copy") is empty.
        std::vector<Call> found;
        for (const Call& call : calls) {
            if (call.what == what) {
                found.push_back(call);
            }
        }
        return found;
    }

    std::map<const object::SpriteInstance*, std::int32_t> directions;
    std::int32_t direction_count = 4;
    bool light_effects = true;
    std::int32_t zoom_mode = 1;
    float zoom_scale = 1.0f;
    bool lights_on = true;
    object::ScreenRect visible{0, 0, 4096, 4096};
    std::int32_t cell_size = 64;
    std::vector<Call> calls;

private:
    // Sets the two fields common to each kind; the caller fills in the rest before storing the
    // record.
    static Call Make(std::string what, std::string sprite) {
        Call call;
        call.what = std::move(what);
        call.sprite = std::move(sprite);
        return call;
    }
    static std::string Name(const object::SpriteInstance& instance) {
        return static_cast<const object::fakes::FakeSpriteInstance&>(instance).name;
    }
    std::uint8_t light_map_bytes = 0;
};

// Covers the staff, table and drawing slots. BuildingServicesScope also registers a drawing fake,
// so when both are alive the one created later receives the draws, and directions must be set on
// that one.
class UpperServicesScope {
public:
    // The fakes are declared ahead of the saved pointers, so they are constructed before these
    // setters publish them.
    UpperServicesScope()
        : old_staff_(SetBuildingStaff(&staff)),
          old_tables_(SetBuildingTables(&tables)),
          old_drawing_(SetBuildingDrawing(&drawing)) {}
    ~UpperServicesScope() {
        SetBuildingStaff(old_staff_);
        SetBuildingTables(old_tables_);
        SetBuildingDrawing(old_drawing_);
    }
    UpperServicesScope(const UpperServicesScope&) = delete;
    UpperServicesScope& operator=(const UpperServicesScope&) = delete;

    // The building's rotation, through its sprite's direction.
    void SetRotation(const Building& building, std::int32_t rotation) {
        // The entry belongs to the sprite the building holds now. Call this once the sprite
        // exists, and again if the building is given another one, since the rotation does not
        // follow the building.
        drawing.directions[building.sprite] = rotation;
    }

    FakeBuildingStaff staff;
    FakeBuildingTables tables;
    FakeBuildingDrawing drawing;

private:
    // Not owned; held so that the destructor can register them again.
    BuildingStaff* old_staff_;
    BuildingTables* old_tables_;
    BuildingDrawing* old_drawing_;
};

}  // namespace tdm::building::fakes
