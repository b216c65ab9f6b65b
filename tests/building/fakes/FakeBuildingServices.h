// The services above the buildings, recording what the buildings ask of
// them, and a scope that registers them (with the object core's sprite bank
// and world clock fakes) and puts the previous ones back. The construction
// manager answers from the job sets a test fills.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "building/Building.h"
#include "building/BuildingDrawServices.h"
#include "building/BuildingSelectionServices.h"
#include "building/BuildingServices.h"
#include "building/fakes/FakeBuildingUpper.h"
#include "object/WorldServices.h"
#include "object/fakes/FakeSprites.h"
#include "object/fakes/FakeWorld.h"

namespace tdm::building::fakes {

class FakeBuildingSound : public BuildingSound {
public:
    void StartObjectLoop(Building& building) override { calls.emplace_back("start", building.id); }
    void StopObjectLoop(Building& building) override { calls.emplace_back("stop", building.id); }
    void StartLoop(std::string_view sound, std::int32_t owner, float volume, bool loop) override {
        // The volume is stored as whole tenths, which keeps float formatting out of the expected
        // strings. Adding 0.5 before the cast rounds a non-negative volume to the nearest tenth:
        // 0.25 gives 2.5 + 0.5 = 3, so a looping "surf" for owner 12 is recorded as "start surf 12
        // 3 loop".
        loops.push_back("start " + std::string(sound) + " " + std::to_string(owner) + " " +
                        std::to_string(static_cast<int>(volume * 10.0f + 0.5f)) + (loop ? " loop" : " once"));
    }
    void StopLoop(std::int32_t owner) override { loops.push_back("stop " + std::to_string(owner)); }

    std::vector<std::pair<std::string, std::int32_t>> calls;  // scripted loops: (start|stop, building id)
    std::vector<std::string> loops;  // "start <sound> <owner> <volume x 10> loop|once", "stop <owner>"
};

class FakeBuildingSprites : public BuildingSprites {
public:
    struct Call {
        std::string what;  // "type", "rate", "direction"
        std::string sprite;
        std::int32_t value = 0;
        // Equality covers all three fields, so a test can compare the whole call list with an
        // expected one.
        friend bool operator==(const Call&, const Call&) = default;
    };
    void SetAnimationType(object::SpriteInstance& instance, std::int32_t type) override {
        calls.push_back({"type", Name(instance), type});
    }
    void SetFrameRate(object::SpriteInstance& instance, std::int32_t rate) override {
        calls.push_back({"rate", Name(instance), rate});
    }
    void SetDirection(object::SpriteInstance& instance, std::int32_t direction) override {
        calls.push_back({"direction", Name(instance), direction});
    }
    // The layers listed for the instance's sprite name.
    std::int32_t FindLayer(const object::SpriteInstance& instance, std::string_view layer) const override {
        // The lookup goes by sprite name, so instances that share a name share their layers. The
        // match is exact and the first one wins: with {"base", "roof"} listed, "roof" gives 1,
        // while an unlisted layer or sprite gives -1.
        const auto found = layers.find(Name(instance));
        if (found != layers.end()) {
            for (std::size_t i = 0; i < found->second.size(); ++i) {
                if (found->second[i] == layer) {
                    return static_cast<std::int32_t>(i);
                }
            }
        }
        return -1;
    }
    // An animation's frames are its offset pairs.
    std::int32_t FrameCount(const object::SpriteInstance& instance, std::int32_t animation) const override {
        const auto& animations = Fake(instance).animations;
        // An index outside the animation list, negative ones included, counts as zero frames
        // instead of reading past the vector.
        return animation >= 0 && static_cast<std::size_t>(animation) < animations.size()
                   ? static_cast<std::int32_t>(animations[static_cast<std::size_t>(animation)].offsets.size())
                   : 0;
    }

    std::vector<Call> calls;
    std::map<std::string, std::vector<std::string>> layers;  // by sprite name

private:
    static const object::fakes::FakeSpriteInstance& Fake(const object::SpriteInstance& instance) {
        // The cast is unchecked, so each instance handed to this fake must really be a
        // FakeSpriteInstance, such as the fake sprite bank deals in.
        return static_cast<const object::fakes::FakeSpriteInstance&>(instance);
    }
    static std::string Name(const object::SpriteInstance& instance) { return Fake(instance).name; }
};

// The start, set-up and hoarding calls are only logged: they do not touch the job sets, the
// progress maps or the builder count. A test that wants a building to be under construction after
// StartConstruction must add its id to build_jobs itself.
class FakeBuildingConstruction : public BuildingConstruction {
public:
    std::int32_t CountAvailableBuilders() const override { return builders; }
    void StartConstruction(std::int32_t building) override { Record("start-construction", building); }
    void StartDemolition(std::int32_t building) override { Record("start-demolition", building); }
    void SetUpConstructionWork(std::int32_t building) override { Record("construction-work", building); }
    void SetUpDemolitionWork(std::int32_t building) override { Record("demolition-work", building); }
    void PlaceNextHoarding(std::int32_t building) override { Record("hoarding", building); }
    bool IsUnderConstruction(std::int32_t building) const override { return build_jobs.count(building) != 0; }
    bool IsUnderDemolition(std::int32_t building) const override { return demolish_jobs.count(building) != 0; }
    bool IsJobStarted(std::int32_t building) const override { return started.count(building) != 0; }
    // Unlike the logged calls, this one changes state, which IsJobStarted then reports, and leaves
    // no entry in calls. Setting the same flag twice has no further effect, since the ids are kept
    // in a set.
    void SetJobStarted(std::int32_t building, bool flag) override {
        if (flag) {
            started.insert(building);
        } else {
            started.erase(building);
        }
    }
    float Progress(std::int32_t building) const override {
        const auto found = progress.find(building);
        // A building without an entry reads as finished, so tests that do not care about progress
        // need not set any.
        return found != progress.end() ? found->second : 1.0f;
    }
    // The demolition's own progress where one is given, else Progress.
    float DemolitionProgress(std::int32_t building) const override {
        const auto found = demolition_progress.find(building);
        // Presence decides, not the value: with progress 0.4 for building 7 and no demolition
        // entry the answer is 0.4, but a demolition entry of 0 is returned as 0.
        return found != demolition_progress.end() ? found->second : Progress(building);
    }

