// A front end that records every call as one line of text and answers with
// what the test set. With a game core attached it hands the calls that are
// the game core's own (state requests, progress, the game-won flag, the
// resolution, the frame time) on to it, so that a frame of the real core
// runs on it.
//
// Lines: the operation's name, then its arguments separated by blanks;
// floats as "%.9g", absent texts as "-". A query records its answer after
// " -> ".
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "context/GameClock.h"
#include "context/GameContext.h"
#include "game/FrontEnd.h"
#include "game/Game.h"

namespace tdm::game::test {

// Stands in for the real front end by turning calls into text lines that a test compares in order.
// Queries take their answer from the public fields, or from the attached game core for the frame
// time and the game-won flag, and then record it. Commands record first and forward afterwards, so
// lines caused by the core's reaction follow the line of the call that led to them. Without a
// core, forwarded commands end at their line, except that the game-won flag is kept here. The
// object must outlive the text widgets and layout names it hands out, which refer back to it.
class RecordingFrontEnd : public FrontEnd {
public:
    // ---- What the test sets.
    Game* game = nullptr;           // the game core the calls of its own go to
    float frame_time = 0.0f;        // without a game core
    // Looked up with the frame field below; a click answers true to every query made while that
    // number stands.
    std::set<std::int32_t> clicks;  // frames whose LeftButtonPressed is true
    // Nothing in this class advances it, so a test that uses clicks has to count its own frames
    // here.
    std::int32_t frame = 0;         // the test's frame number
    std::set<std::int32_t> held_keys;
    std::set<std::int32_t> pressed_keys;
    // PlayLoop returns this value without changing it, so successive loops share a channel unless
    // the test sets another in between.
    std::int32_t next_channel = 3;
    // Counts up by one per Random call: the answers run 7, 8, 9 until the test sets a new start.
    std::int32_t next_random = 7;
    bool game_won = false;  // without a game core
    // CreditRows returns a view of this vector, so changing it while a caller still holds the view
    // can leave that view dangling.
    std::vector<content::CreditRow> credit_rows;
    std::int32_t selected_object = -1;
    // Per list box name: its selected rows (absent: no list box).
    std::vector<std::pair<std::string, std::optional<std::vector<std::int32_t>>>> list_boxes;
    // While absent, the mode is recorded as "-" and MusicAction leaves it absent.
    std::optional<std::int32_t> play_list_mode;
    SoundPoint listener;
    float listener_range = 750.0f;
    CrowdSettings crowd;
    bool music_night = false;
    // When false, lines are dropped but everything else goes on: answers are given, calls reach
    // the core, and next_random still advances.
    bool recording = true;

    std::vector<std::string> calls;

    // ---- Recording.
    void Record(const std::string& line) {
        if (recording) {
            calls.push_back(line);
        }
    }
    // Nine significant digits are enough to tell any two float values apart, so equal lines mean
    // equal values; 0.1f becomes "0.100000001". The longest such text fits well within the 32
    // characters.
    static std::string Float(float value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
        return text;
    }
    // Building a std::string from a null pointer is not allowed, so null is replaced before the
    // conversion.
    static std::string Text(const char* text) { return text != nullptr ? text : "-"; }
    static std::string Flag(bool value) { return value ? "1" : "0"; }

