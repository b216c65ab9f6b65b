// The game core's one road to the services around it: the GUI, the input,
// the cursor, the sound system, the loop sounds, the music and the
// renderer's frame, and the game core's own values that its states read.
//
// The game core (Game.h) and its states call nothing of those services
// directly: every call goes through the FrontEnd the core holds. The live
// one (LiveFrontEnd.h) forwards to the core's members; a member that does
// not exist (no GUI manager, no sound system yet, no renderer in a test)
// is skipped, and a query about it answers neutrally: no channel (-1), no
// click, no key, no selection, no list box, no music player. Tests put a
// recording front end in its place (tests/game/fakes/) and compare the
// calls a frame makes with a transcription of the rules.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "content/text/CreditRows.h"
#include "foundation/Pixel16.h"

namespace tdm::game {

// A text of a credits page: its rectangle, text key, font, colour and
// alignment value.
struct CreditText {
    foundation::Rect rect;
    std::string key;
    std::int32_t font = 0;
    std::int32_t colour = 0;
    std::int32_t align = 0;
};

// The GUI's text widget of a shown text; refreshed and drawn by the page.
class TextWidget {
public:
    virtual ~TextWidget() = default;
    virtual void Refresh() = 0;
    virtual void Draw() = 0;
};

// A text of the shown page with its widget (null while the GUI does not exist).
struct ShownText {
    CreditText text;
    std::unique_ptr<TextWidget> widget;
};

// The crowd loop's settings: the sound script's "crowd" object, or these
// defaults without one.
struct CrowdSettings {
    float max_volume = 0.75f;
    float max_number = 50.0f;
    float fade_time = 0.2f;
};

// A point of the sound system's 3D space.
struct SoundPoint {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

class FrontEnd {
public:
    virtual ~FrontEnd() = default;

    // ---- What the states read and do (the front end's environment).
    // The game clock's frame time in seconds.
    virtual float FrameTime() = 0;
    // The left mouse button went down in this frame.
    virtual bool LeftButtonPressed() = 0;
    // The game core's resolution change.
    virtual void ChangeResolution(std::int32_t width, std::int32_t height) = 0;
    // The layout file of a GUI screen id for the settings' language; null for
    // a null id. A screen id without a layout ends the program.
    virtual const char* LayoutFile(const char* screen_id) = 0;
    // Tears the GUI screen down and builds the one of the layout (null: an
    // empty screen).
    virtual void ShowScreen(const char* layout) = 0;
    virtual void SetGuiMode(std::int32_t mode) = 0;
    // Opens a dialog of the loaded layouts with no owner object.
    virtual void OpenDialog(const char* name) = 0;
    virtual void CloseAllDialogs() = 0;
    // Plays a sample looping without fade-in; its channel, -1 for none.
    virtual std::int32_t PlayLoop(const char* sample) = 0;
    // Ignored for a channel that does not play.
    virtual void SetVolume(std::int32_t channel, float volume) = 0;
    virtual void StopAllSounds() = 0;
    // Plays a music file of the pack's music folder; a missing file ends the
    // program.
    virtual void PlayMusicFile(const char* file_name) = 0;
    virtual void StopMusic() = 0;
    // Asks the game core for a state switch (an index outside 0..6 is ignored).
    virtual void RequestState(std::int32_t index) = 0;
    // The next game random number, 0 to 32767.
    virtual std::int32_t Random() = 0;
    // Reloads the game core's scenario progress.
    virtual void ReloadProgress() = 0;
    virtual bool IsGameWon() = 0;
    virtual void SetGameWon() = 0;
    virtual void ClearGameWon() = 0;
    // The credit rows (the pack's, or the built-in ones).
    virtual std::span<const content::CreditRow> CreditRows() = 0;
    // The GUI's text widget for a credits text; null without a GUI.
    virtual std::unique_ptr<TextWidget> AddText(const CreditText& text) = 0;
    // Deletes the widgets and empties the list.
    virtual void DeleteTexts(std::vector<ShownText>& texts) = 0;
    // Draws the widgets straight onto the back buffer: refresh, then draw,
    // for each in order.
    virtual void DrawTexts(std::vector<ShownText>& texts) = 0;

