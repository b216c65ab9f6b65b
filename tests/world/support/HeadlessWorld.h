// A world built headless from the fixture pack (tests/fixtures/world_pack.py):
// the start-up steps a world needs (the pack root, the world-script, object
// script and feedback vocabularies, the game parameters), recording objects
// of every class, the fakes of the world's upper parts and services, GameRand
// seeded, stand-ins for the classes' creation steps, then World::Construct.
// Everything is put back when it goes.
//
// The working directory is the fixture's game directory while it lives,
// because the pack root is relative to it.
#pragma once

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/scenario/MapDocuments.h"
#include "content/tuning/GameParameters.h"
#include "context/GameContext.h"
#include "foundation/Fatal.h"
#include "foundation/GameRandom.h"
#include "object/Base.h"
#include "object/Manager.h"
#include "object/script/ObjectScript.h"
#include "world/World.h"
#include "world/WorldCreation.h"
#include "world/fakes/FakeWorldParts.h"
#include "world/managers/FeedbackManager.h"
#include "world/script/WorldScript.h"

namespace tdm::world::testing {

// A set-up step that failed: the fixture is unusable, so the run stops.
inline void Require(bool ok, const std::string& what) {
    if (!ok) {
        std::fprintf(stderr, "headless world set-up failed: %s\n", what.c_str());
        std::abort();
    }
}

// The game directory world_pack.py wrote (the build defines it).
inline std::filesystem::path WorldGameDir() { return TDM_WORLD_GAME_DIR; }

// A message an object received, as the object saw it.
struct Received {
    std::int32_t receiver = 0;
    std::int32_t sender = 0;
    std::int32_t type = 0;
    std::int32_t data = 0;
    float time = 0.0f;
};

inline std::vector<Received>& ReceivedMessages() {
    static std::vector<Received> received;
    return received;
}

// An object of any class: every state exists, and the messages it receives
// are recorded; a change-state message enters the state.
class HeadlessObject : public object::Base {
public:
    explicit HeadlessObject(const char* name) : Base(name) {}
    bool HasState(std::uint32_t) override { return true; }
    bool OnEnterState(std::uint32_t) override { return true; }
    bool OnExitState() override { return true; }
    bool Update() override { return true; }
    bool ReceiveMessage(const object::Message& message) override {
        ReceivedMessages().push_back({id, message.sender, message.type, message.data, message.time});
        if (message.type == object::kChangeState) {
            SetState(static_cast<std::uint32_t>(message.data));
        }
        return true;
    }

    static std::unique_ptr<object::Base> Make(const char* name) { return std::make_unique<HeadlessObject>(name); }
};

// The game parameters of a pack's rules/game_parameters.json, registered in
// the game context; `day_length` (when given) replaces the day length, and a
// negative one leaves it out.
class ScopedGameParameters {
public:
    explicit ScopedGameParameters(const std::filesystem::path& game_dir, std::optional<std::int32_t> day_length) {
        std::ifstream in(game_dir / "packs" / "base" / "rules" / "game_parameters.json");
        nlohmann::ordered_json document = nlohmann::ordered_json::parse(in);
        if (day_length.has_value()) {
            if (*day_length < 0) {
                document["parameters"].erase("day_length_in_seconds");
            } else {
                document["parameters"]["day_length_in_seconds"] = *day_length;
            }
        }
        const content::ParameterAllocator allocator{&foundation::FatalError, &std::malloc};
        std::string error;
        Require(content::ReadGameParameters(table_, document, allocator, error), error);
        previous_ = game::SetGameParameters(&table_);
    }
    ~ScopedGameParameters() {
        game::SetGameParameters(previous_);
        while (table_ != nullptr) {
            content::GameParameterSlot* next = table_->next;
            std::free(table_->text);
            std::free(table_);
            table_ = next;
        }
    }
    ScopedGameParameters(const ScopedGameParameters&) = delete;
    ScopedGameParameters& operator=(const ScopedGameParameters&) = delete;

private:
    content::GameParameterSlot* table_ = nullptr;
    content::GameParameterSlot** previous_ = nullptr;
};

// The working directory for as long as it lives.
class ScopedWorkingDirectory {
public:
    explicit ScopedWorkingDirectory(const std::filesystem::path& directory)
        : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(directory);
    }
    ~ScopedWorkingDirectory() { std::filesystem::current_path(previous_); }
    ScopedWorkingDirectory(const ScopedWorkingDirectory&) = delete;
    ScopedWorkingDirectory& operator=(const ScopedWorkingDirectory&) = delete;

private:
    std::filesystem::path previous_;
};