    // ---- The states' environment.
    float FrameTime() override {
        // With a core attached the game clock's delta is the answer and the frame_time field is
        // not read.
        const float value = game != nullptr ? GetGameClock()->delta : frame_time;
        Record("FrameTime -> " + Float(value));
        return value;
    }
    bool LeftButtonPressed() override {
        const bool value = clicks.count(frame) != 0;
        Record("LeftButtonPressed -> " + Flag(value));
        return value;
    }
    void ChangeResolution(std::int32_t width, std::int32_t height) override {
        Record("ChangeResolution " + std::to_string(width) + " " + std::to_string(height));
        if (game != nullptr) {
            game->ChangeResolution(width, height);
        }
    }
    const char* LayoutFile(const char* screen_id) override {
        // A null id gives null and no line; a real one is not recorded here either, but shows up
        // when its layout is passed to ShowScreen.
        if (screen_id == nullptr) {
            return nullptr;
        }
        // The returned pointer must stay valid while later names are added. A deque leaves its
        // elements in place on push_back, whereas a growing vector would move the strings and with
        // them the characters of short ones. The id "main" gives "gui/main.gui".
        layouts_.push_back(std::string("gui/") + screen_id + ".gui");
        return layouts_.back().c_str();
    }
    void ShowScreen(const char* layout) override { Record("ShowScreen " + Text(layout)); }
    void SetGuiMode(std::int32_t mode) override { Record("SetGuiMode " + std::to_string(mode)); }
    void OpenDialog(const char* name) override { Record("OpenDialog " + Text(name)); }
    void CloseAllDialogs() override { Record("CloseAllDialogs"); }
    std::int32_t PlayLoop(const char* sample) override {
        Record("PlayLoop " + Text(sample) + " -> " + std::to_string(next_channel));
        return next_channel;
    }
    void SetVolume(std::int32_t channel, float volume) override {
        Record("SetVolume " + std::to_string(channel) + " " + Float(volume));
    }
    void StopAllSounds() override { Record("StopAllSounds"); }
    void PlayMusicFile(const char* file_name) override { Record("PlayMusicFile " + Text(file_name)); }
    void StopMusic() override { Record("StopMusic"); }
    // The line is recorded with or without a core, but only a core makes the request take effect.
    void RequestState(std::int32_t index) override {
        Record("RequestState " + std::to_string(index));
        if (game != nullptr) {
            game->SetNextState(index);
        }
    }
    std::int32_t Random() override {
        // The value is taken before the increment, so the line and the answer carry the same
        // number.
        const std::int32_t value = next_random++;
        Record("Random -> " + std::to_string(value));
        return value;
    }
    void ReloadProgress() override {
        Record("ReloadProgress");
        if (game != nullptr) {
            game->ReloadProgress();
        }
    }
    bool IsGameWon() override {
        // The flag has one home at a time: the core when attached, otherwise game_won. The setter
        // and the clearer below choose the same way, so with a core the field keeps whatever the
        // test put there.
        const bool value = game != nullptr ? game->IsGameWon() : game_won;
        Record("IsGameWon -> " + Flag(value));
        return value;
    }
    void SetGameWon() override {
        Record("SetGameWon");
        if (game != nullptr) {
            game->SetGameWonFlag();
        } else {
            game_won = true;
        }
    }
    void ClearGameWon() override {
        Record("ClearGameWon");
        if (game != nullptr) {
            game->ClearGameWonFlag();
        } else {
            game_won = false;
        }
    }
    std::span<const content::CreditRow> CreditRows() override {
        // Only the number of rows goes into the line; their contents show up through the AddText
        // calls made from them.
        Record("CreditRows -> " + std::to_string(credit_rows.size()));
        return credit_rows;
    }
    std::unique_ptr<TextWidget> AddText(const CreditText& text) override {
        Record("AddText " + text.key + " " + std::to_string(text.rect.left) + " " + std::to_string(text.rect.top) +
               " " + std::to_string(text.rect.right) + " " + std::to_string(text.rect.bottom) + " " +
               std::to_string(text.font) + " " + std::to_string(text.colour) + " " + std::to_string(text.align));
        // The widget records into this same list under the text's key, so its Refresh and Draw
        // lines can be matched with the AddText line.
        return std::make_unique<Widget>(*this, text.key);
    }
    void DeleteTexts(std::vector<ShownText>& texts) override {
        // The count has to be taken before the clear, or the line would always say 0.
        Record("DeleteTexts " + std::to_string(texts.size()));
        texts.clear();
    }
    void DrawTexts(std::vector<ShownText>& texts) override {
        Record("DrawTexts " + std::to_string(texts.size()));
        for (ShownText& text : texts) {
            // Each text is refreshed and drawn before the next one, so two texts a and b give
            // Refresh a, Draw a, Refresh b, Draw b.
            text.widget->Refresh();
            text.widget->Draw();
        }
    }

