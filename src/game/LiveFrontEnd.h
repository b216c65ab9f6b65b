// The front end of the running game: each call goes to the game core's
// member that serves it (FrontEnd.h).
//
// The renderer's frame, the clock, the settings' layouts, the credit rows,
// the random numbers, the music files' check, the game core's own values and
// the GUI's slot lists are served here; the input state, the cursor and the
// GUI manager in LiveFrontEnd.Gui.cpp; the sound system, the loop sounds'
// queue, the sound script's crowd values and the music player in
// LiveFrontEnd.Sound.cpp. A member that does not exist (a test's bare core)
// is skipped, and a query about it answers neutrally: no channel (-1), no
// list box, no music player. Main thread only.
#pragma once

#include <string>

#include "game/FrontEnd.h"

namespace tdm::game {

class Game;

class LiveFrontEnd : public FrontEnd {
public:
    explicit LiveFrontEnd(Game& game) : game_(game) {}

    float FrameTime() override;
    bool LeftButtonPressed() override;
    void ChangeResolution(std::int32_t width, std::int32_t height) override;
    const char* LayoutFile(const char* screen_id) override;
    void ShowScreen(const char* layout) override;
    void SetGuiMode(std::int32_t mode) override;
    void OpenDialog(const char* name) override;
    void CloseAllDialogs() override;
    std::int32_t PlayLoop(const char* sample) override;
    void SetVolume(std::int32_t channel, float volume) override;
    void StopAllSounds() override;
    void PlayMusicFile(const char* file_name) override;
    void StopMusic() override;
    void RequestState(std::int32_t index) override;
    std::int32_t Random() override;
    void ReloadProgress() override;
    bool IsGameWon() override;
    void SetGameWon() override;
    void ClearGameWon() override;
    std::span<const content::CreditRow> CreditRows() override;
    std::unique_ptr<TextWidget> AddText(const CreditText& text) override;
    void DeleteTexts(std::vector<ShownText>& texts) override;
    void DrawTexts(std::vector<ShownText>& texts) override;

    void UpdateInput() override;
    void ClearMouseRecords() override;
    bool IsKeyHeld(std::int32_t key) override;
    bool WasKeyPressed(std::int32_t key) override;
    void SetInputScreenSize(std::int32_t width, std::int32_t height) override;
    void EnableGameCursor(bool enabled) override;
    void UpdateCursor() override;
    void UpdateGui(float delta) override;
    void DrawGui() override;
    void DrawGuiOverlay() override;
    void OpenInGameOptions() override;
    void OpenPauseBox() override;
    void UpdateSound(float delta) override;
    void UpdateLoopSounds(float delta) override;
    void NoteAudioSuspended() override;
    void NoteAudioResumed() override;
    void SuspendAudio() override;
    void ResumeAudio() override;

    void ResetClip() override;
    void PresentWorld(bool day_night) override;
    void Present() override;
    void AfterPresent() override;

    std::int32_t SelectedObject() override;
    std::int32_t SelectedRowCount(const char* list_box) override;
    std::optional<std::int32_t> FirstSelectedRow(const char* list_box) override;
    std::optional<std::int32_t> PlayListMode() override;
    void MusicAction(std::int32_t code) override;

    void ShowGameCursor(bool shown) override;
    void UpdateRadarView() override;
    void EnableButton(const char* action) override;
    void DisableButton(const char* action) override;
    void ShowProgressPanel() override;
    void HideProgressPanel() override;
    void ClearNewMessage() override;
    void FadeChannelTo(std::int32_t channel, float volume, float seconds) override;
    void QueuePositional(const char* sample, SoundPoint at, float volume, std::int32_t flags,
                         std::int32_t owner) override;
    SoundPoint ListenerPosition() override;
    float ListenerRange() override;
    CrowdSettings Crowd() override;
    bool MusicNight() override;
    void SetMusicNight(bool night) override;
    void SetPlayAll(bool play_all) override;
    void SetPlaylistSet(std::int32_t set) override;
    void StartPlaylist() override;
    void StopPlaylist() override;

private:
    // Starts the music file on the sound system, when there is one.
    void PlayMusicPath(const std::string& path);

    Game& game_;
};

}  // namespace tdm::game
