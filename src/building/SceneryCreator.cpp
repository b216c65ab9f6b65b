// The scenery class's place in the game: the object factory of class 1, the
// world's class-1 creator, the answers the object core, the managers and the
// weather ask of scenery, the slots of the services above it and the
// self-test drive of its actions.
#include <memory>
#include <utility>
#include <vector>

#include "building/Scenery.h"
#include "building/SceneryRecordRow.h"
#include "building/SceneryServices.h"
#include "content/SceneryDefinition.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "object/Manager.h"
#include "object/SceneryServices.h"
#include "weather/WeatherServices.h"
#include "world/WorldCreation.h"
#include "world/managers/ManagerScenery.h"

namespace tdm::building {

namespace {

// Borrowed, not owned, and null until an owner registers its service. Access is unguarded, so it
// stays on the main thread.
SceneryView* g_view = nullptr;
SceneryPeople* g_people = nullptr;
// Raised only while DriveActions runs; scenery code reads it through SceneryDriveRunning.
bool g_drive_running = false;

std::unique_ptr<object::Base> MakeScenery(const char* name) { return std::make_unique<Scenery>(name); }

// The payload arrives untyped, and the cast holds only because this function sits in the class-1
// creator row: whatever creates class 1 must pass a SceneryCreation. A null payload leaves the
// object as constructed.
void SetUp(world::World&, object::Base& object, const void* payload) {
    if (Scenery* scenery = AsScenery(&object); scenery != nullptr && payload != nullptr) {
        SetUpCreatedScenery(*scenery, *static_cast<const world::SceneryCreation*>(payload));
    }
}

float ScenicRating(const object::Base& object) {
    const Scenery* scenery = AsScenery(&object);
    return scenery != nullptr ? scenery->Definition().rating : 0.0f;
}

// Builds a fresh list on each call, so a loop over it is not upset when the manager's own list
// changes. The pointers are borrowed and must not outlive their objects. Removed scenery (state 3)
// that the manager still lists is included; without a manager the list is empty.
std::vector<Scenery*> LiveScenery() {
    std::vector<Scenery*> result;
    if (const object::Manager* objects = game::GetObjectManager(); objects != nullptr) {
        for (object::Base* object : objects->GetObjectsOfType(object::kSceneryClass)) {
            if (Scenery* scenery = AsScenery(object); scenery != nullptr) {
                result.push_back(scenery);
            }
        }
    }
    return result;
}

// The object core's questions.
class CoreAnswers final : public object::SceneryServices {
public:
    void ForEachStandingScenery(const std::function<void(const object::BurnedScenery&)>& visit) override {
        for (const Scenery* scenery : LiveScenery()) {
            // LiveScenery does not filter by state, so removed scenery has to be left out here.
            if (scenery->state != 3) {
                visit({scenery->screen_rect, scenery->sprite, scenery->pos});
            }
        }
    }
    object::WorldPoint GetUsePoint(const object::Base& object) const override {
        const Scenery* scenery = AsScenery(&object);
        return scenery != nullptr ? scenery->GetUsePoint() : object.GetPosition();
    }
};

// The managers' questions.
class ManagerAnswers final : public world::ManagerScenery {
public:
    bool IsVandalised(const object::Base& object) const override {
        const Scenery* scenery = AsScenery(&object);
        return scenery != nullptr && scenery->vandalised;
    }
    // Writes the flag alone, whereas the weather's route below runs the whole Scenery::Vandalise
    // step.
    void SetVandalised(object::Base& object, bool vandalised) override {
        if (Scenery* scenery = AsScenery(&object); scenery != nullptr) {
            scenery->vandalised = vandalised;
        }
    }
    bool NeedsWatering(const object::Base& object) const override {
        const Scenery* scenery = AsScenery(&object);
        return scenery != nullptr && scenery->Definition().water != 0;
    }
};

// The weather's lightning.
class WeatherAnswers final : public weather::WeatherScenery {
public:
    bool Repairable(const object::Base& object) const override {
        const Scenery* scenery = AsScenery(&object);
        return scenery != nullptr && scenery->Definition().repair != 0;
    }
    void Vandalise(object::Base& object) override {
        if (Scenery* scenery = AsScenery(&object); scenery != nullptr) {
            scenery->Vandalise();
        }
    }
};

// Each name must be one that Scenery::GetVariableText knows, because an unknown name ends the
// program.
constexpr const char* kDialogTexts[] = {"BIN_LITTER", "BI_CALL_CLEANER_STATE", "BI_CALL_MECHANIC_STATE",
                                        "SCENERY_REPAIRSTATUS", "SCENERY_CLEANINGSTATUS"};

// The drive of "objects.scenery-actions": a private copy of every live
// scenery runs the selection with each pair of flags, every dialog text and
// the vandalism, `repeat` times, with the drive flag set.
void DriveActions(std::int32_t repeat) {
    // Must be up before the first action, otherwise the copies would open real dialogs, move the
    // camera and post vandalism messages. With repeat 2 and three live sceneries the loops make 6
    // copies, 24 selections and 30 texts; a repeat of 0 or less does nothing.
    g_drive_running = true;
    for (std::int32_t round = 0; round < repeat; ++round) {
        for (const Scenery* live : LiveScenery()) {
            // Built from the catalogue key, since the constructor looks the definition up by it;
            // the Base name is set separately because it may differ. Members not copied below keep
            // their constructed values, and the copy dies at the end of each pass.
            Scenery copy(live->kind_name);
            copy.SetName(live->name);
            copy.items = live->items;
            copy.vandalised = live->vandalised;
            copy.pos = live->pos;
            for (const bool open : {false, true}) {
                for (const bool centre : {false, true}) {
                    copy.OnSelect(open, centre);
                }
            }
            char16_t text[256] = {};
            for (const char* variable : kDialogTexts) {
                copy.GetVariableText(variable, text);
            }
            // Comes last so that the selections and texts see the condition taken from the live
            // scenery.
            copy.Vandalise();
        }
    }
    // Any early exit added above must lower the flag too, or real selection and vandalism stay
    // muted.
    g_drive_running = false;
}

}  // namespace

bool SceneryDriveRunning() { return g_drive_running; }

SceneryView* GetSceneryView() { return g_view; }
// Returns the replaced pointer so that a caller can put it back later; passing null unregisters
// the service.
SceneryView* SetSceneryView(SceneryView* services) { return std::exchange(g_view, services); }
SceneryPeople* GetSceneryPeople() { return g_people; }
SceneryPeople* SetSceneryPeople(SceneryPeople* services) { return std::exchange(g_people, services); }

void InstallSceneryClass() {
    object::SetObjectFactory(object::kSceneryClass, &MakeScenery);
    InstallSceneryRecordRow();
    // The row is read, changed and written back, so its fields other than these two keep their
    // values.
    world::ClassCreator creator = world::GetClassCreator(object::kSceneryClass);
    creator.set_up = &SetUp;
    creator.scenic_rating = &ScenicRating;
    world::SetClassCreator(object::kSceneryClass, creator);
    // Static because the registries keep the addresses passed below. The objects hold no state,
    // and a second call registers the same ones again.
    static CoreAnswers core;
    static ManagerAnswers managers;
    static WeatherAnswers weather_answers;
    object::SetSceneryServices(&core);
    world::SetManagerScenery(&managers);
    weather::SetWeatherScenery(&weather_answers);
    foundation::SetCounterDriver("objects.scenery-actions", &DriveActions);
}

}  // namespace tdm::building
