// The live and still painters of the variable pictures.
#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/AsciiCase.h"
#include "ui/variables/GuiImageEnv.h"
#include "ui/variables/GuiVariableEnv.h"

namespace tdm::gui_variable_image {
namespace {

// Passed as the last DrawAt argument by ShowFrame, ShowSprite, PanelRepeat and ObjectiveIcon; the
// star, bar, smiley and pip painters pass 0 there.
constexpr std::int32_t kNoDepth = 0xFFFF;
// Time between two blink toggles in PowerUse, in the unit of Env::GameTime.
constexpr float kBlinkPeriod = 0.75f;

// Stands in for a plain cast, which is undefined in C++ for NaN or an out-of-range value; here
// those give 0 or a saturated number.
std::int32_t Trunc(double v) { return gui_variable::IntegerFormOf(v); }

// Five stars of 0 empty, 1 half or 2 full; the thresholds compare unsigned.
void Stars(const ImageRequest& q, Canvas& c, std::string_view sprite, std::int32_t value, bool fine) {
    c.SelectSprite(sprite, 1, false);
    const SpriteMetrics m = c.GetMetrics();
    const auto v = static_cast<std::uint32_t>(value);
    for (std::uint32_t k = 0; k < 5; ++k) {
        std::int32_t state = 0;
        if (fine) {
            state = v > 20 * k + 10 ? 2 : v > 20 * k ? 1 : 0;
        } else {
            state = v >= 20 * k + 20 ? 2 : v >= 20 * k + 10 ? 1 : 0;
        }
        // A sprite with fewer than three directions shows its last one instead, so with two
        // directions a full star looks like a half one.
        c.SetDirection(std::min(state, m.directions - 1));
        c.DrawAt(q.left + static_cast<std::int32_t>(k) * m.width, q.top, 0);
    }
    c.ReleaseSelected();
}
// Draws one frame of a multi-frame sprite at the request's top left corner. The frame number goes
// to the canvas unchecked, so callers choose a frame the sprite has.
void ShowFrame(const ImageRequest& q, Canvas& c, std::string_view sprite, std::int32_t tag, std::int32_t frame) {
    c.SelectSprite(sprite, tag, true);
    c.SetMode(3);
    c.SetFrame(frame);
    c.DrawAt(q.left, q.top, kNoDepth);
    c.ReleaseSelected();
}
void ShowSprite(const ImageRequest& q, Canvas& c, std::string_view sprite, std::int32_t tag) {
    c.SelectSprite(sprite, tag, true);
    c.DrawAt(q.left, q.top, kNoDepth);
    c.ReleaseSelected();
}
// The widget's bound object wins over the dialog's. Only the smileys and PowerGenStatus go through
// here; the other object painters ask DialogObject directly and ignore a bound object.
object::Base* ObjectOf(const ImageRequest& q, Env& env) { return q.object != nullptr ? q.object : env.DialogObject(); }

// ---- live rows
using Painter = std::int32_t (*)(const ImageRequest&, Env&, Canvas&);

// The value is used as it comes, so it must already be on the 0 to 100 scale of Stars, unlike the
// fractions AverageStars takes.
template <std::int32_t (Env::*Value)()>
std::int32_t RatingStars(const ImageRequest& q, Env& env, Canvas& c, std::string_view sprite) {
    Stars(q, c, sprite, (env.*Value)(), false);
    return kPainterHandled;
}
std::int32_t RatingUi3(const ImageRequest& q, Env& e, Canvas& c) { return RatingStars<&Env::ResortRating>(q, e, c, "UI3_BAR_STARS"); }
std::int32_t RatingUi2(const ImageRequest& q, Env& e, Canvas& c) { return RatingStars<&Env::ResortRating>(q, e, c, "UI2_BAR_STARS"); }
std::int32_t RatingSmall(const ImageRequest& q, Env& e, Canvas& c) { return RatingStars<&Env::ResortRating>(q, e, c, "UI3_STARS"); }
// Scales a fraction to the points Stars expects: 0.5 becomes 50, which the coarse rule draws as
// two full stars and a half.
template <float (Env::*Value)()>
std::int32_t AverageStars(const ImageRequest& q, Env& env, Canvas& c) {
    Stars(q, c, "UI3_STARS", Trunc((env.*Value)() * 100.0f), false);
    return kPainterHandled;
}
// Direction 0 is the bar's background; PowerUse and PowerOutput draw directions 1 and 2 of the
// same sprites as fills. A sprite without directions gets -1, the same value the fills' min(...,
// directions - 1) yields.
std::int32_t PowerBarBack(const ImageRequest& q, Canvas& c, std::string_view sprite) {
    c.SelectSprite(sprite, 1, true);
    const SpriteMetrics m = c.GetMetrics();
    c.SetDirection(m.directions > 0 ? 0 : -1);
    c.DrawAt(q.left, q.top, 0);
    c.ReleaseSelected();
    return kPainterHandled;
}
std::int32_t PowerBar(const ImageRequest& q, Env&, Canvas& c) { return PowerBarBack(q, c, "UI2_POWERBAR"); }
std::int32_t PowerBar3(const ImageRequest& q, Env&, Canvas& c) { return PowerBarBack(q, c, "UI3_POWERBAR"); }
// Picks the fill sprite by screen width, while the background rows fix theirs by name, so a layout
// must use the background that belongs to its screen width for the two to line up. The sprite
// stays selected on return, and the caller has to release it.
SpriteMetrics SelectBar(Env& env, Canvas& c) {
    c.SelectSprite(env.ScreenWidth() < 800 ? "UI2_POWERBAR" : "UI3_POWERBAR", 1, true);
    return c.GetMetrics();
}
std::int32_t PowerOutput(const ImageRequest& q, Env& env, Canvas& c) {
    const float max = env.MaxPower();
    // Written as a negated comparison so that a NaN maximum leaves here too, before the division
    // and before a sprite is selected that would need releasing.
    if (!(max > 0.0f)) {
        return kPainterHandled;
    }
    const SpriteMetrics m = SelectBar(env, c);
    c.SetDirection(std::min(2, m.directions - 1));
    // The fill is the share of the maximum in pixels: 50 of 200 on a bar 120 wide draws the left
    // 30.
    const float w = env.CurrentPower() / max * static_cast<float>(m.width);
    c.DrawPart(q.left, q.top, 0, 0, Trunc(w), m.height, 0);
    c.ReleaseSelected();
    return kPainterHandled;
}
// Draws the consumption fill and makes it blink while consumption is above output. The painter is
// a free function without storage of its own, so the blink phase is read from the Env and written
// back on every call that gets past the maximum check.
std::int32_t PowerUse(const ImageRequest& q, Env& env, Canvas& c) {
    const float max = env.MaxPower();
    if (!(max > 0.0f)) {
        return kPainterHandled;
    }
    const SpriteMetrics m = SelectBar(env, c);
    const float current = env.CurrentPower();
    const float out = current / max * static_cast<float>(m.width);
    // Both lengths share one pixel scale: with a maximum of 200, a width of 100, an output of 80
    // and a use of 100, out is 40 and use is 50, so the bar blinks.
    const float use = env.PowerUse() / current * out;
    BlinkState blink = env.GetBlinkState();
    if (use > out) {
        const float t = env.GameTime();
        // The first pass of an overload hides the bar at once and starts the timer. Starting at
        // time 10, it stays hidden until a pass later than 10.75, and each toggle counts the next
        // period from the time of its own pass.
        if (blink.blinking == 0) {
            blink.blinking = 1;
            blink.shown = 0;
            blink.next_toggle = t + kBlinkPeriod;
        } else if (t > blink.next_toggle) {
            blink.shown = blink.shown != 0 ? 0 : 1;
            blink.next_toggle = t + kBlinkPeriod;
        }
    } else {
        // Ending the overload brings the bar back at once, whatever the phase was, and lets the
        // next overload start again with the hidden half.
        blink.blinking = 0;
        blink.shown = 1;
    }
    env.SetBlinkState(blink);
    c.SetDirection(std::min(1, m.directions - 1));
    if (blink.shown != 0) {
        // Use may exceed the maximum, so the drawn width stops at the sprite's width.
        c.DrawPart(q.left, q.top, 0, 0, Trunc(std::min(static_cast<float>(m.width), use)), m.height, 0);
    }
    c.ReleaseSelected();
    return kPainterHandled;
}
// The two flags are independent: staff chooses which happiness is read, browser chooses the
// sprite. Without an object nothing is selected, and the widget counts the kPainterNoObject
// result.
std::int32_t Smiley(const ImageRequest& q, Env& env, Canvas& c, bool staff, bool browser) {
    object::Base* object = ObjectOf(q, env);
    if (object == nullptr) {
        return kPainterNoObject;
    }
    const float h = staff ? env.StaffHappiness(object) : env.GuestHappiness(object);
    c.SelectSprite(browser ? "UI3_ob_listsmiles" : "UI3_gp_smile", 1, true);
    c.SetMode(3);
    const std::int32_t n = Trunc(h * 5.0f);
    // Happiness from 0 to 1 maps to frames 0 to 4. Only exactly 1.0 reaches 5, which would be a
    // sixth frame, so it is folded back to 4; 0.5 gives 2.5 and frame 2.
    c.SetFrame(n >= 5 ? n - 1 : n);
    c.DrawAt(q.left, q.top, 0);
    c.ReleaseSelected();
    return kPainterHandled;
}
std::int32_t GuestSmiley(const ImageRequest& q, Env& e, Canvas& c) { return Smiley(q, e, c, false, false); }
std::int32_t StaffSmiley(const ImageRequest& q, Env& e, Canvas& c) { return Smiley(q, e, c, true, false); }
std::int32_t BrowserSmiley(const ImageRequest& q, Env& e, Canvas& c) { return Smiley(q, e, c, false, true); }
std::int32_t StaffBrowserSmiley(const ImageRequest& q, Env& e, Canvas& c) { return Smiley(q, e, c, true, true); }
std::int32_t PowerGenStatus(const ImageRequest& q, Env& env, Canvas& c) {
    object::Base* object = ObjectOf(q, env);
    if (object == nullptr) {
        return kPainterNoObject;
    }
    c.SelectSprite(env.SpriteName(1), 0, true);
    c.SetMode(3);
    // Zero output is tested first, so a generator that produces nothing shows frame 0 even when it
    // also needs repair; frame 2 is for one that still produces.
    c.SetFrame(env.PowerOutputOf(object) == 0 ? 0 : env.NeedsRepair(object) ? 2 : 1);
    c.DrawAt(q.left, q.top, 0);
    c.ReleaseSelected();
    return kPainterHandled;
}
std::int32_t VolumePips(const ImageRequest& q, Env& env, Canvas& c) {
    c.SelectSprite(env.SpriteName(0), 0, true);
    c.SetMode(3);
    const float v = env.MusicVolume();
    std::int32_t lit = 0;
    if (v != 0.0f && !std::isnan(v)) {
        // Rounding up first absorbs float error: 0.7f is slightly below 0.7, and a plain cut would
        // give 69 and 6 pips, while the ceiling gives 70 and 7. The integer division then drops
        // partial tens, so 0.25 lights 2.
        lit = std::clamp(Trunc(std::ceil(static_cast<double>(v) * 100.0)) / 10, 0, 10);
    }
    for (std::int32_t i = 0; i < 10; ++i) {
        c.SetFrame(i < lit ? 1 : 0);
        // The pips stack upwards from the bottom edge, 12 pixels apart, from bottom - 12 for the
        // first to bottom - 120 for the tenth. Unlit ones are drawn too, with frame 0.
        c.DrawAt(q.left, q.bottom - 12 * (i + 1), 0);
    }
    c.ReleaseSelected();
    return kPainterHandled;
}
// Averages over the buildings that have any intensity for the gender, not over all of them. Values
// of 0.25, 0.75 and 0 give 50 and 2.5 stars; counting the zero would give 33 and 1.5.
template <bool Female>
std::int32_t IslandIntensity(const ImageRequest& q, Env& env, Canvas& c) {
    const std::int32_t count = env.BuildingCount();
    double sum = 0.0;
    std::int32_t above = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        object::Base* building = env.BuildingAt(i);
        if (building == nullptr) {
            continue;
        }
        const float v = (Female ? env.FemaleIntensityOf(building) : env.MaleIntensityOf(building)) * 100.0f;
        if (v > 0.0f) {
            sum += v;
            ++above;
        }
    }
    // With no contributing building the mean would be 0 / 0, so 0 is passed and five empty stars
    // are drawn.
    Stars(q, c, "UI3_STARS", above == 0 ? 0 : Trunc(sum / above), false);
    return kPainterHandled;
}
// A building with no intensity gets no stars at all, where IslandIntensity would draw empty ones.
// The fine rule gives a small appeal of 0.05 a half star.
template <bool Female>
std::int32_t AppealStars(const ImageRequest& q, Env& env, Canvas& c) {
    object::Base* object = env.DialogObject();
    if (object == nullptr) {
        return kPainterNoObject;
    }
    const float v = (Female ? env.FemaleIntensityOf(object) : env.MaleIntensityOf(object)) * 100.0f;
    if (v > 0.0f) {
        Stars(q, c, "UI3_bi_stars", Trunc(v), true);
    }
    return kPainterHandled;
}
std::int32_t ScenarioPicLoad(const ImageRequest& q, Env& env, Canvas& c) {
    const std::int32_t scenario = env.LoadSlotScenario();
    // A slot number of -1 stands for no scenario: nothing is drawn, yet the name still counts as
    // handled. Any other value is used directly as the frame.
    if (scenario != -1) {
        ShowFrame(q, c, "ui3_fe_is_pics_small", 1, scenario);
    }
    return kPainterHandled;
}
std::int32_t ScenarioPicSave(const ImageRequest& q, Env& env, Canvas& c) {
    ShowFrame(q, c, "ui3_fe_is_pics_small", 1, env.ScenarioNumber());
    return kPainterHandled;
}
// Draws nothing until the building is finished. As a live row it is asked again on each Refresh,
// so the tick needs no invalidation to appear.
std::int32_t Tick(const ImageRequest& q, Env& env, Canvas& c, std::string_view building) {
    if (env.HasFinishedBuilding(building)) {
        ShowSprite(q, c, "ui3_progress_i_tick", 1);
    }
    return kPainterHandled;
}
std::int32_t WaterCleanBuilt(const ImageRequest& q, Env& e, Canvas& c) { return Tick(q, e, c, "WATERCLN"); }
std::int32_t StoreBuilt(const ImageRequest& q, Env& e, Canvas& c) { return Tick(q, e, c, "GENSTORE"); }
std::int32_t Club2Built(const ImageRequest& q, Env& e, Canvas& c) { return Tick(q, e, c, "CLUB2"); }
// The number after the prefix chooses the event slot, so "EVENT_MALE_APPEAL_2" asks for slot 2,
// and a name without digits asks for slot 0. A missing object and a refused slot give the same
// result. Zero intensity still draws five empty stars.
std::int32_t EventAppeal(const ImageRequest& q, Env& env, Canvas& c, std::string_view rest, bool female) {
    const std::int32_t slot = gui_variable::ReadNameNumber(rest);
    object::Base* object = env.DialogObject();
    float intensity = 0.0f;
    if (object == nullptr || !env.EventIntensity(object, slot, female, intensity)) {
        return kPainterNoObject;
    }
    Stars(q, c, "UI3_STARS", Trunc(intensity * 100.0f), true);
    return kPainterHandled;
}

struct Row {
    const char* name;
    Painter painter;
};
// Matched by the whole name, so "POWERBAR" does not catch "POWERBAR3". The event names are absent
// because their painter needs the rest of the name, which the Painter signature does not carry. A
// new row must also go into kLiveNames to appear in listings.
constexpr std::array<Row, 25> kLiveRows{{
    {"STAR_RATING_UI3", RatingUi3},
    {"STAR_RATING_UI2", RatingUi2},
    {"STAR_RATING_SMALL", RatingSmall},
    {"TOTTY_STARS", AverageStars<&Env::AverageAttractiveness>},
    {"BEAUTY_STARS", AverageStars<&Env::AverageBeauty>},
    {"SAFETY_STARS", AverageStars<&Env::AverageSafety>},
    {"POWERBAR", PowerBar},
    {"POWERBAR3", PowerBar3},
    {"POWER_OUTPUT", PowerOutput},
    {"POWER_USE", PowerUse},
    {"GUEST_SMILEY", GuestSmiley},
    {"STAFF_SMILEY", StaffSmiley},
    {"BROWSER_SMILEY", BrowserSmiley},
    {"STAFF_BROWSER_SMILEY", StaffBrowserSmiley},
    {"POWERGEN_STATUS", PowerGenStatus},
    {"MP3_VOL_PIPS", VolumePips},
    {"ISLAND_MALE_INTENSITY", IslandIntensity<false>},
    {"ISLAND_FEMALE_INTENSITY", IslandIntensity<true>},
    {"BI_MALE_APPEAL_STARS", AppealStars<false>},
    {"BI_FEMALE_APPEAL_STARS", AppealStars<true>},
    {"SCENARIO_PIC_LOAD", ScenarioPicLoad},
    {"SCENARIO_PIC_SAVE", ScenarioPicSave},
    {"WATERCLN_BUILT", WaterCleanBuilt},
    {"STORE_BUILT", StoreBuilt},
    {"CLUB2_BUILT", Club2Built},
}};
// Neither prefix begins the other, so the order in which PaintLiveImage tests them does not
// matter.
constexpr std::string_view kMaleEvent = "EVENT_MALE_APPEAL_";
constexpr std::string_view kFemaleEvent = "EVENT_FEMALE_APPEAL_";

// ---- still rows
std::int32_t PanelRepeat(const ImageRequest& q, Env&, Canvas& c) {
    if (q.right == q.left) {
        return kPainterHandled;
    }
    c.SelectSprite("UI3_Bar_Filler", 1, true);
    // Tiles every 32 pixels and leaves the end to the draw after the loop. For 0 to 100 the loop
    // draws at 0, 32 and 64, and the last tile goes to 68, overlapping its neighbour so that the
    // strip ends exactly at the right edge. The 64-bit counter keeps the step from overflowing
    // near the integer limit.
    for (std::int64_t px = q.left; px < static_cast<std::int64_t>(q.right) - 32; px += 32) {
        c.DrawAt(static_cast<std::int32_t>(px), q.top, kNoDepth);
    }
    c.DrawAt(q.right - 32, q.top, kNoDepth);
    c.ReleaseSelected();
    return kPainterHandled;
}
// The icon number of the building chosen in the build panel is the frame. SceneryPreview does the
// same with the scenery item, from the same sprite kind.
std::int32_t LargePreview(const ImageRequest& q, Env& env, Canvas& c) {
    ShowFrame(q, c, env.SpriteName(2), 0, env.BuildingIcon(env.BuildPanelBuilding()));
    return kPainterHandled;
}
std::int32_t SceneryPreview(const ImageRequest& q, Env& env, Canvas& c) {
    ShowFrame(q, c, env.SpriteName(2), 0, env.SceneryIcon(env.SceneryPanelItem()));
    return kPainterHandled;
}
std::int32_t BuildThumb(const ImageRequest& q, Env& env, Canvas& c) {
    object::Base* object = env.DialogObject();
    if (object == nullptr) {
        return kPainterNoObject;
    }
    ShowFrame(q, c, env.SpriteName(3), 0, env.IconOf(object));
    return kPainterHandled;
}
// Mean intensity over all commodities of the building in the build panel, zeros included: 0.5 and
// 0 give 0.25. Without commodities it returns -1, which both callers treat like zero through their
// > 0 test. PanelIntensityStars and AppealIcon share it, so stars and icon appear together.
float PanelMean(Env& env, bool female) {
    const std::int32_t b = env.BuildPanelBuilding();
    const std::int32_t count = env.CommodityCount(b);
    if (count <= 0) {
        return -1.0f;
    }
    float sum = 0.0f;
    for (std::int32_t i = 0; i < count; ++i) {
        sum += env.CommodityIntensity(b, i, female);
    }
    return sum / static_cast<float>(count);
}
template <bool Female>
std::int32_t PanelIntensityStars(const ImageRequest& q, Env& env, Canvas& c) {
    const float v = PanelMean(env, Female) * 100.0f;
    if (v > 0.0f) {
        Stars(q, c, "UI3_STARS", Trunc(v), true);
    }
    return kPainterHandled;
}
// Uses the coarse rule, unlike the building stars of the same panel, so a positive rating below
// 0.1 shows five empty stars and a rating of zero shows none.
std::int32_t SceneryRatingStars(const ImageRequest& q, Env& env, Canvas& c) {
    const float v = env.SceneryRating(env.SceneryPanelItem()) * 100.0f;
    if (v > 0.0f) {
        Stars(q, c, "UI3_STARS", Trunc(v), false);
    }
    return kPainterHandled;
}
template <bool Female>
std::int32_t AppealIcon(const ImageRequest& q, Env& env, Canvas& c) {
    if (PanelMean(env, Female) > 0.0f) {
        ShowSprite(q, c, env.SpriteName(Female ? 5 : 4), 0);
    }
    return kPainterHandled;
}
// The counterpart of AppealIcon for a placed building: it reads the dialog's object rather than
// the build panel's choice, so it can end without an object.
template <bool Female>
std::int32_t SideIcon(const ImageRequest& q, Env& env, Canvas& c) {
    object::Base* object = env.DialogObject();
    if (object == nullptr) {
        return kPainterNoObject;
    }
    if ((Female ? env.FemaleIntensityOf(object) : env.MaleIntensityOf(object)) > 0.0f) {
        ShowSprite(q, c, env.SpriteName(Female ? 7 : 6), 0);
    }
    return kPainterHandled;
}
std::int32_t StaffPhoto(const ImageRequest& q, Env& env, Canvas& c) {
    object::Base* object = env.DialogObject();
    if (object == nullptr) {
        return kPainterNoObject;
    }
    // Classes outside the switch fall back to kind 2, the preview sprite. Classes 7 and 9 have
    // separate photos for women, the others have one: class 9 gives 14 for a woman and 13
    // otherwise.
    std::int32_t kind = 2;
    switch (env.ClassOf(object)) {
    case 7: kind = env.IsFemaleStaff(object) ? 16 : 15; break;
    case 8: kind = 11; break;
    case 9: kind = env.IsFemaleStaff(object) ? 14 : 13; break;
    case 10: kind = 10; break;
    case 11: kind = 9; break;
    case 12: kind = 12; break;
    default: break;
    }
    ShowSprite(q, c, env.SpriteName(kind), 0);
    return kPainterHandled;
}
std::int32_t ScenarioPicLarge(const ImageRequest& q, Env& env, Canvas& c) {
    ShowFrame(q, c, "ui3_fe_is_pics_large", 1, env.ScenarioNumber());
    return kPainterHandled;
}
std::int32_t GuestPhoto(const ImageRequest& q, Env& env, Canvas& c) {
    object::Base* object = env.DialogObject();
    if (object == nullptr) {
        return kPainterNoObject;
    }
    const std::string key = env.GuestTypeKey(object);
    // The comparison ignores ASCII case; a key that matches none of the three, an empty one
    // included, shows frame 0.
    const std::int32_t frame = foundation::EqualsIgnoringAsciiCase(key, "fit_bloke") ? 1 : foundation::EqualsIgnoringAsciiCase(key, "gail") ? 2 : foundation::EqualsIgnoringAsciiCase(key, "shaz") ? 3 : 0;
    ShowFrame(q, c, "ui3_gp_guests", 1, frame);
    return kPainterHandled;
}
std::int32_t SandboxTitle(const ImageRequest& q, Env& env, Canvas& c) {
    if (!env.IsSandbox()) {
        return kPainterHandled;
    }
    static constexpr std::array<const char*, 5> kLabels{"ui3_fe_sandboxlabel_f", "ui3_fe_sandboxlabel_i",
                                                        "ui3_fe_sandboxlabel_g", "ui3_fe_sandboxlabel_s",
                                                        "ui3_fe_sandboxlabel_p"};
    const std::int32_t language = env.Language();
    // Languages 1 to 5 have their own label, stored from index 0, so language 3 takes the third
    // entry. Other numbers use the label without a suffix.
    ShowSprite(q, c, language >= 1 && language <= 5 ? kLabels[static_cast<std::size_t>(language - 1)] : "ui3_fe_sandboxlabel", 1);
    return kPainterHandled;
}
std::int32_t ObjectiveIcon(const ImageRequest& q, Env& env, Canvas& c, std::string_view rest) {
    const std::int32_t n = gui_variable::ReadNameNumber(rest);
    // One unsigned comparison also rejects negative numbers, since -1 becomes 4294967295. An
    // objective the scenario does not have is handled by drawing nothing, not reported as unknown.
    if (static_cast<std::uint32_t>(n) >= static_cast<std::uint32_t>(env.ObjectiveCount())) {
        return kPainterHandled;
    }
    c.SelectSprite(env.SpriteName(8), 0, true);
    c.SetMode(3);
    const std::int32_t status = env.ObjectiveStatus(n);
    // The status is the frame number; a status outside 0 to 2 sets no frame, and the icon is drawn
    // all the same.
    if (status >= 0 && status <= 2) {
        c.SetFrame(status);
    }
    // Measured from the width of the progress heading, so the icon stands 10 pixels to the right
    // of that text in each language.
    c.DrawAt(q.left + env.ProgressHeadingWidth() + 10, q.top, kNoDepth);
    c.ReleaseSelected();
    return kPainterHandled;
}

// Used by PaintStillImage in the same way as kLiveRows. No name is in both tables, because the
// widget offers its name to both painters.
constexpr std::array<Row, 15> kStillRows{{
    {"UI3_PANEL_REPEAT", PanelRepeat},
    {"BUILD_LARGE_PREVIEW", LargePreview},
    {"BUILD_SCENERY_PREVIEW", SceneryPreview},
    {"BUILD_THUMB", BuildThumb},
    {"BUILD_ID_MALE_INTENSITY", PanelIntensityStars<false>},
    {"BUILD_ID_FEMALE_INTENSITY", PanelIntensityStars<true>},
    {"SP_ITEM_RATING", SceneryRatingStars},
    {"MALE_APPEAL_ICON", AppealIcon<false>},
    {"FEMALE_APPEAL_ICON", AppealIcon<true>},
    {"BI_MALE_APPEAL_ICON", SideIcon<false>},
    {"BI_FEMALE_APPEAL_ICON", SideIcon<true>},
    {"STAFF_PHOTO", StaffPhoto},
    {"SCENARIO_PIC_LARGE", ScenarioPicLarge},
    {"GUEST_PHOTO", GuestPhoto},
    {"SANDBOX_TITLE", SandboxTitle},
}};
constexpr std::string_view kObjectiveIcon = "OBJ_ICON_";

// For listings only; painting does not read it. It holds the 25 exact rows and one example for
// each event prefix. The size is written by hand: a size larger than the list would leave empty
// names at the end.
constexpr std::array<std::string_view, 27> kLiveNames{
    "STAR_RATING_UI3", "STAR_RATING_UI2", "STAR_RATING_SMALL", "TOTTY_STARS", "BEAUTY_STARS", "SAFETY_STARS",
    "POWERBAR", "POWERBAR3", "POWER_OUTPUT", "POWER_USE", "GUEST_SMILEY", "STAFF_SMILEY", "BROWSER_SMILEY",
    "STAFF_BROWSER_SMILEY", "POWERGEN_STATUS", "MP3_VOL_PIPS", "ISLAND_MALE_INTENSITY", "ISLAND_FEMALE_INTENSITY",
    "BI_MALE_APPEAL_STARS", "BI_FEMALE_APPEAL_STARS", "SCENARIO_PIC_LOAD", "SCENARIO_PIC_SAVE", "WATERCLN_BUILT",
    "STORE_BUILT", "CLUB2_BUILT", "EVENT_MALE_APPEAL_1", "EVENT_FEMALE_APPEAL_2"};
// The 15 exact rows plus "OBJ_ICON_1", which sits in the middle, so from there on an index here is
// not the index of the same name in kStillRows.
constexpr std::array<std::string_view, 16> kStillNames{
    "UI3_PANEL_REPEAT", "BUILD_LARGE_PREVIEW", "BUILD_SCENERY_PREVIEW", "BUILD_THUMB", "BUILD_ID_MALE_INTENSITY",
    "BUILD_ID_FEMALE_INTENSITY", "SP_ITEM_RATING", "MALE_APPEAL_ICON", "FEMALE_APPEAL_ICON", "BI_MALE_APPEAL_ICON",
    "BI_FEMALE_APPEAL_ICON", "OBJ_ICON_1", "STAFF_PHOTO", "SCENARIO_PIC_LARGE", "GUEST_PHOTO", "SANDBOX_TITLE"};

// The position is the sprite kind, and the painters pass these numbers as literals: 4 to 7 for the
// gender icons, 9 to 16 for the staff photos. Inserting an entry anywhere but at the end shifts
// them.
constexpr std::array<const char*, 17> kSpriteTable{
    "UI3_mp3_pips",       "UI3_pp_warnings",       "UI3_bp_preview",         "UI3_bp_thumb",
    "UI3_bp_gender_male", "UI3_bp_gender_female",  "UI3_bi_sideicon_male",   "UI3_bi_sideicon_female",
    "UI3_obj_checks",     "ui3_st_ph_cleaner",     "ui3_st_ph_builder",      "ui3_st_ph_handy",
    "ui3_st_ph_security", "ui3_st_ph_rep_m",       "ui3_st_ph_rep_f",        "ui3_st_ph_lifeg_m",
    "ui3_st_ph_lifeg_f"};

// The negative check comes before the cast, which would otherwise turn -1 into a huge index. An
// index out of range gives an empty view.
template <std::size_t N>
std::string_view NameAt(const std::array<std::string_view, N>& names, std::int32_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < N ? names[static_cast<std::size_t>(index)]
                                                             : std::string_view{};
}

}  // namespace

