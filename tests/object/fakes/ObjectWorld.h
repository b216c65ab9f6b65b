// A small world for the object core's tests: a 128 x 128 grid of 64-unit
// cells, a message handler, an object manager and every service fake,
// installed in the game context for the fixture's life and removed after.
// The factory table makes FakeObject for every class id except the movers'
// ids 3 (guests), 4, 6-13 and 19, which get FakeMover.
#pragma once

#include <memory>

#include "context/GameContext.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/MessageHandler.h"
#include "object/fakes/FakeBuildings.h"
#include "object/fakes/FakeObject.h"
#include "object/fakes/FakeSaveLoad.h"
#include "object/fakes/FakeMapView.h"
#include "object/fakes/FakeRenderer.h"
#include "object/fakes/FakeSprites.h"
#include "object/fakes/FakeWorld.h"

namespace tdm::object::fakes {

inline bool IsMoverClass(std::uint8_t class_id) {
    return class_id == 3 || class_id == 4 || (class_id >= 6 && class_id <= 13) || class_id == 19;
}

class ObjectWorld {
public:
    explicit ObjectWorld(bool with_grid = true) {
        for (std::uint8_t id = 1; id <= kMaxClassId; ++id) {
            SetObjectFactory(id, IsMoverClass(id) ? &FakeMover::Make : &FakeObject::Make);
        }
        if (with_grid) {
            grid = std::make_unique<Grid>(128, 128, 64);
            game::SetGrid(grid.get());
        }
        SetWorldServices(&world);
        SetWeatherServices(&weather);
        SetMapViewServices(&map_view);
        SetSpriteBankServices(&sprite_bank);
        SetRendererServices(&renderer);
        SetCursorServices(&cursor);
        SetBuildingServices(&buildings);
        SetSaveLoadServices(&save_load);
        handler = MessageHandler::Construct();
        manager = Manager::Construct();
    }
    ~ObjectWorld() {
        Manager::Destruct(std::move(manager));
        MessageHandler::Destruct(std::move(handler));
        SetWorldServices(nullptr);
        SetWeatherServices(nullptr);
        SetMapViewServices(nullptr);
        SetSpriteBankServices(nullptr);
        SetRendererServices(nullptr);
        SetCursorServices(nullptr);
        SetBuildingServices(nullptr);
        SetSaveLoadServices(nullptr);
        game::SetGrid(nullptr);
        for (std::uint8_t id = 1; id <= kMaxClassId; ++id) {
            SetObjectFactory(id, nullptr);
        }
    }
    ObjectWorld(const ObjectWorld&) = delete;
    ObjectWorld& operator=(const ObjectWorld&) = delete;

    // Creates an object as the world does: class id set right after.
    template <typename T = Base>
    T& Create(std::uint8_t class_id, const char* name = "object") {
        Base* object = manager->Create(name, class_id);
        object->SetType(class_id);
        return static_cast<T&>(*object);
    }

    std::unique_ptr<Grid> grid;
    FakeWorld world;
    FakeWeather weather;
    FakeMapView map_view;
    FakeSpriteBank sprite_bank;
    FakeRenderer renderer;
    FakeCursor cursor;
    FakeBuildings buildings;
    FakeSaveLoad save_load;
    std::unique_ptr<MessageHandler> handler;
    std::unique_ptr<Manager> manager;
};

}  // namespace tdm::object::fakes