    std::int32_t builders = 1;
    std::set<std::int32_t> build_jobs;
    std::set<std::int32_t> demolish_jobs;
    std::set<std::int32_t> started;
    std::map<std::int32_t, float> progress;  // by building; 1 when absent
    std::map<std::int32_t, float> demolition_progress;  // by building; Progress when absent
    std::vector<std::string> calls;  // "<what> <building id>"

private:
    // The inner parentheses make the first sum a std::string; two plain character pointers could
    // not be added. Record("hoarding", 12) appends "hoarding 12".
    void Record(const char* what, std::int32_t building) { calls.push_back(what + (" " + std::to_string(building))); }
};

// The GUI as a selected building sees it: records the dialogs opened and the
// camera moves; the screen is 800 x 600 at zoom 2.
class FakeBuildingSelection : public BuildingSelection {
public:
    void OpenDialog(const char* dialog, std::int32_t owner) override { dialogs.emplace_back(dialog, owner); }
    void ResetTrackedItem() override { ++resets; }
    std::uint32_t ScreenWidth() const override { return 800; }
    std::uint32_t ScreenHeight() const override { return 600; }
    float ZoomScale() const override { return 2.0f; }
    // Targets are kept in call order, and a repeated target is stored again, so the vector's size
    // is also the number of camera moves asked for.
    void SetCameraTarget(std::int32_t x, std::int32_t y) override { targets.emplace_back(x, y); }
    void StopScroll() override { ++stops; }

    std::vector<std::pair<std::string, std::int32_t>> dialogs;  // dialog, owner
    std::vector<std::pair<std::int32_t, std::int32_t>> targets;
    int resets = 0;
    int stops = 0;
};

// Registers a construction manager fake for a test's life.
class ConstructionScope {
public:
    // The fake is declared before old_, so it is fully constructed by the time its address is
    // registered. Inside a BuildingServicesScope this scope takes over the construction slot, and
    // the outer fake returns when it ends.
    ConstructionScope() : old_(SetBuildingConstruction(&fake)) {}
    ~ConstructionScope() { SetBuildingConstruction(old_); }
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;
    FakeBuildingConstruction fake;

private:
    BuildingConstruction* old_;
};

// Registers the fakes for its lifetime.
class BuildingServicesScope {
public:
    // Members are initialised in declaration order, so the fakes exist before the setters in this
    // list publish their addresses. The setters hand back the previous service, which is kept for
    // the destructor.
    BuildingServicesScope()
        : old_sound_(SetBuildingSound(&sound)),
          old_sprites_(SetBuildingSprites(&sprites)),
          old_construction_(SetBuildingConstruction(&construction)),
          old_drawing_(SetBuildingDrawing(&drawing)),
          old_selection_(SetBuildingSelection(&selection)),
          old_bank_(object::GetSpriteBankServices()),
          old_world_(object::GetWorldServices()) {
        // The old bank and world were read in the initialiser list, before these calls replace
        // them. Reading them afterwards would save the fakes' own addresses, and the destructor
        // would then leave pointers to dead objects registered.
        object::SetSpriteBankServices(&bank);
        object::SetWorldServices(&world);
    }
    // The body runs before the members are destroyed, so the slots stop pointing at the fakes
    // while those are still alive.
    ~BuildingServicesScope() {
        SetBuildingSound(old_sound_);
        SetBuildingSprites(old_sprites_);
        SetBuildingConstruction(old_construction_);
        SetBuildingDrawing(old_drawing_);
        SetBuildingSelection(old_selection_);
        object::SetSpriteBankServices(old_bank_);
        object::SetWorldServices(old_world_);
    }
    // A copy would hold fakes that were not registered, yet its destructor would restore the slots
    // a second time.
    BuildingServicesScope(const BuildingServicesScope&) = delete;
    BuildingServicesScope& operator=(const BuildingServicesScope&) = delete;

    FakeBuildingSound sound;
    FakeBuildingSprites sprites;
    FakeBuildingConstruction construction;
    FakeBuildingDrawing drawing;  // the directions the sprites show
    FakeBuildingSelection selection;
    object::fakes::FakeSpriteBank bank;
    object::fakes::FakeWorld world;

private:
    // Borrowed pointers, kept just to be put back; the scope does not delete them.
    BuildingSound* old_sound_;
    BuildingSprites* old_sprites_;
    BuildingConstruction* old_construction_;
    BuildingDrawing* old_drawing_;
    BuildingSelection* old_selection_;
    object::SpriteBankServices* old_bank_;
    object::WorldServices* old_world_;
};

}  // namespace tdm::building::fakes
