// The guests in the headless s1 world of the fixture pack, with its guest
// set, texts, sound script and "GuestLogic" object script.
//
// The script's round: a guest sent to state 12 goes through 13, the one-off
// animation's 21 and 35, and the idle watchdog sends it back to 12; the
// samples the script plays on each entry and exit are heard in order.
//
// The golden: s1 from seed 1 with 50 more guests of the fixture set's four
// types made through the world's class-3 creation under the script, ticked
// for three game days at 1/60 s per frame and speed level 2. Besides the
// script, a stand-in for its functions still to come steps every guest's
// desires each frame and its opinions each game hour, and by a fixed rule of
// guest index and hour has it think about a missing path home, a blocked
// path, a demolished hotel or drowning. Every game hour gives one line of
// totals and of the script's samples; every game day one line per guest
// (state, desires, opinions, happiness, walking style, thoughts); the ticker
// lines and sound requests are listed as they come. The whole text equals
// tests/golden/guest_s1.txt (TDM_UPDATE_GOLDEN=1 rewrites it).
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/text/TextTable.h"
#include "content/tuning/SoundScript.h"
#include "content/tuning/fakes/SoundScriptFakes.h"
#include "context/GameContext.h"
#include "foundation/Sha256.h"
#include "guest/Guest.h"
#include "guest/GuestHooks.h"
#include "guest/GuestServices.h"
#include "guest/fakes/GuestFakes.h"
#include "guest/fakes/HeadlessGuests.h"
#include "guest/fakes/GuestModel.h"
#include "object/Manager.h"
#include "object/fakes/FakeSprites.h"
#include "object/script/ScriptServices.h"
#include "object/script/WorldScriptHost.h"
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

// Every sample the pack's sound script names is in the bank.
class PackSampleHost : public scripted_sound::Host {
public:
    explicit PackSampleHost(content::test::FakeHeap& heap) : heap_(heap) {}
    void* Allocate(std::size_t bytes) override { return heap_.Allocate(bytes); }
    bool FindSprite(const char*, std::vector<std::string>&) override { return false; }
    void ReleaseSprite() override {}
    bool HasSample(const char*) override { return true; }

private:
    content::test::FakeHeap& heap_;
};

// The pack's sounds/sound_script.json, the voice requests written to the dump.
class RecordingSounds : public GuestSounds {
public:
    explicit RecordingSounds(std::string& dump) : dump_(dump), runtime_(heap_) {
        script_.Init();
        PackSampleHost host(heap_);
        std::string error;
        EXPECT_TRUE(content::ReadSoundScriptDocument(
            script_, test::ReadFileBytes(fakes::FixturePack() / "sounds" / "sound_script.json"), host, error))
            << error;
    }
    ~RecordingSounds() override { script_.Free(runtime_); }
    const content::SoundScript* Script() const override { return &script_; }
    void QueuePositional(std::string_view sample, object::WorldPoint point, float volume, std::int32_t limit,
                         std::int32_t group) override {
        dump_ += "sound " + std::string(sample) + " " + Hex(point.x) + " " + Hex(point.y) + " " + Hex(volume) + " " +
                 std::to_string(limit) + " " + std::to_string(group) + "\n";
    }

private:
    std::string& dump_;
    content::test::FakeHeap heap_;
    content::test::FakeRuntime runtime_;
    content::SoundScript script_;
};

// The samples the object scripts play, with where and when.
class ScriptSamples : public object::ScriptSoundServices {
public:
    explicit ScriptSamples(const world::World*& world) : world_(world) { object::SetScriptSoundServices(this); }
    ~ScriptSamples() override { object::SetScriptSoundServices(nullptr); }
    ScriptSamples(const ScriptSamples&) = delete;
    ScriptSamples& operator=(const ScriptSamples&) = delete;

    std::int32_t PlaySample3D(const char* name, float x, float y, float, std::uint32_t, std::int32_t) override {
        heard.push_back({name, x, y, world_ != nullptr ? world_->clock.game_time : 0.0f});
        return -1;
    }

    struct Heard {
        std::string name;
        float x = 0.0f, y = 0.0f;
        float time = 0.0f;
    };
    std::vector<Heard> heard;

private:
    const world::World*& world_;
};

constexpr const char* kGuestLogic = "Data\\Script\\Object\\GuestLogic.lgc";

void SendToState(world::World& world, const Guest& guest, std::int32_t state) {
    object::Message message;
    message.sender = guest.id;
    message.receiver = guest.id;
    message.type = object::kChangeState;
    message.data = state;
    world.messages()->Post(message);
}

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

