// The headless s1 world from seed 1 with 50 more guests made through the
// world's class-3 creation, ticked for three game days at 1/60 s per frame
// and speed level 2. A stand-in for the guests' object script (whose script
// functions come later) steps every guest's desires each frame and its
// opinions each game hour, and by a fixed rule of guest index and hour has
// it think about a missing path home, a blocked path, a demolished hotel or
// drowning. Every game hour gives one line of totals; every game day one
// line per guest (state, desires, opinions, happiness, walking style,
// thoughts); the ticker lines and sound requests are listed as they come.
// The whole text equals tests/golden/guest_s1.txt (TDM_UPDATE_GOLDEN=1
// rewrites it).
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/text/TextTable.h"
#include "content/tuning/SoundScript.h"
#include "context/GameContext.h"
#include "foundation/Sha256.h"
#include "guest/Guest.h"
#include "guest/GuestHooks.h"
#include "guest/GuestServices.h"
#include "guest/fakes/GuestFakes.h"
#include "guest/fakes/GuestModel.h"
#include "object/Manager.h"
#include "support/TestSupport.h"
#include "world/World.h"
#include "world/WorldCreation.h"
#include "world/support/HeadlessWorld.h"

namespace tdm::guest {
namespace {

using fakes::Hex;

std::string Narrow(std::u16string_view text) {
    std::string out;
    for (const char16_t unit : text) out += unit < 0x80 ? static_cast<char>(unit) : '?';
    return out;
}

// The context's world view with the ticker lines written to the dump.
class RecordingWorld : public GuestWorld {
public:
    RecordingWorld(GuestWorld& real, std::string& dump) : real_(real), dump_(dump) {}
    float GameTime() const override { return real_.GameTime(); }
    float DeltaTime() const override { return real_.DeltaTime(); }
    float DayTime() const override { return real_.DayTime(); }
    std::int32_t GameDay() const override { return real_.GameDay(); }
    float ScenicValue() const override { return real_.ScenicValue(); }
    std::int32_t Litter() const override { return real_.Litter(); }
    std::int32_t DayLengthSeconds() const override { return real_.DayLengthSeconds(); }
    std::int32_t WeatherKind() const override { return real_.WeatherKind(); }
    const float* WeatherModifiers() const override { return real_.WeatherModifiers(); }
    void AddTickerText(std::u16string_view text, std::int32_t subject, std::int32_t value) override {
        dump_ += "ticker " + std::to_string(subject) + " " + std::to_string(value) + " " + Narrow(text) + "\n";
        real_.AddTickerText(text, subject, value);
    }

private:
    GuestWorld& real_;
    std::string& dump_;
};

class RecordingSounds : public GuestSounds {
public:
    explicit RecordingSounds(std::string& dump) : dump_(dump) {
        for (const char* name : {"guest_male_purchase_bad", "guest_female_purchase_bad"}) names_.emplace_back(name);
        for (const char* sample : {"groan", "sigh", "huff"}) samples_.emplace_back(sample);
        for (std::string& sample : samples_) sample_pointers_.push_back(sample.data());
        volumes_ = {0.5f, 0.75f, 1.0f};
        lists_.resize(2);
        lists_[0] = {names_[0].data(), 2, 0, volumes_.data(), sample_pointers_.data()};
        lists_[1] = {names_[1].data(), 3, -1, volumes_.data(), sample_pointers_.data()};
        limits_ = {2};
        script_.events = lists_.data();
        script_.event_count = 2;
        script_.group_limits = limits_.data();
        script_.group_count = 1;
    }
    ~RecordingSounds() override {
        script_.events = nullptr;
        script_.group_limits = nullptr;
        script_.event_count = script_.group_count = 0;
    }
    const content::SoundScript* Script() const override { return &script_; }
    void QueuePositional(std::string_view sample, object::WorldPoint point, float volume, std::int32_t limit,
                         std::int32_t group) override {
        dump_ += "sound " + std::string(sample) + " " + Hex(point.x) + " " + Hex(point.y) + " " + Hex(volume) + " " +
                 std::to_string(limit) + " " + std::to_string(group) + "\n";
    }

private:
    std::string& dump_;
    std::vector<std::string> names_;
    std::vector<std::string> samples_;
    std::vector<char*> sample_pointers_;
    std::vector<float> volumes_;
    std::vector<content::SoundList> lists_;
    std::vector<std::int32_t> limits_;
    content::SoundScript script_;
};

std::vector<Guest*> Guests(const world::World& world) {
    std::vector<Guest*> guests;
    for (object::Base* object : world.objects()->guests()) {
        if (Guest* guest = AsGuest(object); guest != nullptr) guests.push_back(guest);
    }
    return guests;
}

std::string GuestLine(const Guest& guest) {
    std::ostringstream line;
    line << "guest " << guest.id << " " << guest.name << " state " << guest.state << " |";
    for (const float value : guest.desires) line << ' ' << Hex(value);
    line << " |";
    for (const float value : guest.opinion) line << ' ' << Hex(value);
    line << " | " << Hex(guest.happiness) << ' ' << Hex(guest.drunk) << ' ' << Hex(guest.food_ill) << ' '
         << int{guest.ill} << ' ' << Hex(guest.sunburn) << ' ' << guest.walk_animation << ' '
         << Hex(guest.max_velocity) << " | thoughts " << guest.thoughts[0] << ' ' << guest.thoughts[1] << ' '
         << guest.thoughts[2] << " | " << guest.nights_to_stay << ' ' << Hex(guest.bed_time) << ' '
         << Hex(guest.wake_time) << ' ' << Narrow(guest.display_name) << '\n';
    return line.str();
}

// What the stand-in script does with guest `index` in game hour `hour`.
void Think(Guest& guest, std::size_t index, std::int32_t hour) {
    const std::size_t h = static_cast<std::size_t>(hour);
    if ((index + h) % 9 == 0) guest.NoPathToAccomadation();
    if ((index + h) % 11 == 0) {
        guest.activity = true;
        guest.desired_commodity_slot = static_cast<std::int32_t>(index % 3);
        guest.GenerateBlockedMessage();
    }
    if ((index + h) % 13 == 0) guest.DemolishedAsleep();
    if ((index + h) % 17 == 0) guest.AddDrowningThought();
}

TEST(GuestGoldenTest, ThreeDaysOfTheFirstScenarioWithFiftyGuests) {
    world::testing::HeadlessWorld headless;
    InstallGuestClass();
    std::vector<content::TextEntry> texts = fakes::GuestTexts();
    for (const char* key : {"GUEST_THOUGHT_DEMOLISHED_ASLEEP1", "GUEST_THOUGHT_MALE_DROWNING1",
                            "GUEST_THOUGHT_MALE_DROWNING2"}) {
        texts.push_back({key, u"thought"});
    }
    content::TextTableHolder table = content::TextTable::Assemble("en", texts);
    std::string dump;
    RecordingWorld recording(GetGuestWorld(), dump);
    GuestWorld* previous_world = SetGuestWorld(&recording);
    RecordingSounds sounds(dump);
    GuestSounds* previous_sounds = SetGuestSounds(&sounds);
    game::GameContext& context = game::GameContext::Get();
    context.noPathTickerTime = 0.0f;

    world::World& world = headless.Build("s1");
    world.SetGameSpeedLevel(2);
    for (std::int32_t i = 0; i < 50; ++i) {
        world::GuestCreation payload;
        world::CopyCreationText(payload.key, sizeof payload.key, i % 2 == 0 ? "guest_00" : "guest_01");
        const object::WorldPoint at = world::World::RandomWalkPoint();
        payload.x = at.x;
        payload.y = at.y;
        object::Message message;
        message.sender = -2;
        message.receiver = -2;
        message.data = object::kGuestClass;
        ASSERT_TRUE(world.CreateObjectFromMessage(message, &payload));
    }
    dump += "created " + std::to_string(Guests(world).size()) + " live " + std::to_string(context.liveGuests) + "\n";
    float hour = std::trunc(world.clock.day_time);
    std::int32_t day = world.clock.game_day;
    const std::int32_t last_day = day + 3;
    while (world.clock.game_day < last_day) {
        headless.Frame();
        std::vector<Guest*> guests = Guests(world);
        for (Guest* guest : guests) Hooks().update_desires(*guest);
        if (std::trunc(world.clock.day_time) != hour) {
            hour = std::trunc(world.clock.day_time);
            double happiness = 0.0;
            for (std::size_t i = 0; i < guests.size(); ++i) {
                Hooks().update_opinions(*guests[i]);
                Think(*guests[i], i, static_cast<std::int32_t>(hour));
                happiness += guests[i]->happiness;
            }
            std::ostringstream line;
            line << "day " << world.clock.game_day << " hour " << hour << " guests " << guests.size() << " live "
                 << context.liveGuests << " census";
            for (const std::int32_t cell : context.guestCounters) line << ' ' << cell;
            line << " happiness " << Hex(static_cast<float>(happiness)) << " queued "
                 << world.messages()->delayed().size() << '\n';
            dump += line.str();
        }
        if (world.clock.game_day != day) {
            day = world.clock.game_day;
            for (const Guest* guest : guests) dump += GuestLine(*guest);
        }
    }
    SetGuestSounds(previous_sounds);
    SetGuestWorld(previous_world);
    const std::string text = dump + "sha256 " + foundation::Sha256Hex(dump) + "\n";
    const std::string golden = std::string(TDM_GOLDEN_DIR) + "/guest_s1.txt";
    if (std::getenv("TDM_UPDATE_GOLDEN") != nullptr) {
        test::WriteFileBytes(golden, text);
    }
    EXPECT_EQ(text, test::ReadFileBytes(golden));
}

}  // namespace
}  // namespace tdm::guest
