// The player's options in the original game's settings file, Lidoria.ini.
//
// One Settings object holds them for the whole run. The game core creates it
// with Settings::Construct early in its construction (before the text language
// is chosen), which reads the file; the game core owns it, saves it at
// shutdown and from the options actions, and frees it after the last save.
// Users read and write the public members directly: the sound and music code
// the volumes, provider and play list, the display set-up the resolution, the
// world and renderer the video switches, the cursor the system-cursor switch,
// the text choice the languages; dialog positions go through the operations
// below.
//
// The file keeps the original game's sections and keys. It is read once and
// every key is answered from that text; a key counts as present when its value
// is anything other than the exact text "default". Without the version marker
// ("Lidoria Options" / "Version" = "1") nothing is read. Saving edits the
// file's text key by key, so sections and keys that the settings do not own
// survive byte for byte, and replaces the file through a temporary file.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tdm::foundation {

// One track of the music play list.
struct PlayListEntry {
    std::string track;      // file name
    std::string directory;  // directory text as stored
    std::int32_t attribute = 0;  // track set: the default list uses 0 for day and 1 for night tracks
    std::int32_t time = -1;      // track length for the music player; -1: measure the file

    friend bool operator==(const PlayListEntry&, const PlayListEntry&) = default;
};

// Where a GUI dialog was last left on the screen.
struct DialogPosition {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t dialog_id = 0;

    friend bool operator==(const DialogPosition&, const DialogPosition&) = default;
};

class Settings {
public:
    // The file's name as this program creates it; an existing file is found
    // without regard to case.
    static constexpr const char* kFileName = "Lidoria.ini";
    // The directory text of the default play list's tracks.
    static constexpr const char* kDefaultMusicDirectory = "packs/base/music/";
    // Larger stored play lists are taken for a damaged file and not read.
    static constexpr std::int32_t kMaxPlayListEntries = 1000;

    // The defaults with the default play list; the file is not read. The path
    // is Lidoria.ini in the current directory.
    Settings();

    // Creates the settings in `slot` (replacing what it held), finds the file
    // in the game directory (the current directory when none is given) and
    // reads it. A missing or unreadable file leaves the defaults with Loaded
    // false. Never fails.
    static void Construct(std::unique_ptr<Settings>& slot);
    static void Construct(std::unique_ptr<Settings>& slot, const std::filesystem::path& game_directory);

    // Writes every option into the file, keeping what the settings do not own
    // and dropping their own entries past the current lists. Nothing is
    // written or logged when the file already holds every option as it
    // stands. Otherwise skipped, with a log line, when TDM_SCRIPT or
    // TDM_HEADLESS is set (even empty). Returns false, after logging the
    // reason, when the file could not be read or written (the old file then
    // stays as it was); true otherwise, also when skipped or unchanged.
    bool Save();

    // Recentres the stored positions once, then: true and the position of the
    // first entry with the id, or false (x and y unchanged).
    bool GetDialogPosition(std::int32_t dialog_id, std::int32_t& x, std::int32_t& y);
    // Recentres once, then overwrites the first entry with the id or appends one.
    void SetDialogPosition(std::int32_t x, std::int32_t y, std::int32_t dialog_id);
    // Forgets every stored dialog position.
    void ClearDialogPositions();

    // Appends the twelve default tracks (six day, six night) to the play list.
    void SetDefaultPlaylist();
    // Empties the play list and appends the default tracks again.
    void ResetPlaylist();

    bool Loaded = false;  // the last read found the version marker
    std::filesystem::path Path;
    float MusicVolume = 0.5f;
    float EffectsVolume = 0.75f;
    std::string Provider3D = "DirectSound3D Software Emulation";
    std::uint8_t PlayListMode = 1;
    std::vector<PlayListEntry> PlayList;
    // Set whenever the file supplies a play list; the music player adds the
    // stored entries only while it is 1.
    std::uint8_t PlayListInUse = 1;
    std::vector<DialogPosition> DialogPositions;
    std::int32_t ResolutionWidth = 800;
    std::int32_t ResolutionHeight = 600;
    std::uint8_t NudgeScroll = 1;
    std::uint8_t SeaEffects = 1;
    std::uint8_t LightEffects = 1;
    std::uint8_t Keyline = 0;
    std::uint8_t SystemCursor = 1;
    std::int32_t StoredLanguage = 0;
    // The stored language after the read; the game core replaces it with the
    // language actually chosen. Not stored.
    std::int32_t LanguageInUse = 0;

private:
    // Reads the file at Path; true when it had the version marker.
    bool Read();
    // Sets every option's keys in the file's text (Save's edit).
    void WriteOptions(std::string& text);
    // Moves the stored positions, once per run, from the screen size they were
    // saved for to the current resolution, so that they stay centred.
    void Recentre();

    // The screen size of the stored dialog positions ("DialogScreen").
    std::int32_t saved_screen_width_ = 0;
    std::int32_t saved_screen_height_ = 0;
    // Set while no shift is due: from construction, cleared by a read that
    // finds a valid "DialogScreen", set again by the first recentring.
    bool recentred_ = true;
};

// Where the original game's settings file of a game directory is: the existing
// file whatever the case of its name, else "Lidoria.ini" in that directory.
std::filesystem::path OriginalSettingsPath(const std::filesystem::path& game_directory);

}  // namespace tdm::foundation