// Stand-ins for the classes' own creation steps, which their classes install
// in a game: scenery takes the payload's name as its name, the people,
// vehicles, sharks and performers stand at the payload's point. Scenery
// without a name keeps its key.
template <typename Payload>
void StandAtPayloadPoint(World&, object::Base& object, const void* payload) {
    const auto& creation = *static_cast<const Payload*>(payload);
    object.SetPositionXYZ(creation.x, creation.y, creation.z);
}

inline void NameAfterPayload(World&, object::Base& scenery, const void* payload) {
    const auto& creation = *static_cast<const SceneryCreation*>(payload);
    if (creation.name[0] != '\0') {
        std::memcpy(scenery.name, creation.name, sizeof creation.name);
    }
}

inline ClassCreator StandInCreator(std::uint8_t class_id) {
    switch (class_id) {
    case 1: return {.set_up = &NameAfterPayload};
    case 3: return {.set_up = &StandAtPayloadPoint<GuestCreation>};
    case 4: return {.set_up = &StandAtPayloadPoint<VehicleCreation>};
    case 10: return {.set_up = &StandAtPayloadPoint<BuilderCreation>};
    case 13: return {.set_up = &StandAtPayloadPoint<SharkCreation>};
    case 6: case 7: case 8: case 9: case 11: case 12: case 19:
        return {.set_up = &StandAtPayloadPoint<StaffCreation>};
    case 14: case 15: case 16: case 17: case 18: case 20:
        return {.set_up = &StandAtPayloadPoint<PerformerCreation>};
    default: return {};
    }
}

// The start-up steps and fakes; Build constructs a world (destroyed with this).
class HeadlessWorld {
public:
    struct Options {
        std::optional<std::int32_t> day_length;  // none: the pack's
        bool fake_parts = true;
        bool fake_services = true;
        std::uint32_t seed = 1;
    };

    HeadlessWorld() : HeadlessWorld(Options{}) {}
    explicit HeadlessWorld(const Options& options)
        : directory_(WorldGameDir()), parameters_(WorldGameDir(), options.day_length) {
        content::SetPackRootDirectory(WorldGameDir());
        Require(WorldScript::LoadVocabulary(WorldGameDir()), "the world-script vocabulary");
        Require(script_program::ObjectScript::LoadVocabulary(WorldGameDir()), "the object-script vocabulary");
        Require(FeedbackManager::LoadVocabulary(WorldGameDir()), "the feedback vocabulary");
        for (std::uint8_t class_id = 1; class_id <= object::kMaxClassId; ++class_id) {
            object::SetObjectFactory(class_id, &HeadlessObject::Make);
            previous_creators_[class_id] = SetClassCreator(class_id, StandInCreator(class_id));
        }
        if (options.fake_parts) {
            parts_.emplace();
        }
        if (options.fake_services) {
            services_.emplace();
        }
        foundation::GameSrand(options.seed);
        CallLog().clear();
        ReceivedMessages().clear();
    }
    ~HeadlessWorld() {
        World::Destruct(world_);
        for (std::uint8_t class_id = 1; class_id <= object::kMaxClassId; ++class_id) {
            object::SetObjectFactory(class_id, nullptr);
            SetClassCreator(class_id, previous_creators_[class_id]);
        }
    }
    HeadlessWorld(const HeadlessWorld&) = delete;
    HeadlessWorld& operator=(const HeadlessWorld&) = delete;

    World& Build(const char* scenario, bool loading = false) {
        world_ = World::Construct(nullptr, nullptr, scenario, loading);
        return *world_;
    }
    World& world() { return *world_; }
    // One frame of the in-game state: the tick, the draw and the overlays.
    void Frame() {
        world_->Update();
        world_->Draw();
        world_->DrawObjectOverlays();
    }
    // Destroys the world now (the part deleter sees it).
    void Destroy() { World::Destruct(std::exchange(world_, nullptr)); }
    ScopedFakeServices& services() { return *services_; }

private:
    ScopedWorkingDirectory directory_;
    ScopedGameParameters parameters_;
    std::optional<ScopedFakeParts> parts_;
    std::optional<ScopedFakeServices> services_;
    World* world_ = nullptr;
    std::array<ClassCreator, object::kMaxClassId + 1> previous_creators_{};
};

}  // namespace tdm::world::testing
