/*
 * Checks a sprite bank loaded from small fixture packs: name lookup, reference counts, the
 * interface the object code uses, release of idle pixels, digests, shutdown and loads that end the
 * process. The fixture points the process at the "bank" pack and loads it before each of its
 * tests, while the sweep, digest and shutdown tests build their own bank. Several tests change
 * process-wide state: the observer, the registered bank, the headless option, the sweep cursor and
 * the pixel format flag. They put it back by hand, because a value left behind would reach
 * whichever test runs next in the same process.
 */
#include "render/sprite/SpriteBank.h"

#include <algorithm>
#include <span>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "content/sprites/SpriteDocument.h"
#include "context/GameContext.h"
#include "foundation/LaunchOptions.h"
#include "object/SpriteBankServices.h"
#include "render/RenderCounters.h"
#include "render/RenderTestSupport.h"
#include "render/RleKernels.h"
#include "render/SpritePackFixture.h"
#include "render/sprite/SpriteAnim.h"
#include "render/sprite/SpriteObserver.h"
#include "support/TestSupport.h"

namespace tdm::render {
namespace {

// Copies the requested name, since a string_view need not outlive the call, and keeps the instance
// pointer only for comparison, without owning it.
class RecordingObserver : public SpriteObserver {
public:
    void SpriteCreated(std::int32_t tag, std::string_view requested, SpriteInstance& instance) override {
        seen.emplace_back(tag, std::string(requested), &instance);
    }
    std::vector<std::tuple<std::int32_t, std::string, SpriteInstance*>> seen;
};

class SpriteBankTest : public ::testing::Test {
protected:
    // The directory has to be set first, because LoadFromDirectory takes no path. A failed ASSERT
    // here makes GoogleTest skip the test body, so the tests can rely on a loaded bank.
    void SetUp() override {
        test::UseSpriteGame(test::SpritePackGame("bank"));
        ASSERT_EQ(bank_.LoadFromDirectory(false), 0);
    }