// An unknown kind gets the first sprite's name, so the result is never empty, unlike the name
// listings.
std::string_view SpriteNameOfKind(std::int32_t kind) {
    return kind >= 0 && static_cast<std::size_t>(kind) < kSpriteTable.size()
               ? kSpriteTable[static_cast<std::size_t>(kind)]
               : kSpriteTable[0];
}

// Tries the exact rows first, then the two prefixes. kPainterUnknown is an ordinary answer here: a
// widget with a still picture gets it on every Refresh, and only kPainterNoObject is counted as
// undefined.
std::int32_t PaintLiveImage(const ImageRequest& request, Env& env, Canvas& canvas) {
    for (const Row& row : kLiveRows) {
        if (request.name == row.name) {
            return row.painter(request, env, canvas);
        }
    }
    if (request.name.starts_with(kMaleEvent)) {
        return EventAppeal(request, env, canvas, request.name.substr(kMaleEvent.size()), false);
    }
    if (request.name.starts_with(kFemaleEvent)) {
        return EventAppeal(request, env, canvas, request.name.substr(kFemaleEvent.size()), true);
    }
    return kPainterUnknown;
}

std::int32_t PaintStillImage(const ImageRequest& request, Env& env, Canvas& canvas) {
    for (const Row& row : kStillRows) {
        if (request.name == row.name) {
            return row.painter(request, env, canvas);
        }
    }
    // The part after the prefix goes to ObjectiveIcon, which reads the objective's number from it:
    // "OBJ_ICON_1" asks for objective 1.
    if (request.name.starts_with(kObjectiveIcon)) {
        return ObjectiveIcon(request, env, canvas, request.name.substr(kObjectiveIcon.size()));
    }
    return kPainterUnknown;
}

std::int32_t LiveImageNameCount() { return static_cast<std::int32_t>(kLiveNames.size()); }
std::string_view LiveImageName(std::int32_t index) { return NameAt(kLiveNames, index); }
std::int32_t StillImageNameCount() { return static_cast<std::int32_t>(kStillNames.size()); }
std::string_view StillImageName(std::int32_t index) { return NameAt(kStillNames, index); }

}  // namespace tdm::gui_variable_image
