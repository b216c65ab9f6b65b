/*
 * Checks the process-wide context record that the game's free functions read and write: its
 * creation, its empty state, its setters, the reads that pass through a registered game core, its
 * clean-up at exit and its pixel format constants. The tests in one process share that single
 * record, so a test that fills a slot puts the earlier value back before it ends. Services are
 * mostly stood in for by addresses of local ints cast to the service type; the tests compare these
 * pointers and do not read through them. FakeGameCoreServices plays the game core where its
 * answers matter.
 */
#include "context/GameContext.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "content/tuning/GameParameters.h"
#include "fakes/FakeGameCoreServices.h"

namespace tdm::game {
namespace {

// Eight threads race to make the first call. Each writes its own element of a vector sized
// beforehand, so the results need no lock.
TEST(GameContextTest, ConcurrentFirstCallsShareOneRecord) {
    constexpr int kThreads = 8;
    std::vector<GameContext*> seen(kThreads, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        // The index is captured by value because the loop changes it while the threads run.
        threads.emplace_back([&seen, i] { seen[i] = &GameContext::Get(); });
    }
    // Joining before the reads makes the threads' writes visible here.
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (GameContext* context : seen) {
        EXPECT_EQ(context, &GameContext::Get());
    }
}

// Holds only while the record is untouched, so tests that run earlier in the same process must
// leave their slots as they found them.
TEST(GameContextTest, ServicesAreAbsentBeforeAnyRegisters) {
    const GameContext& context = GameContext::Get();
    EXPECT_EQ(GetWorld(), nullptr);
    EXPECT_EQ(GetGame(), nullptr);
    EXPECT_EQ(GetRenderer(), nullptr);
    EXPECT_EQ(GetInput(), nullptr);
    EXPECT_EQ(GetSettings(), nullptr);
    EXPECT_FALSE(IsGameReady());
    EXPECT_EQ(context.windowed, 0);
    EXPECT_EQ(context.pixelFormat.frameBuffer, nullptr);
    EXPECT_EQ(context.liveGuests, 0);
    for (const std::int32_t serial : context.staffSerials) {
        EXPECT_EQ(serial, 0);
    }
    for (const std::int32_t hired : context.hiredStaffCount) {
        EXPECT_EQ(hired, 0);
    }
    EXPECT_EQ(context.whistleCount, 0);
    EXPECT_TRUE(context.mapName.empty());
}

// The options object is the game core's: a pointer left in the slot after the
// core is gone is never handed out.
TEST(GameContextTest, SettingsAreReachedOnlyWhileAGameCoreIsRegistered) {
    // The test writes the fields directly instead of through the setters, so it saves both values
    // here and restores them at the end.
    GameContext& context = GameContext::Get();
    Game* const previous_game = context.game;
    foundation::Settings* const previous_settings = context.settings;
    int game_stand_in = 0;
    int settings_stand_in = 0;
    auto* const settings = reinterpret_cast<foundation::Settings*>(&settings_stand_in);

    // The settings slot is filled while the game slot is empty, and the getter must still answer
    // null.
    context.settings = settings;
    context.game = nullptr;
    EXPECT_EQ(GetSettings(), nullptr);

    context.game = reinterpret_cast<Game*>(&game_stand_in);
    EXPECT_EQ(GetSettings(), settings);
    EXPECT_EQ(GetGame(), context.game);

    context.game = previous_game;
    context.settings = previous_settings;
}

// Every pointer slot's setter stores its pointer and hands back the one it
// replaced, which is how an owner clears its slot and how the test harness
// swaps a fixture in and back out.
template <typename T, typename Setter, typename Getter>
void ExpectSwapsBack(const char* name, Setter set, Getter get) {
    // Names the slot in a failure message, since the same checks run for many slots.
    SCOPED_TRACE(name);
    int first_stand_in = 0;
    int second_stand_in = 0;
    T* const first = reinterpret_cast<T*>(&first_stand_in);
    T* const second = reinterpret_cast<T*>(&second_stand_in);
    T* const before = set(first);
    EXPECT_EQ(get(), first);
    EXPECT_EQ(set(second), first);
    EXPECT_EQ(get(), second);
    EXPECT_EQ(set(before), second);
    EXPECT_EQ(get(), before);
}

TEST(GameContextTest, SlotSettersStoreAndReturnThePreviousPointer) {
    GameContext& c = GameContext::Get();
    ExpectSwapsBack<world::World>("world", SetWorld, GetWorld);
    ExpectSwapsBack<object::Manager>("objects", SetObjectManager, GetObjectManager);
    ExpectSwapsBack<object::Grid>("grid", SetGrid, [&] { return c.grid; });
    ExpectSwapsBack<weather::Weather>("weather", SetWeather, GetWeather);
    ExpectSwapsBack<render::MapView>("map view", SetMapView, GetMapView);
    ExpectSwapsBack<render::SpriteBank>("sprite bank", SetSpriteBank, GetSpriteBank);
    ExpectSwapsBack<audio::SoundSystem>("sound", SetSoundSystem, GetSoundSystem);
    ExpectSwapsBack<render::Renderer>("renderer", SetRenderer, GetRenderer);
    ExpectSwapsBack<ui::Input>("input", SetInput, GetInput);
    ExpectSwapsBack<ui::Cursor>("cursor", SetCursor, GetCursor);
    ExpectSwapsBack<object::MessageHandler>("messages", SetMessageHandler, GetMessageHandler);
    ExpectSwapsBack<object::RouteFinder>("route finder", SetRouteFinder, [&] { return c.routeFinder; });
    ExpectSwapsBack<object::PathTiles>("path tiles", SetPathTiles, [&] { return c.pathTiles; });
    ExpectSwapsBack<world::EventManager>("events", SetEventManager, [&] { return c.events; });
    ExpectSwapsBack<audio::LoopSounds>("loop sounds", SetLoopSounds, GetLoopSounds);
    ExpectSwapsBack<content::SoundScript>("scripted sound", SetScriptedSound, [&] { return c.scriptedSound; });
    ExpectSwapsBack<object::WorldScriptHost>("world script host", SetWorldScriptHost,
                                            [&] { return c.worldScriptHost; });
    // The type here is itself a pointer: this slot stores the address of a head pointer, not the
    // table.
    ExpectSwapsBack<content::GameParameterSlot*>("parameters", SetGameParameters, [&] { return c.parameters; });
    // GetSettings would not do here: it answers null while no game is registered, even with the
    // slot filled.
    ExpectSwapsBack<foundation::Settings>("settings", SetSettings, [&] { return c.settings; });
    // SetWindow differs from the setters above: it returns the context itself, not the previous
    // value.
    EXPECT_EQ(&SetWindow(nullptr), &c);
}

// Gives zeroed memory from calloc, so the test that uses it must release the table with std::free.
void* AllocateBytes(std::size_t bytes) { return std::calloc(1, bytes); }
[[noreturn]] void AbortOnFailure(const char*, ...) { std::abort(); }

// The slot holds the address of the owner's head pointer, so a table the owner
// rebuilds or empties is seen at once without registering it again.
TEST(GameContextTest, ParameterSlotReadsThroughTheOwnersHeadPointer) {
    const content::ParameterAllocator allocator{AbortOnFailure, AllocateBytes};
    content::GameParameterSlot* table = nullptr;
    // Appending to a null head creates the table and updates the head variable.
    content::AppendGameParameterSlot(table, "bNIGHT_DAY_ENABLED", true, 0, 0.0f, std::nullopt, allocator);
    // Registers the address of the local head, so the slot has to be put back before this variable
    // goes out of scope.
    content::GameParameterSlot** const before = SetGameParameters(&table);
    ASSERT_NE(GetGameParameters(), nullptr);
    EXPECT_STREQ(GetGameParameters()->name, "bNIGHT_DAY_ENABLED");
    EXPECT_TRUE(GetGameParameters()->flag);

    // Keeps the block reachable for the final free, because clearing the head drops the other
    // pointer to it.
    content::GameParameterSlot* const built = table;
    table = nullptr;
    EXPECT_EQ(GetGameParameters(), nullptr);
    // Getting &table back shows that emptying the table left the registration itself in place.
    EXPECT_EQ(SetGameParameters(before), &table);
    EXPECT_EQ(GetGameParameters(), nullptr);
    std::free(built);
}

// Without a core the pointer reads give null, the music mode 0 and the speed level no value. With
// one, some reads still need a second service: the music mode a music player, the speed level a
// world.
TEST(GameContextTest, GameCoreReadsGoThroughTheRegisteredCoreOnly) {
    EXPECT_EQ(GetGameClock(), nullptr);
    EXPECT_EQ(GetGuiManager(), nullptr);
    EXPECT_EQ(GetMusicPlayer(), nullptr);
    EXPECT_EQ(GetMusicMode(), 0);
    EXPECT_FALSE(GetSpeedLevel().has_value());

    int clock = 0, manager = 0, player = 0, world = 0, game = 0;
    test::FakeGameCoreServices core;
    core.clock = reinterpret_cast<GameClock*>(&clock);
    core.gui_manager = reinterpret_cast<ui::GUIManager*>(&manager);
    core.speed_level = 2;
    core.music_mode = 7;
    ASSERT_EQ(SetGame(reinterpret_cast<Game*>(&game), &core), nullptr);
    EXPECT_EQ(GetGameClock(), core.clock);
    EXPECT_EQ(GetGuiManager(), core.gui_manager);
    // The fake would answer 7, but without a player the result is 0, and the call count shows that
    // the core was not even asked.
    EXPECT_EQ(GetMusicMode(), 0) << "no music player yet";
    EXPECT_EQ(core.music_mode_calls, 0);
    EXPECT_FALSE(GetSpeedLevel().has_value()) << "no world yet";

    core.music_player = reinterpret_cast<audio::MusicPlayer*>(&player);
    SetWorld(reinterpret_cast<world::World*>(&world));
    EXPECT_EQ(GetMusicPlayer(), core.music_player);
    EXPECT_EQ(GetMusicMode(), 7);
    EXPECT_EQ(GetSpeedLevel(), 2);

    // Clears both slots, as they point at locals of this test.
    SetWorld(nullptr);
    EXPECT_EQ(SetGame(nullptr, nullptr), reinterpret_cast<Game*>(&game));
    EXPECT_EQ(GetGameClock(), nullptr);
    EXPECT_EQ(GetMusicPlayer(), nullptr);
}

// At process exit the clean-up registered by the first Get frees the map name
// and then destroys a game core that is still registered, and only then.
TEST(GameContextExitTest, CleanUpDestroysAGameCoreStillRegistered) {
    // The threadsafe style runs the binary again for each death test, so the child starts with a
    // fresh record and its own first Get.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The core is constructed before the Get inside the statement. Clean-ups at exit run in
    // reverse order, so the core still exists when the context's clean-up reaches it.
    static test::FakeGameCoreServices core;
    static int game = 0;
    // The empty brackets in the expected output prove the order: the map name is already gone when
    // the core's destroy callback prints it.
    EXPECT_EXIT(
        {
            // Longer than a short-string buffer, so that freeing it twice would abort.
            GameContext::Get().mapName = "data/Scenario/Island1/Island1height.tga";
            core.on_destroy = [] {
                std::fprintf(stderr, "destroyed at exit, map name <%s>\n", GameContext::Get().mapName.c_str());
            };
            SetGame(reinterpret_cast<Game*>(&game), &core);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "destroyed at exit, map name <>");
    // A core that was unregistered before the exit must be left alone, so its callback prints
    // nothing.
    EXPECT_EXIT(
        {
            core.on_destroy = [] { std::fprintf(stderr, "destroyed at exit\n"); };
            SetGame(reinterpret_cast<Game*>(&game), &core);
            SetGame(nullptr, nullptr);
            std::fprintf(stderr, "exiting\n");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), ::testing::Not(::testing::HasSubstr("destroyed")));
}

// The blend masks must drop exactly the low bits of every channel, so that a
// halved or quartered colour never borrows a bit from its neighbour.
TEST(GameContextTest, PixelFormatConstantsAgreeWithTheirChannelLayout) {
    struct LayoutCase {
        bool is555;
        int red_bits;
        int green_bits;
    };
    for (const LayoutCase c : {LayoutCase{false, 5, 6}, LayoutCase{true, 5, 5}}) {
        SCOPED_TRACE(c.is555 ? "555" : "565");
        // SetPixelFormat overwrites the shared record and stores the address of a local buffer.
        // The result is copied out and the saved format restored before the checks, so a failed
        // check cannot leave that address behind.
        const PixelFormat saved = GameContext::Get().pixelFormat;
        std::uint32_t buffer[4] = {};
        SetPixelFormat(c.is555, buffer, 4);
        const PixelFormat f = GameContext::Get().pixelFormat;
        GameContext::Get().pixelFormat = saved;

        // The expected masks are built from the channel widths alone. For 565 that gives blue
        // 0x001F, green 0x3F << 5 = 0x07E0 and red 0x1F << 11 = 0xF800.
        const int blue_bits = 5;
        const std::uint32_t blue = (1u << blue_bits) - 1u;
        const std::uint32_t green = ((1u << c.green_bits) - 1u) << blue_bits;
        const std::uint32_t red = ((1u << c.red_bits) - 1u) << (blue_bits + c.green_bits);
        EXPECT_EQ(f.blueMask, blue);
        EXPECT_EQ(f.greenMask, green);
        EXPECT_EQ(f.redMask, red);
        EXPECT_EQ(f.white, red | green | blue);
        EXPECT_EQ(f.redShift, blue_bits + c.green_bits);
        EXPECT_EQ(f.greenBits, c.green_bits);
        EXPECT_EQ(f.greenMax, (1u << c.green_bits) - 1u);
        EXPECT_EQ(f.is555, c.is555 ? 1u : 0u);

        // Holds the lowest bit of each channel, 0x0821 for 565. Clearing it from white gives the
        // half mask 0xF7DE; clearing the next bit up as well gives the quarter mask 0xE79C.
        const std::uint32_t low_bit = 1u | (1u << blue_bits) | (1u << (blue_bits + c.green_bits));
        EXPECT_EQ(f.halfMask, f.white & ~low_bit);
        EXPECT_EQ(f.quarterMask, f.white & ~(low_bit | (low_bit << 1)));
        // For 565, 0xF7DE >> 1 is 0x7BEF and 0xE79C >> 2 is 0x39E7. Their sum 0xB5D6 is the 75%
        // grey, and no channel carries into the next.
        EXPECT_EQ((f.white & f.halfMask) >> 1, f.grey50);
        EXPECT_EQ((f.white & f.quarterMask) >> 2, f.grey25);
        EXPECT_EQ(f.grey50 + f.grey25, f.grey75);
        EXPECT_EQ(f.frameBuffer, buffer);
        EXPECT_EQ(f.frameWidth, 4u);
    }
}

}  // namespace
}  // namespace tdm::game