    // ---- The frame.
    void UpdateInput() override { Record("UpdateInput"); }
    // Clears nothing in this class: clicks, held_keys and pressed_keys stay as the test set them.
    void ClearMouseRecords() override { Record("ClearMouseRecords"); }
    bool IsKeyHeld(std::int32_t key) override {
        const bool value = held_keys.count(key) != 0;
        Record("IsKeyHeld " + std::to_string(key) + " -> " + Flag(value));
        return value;
    }
    bool WasKeyPressed(std::int32_t key) override {
        // Held and pressed keys are separate sets, and a query does not use up a press. The key
        // counts as pressed in every frame until the test removes it.
        const bool value = pressed_keys.count(key) != 0;
        Record("WasKeyPressed " + std::to_string(key) + " -> " + Flag(value));
        return value;
    }
    void SetInputScreenSize(std::int32_t width, std::int32_t height) override {
        Record("SetInputScreenSize " + std::to_string(width) + " " + std::to_string(height));
    }
    void EnableGameCursor(bool enabled) override { Record("EnableGameCursor " + Flag(enabled)); }
    void UpdateCursor() override { Record("UpdateCursor"); }
    void UpdateGui(float delta) override { Record("UpdateGui " + Float(delta)); }
    void DrawGui() override { Record("DrawGui"); }
    void DrawGuiOverlay() override { Record("DrawGuiOverlay"); }
    void OpenInGameOptions() override { Record("OpenInGameOptions"); }
    void OpenPauseBox() override { Record("OpenPauseBox"); }
    void UpdateSound(float delta) override { Record("UpdateSound " + Float(delta)); }
    void UpdateLoopSounds(float delta) override { Record("UpdateLoopSounds " + Float(delta)); }
    void NoteAudioSuspended() override { Record("NoteAudioSuspended"); }
    void NoteAudioResumed() override { Record("NoteAudioResumed"); }
    void SuspendAudio() override { Record("SuspendAudio"); }
    void ResumeAudio() override { Record("ResumeAudio"); }
    void ResetClip() override { Record("ResetClip"); }
    void PresentWorld(bool day_night) override { Record("PresentWorld " + Flag(day_night)); }
    void Present() override { Record("Present"); }
    void AfterPresent() override { Record("AfterPresent"); }

    // ---- Game variables.
    std::int32_t SelectedObject() override {
        Record("SelectedObject -> " + std::to_string(selected_object));
        return selected_object;
    }
    std::int32_t SelectedRowCount(const char* list_box) override {
        const std::vector<std::int32_t>* rows = Rows(list_box);
        // A name that is not listed and a list box with nothing selected both count as 0.
        const std::int32_t count = rows != nullptr ? static_cast<std::int32_t>(rows->size()) : 0;
        Record("SelectedRowCount " + Text(list_box) + " -> " + std::to_string(count));
        return count;
    }
    std::optional<std::int32_t> FirstSelectedRow(const char* list_box) override {
        const std::vector<std::int32_t>* rows = Rows(list_box);
        std::optional<std::int32_t> first;
        if (rows != nullptr && !rows->empty()) {
            // First means first in the order the test gave: rows {4, 2} answer 4, not the
            // smallest.
            first = rows->front();
        }
        Record("FirstSelectedRow " + Text(list_box) + " -> " + (first ? std::to_string(*first) : "-"));
        return first;
    }
    std::optional<std::int32_t> PlayListMode() override {
        Record("PlayListMode -> " + (play_list_mode ? std::to_string(*play_list_mode) : std::string("-")));
        return play_list_mode;
    }
    void MusicAction(std::int32_t code) override {
        Record("MusicAction " + std::to_string(code));
        if (play_list_mode) {
            // Code 8 sets mode 0, code 9 sets mode 1, and any other code keeps the mode. With mode
            // 1 set, code 8 gives 0 and a following code 5 leaves it 0.
            play_list_mode = code == 8 ? 0 : code == 9 ? 1 : *play_list_mode;
        }
    }