TEST(GuestLogicTest, TheFixtureScriptTakesAGuestRoundItsStatesAndTheWatchdogBringsItBack) {
    fakes::ScopedSpriteBank sprites;
    world::testing::HeadlessWorld headless;
    InstallGuestClass();
    const world::World* seen = nullptr;
    ScriptSamples samples(seen);
    world::World& world = headless.Build("s1");
    seen = &world;
    const std::vector<Guest*> scenario_guests = Guests(world);
    world.script_host()->AddObjectScript("GuestLogic", kGuestLogic);
    const script_program::ObjectScript* script = world.script_host()->FindObjectScript("GuestLogic");
    ASSERT_NE(script, nullptr);
    Guest* sober = fakes::CreateGuest(world, "m025", {1000.0f, 1500.0f, 0.0f});
    Guest* drunk = fakes::CreateGuest(world, "f026", {1200.0f, 1700.0f, 0.0f});
    ASSERT_TRUE(sober != nullptr && drunk != nullptr);
    for (const Guest* guest : scenario_guests) EXPECT_EQ(guest->Script(), nullptr);  // made before the script
    EXPECT_EQ(sober->Script(), script);
    drunk->drunk = 0.8f;
    const float start = world.clock.game_time;
    SendToState(world, *sober, 12);
    SendToState(world, *drunk, 12);
    while (world.clock.game_time < start + 150.0f) headless.Frame();

    const std::vector<std::string> round = {"enter_12", "exit_12", "enter_13", "exit_13", "enter_21",
                                            "exit_21",  "enter_35", "exit_35", "enter_12"};
    for (const Guest* guest : {sober, drunk}) {
        SCOPED_TRACE(guest == sober ? "sober" : "drunk");
        std::vector<std::string> names;
        std::map<std::string, float> first;  // the first time of each sample (the second enter_12 apart)
        float back = -1.0f;
        for (const ScriptSamples::Heard& h : samples.heard) {
            if (h.x != guest->pos.x || h.y != guest->pos.y || names.size() == round.size()) continue;
            names.push_back(h.name);
            if (names.size() == round.size()) {
                back = h.time;
            } else {
                first.emplace(h.name, h.time);
            }
        }
        ASSERT_EQ(names, round);
        // 12 waits 2 s, 13 half a second; the animation lasts 1 s (its sprite reports no length).
        const float frame = 1.0f / 30.0f;
        EXPECT_NEAR(first["enter_13"] - first["enter_12"], 2.0f, frame);
        EXPECT_NEAR(first["enter_21"] - first["enter_13"], 0.5f, frame);
        EXPECT_NEAR(first["enter_35"] - first["enter_21"], 1.0f, frame);
        // The watchdog acts once 100 s have passed without a message; the
        // sobered guest's code 55, 10-20 s after its first tick in 13, counts
        // as one (35 is entered 1.5 s after 13).
        const float idle = back - first["enter_35"];
        if (guest == sober) {
            EXPECT_GT(idle, 100.0f);
            EXPECT_LT(idle, 100.0f + 2 * frame);
        } else {
            EXPECT_GT(idle, 100.0f + 10.0f - 1.5f);
            EXPECT_LT(idle, 100.0f + 20.0f - 1.5f + 2 * frame);
        }
    }
    EXPECT_EQ(drunk->drunk, 0.7f);
    EXPECT_EQ(sober->drunk, 0.0f);
}

TEST(GuestGoldenTest, ThreeDaysOfTheFirstScenarioWithFiftyGuests) {
    fakes::ScopedSpriteBank sprites;
    world::testing::HeadlessWorld headless;
    InstallGuestClass();
    content::TextTableHolder table = content::TextTable::Construct("en", fakes::FixturePack());
    std::string dump;
    RecordingWorld recording(GetGuestWorld(), dump);
    GuestWorld* previous_world = SetGuestWorld(&recording);
    RecordingSounds sounds(dump);
    GuestSounds* previous_sounds = SetGuestSounds(&sounds);
    const world::World* seen = nullptr;
    ScriptSamples samples(seen);
    game::GameContext& context = game::GameContext::Get();
    context.noPathTickerTime = 0.0f;

    world::World& world = headless.Build("s1");
    seen = &world;
    world.SetGameSpeedLevel(2);
    world.script_host()->AddObjectScript("GuestLogic", kGuestLogic);
    for (std::int32_t i = 0; i < 50; ++i) {
        Guest* guest = fakes::CreateGuest(world, fakes::kFixtureTypeKeys[i % 4], world::World::RandomWalkPoint());
        ASSERT_NE(guest, nullptr);
        SendToState(world, *guest, 12);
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
                 << world.messages()->delayed().size() << " script";
            std::map<std::string, int> counts;
            for (const ScriptSamples::Heard& h : samples.heard) ++counts[h.name];
            for (const auto& [name, count] : counts) line << ' ' << name << ' ' << count;
            samples.heard.clear();
            dump += line.str() + '\n';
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