    // ---- The game core's frame: input, cursor, GUI, sound.
    virtual void UpdateInput() = 0;
    // Clears the input's per-frame mouse button records.
    virtual void ClearMouseRecords() = 0;
    // Key codes 0-255: held since an earlier frame, respectively gone down
    // in this frame.
    virtual bool IsKeyHeld(std::int32_t key) = 0;
    virtual bool WasKeyPressed(std::int32_t key) = 0;
    virtual void SetInputScreenSize(std::int32_t width, std::int32_t height) = 0;
    // Tells the input backend whether the game's own cursor shape is drawn.
    virtual void EnableGameCursor(bool enabled) = 0;
    virtual void UpdateCursor() = 0;
    virtual void UpdateGui(float delta) = 0;
    virtual void DrawGui() = 0;
    virtual void DrawGuiOverlay() = 0;
    virtual void OpenInGameOptions() = 0;
    virtual void OpenPauseBox() = 0;
    virtual void UpdateSound(float delta) = 0;
    virtual void UpdateLoopSounds(float delta) = 0;
    // Marks the audio output as suspended for a long frame; ends the mark.
    virtual void NoteAudioSuspended() = 0;
    virtual void NoteAudioResumed() = 0;
    // Pauses the music and mutes every channel; the reverse.
    virtual void SuspendAudio() = 0;
    virtual void ResumeAudio() = 0;

    // ---- The renderer's frame.
    // The clip rectangle over the whole screen.
    virtual void ResetClip() = 0;
    // The world buffer into the back buffer, lit by the hour when
    // `day_night` is set; then the world's part of the frame is finished.
    virtual void PresentWorld(bool day_night) = 0;
    virtual void Present() = 0;
    // The function called with the renderer after every present, when set.
    virtual void AfterPresent() = 0;

    // ---- What the game variables read and do.
    // The GUI's selected object id; -1 for none.
    virtual std::int32_t SelectedObject() = 0;
    // The number of selected rows of a list box; 0 when it does not exist or
    // has no selection list.
    virtual std::int32_t SelectedRowCount(const char* list_box) = 0;
    // Resets the list box's selection cursor and returns its first selected
    // row; no value without a list box or a selection.
    virtual std::optional<std::int32_t> FirstSelectedRow(const char* list_box) = 0;
    // The music player's play-list mode; no value without a music player.
    virtual std::optional<std::int32_t> PlayListMode() = 0;
    // The music player's action of a code (8 and 9 set the play-list mode).
    virtual void MusicAction(std::int32_t code) = 0;

    // ---- What the in-game state does around its world.
    virtual void ShowGameCursor(bool shown) = 0;
    virtual void UpdateRadarView() = 0;
    virtual void EnableButton(const char* action) = 0;
    virtual void DisableButton(const char* action) = 0;
    virtual void ShowProgressPanel() = 0;
    virtual void HideProgressPanel() = 0;
    virtual void ClearNewMessage() = 0;
    // Fades a channel to a volume over the seconds; ignored for a channel
    // that does not play.
    virtual void FadeChannelTo(std::int32_t channel, float volume, float seconds) = 0;
    // A one-shot positional sound for the next loop-sound update.
    virtual void QueuePositional(const char* sample, SoundPoint at, float volume, std::int32_t flags,
                                 std::int32_t owner) = 0;
    // The sound system's 3D listener and range (750 by default).
    virtual SoundPoint ListenerPosition() = 0;
    virtual float ListenerRange() = 0;
    virtual CrowdSettings Crowd() = 0;
    // The music player's night flag, play-all flag, play-list set (0 sun,
    // 1 moon, 2 all) and play list.
    virtual bool MusicNight() = 0;
    virtual void SetMusicNight(bool night) = 0;
    virtual void SetPlayAll(bool play_all) = 0;
    virtual void SetPlaylistSet(std::int32_t set) = 0;
    virtual void StartPlaylist() = 0;
    virtual void StopPlaylist() = 0;
};

}  // namespace tdm::game
