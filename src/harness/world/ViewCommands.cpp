// The clock, cash, view and scenario commands: the player's cash, the hour,
// the pause flags, zoom, camera, darkening and map blocks, and the lounger
// scenario of a guest's stale seat.
#include <cstdlib>
#include <string>

#include "audio/MusicPlayer.h"
#include "building/Scenery.h"
#include "content/tuning/GameParameterLookup.h"
#include "context/GameContext.h"
#include "foundation/Log.h"
#include "harness/world/ArgumentReaders.h"
#include "harness/world/WorldCommands_internal.h"
#include "object/Manager.h"
#include "object/Message.h"
#include "render/map/MapBlockCache.h"
#include "render/map/MapView.h"
#include "world/World.h"

namespace tdm::test::world_commands {

namespace {

// An index into view.flags, not a bit mask.
constexpr std::size_t kDarkenFlag = 4;
// Night runs across midnight, from 19 inclusive to 7 exclusive, so SetHour joins the two
// comparisons with || and not &&.
constexpr float kNightFrom = 19.0f;
constexpr float kNightUntil = 7.0f;

// The lounger scenario: the chosen lounger's id (kept by id, so that a
// removed lounger is never read) and the chosen guest.
bool lounger_chosen = false;
std::int32_t lounger_id = -1;
// Static like the two above because setup and check arrive as separate commands: setup writes
// these values and a later check reads them.
std::int32_t seat_guest_id = -1;

// Accepts one integer from 0 to highest, both included. The value may have been overwritten even
// when the result is false, so callers use it only after true.
bool ReadFlag(const Args& args, std::int32_t& value, std::int32_t highest) {
    return args.size() == 1 && ParseIntToken(args[0], value) && value >= 0 && value <= highest;
}

// Logs the failure itself, so a caller that gets null just returns true.
render::MapView* MapViewOr(const char* command) {
    render::MapView* view = game::GetMapView();
    if (view == nullptr) {
        foundation::LogPrint("autotest: FAILED %s needs a map view", command);
    }
    return view;
}

// Returns the first scenery object named Lounger with no attached guests and state 0, or null. The
// type is tested before the cast because the list can hold null entries and other kinds of object.
building::Scenery* FreeLounger() {
    for (object::Base* object : game::GetObjectManager()->others()) {
        if (object == nullptr || object->type != kSceneryClass) {
            continue;
        }
        auto* scenery = static_cast<building::Scenery*>(object);
        if (scenery->NameIs("Lounger") && scenery->attached_count == 0 && scenery->state == 0) {
            return scenery;
        }
    }
    return nullptr;
}

// States 12 and 13 are the ones accepted as walking. The first match in the guest list wins, and
// -1 means none.
std::int32_t WalkingGuest() {
    for (const object::Base* guest : game::GetObjectManager()->guests()) {
        if (guest != nullptr && (guest->state == 12 || guest->state == 13)) {
            return guest->id;
        }
    }
    return -1;
}

}  // namespace

bool SetCash(const Args& args) {
    float cash = 0.0f;
    if (args.size() != 1 || !ParseFloatToken(args[0], cash)) {
        return false;
    }
    if (world::Player* player = TheWorld().player()) {
        player->cash = cash;
    }
    foundation::LogPrint("autotest: set-cash cash=%g", static_cast<double>(cash));
    return true;
}

bool SetHour(const Args& args) {
    float hour = 0.0f;
    // The hour lies in the half-open range from 0 to 24: midnight is 0, and 24 is refused.
    if (args.size() != 1 || !ParseFloatToken(args[0], hour) || hour < 0.0f || hour >= 24.0f) {
        return false;
    }
    std::int32_t day_length = 0;
    // The day length is needed to turn an hour into game time, so a missing or non-positive one
    // stops the command before the clock is touched.
    if (!content::GetInt(game::GetGameParameters(), day_length, "iDAY_LENGTH_IN_SECONDS") || day_length <= 0) {
        foundation::LogPrint("autotest: FAILED set-hour invalid day length");
        return true;
    }
    world::Clock& clock = TheWorld().clock;
    // Computed from the hour, the current game_day and the day length, to keep game_time in step
    // with the day_time set next.
    clock.game_time = GameTimeOfHour(hour, clock.game_day, day_length);
    clock.day_time = hour;
    // Both earlier-hour fields receive the new hour as well, so a comparison with day_time sees no
    // jump across the hours skipped.
    clock.last_day_time = hour;
    clock.previous_day_time = hour;
    if (audio::MusicPlayer* music = game::GetMusicPlayer()) {
        // Hour 23 is night by the first test and 3 by the second; 12 meets neither. Exactly 19 is
        // night and exactly 7 is day.
        music->SetNight(hour >= kNightFrom || hour < kNightUntil);
    }
    foundation::LogPrint("autotest: set-hour hour=%g dayLength=%d", static_cast<double>(hour), day_length);
    return true;
}

bool ForcePause(const Args& args) {
    if (args.size() != 1) {
        return false;
    }
    // Any non-zero number pauses. Text that atoi cannot read counts as 0 and so clears the pause.
    const bool paused = std::atoi(args[0].c_str()) != 0;
    // Both flags are written together, so the command that pauses also undoes itself when called
    // with 0.
    TheWorld().clock.paused = paused;
    TheWorld().clock.forced_paused = paused;
    foundation::LogPrint("autotest: force-pause paused=%d", paused ? 1 : 0);
    return true;
}

bool Zoom(const Args& args) {
    std::int32_t level = 0;
    if (!ReadFlag(args, level, 2)) {
        return false;
    }
    game::GameContext::Get().view.zoom = level;
    foundation::LogPrint("autotest: zoom requested level=%d", level);
    return true;
}

bool WorldDarken(const Args& args) {
    std::int32_t on = 0;
    if (!ReadFlag(args, on, 1)) {
        return false;
    }
    // ReadFlag has limited the value to 0 or 1, so the narrowing cast loses nothing.
    game::GameContext::Get().view.flags[kDarkenFlag] = static_cast<std::uint8_t>(on);
    foundation::LogPrint("autotest: world-darken on=%d", on);
    return true;
}

bool Camera(const Args& args) {
    std::int32_t x = 0;
    std::int32_t y = 0;
    if (args.size() != 2 || !ParseIntToken(args[0], x) || !ParseIntToken(args[1], y)) {
        return false;
    }
    render::MapView* view = MapViewOr("camera");
    if (view == nullptr) {
        return true;
    }
    view->SetCameraTarget(x, y);
    // Logs the requested target beside the camera's exact position, read after the call, so the
    // two can be compared.
    foundation::LogPrint("autotest: camera x=%d y=%d fx=%g fy=%g", x, y, static_cast<double>(view->camera.exact_x),
                         static_cast<double>(view->camera.exact_y));
    return true;
}

bool QueueBlocks(const Args& args) {
    if (args.size() != 4) {
        return false;
    }
    std::int32_t rect[4] = {};
    for (std::size_t i = 0; i < 4; ++i) {
        // All four numbers are read before the view is fetched, so a bad one queues nothing. It is
        // logged and returns true, whereas a wrong count returns false.
        if (!ParseIntToken(args[i], rect[i])) {
            foundation::LogPrint("autotest: FAILED queue-blocks needs four integers");
            return true;
        }
    }
    render::MapView* view = MapViewOr("queue-blocks");
    if (view == nullptr) {
        return true;
    }
    view->cache().QueueRebuildRect(rect[0], rect[1], rect[2], rect[3]);
    foundation::LogPrint("autotest: queue-blocks x=%d y=%d w=%d h=%d", rect[0], rect[1], rect[2], rect[3]);
    return true;
}

// Runs in two steps: setup puts a walking guest on a free lounger, and a later check reports the
// same lounger again. Both end in the same log line, so the two reports can be compared field by
// field.
bool LoungerStaleSeat(const Args& args) {
    if (args.size() != 1 || (args[0] != "setup" && args[0] != "check")) {
        return false;
    }
    const std::string& word = args[0];
    if (word == "setup") {
        // Cleared before the search, so a failed setup cannot leave an earlier lounger for check
        // to report.
        lounger_chosen = false;
        building::Scenery* lounger = FreeLounger();
        seat_guest_id = WalkingGuest();
        if (lounger == nullptr || seat_guest_id < 0) {
            foundation::LogPrint("autotest: FAILED lounger-stale-seat setup: no free lounger or walking guest");
            return true;
        }
        lounger_chosen = true;
        lounger_id = lounger->id;
        // The guest is the sender, and the message goes straight to the lounger, not through the
        // message queue, so the report below already reflects how the lounger handled it.
        object::Message change;
        change.sender = seat_guest_id;
        change.receiver = lounger->id;
        change.type = object::kChangeState;
        change.data = 4;
        (void)lounger->ReceiveMessage(change);
    } else if (!lounger_chosen) {
        foundation::LogPrint("autotest: FAILED lounger-stale-seat check without setup");
        return true;
    }
    // Setup takes this path too, so both words read the lounger through a fresh lookup. The type
    // test guards the cast below in case the id now belongs to another kind of object.
    const object::Base* found = game::GetObjectManager()->FindById(lounger_id);
    if (found == nullptr || found->type != kSceneryClass) {
        foundation::LogPrint("autotest: FAILED lounger-stale-seat check: lounger %u gone",
                             static_cast<unsigned>(lounger_id));
        return true;
    }
    const auto& lounger = *static_cast<const building::Scenery*>(found);
    // guest is the id remembered by setup and seat0 is what the lounger holds now; equal values
    // mean the first seat still names that guest.
    foundation::LogPrint("autotest: lounger-stale-seat %s lounger=%u guest=%d seated=%d seat0=%d state=%d", word.c_str(),
                         static_cast<unsigned>(lounger.id), seat_guest_id, lounger.attached_count,
                         lounger.attached_guests[0], static_cast<int>(lounger.state));
    return true;
}

}  // namespace tdm::test::world_commands
