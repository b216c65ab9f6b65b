// The GUI action table: the names a layout's buttons give for what they do,
// each bound to one action code. Several names share a code (and so share
// one behaviour). The table is searched in order; its last row is "NONE",
// which does nothing.
//
// Pure data and lookups; any thread.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tdm::ui {

struct GuiActionRow {
    std::string_view name;
    std::uint8_t code;
};

inline constexpr std::size_t kGuiActionCount = 120;
// Codes above this do nothing.
inline constexpr std::uint8_t kLastGuiActionCode = 115;

inline constexpr std::array<GuiActionRow, kGuiActionCount> kGuiActionTable = {{
    {"ClosePause", 32},
    {"SetStaffShift", 91},
    {"SetStaffWages", 90},
    {"PlaySandBox", 107},
    {"ResetProgress", 114},
    {"ResetProgressConfirm", 115},
    {"CreditsMenu", 113},
    {"ExitGameConfirm", 111},
    {"WonGame", 112},
    {"ResetGameConfirm", 109},
    {"ResetGame", 108},
    {"ToggleRadarSize", 7},
    {"ToggleProgressSize", 8},
    {"ExitSaveOK", 49},
    {"DeleteLoadGameConfirm", 48},
    {"DeleteLoadGame", 46},
    {"DeleteSaveGameConfirm", 47},
    {"DeleteSaveGame", 45},
    {"SaveGameConfirm", 44},
    {"SaveGame", 43},
    {"SaveGamePanel", 40},
    {"LoadGamePanel", 39},
    {"LoadGame", 42},
    {"ExitLoadGame", 41},
    {"LoadGameMenu", 38},
    {"ExtrasMenu", 105},
    {"StaffSetAllWages", 92},
    {"StaffSetAllShift", 93},
    {"HireNewStaff", 80},
    {"IncStaffHours", 88},
    {"DecStaffHours", 89},
    {"MechanicBrowser", 76},
    {"RepBrowser", 77},
    {"LifeguardBrowser", 78},
    {"SecurityBrowser", 79},
    {"BuilderBrowser", 75},
    {"CleanerBrowser", 74},
    {"MoneyPanel", 71},
    {"ResetAudioOptions", 37},
    {"ResetVideoOptions", 36},
    {"FerryPanel", 73},
    {"IslandStatus", 72},
    {"DoCameraGrab", 3},
    {"ShowTickerList800", 9},
    {"ShowTickerList640", 10},
    {"MinSceneryPanel", 57},
    {"SceneryDozer", 58},
    {"MP3_Sun", 16},
    {"MP3_Moon", 17},
    {"MP3_Repeat", 18},
    {"MP3_Shuffle", 19},
    {"MP3_Delete", 20},
    {"MP3_MoveUp", 21},
    {"MP3_MoveDown", 22},
    {"MP3_VolUp", 14},
    {"MP3_VolDown", 15},
    {"MP3_Refresh", 12},
    {"MP3_RefreshConfirm", 13},
    {"MP3_Default", 28},
    {"StaffHome", 87},
    {"DismissStaff", 81},
    {"DismissConfirm", 82},
    {"StaffFire", 83},
    {"StaffSend", 86},
    {"NextStaff", 84},
    {"PrevStaff", 85},
    {"BuilderIcon", 95},
    {"ExitSceneryPanel", 56},
    {"SceneryPanel", 55},
    {"PowerPanel", 70},
    {"CallCleaner", 65},
    {"NextBuilding", 68},
    {"PrevBuilding", 69},
    {"OpenBuilding", 66},
    {"CloseBuilding", 67},
    {"CallRepair", 64},
    {"MP3Play", 23},
    {"MP3_AmpPlay", 23},
    {"MP3Next", 24},
    {"MP3Previous", 25},
    {"MP3Stop", 26},
    {"MP3Pause", 27},
    {"MP3List", 11},
    {"ZoomIn", 5},
    {"ZoomOut", 6},
    {"ExitWindows", 102},
    {"ExitWindowsConfirm", 103},
    {"ExitDialogMessage", 31},
    {"SellButton", 61},
    {"ConfirmSell", 62},
    {"LockCamera", 4},
    {"CameraMode", 2},
    {"CleanerIcon", 94},
    {"RepIcon", 97},
    {"LifeguardIcon", 98},
    {"SecurityIcon", 99},
    {"MechanicIcon", 96},
    {"ExitDialog", 29},
    {"ExitDialogResume", 30},
    {"BuildList", 50},
    {"PlaceBuilding", 51},
    {"ExitBuildMode", 54},
    {"ObjectBrowser", 59},
    {"GuestBrowser", 60},
    {"ExitGame", 110},
    {"StartNewGame", 101},
    {"ShowScenSel", 106},
    {"ShowMainMenu", 104},
    {"ShowGoal", 33},
    {"SaveGridMap", 52},
    {"PaintMap", 53},
    {"StopPaint", 54},
    {"InGameOptions", 34},
    {"ExitOptions", 35},
    {"IncMaxDist", 0},
    {"DecMaxDist", 1},
    {"IncMinDist", 0},
    {"DecMinDist", 1},
    {"BreakObject", 63},
    {"NONE", 100},
}};

// The code of the last row whose name equals `name` with ASCII letters
// compared without regard to case; none when no row matches.
std::optional<std::uint8_t> FindGuiAction(std::string_view name);

// Whether the table has a row of exactly this name (case counts) and code.
bool MatchesAction(std::string_view name, std::uint8_t code);

}  // namespace tdm::ui