    // ---- The in-game state's calls.
    void ShowGameCursor(bool shown) override { Record("ShowGameCursor " + Flag(shown)); }
    void UpdateRadarView() override { Record("UpdateRadarView"); }
    void EnableButton(const char* action) override { Record("EnableButton " + Text(action)); }
    void DisableButton(const char* action) override { Record("DisableButton " + Text(action)); }
    void ShowProgressPanel() override { Record("ShowProgressPanel"); }
    void HideProgressPanel() override { Record("HideProgressPanel"); }
    void ClearNewMessage() override { Record("ClearNewMessage"); }
    void FadeChannelTo(std::int32_t channel, float volume, float seconds) override {
        Record("FadeChannelTo " + std::to_string(channel) + " " + Float(volume) + " " + Float(seconds));
    }
    void QueuePositional(const char* sample, SoundPoint at, float volume, std::int32_t flags,
                         std::int32_t owner) override {
        // The operation's name has to stay at the start of the line: the ambience test counts bird
        // calls by that prefix.
        Record("QueuePositional " + Text(sample) + " " + Float(at.x) + " " + Float(at.y) + " " + Float(at.z) + " " +
               Float(volume) + " " + std::to_string(flags) + " " + std::to_string(owner));
    }
    // This query and the two after it leave no line, so reading the listener or the crowd settings
    // adds nothing to the list a test compares.
    SoundPoint ListenerPosition() override { return listener; }
    float ListenerRange() override { return listener_range; }
    CrowdSettings Crowd() override { return crowd; }
    bool MusicNight() override {
        Record("MusicNight -> " + Flag(music_night));
        return music_night;
    }
    void SetMusicNight(bool night) override {
        Record("SetMusicNight " + Flag(night));
        // Later MusicNight queries answer with the new value, so a switch made by the code under
        // test is visible to it in the following frames.
        music_night = night;
    }
    void SetPlayAll(bool play_all) override { Record("SetPlayAll " + Flag(play_all)); }
    void SetPlaylistSet(std::int32_t set) override { Record("SetPlaylistSet " + std::to_string(set)); }
    void StartPlaylist() override { Record("StartPlaylist"); }
    void StopPlaylist() override { Record("StopPlaylist"); }

private:
    // Holds a reference to the front end but its own copy of the key, so the text it was made from
    // may go away first while the front end may not.
    class Widget : public TextWidget {
    public:
        Widget(RecordingFrontEnd& front, std::string key) : front_(front), key_(std::move(key)) {}
        void Refresh() override { front_.Record("Refresh " + key_); }
        void Draw() override { front_.Record("Draw " + key_); }

    private:
        RecordingFrontEnd& front_;
        std::string key_;
    };

    // Returns null for a name that is not listed and an empty list for one listed without rows;
    // both callers answer the two cases alike. If a name is listed twice, the first entry counts.
    const std::vector<std::int32_t>* Rows(const char* list_box) const {
        for (const auto& [name, rows] : list_boxes) {
            // The null test must come first, because comparing a std::string with a null pointer
            // is undefined.
            if (list_box != nullptr && name == list_box) {
                return rows ? &*rows : &kNoRows;
            }
        }
        return nullptr;
    }
    // Static, so the address Rows returns stays valid after the call.
    static inline const std::vector<std::int32_t> kNoRows;
    std::deque<std::string> layouts_;  // texts LayoutFile handed out, kept in place
};

}  // namespace tdm::game::test
