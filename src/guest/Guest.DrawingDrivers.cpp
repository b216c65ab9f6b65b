// The self-test drivers of the guests' drawing: each varies the first guest
// through `count` odd records and draws it with one operation while the draw
// primitives are skipped (every computation still runs), then puts back
// everything it changed.
#include <array>
#include <cstdint>

#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/DriverSequence.h"
#include "foundation/Log.h"
#include "guest/Guest.h"
#include "guest/GuestCounters.h"
#include "guest/GuestDrawingServices.h"
#include "guest/GuestServices.h"
#include "object/Manager.h"
#include "object/PersonDrawingServices.h"
#include "object/SpriteBankServices.h"
#include "object/SpriteInstance.h"

namespace tdm::guest {

namespace {

// Runs one of four drawing operations `count` times on the first guest, with another record at
// each step. Drive gets the guest from FixtureGuest, creates a Saved, and then at each step calls
// Vary, lends the guest a carried sprite on odd steps and runs the operation. Saved switches
// drawing to skipped and holds the old values of the guest, the view flag, the clock, the scale
// and the bar settings until its destructor puts them back. InstallGuestDrawingDrivers ties the
// four entry points to their counters.
constexpr std::uint32_t kSeed = 39937;
constexpr std::array<float, 3> kScales = {0.5f, 1.0f, 2.0f};
// 43 and 41 are the states DrawOverlay tests before it hides itself; 0 is neither of them.
constexpr std::array<std::uint32_t, 3> kStates = {43, 41, 0};
// Moods, opinions, desires and illness: both ends, the smiley's steps and
// the bar colours' turning point.
constexpr std::array<float, 8> kValues = {0.0f, 0.25f, 0.5f, 0.79f, 0.8f, 1.0f, 0.05f, 0.65f};
// Gives modes 0-19, so the ones with a value, 1 and 5-16, come up as well as those that fall back
// to the smiley.
constexpr std::int32_t kBarModes = 20;
constexpr std::int32_t kAttachedOffsetX = -7;
constexpr std::int32_t kAttachedOffsetY = -13;
// Must equal the index Guest::Draw reads, or the drivers would vary a flag the body ignores.
constexpr std::size_t kToplessViewFlag = 1;

enum class Operation { kDraw, kOverlay, kStatBar, kMarker };

// Everything a driver changes, put back when it goes.
class Saved {
public:
    // The guest must have a sprite, whose direction is read here without a check; FixtureGuest
    // sees to that. Building this object also turns the skip switch on, so nothing may be drawn
    // for real while it lives.
    explicit Saved(Guest& guest)
        : guest_(guest),
          happiness_(guest.happiness),
          opinion_(guest.opinion),
          desires_(guest.desires),
          food_ill_(guest.food_ill),
          drunk_(guest.drunk),
          sunburn_(guest.sunburn),
          day_arrived_(guest.day_arrived),
          time_arrived_(guest.time_arrived),
          inside_(guest.inside_building),
          topless_(guest.topless),
          attached_(guest.attached),
          offset_x_(guest.attached_offset_x),
          offset_y_(guest.attached_offset_y),
          state_(guest.state),
          action_state_(guest.action_state),
          select_level_(guest.select_level),
          mood_icon_time_(guest.mood_icon_time),
          facing_(guest.sprite->FacingDirection()),
          topless_view_(game::GameContext::Get().view.flags[kToplessViewFlag]),
          day_(GetGuestWorld().GameDay()),
          hour_(GetGuestWorld().DayTime()),
          skip_(SetGuestDrawSkip(true)) {
        // When a service is missing its members keep their defaults, and the destructor makes the
        // same test before it applies them.
        if (const object::PersonDrawing* drawing = object::GetPersonDrawing(); drawing != nullptr) {
            scale_ = drawing->Scale();
        }
        if (const object::PersonGui* gui = object::GetPersonGui(); gui != nullptr) {
            bar_mode_ = gui->BarMode();
            bar_switch_ = gui->BarSwitch();
        }
    }
    ~Saved() {
        guest_.happiness = happiness_;
        guest_.opinion = opinion_;
        guest_.desires = desires_;
        guest_.food_ill = food_ill_;
        guest_.drunk = drunk_;
        guest_.sunburn = sunburn_;
        guest_.day_arrived = day_arrived_;
        guest_.time_arrived = time_arrived_;
        guest_.inside_building = inside_;
        guest_.topless = topless_;
        // The guest's own carried sprite was only set aside during the run and not released, so
        // putting the pointer back is enough.
        guest_.attached = attached_;
        guest_.attached_offset_x = offset_x_;
        guest_.attached_offset_y = offset_y_;
        guest_.state = state_;
        guest_.action_state = action_state_;
        guest_.select_level = select_level_;
        guest_.mood_icon_time = mood_icon_time_;
        // Acts on the sprite the guest has at this moment, so a driver must not swap the sprite
        // during its run.
        guest_.sprite->SetDirectionClamped(facing_);
        game::GameContext::Get().view.flags[kToplessViewFlag] = topless_view_;
        GetGuestWorld().SetDayAndHour(day_, hour_);
        if (object::PersonDrawing* drawing = object::GetPersonDrawing(); drawing != nullptr) {
            drawing->SetScale(scale_);
        }
        if (object::PersonGui* gui = object::GetPersonGui(); gui != nullptr) {
            gui->SetBarMode(bar_mode_);
            gui->SetBarSwitch(bar_switch_);
        }
        // Puts back the former setting and does not simply switch it off, so a run started while
        // drawing was already skipped leaves it skipped.
        SetGuestDrawSkip(skip_);
    }
    // A copy would restore a second time, over values that may have changed since.
    Saved(const Saved&) = delete;
    Saved& operator=(const Saved&) = delete;

private:
    Guest& guest_;
    float happiness_;
    std::array<float, kOpinionCount> opinion_;
    std::array<float, kDesireCount> desires_;
    float food_ill_;
    float drunk_;
    float sunburn_;
    std::int32_t day_arrived_;
    float time_arrived_;
    bool inside_;
    std::uint8_t topless_;
    object::SpriteInstance* attached_;
    std::int32_t offset_x_;
    std::int32_t offset_y_;
    std::uint32_t state_;
    std::int32_t action_state_;
    std::int32_t select_level_;
    float mood_icon_time_;
    std::int32_t facing_;
    std::uint8_t topless_view_;
    std::int32_t day_;
    float hour_;
    bool skip_;
    float scale_ = 1.0f;
    std::int32_t bar_mode_ = 0;
    bool bar_switch_ = false;
};

// The first guest of the manager's list with a sprite, a smiley and a mood
// icon; null after logging why not.
Guest* FixtureGuest() {
    const object::Manager* objects = game::GetObjectManager();
    Guest* guest = objects != nullptr && !objects->guests().empty() ? AsGuest(objects->guests().front()) : nullptr;
    // Only the front of the list is looked at. If it lacks one of the three, the fixture fails
    // even when a later guest has them all.
    if (guest == nullptr || guest->sprite == nullptr || guest->smile_icon == nullptr || guest->mood_icon == nullptr) {
        foundation::LogPrint("autotest: FAILED guest draw fixture missing");
        return nullptr;
    }
    return guest;
}

// Step i's record.
void Vary(Guest& guest, std::int32_t i, foundation::DriverSequence& random) {
    // The fields read the same eight values from different starts: at i = 6, value(0) is 0.05 and
    // value(3) wraps round to 0.25. `i + shift` must not be negative.
    const auto value = [i](std::int32_t shift) { return kValues[static_cast<std::size_t>((i + shift) % 8)]; };
    if (object::PersonDrawing* drawing = object::GetPersonDrawing(); drawing != nullptr) {
        drawing->SetScale(kScales[static_cast<std::size_t>(i % 3)]);
    }
    if (object::PersonGui* gui = object::GetPersonGui(); gui != nullptr) {
        // The mode changes at each step and the switch after each 20, starting with off. The
        // overlay driver therefore needs at least 21 steps to get to the bar.
        gui->SetBarMode(i % kBarModes);
        gui->SetBarSwitch((i / kBarModes) % 2 != 0);
    }
    guest.happiness = value(0);
    for (std::size_t k = 0; k < kOpinionCount; ++k) {
        guest.opinion[k] = value(static_cast<std::int32_t>(k) + 1);
    }
    guest.desires[kPills] = value(3);
    guest.desires[kRelief] = value(5);
    guest.food_ill = value(2);
    guest.drunk = value(4);
    // Runs from 0 down to -2, past the point where the bar's value is capped at 1.
    guest.sunburn = -2.0f * value(6);
    guest.day_arrived = i % 5;
    guest.time_arrived = static_cast<float>((i * 7) % 24);
    GetGuestWorld().SetDayAndHour(4, static_cast<float>((i * 5) % 24));
    guest.inside_building = i % 7 == 0;
    guest.topless = (i / 2) % 2 != 0;
    game::GameContext::Get().view.flags[kToplessViewFlag] = i % 10 == 5 ? 1 : 0;
    // The number and order of draws from `random` shape all later values, so a draw added or moved
    // here changes the records that follow.
    guest.sprite->SetDirectionClamped(random.Between(0, 7));
    if (i % 4 == 0) {
        guest.attached_offset_x = kAttachedOffsetX;
        guest.attached_offset_y = kAttachedOffsetY;
    } else {
        guest.attached_offset_x = random.Between(0, 39);
        guest.attached_offset_y = random.Between(0, 39);
    }
    // Periods of 3 and 2 pair each state with both actions within six steps: state 41 meets action
    // 14 at step 1, where the overlay hides, and action 0 at step 4, where it does not.
    guest.state = kStates[static_cast<std::size_t>(i % 3)];
    guest.action_state = i % 2 != 0 ? 14 : 0;
    // Goes through -1 to 3, three steps each, so the marker's levels 1 and 2 come up along with
    // values on either side.
    guest.select_level = (i / 3) % 5 - 1;
    // Gives -0.5, 0, 0.5 and 1, on both sides of DrawOverlay's test for a time above 0.
    guest.mood_icon_time = static_cast<float>(i % 4) * 0.5f - 0.5f;
}

void Drive(std::int32_t count, Operation operation) {
    Guest* guest = FixtureGuest();
    if (guest == nullptr) {
        return;
    }
    object::SpriteBankServices* bank = object::GetSpriteBankServices();
    foundation::DriverSequence random(kSeed);
    // Must come after the fixture check and before the first Vary, so that it holds the guest's
    // own values. They return when Drive ends.
    const Saved saved(*guest);
    for (std::int32_t i = 0; i < count; ++i) {
        Vary(*guest, i, random);
        // Drawn for all operations, even those that take no position, so the four drivers go
        // through the same records.
        const std::int32_t x = random.Between(-1000, 999);
        const std::int32_t y = random.Between(-1000, 999);
        // Without a sprite bank no step carries anything. Overwriting the pointer loses nothing,
        // as Saved holds the guest's own one.
        guest->attached = i % 2 != 0 && bank != nullptr ? bank->NewInstance(guest->sprite->SpriteName()) : nullptr;
        switch (operation) {
        case Operation::kDraw: guest->Draw(); break;
        case Operation::kOverlay: guest->DrawOverlay(); break;
        case Operation::kStatBar: guest->DrawStatBar(x, y); break;
        case Operation::kMarker: guest->DrawSelectionMarker(x, y, guest->happiness, guest->smile_icon); break;
        }
        // A pointer that is not null here came from `bank`, so `bank` needs no test of its own.
        if (guest->attached != nullptr) {
            bank->ReleaseInstance(guest->attached);
        }
        // Keeps the released instance from staying on the guest until the next step.
        guest->attached = nullptr;
    }
}

}  // namespace

void Guest::DrawDriver(std::int32_t count) { Drive(count, Operation::kDraw); }
void Guest::DrawOverlayDriver(std::int32_t count) { Drive(count, Operation::kOverlay); }
void Guest::DrawStatBarDriver(std::int32_t count) { Drive(count, Operation::kStatBar); }
void Guest::DrawSelectionMarkerDriver(std::int32_t count) { Drive(count, Operation::kMarker); }

bool InstallGuestDrawingDrivers() {
    InstallGuestSelectionHook();
    // Each result has its own variable so that all four drivers are registered even if one fails;
    // calls chained with && would stop at the first false.
    const bool draw = foundation::SetCounterDriver(counters::kDraw, &Guest::DrawDriver);
    const bool overlay = foundation::SetCounterDriver(counters::kDrawOverlay, &Guest::DrawOverlayDriver);
    const bool bar = foundation::SetCounterDriver(counters::kDrawStatBar, &Guest::DrawStatBarDriver);
    const bool marker = foundation::SetCounterDriver(counters::kDrawSelectionMarker, &Guest::DrawSelectionMarkerDriver);
    return draw && overlay && bar && marker;
}

}  // namespace tdm::guest
