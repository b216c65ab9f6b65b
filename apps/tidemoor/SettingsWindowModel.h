// What the launcher's settings window shows and how its keys and clicks
// change it, without SDL: the edited settings with their choice lists, the
// texts of the six languages, the seven rows, the layout's rectangles and
// the focus moves. SettingsWindow.h draws it and runs the window.
//
// The canvas is 432 x 316 logical pixels; text is SDL's 8 x 8 debug font,
// 8 pixels per UTF-16 code unit.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/SettingsFile.h"

namespace tdm::program {

inline constexpr float kSettingsCanvasWidth = 432.0f;
inline constexpr float kSettingsCanvasHeight = 316.0f;
inline constexpr std::int32_t kSettingsRowCount = 7;
inline constexpr std::int32_t kFocusQuit = 7;
inline constexpr std::int32_t kFocusPlay = 8;
inline constexpr std::int32_t kFocusCount = 9;

struct SettingsRect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    [[nodiscard]] bool Holds(float px, float py) const { return x <= px && px < x + w && y <= py && py < y + h; }
};

// One language's texts (all ASCII).
struct SettingsTextSet {
    const char* subtitle;
    std::array<const char*, kSettingsRowCount> labels;
    const char* languageNoteMany;  // row 0 with two or more languages
    const char* languageNoteOne;
    std::array<const char*, kSettingsRowCount> notes;  // rows 1..6 (entry 0 unused)
    const char* windowed;
    const char* fullscreen;
    const char* on;
    const char* off;
    const char* unlimited;
    const char* keyHint;
    const char* quit;
    const char* play;
};

// The texts of language 0..5; any other index gives language 0.
[[nodiscard]] const SettingsTextSet& SettingsTexts(std::int32_t language);
// "English", "Francais", ..; outside 0..5 "English".
[[nodiscard]] const char* LanguageDisplayName(std::int32_t language);

struct SettingsWindowModel {
    foundation::LauncherSettings settings;  // the edited copy
    std::vector<double> scaleChoices;       // ascending
    std::vector<std::int32_t> fpsChoices;   // positive ascending, then 0
};

// The choice lists around the settings read from the file: scales 1 to 4 in
// halves plus a scale that is none of them; caps 30, 60, 75, 120, 144, 240
// and 0 plus a cap that is none of them. A negative cap reads as 0
// ("Unlimited"), which is where it then sits.
[[nodiscard]] SettingsWindowModel BuildSettingsWindowModel(const foundation::LauncherSettings& settings);

// The edited settings as they are to be stored: a negative cap read from the
// file, shown as "Unlimited", stays as it was unless another cap was chosen.
[[nodiscard]] foundation::LauncherSettings SettingsToStore(const foundation::LauncherSettings& old_settings,
                                                           const SettingsWindowModel& model);

struct SettingsRow {
    std::string label;
    std::string note;
    std::string value;
    bool adjustable = false;
};

// The texts the window uses: the edited language when the pack holds any, else language 0.
[[nodiscard]] const SettingsTextSet& ModelTexts(const SettingsWindowModel& model);
// Row 0..6 as shown.
[[nodiscard]] SettingsRow SettingsRowInfo(const SettingsWindowModel& model, std::int32_t row);
// Steps or toggles one row (see the choice lists); nothing for a row that is
// not adjustable or outside 0..6.
void AdjustSetting(SettingsWindowModel& model, std::int32_t row, std::int32_t delta);
// 7 Quit, 8 Play, 0..6 the row under the point, -1 elsewhere.
[[nodiscard]] std::int32_t HitTestSettingsWindow(float x, float y);
// 8 pixels per UTF-16 code unit.
[[nodiscard]] float DebugTextWidth(std::string_view text);
// The window's size factor for a display of content scale `content_scale`
// (0 or below counts as 1) and usable bounds W x H (0 when unknown):
// round(3c)/2, at least 1, lowered by halves while the window would pass 90 %
// of the usable area, never below 1.
[[nodiscard]] float SettingsScaleFor(float content_scale, std::int32_t usable_width, std::int32_t usable_height);

// The layout's rectangles.
[[nodiscard]] SettingsRect SettingsRowRect(std::int32_t row);
[[nodiscard]] SettingsRect SettingsValueBox(std::int32_t row);
inline constexpr SettingsRect kQuitButton{222.0f, 270.0f, 84.0f, 28.0f};
inline constexpr SettingsRect kPlayButton{316.0f, 270.0f, 96.0f, 28.0f};

// What an event does to the window: nothing, go on, or end with Play or Quit.
enum class SettingsOutcome { Continue, Play, Quit };

// The key handling of the window on the focus and the model.
enum class SettingsKey { Tab, Down, Up, Return, Escape, Space, Left, Right, Other };
SettingsOutcome HandleSettingsKey(SettingsWindowModel& model, std::int32_t& focus, SettingsKey key);
// A left button press at a canvas point.
SettingsOutcome HandleSettingsClick(SettingsWindowModel& model, std::int32_t& focus, float x, float y);
void HandleSettingsMotion(std::int32_t& focus, float x, float y);
void HandleSettingsWheel(SettingsWindowModel& model, std::int32_t focus, float vertical);

}  // namespace tdm::program