    SpriteBank bank_;
};

// A found sprite keeps the caller's spelling in the instance name, while a fallback takes the name
// "dummy". "DuMmY" therefore keeps its capitals, as it is a real match, and "walker " with its
// trailing space falls back because the lookup trims nothing.
TEST_F(SpriteBankTest, LookupFoldsCaseAndFallsBackToDummy) {
    ASSERT_EQ(bank_.sprite_count, 6);
    struct Case {
        const char* requested;
        const char* sprite;
        const char* name;
    };
    const Case cases[] = {
        {"__missing_sprite__", "dummy", "dummy"},
        {"", "dummy", "dummy"},
        {"DuMmY", "dummy", "DuMmY"},
        {"WALKER", "walker", "WALKER"},
        {"walker ", "dummy", "dummy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        // The count of exactly 1 below also shows that FindSprite takes no reference; only
        // creating an instance does.
        Sprite* entry = bank_.FindSprite(c.sprite);
        ASSERT_NE(entry, nullptr);
        SpriteInstance* instance = bank_.NewInstance(c.requested);
        ASSERT_NE(instance, nullptr);
        EXPECT_EQ(instance->sprite, entry);
        EXPECT_EQ(instance->name, c.name);
        EXPECT_EQ(entry->ref_count, 1);
        bank_.ReleaseInstance(instance);
        EXPECT_EQ(entry->ref_count, 0);
    }
    // The fallback belongs to NewInstance. FindSprite answers null for an unknown name, so its
    // callers must check.
    EXPECT_EQ(bank_.FindSprite("__missing_sprite__"), nullptr);
    EXPECT_EQ(bank_.FindSprite("Hut"), bank_.FindSprite("hut"));
}

// The two creation calls differ in the tag the observer receives, 1 or 0. Both add a reference to
// the same entry and report the name as it was requested, "HUT" included.
TEST_F(SpriteBankTest, BothInstanceFormsCountReferencesAndTellTheObserver) {
    RecordingObserver observer;
    SetSpriteObserver(&observer);
    SpriteInstance* first = bank_.NewInstance("hut");
    SpriteInstance* second = bank_.NewInstanceTag0("HUT");
    // The observer lives on this stack frame, so it is removed before any ASSERT can leave the
    // test and strand a dangling pointer.
    SetSpriteObserver(nullptr);
    Sprite* hut = bank_.FindSprite("hut");
    ASSERT_NE(first, second);
    EXPECT_EQ(hut->ref_count, 2);
    EXPECT_EQ(observer.seen, (std::vector<std::tuple<std::int32_t, std::string, SpriteInstance*>>{
                                 {1, "hut", first}, {0, "HUT", second}}));
    for (const SpriteInstance* instance : {first, second}) {
        EXPECT_EQ(instance->frame_rate, 18u);
        EXPECT_EQ(instance->start_time, 0.0f);
        EXPECT_EQ(instance->play_mode, 0);
        EXPECT_EQ(instance->animation, 0);
        EXPECT_EQ(instance->frame, 0);
        EXPECT_EQ(instance->direction, 0);
        EXPECT_EQ(instance->palette, 0);
        // The OR is 0 only if all four fields are 0, so one check covers them.
        EXPECT_EQ(instance->mark | instance->keyline | instance->frame_sounds | instance->actor_flag, 0);
        EXPECT_EQ(instance->palette_override, nullptr);
    }
    EXPECT_EQ(hut->kind, content::kSpriteKindBuilding);
    // Four byte-sized values share one integer, lowest byte first: 4, 5, 6 and 200. The 200 in the
    // top byte sets the sign bit, so the expected int is negative.
    EXPECT_EQ(hut->depth_extents, 4 | 5 << 8 | 6 << 16 | 200 << 24);
    bank_.ReleaseInstance(first);
    EXPECT_EQ(hut->ref_count, 1);
    bank_.ReleaseInstance(second);
    EXPECT_EQ(hut->ref_count, 0);
}

// base and instance are one object seen through two types. Values set through one must show
// through the other, which is how the test reaches fields the interface does not offer.
TEST_F(SpriteBankTest, InstancesServeTheObjectCore) {
    SpriteBank::Register(&bank_);
    ASSERT_EQ(object::GetSpriteBankServices(), &bank_);
    object::SpriteInstance* base = object::GetSpriteBankServices()->NewInstance("walker");
    auto* instance = static_cast<SpriteInstance*>(base);
    // Animation lookup is case sensitive here, unlike sprite lookup and unlike PlayAnimation
    // further down.
    EXPECT_EQ(base->FindAnimation("idle"), 1);
    EXPECT_EQ(base->FindAnimation("IDLE"), -1);
    // A frame other than 0 is set first, so that the reset done by SetCurrentAnimation can be
    // seen.
    instance->frame = 1;
    base->SetCurrentAnimation(1);
    EXPECT_EQ(base->CurrentAnimation(), 1);
    EXPECT_EQ(instance->frame, 0);
    EXPECT_EQ(base->FrameWidth(), 5);
    EXPECT_EQ(base->FrameHeight(), 4);
    EXPECT_EQ(base->FrameDrawOffset(0), std::optional<std::int16_t>(2));
    EXPECT_EQ(base->FrameDrawOffset(1), std::optional<std::int16_t>(-3));
    // The offset is written to the animation held by the bank's entry, not to the instance, so
    // other instances of the same sprite would see the 7 too.
    EXPECT_TRUE(base->SetFrameDrawOffset(1, 7));
    EXPECT_EQ(bank_.FindSprite("walker")->anims[1]->hotspot_y, 7);
    // "idle" has three frames, 0 to 2, so frame 3 is stored but has no draw offset.
    base->SetFrame(3);
    EXPECT_EQ(base->FrameDrawOffset(0), std::nullopt);
    // An index without an animation leaves none current, reported as -1, and the frame width then
    // reads 0 instead of failing.
    base->SetCurrentAnimation(2);
    EXPECT_EQ(base->CurrentAnimation(), -1);
    EXPECT_EQ(base->FrameWidth(), 0);
    // A frame number past the end is clamped to the last one, so 99 gives the pixels of frame 2.
    // An unknown animation index is not clamped and gives a null span.
    EXPECT_EQ(base->FramePixels(1, 99).data(), base->FramePixels(1, 2).data());
    EXPECT_NE(base->FramePixels(1, 0).data(), nullptr);
    EXPECT_EQ(base->FramePixels(2, 0).data(), nullptr);
    // The bytes are exactly one whole frame: its rows and nothing after them.
    const std::span<const std::uint8_t> frame = base->FramePixels(1, 0);
    const SpriteAnim& walk = *bank_.FindSprite("walker")->anims[1];
    std::size_t length = 0;
    std::string error;
    EXPECT_TRUE(CheckRleFrame(frame.data(), frame.size(), walk.width, walk.height,
                              IsPickOrShadowPlane(SpriteAnim::Source(walk).document.plane), length, error))
        << error;
    EXPECT_EQ(length, frame.size());
    // Animations by name, directions and palettes.
    EXPECT_EQ(base->SpriteName(), "walker");
    EXPECT_EQ(base->DirectionCount(), 1);  // no current animation
    // PlayAnimation returns the playing time in seconds: 3 frames at 18 a second. It also ignores
    // case and stores the given time as the start.
    EXPECT_EQ(base->PlayAnimation("IDLE", 4.0f, nullptr), 3.0f / 18.0f);
    EXPECT_EQ(base->CurrentAnimation(), 1);
    EXPECT_EQ(instance->start_time, 4.0f);
    EXPECT_EQ(base->PlayAnimation("no such", 5.0f, nullptr), 2.0f / 18.0f);  // "walk_normal" absent: the first
    EXPECT_EQ(base->CurrentAnimation(), 0);
    EXPECT_EQ(base->DirectionCount(), 8);
    // With 8 directions the highest index is 7, so 8 and 99 both become 7. Only the upper end is
    // clamped: -1 passes through unchanged.
    for (const auto& [asked, shown] : {std::pair{3, 3}, {8, 7}, {99, 7}, {-1, -1}}) {
        base->SetDirectionClamped(asked);
        EXPECT_EQ(base->FacingDirection(), shown) << asked;
    }
    EXPECT_EQ(base->FrameCount("idle"), 3);
    EXPECT_EQ(base->FrameCount("Idle"), 0);
    EXPECT_EQ(base->FrameRate(), 18.0f);
    EXPECT_EQ(base->PaletteCount(), 3);
    base->SetPalette(2);
    EXPECT_EQ(base->Palette(), 2);
    // Comparing addresses proves that the instance points into the entry's own palette and holds
    // no copy.
    EXPECT_EQ(instance->CurrentPalette(), bank_.FindSprite("walker")->palettes[2].data());
    // Drawing needs the scene the map view installs.
    EXPECT_FALSE(base->DrawAtWorld(1.0f, 2.0f, 0.0f, 3.0f));
    object::GetSpriteBankServices()->ReleaseInstance(base);
    EXPECT_EQ(bank_.FindSprite("walker")->ref_count, 0);
    // bank_ dies with the fixture, so it is unregistered here; the global pointers would otherwise
    // outlive it.
    SpriteBank::Register(nullptr);
    EXPECT_EQ(object::GetSpriteBankServices(), nullptr);
    EXPECT_EQ(SpriteBank::Get(), nullptr);
}

// The walker's first animation is 40 by 200 and its second 5 by 4, so these numbers show which one
// is measured. An unknown name gets the dummy's size, not zeros.
TEST_F(SpriteBankTest, MetricsComeFromTheFirstAnimationOrDummy) {
    const SpriteMetrics walker = bank_.SpriteMetricsOf("Walker");
    EXPECT_EQ(std::tie(walker.directions, walker.width, walker.height), std::make_tuple(8, 40, 200));
    const SpriteMetrics missing = bank_.SpriteMetricsOf("missing");
    EXPECT_EQ(std::tie(missing.directions, missing.width, missing.height), std::make_tuple(1, 6, 5));
}

// With 12 entries the first slice covers 0 to 9 and the second 10 and 11. A slice stops at the end
// of the list and resets the cursor to 0; it does not go on from the start to fill its ten.
TEST(SpriteBankSweepTest, CursorVisitsTenEntriesAFrameAndWraps) {
    SpriteBank bank;
    for (int i = 0; i < 12; ++i) {
        bank.sprites.push_back(std::make_unique<Sprite>());
    }
    // Entries pushed directly do not update the count, so it is set to match.
    bank.sprite_count = 12;
    std::int32_t cursor = 0;
    bank.UpdateSlice(0.0f, cursor);
    EXPECT_EQ(cursor, 10);
    bank.UpdateSlice(0.0f, cursor);
    EXPECT_EQ(cursor, 0);
    std::int32_t& shared = game::GameContext::Get().spriteSweepIndex;
    // Update keeps its cursor in the game context. From 5 it reaches the end after seven entries
    // and wraps to 0, and the next call moves it to 10.
    shared = 5;
    bank.Update(1.0f);
    EXPECT_EQ(shared, 0);
    bank.Update(1.0f);
    EXPECT_EQ(shared, 10);
    shared = 0;
}

// Both animations are decoded first so that there is something to release. At time 100 one was
// used 4.9 seconds ago and the other 5.1, on either side of the limit. They belong to the same
// sprite, which shows that release is decided for each animation separately.
TEST_F(SpriteBankTest, SweepReleasesAnimationsIdleForMoreThanFiveSeconds) {
    Sprite* walker = bank_.FindSprite("walker");
    SpriteAnim& recent = *walker->anims[0];
    SpriteAnim& idle = *walker->anims[1];
    (void)SpriteAnim::GetFramePixels(recent, 0, 0);
    (void)SpriteAnim::GetFramePixels(idle, 0, 0);
    recent.last_used = 100.0f - 4.9f;
    idle.last_used = 100.0f - 5.1f;
    const auto at = std::find_if(bank_.sprites.begin(), bank_.sprites.end(),
                                 [&](const std::unique_ptr<Sprite>& s) { return s.get() == walker; });
    // Starting at the walker guarantees that this slice visits it. With six entries, ten steps
    // from any index reach the end, so the cursor finishes at 0.
    std::int32_t cursor = static_cast<std::int32_t>(at - bank_.sprites.begin());
    bank_.UpdateSlice(100.0f, cursor);
    EXPECT_TRUE(recent.decoded);
    EXPECT_FALSE(recent.direction_pixels[0].empty());
    EXPECT_FALSE(idle.decoded);
    EXPECT_TRUE(idle.pixels.empty());
    EXPECT_EQ(cursor, 0);
}

TEST_F(SpriteBankTest, HeadlessBankReadsNoSheetAndKeepsZeroPalettes) {
    SpriteBank headless;
    // The option is needed only while loading and is cleared at once, before an ASSERT could
    // return and leave it on for later tests.
    foundation::GetLaunchOptions().Headless = true;
    EXPECT_EQ(headless.Load(), 0);
    foundation::GetLaunchOptions().Headless = false;
    Sprite* walker = headless.FindSprite("walker");
    ASSERT_NE(walker, nullptr);
    ASSERT_EQ(walker->palettes.size(), 3u);
    // Palettes keep their number and length, 64 zero entries each, so palette indices stay valid
    // without a sheet. The next line shows that the normal load gives other colours.
    EXPECT_EQ(walker->palettes[2], std::vector<std::uint16_t>(64, 0));
    EXPECT_NE(bank_.FindSprite("walker")->palettes[2], std::vector<std::uint16_t>(64, 0));
    EXPECT_TRUE(SpriteAnim::Source(*walker->anims[0]).blank);
    const std::uint8_t* frame = SpriteAnim::GetFramePixels(*walker->anims[0], 1, 7);
    ASSERT_NE(frame, nullptr);
    // All-blank frames need no separate storage, so directions 1 and 0 share one buffer.
    EXPECT_EQ(frame, SpriteAnim::GetFramePixels(*walker->anims[0], 0, 7));
    // 40 transparent pixels per row.
    EXPECT_EQ(frame[0], 0xD8);
    // The first animation is 200 rows high, so 200 bytes means one byte for each row.
    EXPECT_EQ(EncodedFrameSize(frame, *walker->anims[0], false), 200u);
}

TEST(SpriteBankDigestTest, DigestsAndDriverMatchTheTranscription) {
    const nlohmann::json expected = test::SpritePackExpected();
    test::UseSpriteGame(test::SpritePackGame("bank"));
    std::uint32_t& is555 = game::GameContext::Get().pixelFormat.is555;
    std::uint32_t digests[2] = {};
    for (const std::uint32_t format : {0u, 1u}) {
        // The flag is set before a fresh bank loads, so each digest covers a bank built wholly in
        // one format. The flag also serves as the index: 0 is 565 and 1 is 555.
        is555 = format;
        SpriteBank bank;
        bank.LoadFromDirectory(false);
        digests[format] = bank.Digest();
    }
    is555 = 0;
    EXPECT_EQ(digests[0], expected["digest565"].get<std::uint32_t>());
    EXPECT_EQ(digests[1], expected["digest555"].get<std::uint32_t>());
    EXPECT_NE(digests[0], digests[1]);

    ASSERT_TRUE(SpriteBank::InitDirectory(test::SpritePackGame("bank")));
    const std::vector<std::string> lines = test::CallDrive(kCounterSpriteBank, 1);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), expected["bank_drive"].get<std::string>());
    EXPECT_EQ(is555, 0u);
}

// Shutdown empties the bank but gives up, rather than frees, an entry whose count is not 0, so the
// instance's sprite pointer stays valid. The count itself is left at 1.
TEST(SpriteBankShutdownTest, ReferencedEntriesAreReportedAndKept) {
    test::UseSpriteGame(test::SpritePackGame("bank"));
    SpriteBank bank;
    bank.LoadFromDirectory(false);
    bank.modifiers = std::make_unique<PaletteModifierTable>();
    SpriteInstance* instance = bank.NewInstance("flag");
    Sprite* flag = instance->sprite;
    // The collector starts after loading, so the exact comparison sees only what Shutdown logs.
    test::LogCollector log;
    bank.Shutdown();
    EXPECT_EQ(log.lines, std::vector<std::string>{"Sprite bank shutdown found an active reference: flag"});
    EXPECT_TRUE(bank.sprites.empty());
    EXPECT_EQ(bank.modifiers, nullptr);
    EXPECT_EQ(flag->name, "flag");
    EXPECT_EQ(flag->ref_count, 1);
    // The entry outlived the bank for its instance; the test frees both.
    std::unique_ptr<SpriteInstance> owned_instance(instance);
    std::unique_ptr<Sprite> owned_entry(flag);
}

class SpriteBankDeathTest : public ::testing::Test {
protected:
    // EXPECT_EXIT runs the block in a child process, so neither the exit nor the changed
    // directories reach the other tests. The final request for an unknown name needs the dummy,
    // which brings out a missing one even if loading returned.
    static void LoadFails(const std::string& game, const std::string& line) {
        EXPECT_EXIT(
            {
                test::LogToStandardError();
                test::UseSpriteGame(test::SpritePackGame(game));
                SpriteBank bank;
                bank.LoadFromDirectory(false);
                (void)bank.NewInstance("__missing_sprite__");
            },
            ::testing::ExitedWithCode(1), test::LiteralPattern(line));
    }
};

TEST_F(SpriteBankDeathTest, BrokenPacksEndWithTheirLine) {
    LoadFails("ninedirs", "FatalError: sprite animation: more than eight directions\n");
    LoadFails("nodummy", "FatalError: sprite bank: bank has no dummy fallback\n");
    const std::filesystem::path dotdot = test::SpritePackGame("dotdot") / "packs/base/sprites";
    content::SpriteDocument record;
    std::string error;
    // The reader is called directly to get its own message, which the bank must then pass on
    // unchanged after its prefix. The text need not be repeated here, and the check for
    // "../walk.png" makes sure it names the offending path.
    ASSERT_FALSE(content::ReadSpriteDocument(dotdot, "bad", false, record, error, true));
    EXPECT_NE(error.find("../walk.png"), std::string::npos) << error;
    LoadFails("dotdot", "FatalError: sprite bank: " + error + "\n");
    LoadFails("absent", "FatalError: sprite bank: " + (test::SpritePackGame("absent") / "packs/base/sprites").string() +
                            ": no converted sprites (Import the game data again)\n");
}

}  // namespace
}  // namespace tdm::render
