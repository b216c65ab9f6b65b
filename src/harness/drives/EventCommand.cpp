// The event and save command handler.
#include "harness/drives/EventCommand.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "building/Building.h"
#include "building/BuildingEvents.h"
#include "content/WorldParams.h"
#include "context/GameContext.h"
#include "foundation/AsciiCase.h"
#include "foundation/Log.h"
#include "foundation/PlatformServices.h"
#include "harness/drives/EventState.h"
#include "harness/drives/SaveCommands.h"
#include "harness/runner/Dispatcher.h"
#include "harness/world/WorldCommand.h"
#include "object/Manager.h"
#include "object/Message.h"
#include "object/MessageHandler.h"
#include "object/SpriteInstance.h"
#include "render/map/MapView.h"
#include "staff/ConstructionManager.h"
#include "world/World.h"

namespace tdm::test {

namespace {

// Runs the event and save commands of a script against the stage building and waits for event
// states. EventCommand tries the save and load commands first, as they need no world, then those
// that need only a world, and passes the rest to StageCommand, which needs a stage with events. A
// stage command ends with a line on the event state unless StageCommand returns false. Number
// words go through Numbers or the optional-returning converters, so a bad word is logged and
// nothing is thrown. EventAwait is called repeatedly and keeps its start time in `await_start`
// between calls.
constexpr std::array<std::string_view, 25> kOwnNames{
    "event-build",        "event-state",   "hour",          "event-guests",
    "event-slot",         "save-panel",    "save-confirm",  "load-slot",
    "convert-save",       "load-tdm-save", "save-tdm",      "event-expect",
    "event-load-index",   "event-focus",   "event-tick",    "event-select",
    "event-rotate",       "event-cancel",  "event-advance", "event-visible",
    "event-check-actors", "event-delay",   "event-open",    "event-normalize",
    "event-synthetic"};
constexpr std::int32_t kSyntheticLimit = 19;
// The synthetic event takes the last of these entries, index 19, so the limit above is the highest
// count that leaves that index free.
constexpr std::size_t kSyntheticEntries = 20;
constexpr std::int32_t kShowStartsType = 58;
constexpr float kFocusLeft = 400.0f;
constexpr float kFocusUp = 450.0f;

// The in-progress await's steady-clock start; 0 for none.
std::int32_t await_start = 0;

bool IsOwnName(std::string_view name) {
    for (const std::string_view own : kOwnNames) {
        if (own == name) {
            return true;
        }
    }
    return false;
}

// The standard signed conversion (leading blanks, a sign, digits; the rest
// ignored); nothing without digits or outside 32 bits.
std::optional<std::int32_t> WholeNumber(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    // Where long has 64 bits, ERANGE alone would let 3000000000 through, and the cast would change
    // it; the explicit bounds catch it.
    if (end == begin || errno == ERANGE || value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

std::optional<float> DecimalNumber(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    // Only the leading number counts, so "7.5h" reads as 7.5. The conversion also accepts "nan"
    // and "inf", and no range is checked here: a caller that needs a range must test for it, as
    // ChangeHour does.
    const float value = std::strtof(begin, &end);
    if (end == begin) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::uint32_t> UnsignedNumber(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(begin, &end, 10);
    // strtoull accepts a minus sign and negates in 64 bits: "-1" becomes the largest 64-bit value,
    // which the upper bound turns away.
    if (end == begin || errno == ERANGE || value > UINT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

// The number words of one command: the first that does not read is
// reported once ("bad number") and the command does nothing.
class Numbers {
public:
    explicit Numbers(std::string_view name) : name_(name) {}
    std::int32_t Whole(const std::string& word) { return Take(WholeNumber(word), word); }
    float Decimal(const std::string& word) { return Take(DecimalNumber(word), word); }
    std::uint32_t Unsigned(const std::string& word) { return Take(UnsignedNumber(word), word); }
    [[nodiscard]] bool ok() const { return ok_; }

private:
    template <typename T>
    T Take(const std::optional<T>& value, const std::string& word) {
        // A bad word yields zero and not an exit, so callers must ask ok() before they act on the
        // values. Once `ok_` is false, later bad words of the same command stay silent.
        if (!value && ok_) {
            ok_ = false;
            LogHandlerFailure(name_ + ": bad number '" + word + "'");
        }
        return value.value_or(T{});
    }
    std::string name_;
    bool ok_ = true;
};

void LogContract(bool passed, std::string_view label) {
    const std::string text(label);
    foundation::LogPrint("autotest: %s events contract %s", passed ? "PASS" : "FAILED", text.c_str());
}

std::int32_t SteadyNow() {
    return static_cast<std::int32_t>(foundation::SteadyMillis());
}

bool StageName(const building::Building& b) {
    const std::string_view name(b.name, ::strnlen(b.name, sizeof b.name));
    return name.size() == 5 && foundation::EqualsIgnoringAsciiCase(name, "STAGE");
}

void SetHour(world::World& world, const std::string& word) {
    const std::optional<float> hour = DecimalNumber(word);
    if (!hour) {
        LogHandlerFailure("hour: bad number '" + word + "'");
        return;
    }
    // The new clock is worked out completely from the old one before either field is written. An
    // hour outside the day changes nothing and logs nothing; the day number is never written.
    const std::optional<HourChange> change =
        ChangeHour(world.clock.game_day, world.clock.day_time, world.clock.game_time, *hour);
    if (!change) {
        return;
    }
    world.clock.game_time = change->game_time;
    world.clock.day_time = *hour;
    foundation::LogPrint("autotest: hour %.3f dayLength=%.3f", static_cast<double>(*hour),
                         static_cast<double>(change->day_length));
}

void BuildStage(const std::vector<std::string>& args) {
    Numbers numbers("event-build");
    const std::int32_t x = numbers.Whole(args[0]);
    const std::int32_t y = numbers.Whole(args[1]);
    if (!numbers.ok()) {
        return;
    }
    // EventCommand comes here only while no stage exists. When no building results, the command
    // ends without a log line of its own.
    building::Building* stage = building::AsBuilding(SpawnBuilding("STAGE", x, y, 0));
    if (stage == nullptr) {
        return;
    }
    FinishStage(*stage);
    foundation::LogPrint("autotest: event-build id=%d", stage->id);
}

// The definition index of a name (the last match), or -1.
std::int32_t DefinitionIndex(const content::WorldParams& params, std::string_view name) {
    std::int32_t index = -1;
    // The bound is the smaller of the declared count and the entries really held, with a negative
    // count taken as 0, so the loop stays inside the list.
    const auto count = std::min<std::size_t>(static_cast<std::size_t>(std::max(params.event_count, 0)),
                                             params.events.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (params.events[i].key.size() == name.size() &&
            foundation::EqualsIgnoringAsciiCase(params.events[i].key, name)) {
            index = static_cast<std::int32_t>(i);
        }
    }
    return index;
}

// False when the command ends without the state line.
bool SelectEvent(std::string_view name, building::BuildingEvents& events,
                 const std::vector<std::string>& args) {
    Numbers numbers(name);
    const std::int32_t slot = numbers.Whole(args[0]);
    if (!numbers.ok()) {
        return false;
    }
    content::WorldParams* params = content::WorldParams::Get();
    // Without world parameters the check is logged as failed, but the result is true and the state
    // line still follows. A bad slot or an unknown event name below ends the same way.
    if (params == nullptr) {
        LogContract(false, "event-select arguments");
        return true;
    }
    std::int32_t index = DefinitionIndex(*params, args[1]);
    if (name == "event-synthetic") {
        // A successful synthetic event raises the count to 20, so another one is refused here for
        // as long as the parameters keep that count.
        if (params->event_count >= kSyntheticLimit) {
            LogContract(false, "synthetic event capacity");
            return false;
        }
        // Must come before the copy: it makes entries 0 and 19 exist, and the references used
        // below stay valid because the list does not grow again. Entries it adds between the old
        // end and 19 are default ones.
        params->events.resize(kSyntheticEntries);
        params->events[kSyntheticEntries - 1] = params->events[0];
        params->events[kSyntheticEntries - 1].key = args[1];
        // Replaces the index found by name above, so the synthetic entry is used even when another
        // definition has the same key.
        index = static_cast<std::int32_t>(kSyntheticEntries - 1);
        // Every lookup of a definition is bounded by the count, so the
        // count takes in entry 19: a slot showing it must stay readable.
        params->event_count = static_cast<std::int32_t>(kSyntheticEntries);
    }
    if (slot < 0 || slot > 2 || index == -1) {
        LogContract(false, "event-select arguments");
        return true;
    }
    events.SetSlotEvent(slot, index);
    // ExpectMatches looks at the current slot, so later expectations and awaits apply to the slot
    // chosen here.
    events.current_slot = slot;
    return true;
}

void EndShow(std::string_view name, building::Building& stage, const std::vector<std::string>& args) {
    // Cancel may run under a different closed flag, but only for the length of the call:
    // "event-cancel 1" sets the flag, cancels, and the last line puts the former value back, over
    // anything written to it meanwhile.
    const bool closed_before = stage.user_closed;
    if (name == "event-cancel" && args.size() == 1) {
        // These numbers are separate from those of StageCommand, so a bad flag is logged and
        // cancels nothing, yet the state line still follows. The return comes before the flag is
        // changed, so nothing needs restoring.
        Numbers numbers(name);
        const std::int32_t flag = numbers.Whole(args[0]);
        if (!numbers.ok()) {
            return;
        }
        stage.user_closed = flag != 0;
    }
    if (name == "event-cancel") {
        stage.events->Cancel();
    } else {
        stage.events->FinishShow();
    }
    stage.user_closed = closed_before;
}

// The delayed-message check: the record takes the receiver of the last copy
// queued, as a record written per member would end.
void DelayCheck(building::BuildingEvents& events, float time) {
    object::Message message;
    message.sender = events.building_id;
    // The value -1 stands for "nobody" and survives when no message is queued, which is the
    // expected outcome for an empty audience.
    message.receiver = -1;
    message.type = kShowStartsType;
    object::MessageHandler* handler = game::GameContext::Get().messages;
    // The queue may already hold messages of others. Only growth past this size shows that
    // MessageAudience queued something, and only then is the last entry's receiver taken.
    const std::size_t queued = handler != nullptr ? handler->delayed().size() : 0;
    events.MessageAudience(message, time);
    if (handler != nullptr && handler->delayed().size() > queued) {
        message.receiver = handler->delayed().back().receiver;
    }
    const building::BuildingEvents::EventSlot& slot = events.Current();
    const std::int32_t g = slot.audience_count;
    bool passed = false;
    if (g == 0) {
        passed = message.receiver == -1;
    } else if (g > 0 && static_cast<std::size_t>(g) <= slot.audience.size()) {
        passed = message.receiver == slot.audience[static_cast<std::size_t>(g - 1)];
    }
    LogContract(passed, "delayed-message-receiver-mutation");
}

void CheckActors(building::BuildingEvents& events, const std::vector<std::string>& args, Numbers& numbers) {
    const std::uint32_t count = numbers.Unsigned(args[0]);
    if (!numbers.ok()) {
        return;
    }
    const building::BuildingEvents::EventSlot& slot = events.Current();
    bool ok = slot.performers.size() == count;
    object::Manager* objects = game::GetObjectManager();
    // The class and visibility words are read only inside the loop: with no performers and an
    // expected count of 0 the check passes without looking at them. A wrong count skips them as
    // well.
    for (const std::int32_t id : slot.performers) {
        if (!ok) {
            break;
        }
        const std::int32_t class_id = numbers.Whole(args[1]);
        const std::int32_t visible = numbers.Whole(args[2]);
        // `numbers` belongs to StageCommand, so a bad word here also makes that function return
        // false and drops the state line.
        if (!numbers.ok()) {
            return;
        }
        const object::Base* object = objects != nullptr ? objects->FindById(id) : nullptr;
        // Every performer must have the same class and visibility. Visibility is compared as 0 or
        // 1, so an expected value of 2 matches none.
        ok = object != nullptr && object->type == class_id && (object->visible ? 1 : 0) == visible;
    }
    LogContract(ok, "actors-count-type-visibility");
}

// The table of commands on the stage's events; false when the command ends
// without the state line.
bool StageCommand(std::string_view name, building::Building& stage, const std::vector<std::string>& args) {
    building::BuildingEvents& events = *stage.events;
    const std::size_t n = args.size();
    // A name without a branch, such as event-state, or one with an unexpected number of arguments,
    // falls through to the end, where ok() is still true. The command then does nothing except let
    // EventCommand log the event state.
    Numbers numbers(name);
    if (name == "event-normalize" && n == 0) {
        for (building::BuildingEvents::EventSlot& slot : events.slots) {
            // Only the counters are cleared; the performer and audience lists keep their entries,
            // and ExpectMatches goes by the size of those lists.
            slot.performer_count = 0;
            slot.audience_count = 0;
        }
        NormalizeJobPoints(stage.id);
    } else if ((name == "event-select" || name == "event-synthetic") && n == 2) {
        return SelectEvent(name, events, args);
    } else if (name == "event-rotate" && n == 1) {
        const std::int32_t dir = numbers.Whole(args[0]);
        if (!numbers.ok()) {
            return false;
        }
        // A stage without a sprite counts as having no directions, so every direction is refused
        // and the sprite is not touched below.
        const std::int32_t directions = stage.sprite != nullptr ? stage.sprite->DirectionCount() : 0;
        if (dir < 0 || dir >= directions) {
            LogHandlerFailure("event-rotate: direction " + args[0] + " outside the stage sprite's " +
                              std::to_string(directions));
        } else {
            stage.sprite->SetDirectionClamped(dir);
        }
    } else if (name == "event-visible" && n == 1) {
        const std::int32_t v = numbers.Whole(args[0]);
        if (!numbers.ok()) {
            return false;
        }
        if (v != 0) {
            events.ShowPerformers();
        } else {
            events.HidePerformers();
        }
    } else if (name == "event-cancel" && n <= 1) {
        EndShow(name, stage, args);
    } else if (name == "event-advance") {
        EndShow(name, stage, args);
    } else if (name == "event-open" && n == 1) {
        const std::int32_t v = numbers.Whole(args[0]);
        if (!numbers.ok()) {
            return false;
        }
        if (v != 0) {
            stage.Open();
        } else {
            stage.Close();
        }
    } else if (name == "event-delay" && n == 1) {
        const float time = numbers.Decimal(args[0]);
        if (!numbers.ok()) {
            return false;
        }
        DelayCheck(events, time);
    } else if (name == "event-check-actors" && n == 3) {
        CheckActors(events, args, numbers);
    } else if (name == "event-tick" && n == 0) {
        events.Tick();
    } else if (name == "event-focus") {
        if (render::MapView* view = game::GetMapView(); view != nullptr) {
            // The position loses its fraction before the offsets are taken away: a stage at
            // (1000.7, 900.2) gives the target (600, 450).
            view->SetCameraTarget(static_cast<float>(static_cast<std::int32_t>(stage.pos.x)) - kFocusLeft,
                                  static_cast<float>(static_cast<std::int32_t>(stage.pos.y)) - kFocusUp);
        }
    } else if (name == "event-guests" && n == 1) {
        const std::int32_t count = numbers.Whole(args[0]);
        if (!numbers.ok()) {
            return false;
        }
        object::Manager* objects = game::GetObjectManager();
        // A copy of the list, so the loop does not depend on what AddAudience does to the
        // manager's own list.
        const std::vector<object::Base*> guests =
            objects != nullptr ? objects->guests() : std::vector<object::Base*>{};
        // The count covers list entries, empty ones included: 5 with one empty entry among the
        // first five adds four guests. A count beyond the list stops at its end, and a negative
        // one adds nobody.
        for (std::int32_t i = 0; i < count && static_cast<std::size_t>(i) < guests.size(); ++i) {
            if (guests[static_cast<std::size_t>(i)] != nullptr) {
                events.AddAudience(guests[static_cast<std::size_t>(i)]->id);
            }
        }
    } else if (name == "event-expect" && n == 4) {
        // A mismatch is a result and is logged as FAILED, followed by the state line; an
        // unreadable word has already been logged and ends the command without either.
        const std::optional<bool> matches = ExpectMatches(events, args);
        if (!matches) {
            return false;
        }
        foundation::LogPrint("autotest: %s event-expect", *matches ? "PASS" : "FAILED");
    } else if (name == "event-slot" && n == 3) {
        const std::int32_t slot = numbers.Whole(args[0]);
        const float start = numbers.Decimal(args[1]);
        const float duration = numbers.Decimal(args[2]);
        if (!numbers.ok()) {
            return false;
        }
        // Another slot number is passed over without a message, and the state line still follows.
        if (slot >= 0 && slot <= 2) {
            events.slots[static_cast<std::size_t>(slot)].start = start;
            events.slots[static_cast<std::size_t>(slot)].duration = duration;
        }
    }
    return numbers.ok();
}

// The save and load commands that need no world; false when the name and
// argument count are none of them.
bool SaveLoadCommand(std::string_view name, const std::vector<std::string>& args) {
    if (name == "load-slot" && args.size() == 1) {
        (void)LoadSlotCommand(args[0], false);
    } else if (name == "convert-save" && args.size() == 2) {
        // The second path is looked at only when the first was accepted, and the conversion needs
        // both.
        const std::optional<std::filesystem::path> old_save = SafeScriptPath(name, args[0]);
        const std::optional<std::filesystem::path> target =
            old_save ? SafeScriptPath(name, args[1]) : std::nullopt;
        if (old_save && target) {
            (void)ConvertSaveCommand(args[0], *old_save, args[1], *target);
        }
    } else if (name == "save-tdm" && args.size() == 1) {
        if (const std::optional<std::filesystem::path> path = SafeScriptPath(name, args[0])) {
            (void)SaveTdmCommand(args[0], *path);
        }
    } else if (name == "load-tdm-save" && args.size() == 1) {
        if (const std::optional<std::filesystem::path> path = SafeScriptPath(name, args[0])) {
            (void)LoadTdmSave(args[0], *path);
        }
    } else {
        // A save or load name with the wrong number of arguments ends here too, and EventCommand
        // then treats it like a command that needs a world.
        return false;
    }
    return true;
}

}  // namespace

bool EventCommand(std::string_view name, const std::vector<std::string>& args) {
    if (!IsOwnName(name)) {
        return false;
    }
    if (SaveLoadCommand(name, args)) {
        return true;
    }
    if (game::GetWorld() == nullptr) {
        const std::string text(name);
        foundation::LogPrint("autotest: FAILED %s requires a world", text.c_str());
        return true;
    }
    // With another number of arguments the empty branch below takes the name, so it neither acts
    // nor reaches the stage commands. "hour" is handled in the same way.
    if (name == "event-load-index" && args.size() == 1) {
        if (const std::optional<std::int32_t> index = WholeNumber(args[0])) {
            SetExpectedEventIndex(*index);
        } else {
            LogHandlerFailure("event-load-index: bad index '" + args[0] + "'");
        }
    } else if (name == "event-load-index") {
    } else if (name == "hour" && args.size() == 1) {
        SetHour(*game::GetWorld(), args[0]);
    } else if (name == "hour") {
    } else if (name == "save-panel") {
        SavePanelCommand();
    } else if (name == "save-confirm") {
        SaveConfirmCommand();
    } else if (name == "event-build" && args.size() == 2 && FindStage() == nullptr) {
        // No second stage is built while one stands: event-build then goes on to StageCommand,
        // which has no branch for it, and only the state line appears.
        BuildStage(args);
    } else if (building::Building* stage = FindStage(); stage == nullptr) {
        const std::string text(name);
        foundation::LogPrint("autotest: FAILED %s requires a stage", text.c_str());
    } else if (stage->events == nullptr) {
        foundation::LogPrint("autotest: FAILED stage has no events");
    } else if (StageCommand(name, *stage, args)) {
        const std::string text(name);
        LogEventState(text, *stage->events);
    }
    return true;
}

// The first stage in the object manager's order, with the name compared in either case. Null also
// when there is no object manager.
building::Building* FindStage() {
    object::Manager* objects = game::GetObjectManager();
    if (objects == nullptr) {
        return nullptr;
    }
    for (object::Base* object : objects->buildings()) {
        building::Building* b = building::AsBuilding(object);
        if (b != nullptr && StageName(*b)) {
            return b;
        }
    }
    return nullptr;
}

// The order matters: the exit handler is called between the two state changes, after state 1 is
// set and before state 0, and the stage is opened last.
void FinishStage(building::Building& stage) {
    stage.SetState(1);
    (void)stage.OnExitStateEntry();
    stage.SetState(0);
    stage.Open();
}

void NormalizeJobPoints(std::int32_t building_id) {
    staff::ConstructionManager* construction = staff::ConstructionManager::Get();
    if (construction == nullptr) {
        return;
    }
    // Only jobs of this building are changed. Their work points are set to the origin in place; no
    // job or point is removed.
    for (const std::unique_ptr<staff::ConstructionJob>& job : construction->jobs) {
        if (job != nullptr && job->building == building_id) {
            for (auto& point : job->work_points) {
                point.x = 0;
                point.y = 0;
            }
        }
    }
}

std::optional<bool> ExpectMatches(const building::BuildingEvents& events,
                                  const std::vector<std::string>& args) {
    const std::int32_t c = events.current_slot;
    // Without a valid current slot, or with too few words, the answer is a plain mismatch and no
    // word is read.
    if (c < 0 || c > 2 || args.size() < 4) {
        return false;
    }
    const building::BuildingEvents::EventSlot& slot = events.slots[static_cast<std::size_t>(c)];
    // The order of the command's words: slot, running, performers, audience. Slot 1 of a running
    // show with 3 performers and 20 in the audience matches "1 1 3 20".
    const std::array<std::int64_t, 4> values{c, events.running ? 1 : 0,
                                             static_cast<std::int64_t>(slot.performers.size()),
                                             static_cast<std::int64_t>(slot.audience.size())};
    Numbers numbers("event-expect");
    // The words are read one by one and the first mismatch ends the loop, so a bad word after it
    // goes unnoticed. In slot 1, "2 x 0 0" gives false and not an empty result.
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::int32_t wanted = numbers.Whole(args[i]);
        if (!numbers.ok()) {
            return std::nullopt;
        }
        if (wanted != values[i]) {
            return false;
        }
    }
    return true;
}

namespace {

// Whether every expected value and the time-out read as numbers; the first
// word that does not is logged as the await's one failure.
bool AwaitWordsAreNumbers(const std::vector<std::string>& args) {
    // Checked ahead because ExpectMatches stops at a mismatch: a bad word behind one would
    // otherwise come to light only in a later call, or not at all.
    Numbers numbers("event-await");
    for (std::size_t i = 0; i < args.size() && i < 4 && numbers.ok(); ++i) {
        (void)numbers.Whole(args[i]);
    }
    if (args.size() == 5 && numbers.ok()) {
        (void)numbers.Unsigned(args[4]);
    }
    return numbers.ok();
}

}  // namespace

// False means "still waiting, call again"; true means the await is over, whether passed, failed or
// given bad words. Each way out with true clears the start time, so the next await begins its own
// count.
bool EventAwait(const std::vector<std::string>& args) {
    if (!AwaitWordsAreNumbers(args)) {
        await_start = 0;
        return true;
    }
    if (await_start == 0) {
        await_start = SteadyNow();
    }
    building::Building* stage = FindStage();
    building::BuildingEvents* events = stage != nullptr ? stage->events.get() : nullptr;
    // A missing stage counts as no match yet, so an await may begin before the stage is built.
    if (events != nullptr && ExpectMatches(*events, args).value_or(false)) {
        foundation::LogPrint("autotest: PASS event-await");
        LogEventState("await", *events);
        await_start = 0;
        return true;
    }
    // Only a fifth word gives time to wait. Without it, a first call that does not match fails at
    // once.
    if (args.size() == 5) {
        // The limit is in milliseconds and is itself outside the wait: with a start at 1000 and a
        // limit of 5000, the call at 5999 still waits and the one at 6000 fails.
        if (const std::optional<std::uint32_t> limit = UnsignedNumber(args[4]);
            limit && static_cast<std::uint32_t>(SteadyNow() - await_start) < *limit) {
            return false;
        }
    }
    foundation::LogPrint("autotest: FAILED event-await");
    if (events != nullptr) {
        LogEventState("await", *events);
    }
    await_start = 0;
    return true;
}

// Drops an await that was left unfinished; otherwise the next one would count from the old start
// and could time out early.
void ResetEventAwait() {
    await_start = 0;
}

std::optional<HourChange> ChangeHour(std::int32_t day, float day_time, float game_time, float hour) {
    // Written as a negated range so that NaN is refused as well. Hour 24 is out: it would belong
    // to the next day.
    if (!(hour >= 0.0f && hour < 24.0f)) {
        return std::nullopt;
    }
    // The days gone by, with the fraction of the present one: day 2 at 12 o'clock is 2.5. At the
    // very start, day 0 at hour 0, no day length can be derived from the game time, so there is no
    // result.
    const float t = static_cast<float>(day) + day_time / 24.0f;
    if (!(t > 0.0f)) {
        return std::nullopt;
    }
    // Game time per day so far, which the new time keeps: 500 over 2.5 days is 200 a day, and hour
    // 18 of day 2 becomes 2.75 * 200 = 550. An earlier hour moves the game time back accordingly.
    const float length = game_time / t;
    return HourChange{(static_cast<float>(day) + hour / 24.0f) * length, length};
}

// Loads through the same call as the load-slot command and needs no world beforehand; the result
// is dropped.
void BootSavedSlot(const std::string& slot) {
    (void)LoadSlotCommand(slot, false);
}

}  // namespace tdm::test
