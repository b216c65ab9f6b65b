// The feedback manager: the resort's messages to the player.
//
// Buildings, staff, guests and the world hand it short messages, a text key
// such as "FEEDBACK_NO_BUILDERS" or a ready text, each about one object, the
// world (-2) or nothing (-1). It shows them one at a time in the GUI's
// new-message notice, queues up to 16 while a notice is on screen, and keeps
// the last six shown as the history the message panel walks. Beside that it
// keeps, per staff class, the kinds of staff message already given, the
// scenario's suppressed message types, and a half-hourly report of a guest
// desire that no building serves.
//
// One manager exists per world; the world creates it, stores it in the game
// context's managerServices.feedback slot (GetFeedbackManager), ticks it and
// frees it. The notice goes through ManagerGui (with no GUI manager the
// notice counts as busy and messages wait), the clock through ManagerWorld,
// the missed desires through ManagerProviders, texts through the text table
// and words through the process-wide feedback vocabulary, which
// LoadVocabulary installs at start-up. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "object/BareTag.h"

namespace tdm::world_save {
struct ReadContext;
struct WriteContext;
}  // namespace tdm::world_save

namespace tdm::world {

inline constexpr std::size_t kFeedbackPendingLimit = 16;
inline constexpr std::size_t kFeedbackHistoryLimit = 6;
inline constexpr std::size_t kFeedbackSuppressedLimit = 100;
// The message type of a missed-desire report (a guest message).
inline constexpr std::int32_t kFeedbackGuestType = 5;
// The vocabulary document inside the pack.
inline constexpr const char* kFeedbackVocabularyFile = "scripts/feedback_vocabulary.json";

struct FeedbackMessage {
    bool wide = false;
    std::u16string text;  // the ready text, when `wide`
    std::string key;      // the text key, otherwise

    friend bool operator==(const FeedbackMessage&, const FeedbackMessage&) = default;
};

struct FeedbackPendingEntry {
    std::int32_t object = -1;  // -2 the world, -1 none
    FeedbackMessage message;
};

struct FeedbackHistoryEntry {
    std::int32_t object = -1;
    std::int32_t day = 0;    // the world's day when shown
    float hour = 0.0f;       // the world's hour of the day when shown
    FeedbackMessage message;
};

class FeedbackManager {
public:
    // A probe target: the declared member values only; no counter moves and
    // nothing registers it.
    explicit FeedbackManager(object::BareTag) {}
    // Empty queue and history, every word 0, last_missed_desires_check 25.0.
    static std::unique_ptr<FeedbackManager> Construct();
    // Frees the manager; null is allowed.
    static void Destruct(std::unique_ptr<FeedbackManager> manager);
    // The same empty manager for a test read of a save section: no counter,
    // registered nowhere; freed by its holder alone.
    static std::unique_ptr<FeedbackManager> Bare();

    // A message of a text key, respectively a ready text. A type whose low
    // 8 bits are suppressed is dropped; with the notice free it is shown at
    // once (two passes) and goes to the history; otherwise it waits, the
    // oldest waiting message dropped when 16 already do.
    void AddKey(std::string_view key, std::int32_t object, std::int32_t type);
    void AddText(std::u16string_view text, std::int32_t object, std::int32_t type);
    // Straight to the history: no suppression test, not shown.
    void AppendHistoryKey(std::string_view key, std::int32_t object);
    void AppendHistoryText(std::u16string_view text, std::int32_t object);

    // Once per world tick: shows the next waiting message when the notice is
    // free (one pass when six or more were waiting), then runs the
    // missed-desire check.
    void Update();

    // The object becomes -1 in every history and waiting entry naming it.
    void InvalidateObject(std::int32_t object);
    // Drops the waiting entries about the object; how many.
    std::int32_t RemoveByObject(std::int32_t object);
    // Drops the waiting key messages whose key equals `key` exactly; how many.
    std::int32_t RemoveByText(std::string_view key);

    // Suppresses the type or the scope that the vocabulary's first row with
    // exactly this word gives; a word without a row changes nothing.
    void AddScenarioMessage(std::string_view word);

    // The staff message word of a staff class id (6-12); other ids answer 0
    // and are not changed.
    void MarkStaffMessage(std::uint32_t bits, std::int32_t staff_class);
    void ClearStaffMessages(std::int32_t staff_class);
    std::uint32_t StaffMessages(std::int32_t staff_class);

    // The vocabulary's text key of a commodity family; none past the last.
    static std::optional<std::string> CommodityMessageKey(std::int32_t family);

    // The history walk, oldest first: each writes the entry's hour, day and
    // object and returns its text (the ready text, or the key's text, "" for
    // a key the text table lacks). Past the last entry: none, hour and day 0,
    // `object` left alone; NextHistory stays at the end.
    std::optional<std::u16string> BeginHistory(float& hour, std::int32_t& day, std::int32_t& object);
    std::optional<std::u16string> NextHistory(float& hour, std::int32_t& day, std::int32_t& object);

    // Reads "scripts/feedback_vocabulary.json" of the active pack inside
    // `game_directory` (a copy in the mod overlay wins) and installs it as the
    // process-wide vocabulary; logs "feedback vocabulary loaded ()" or
    // "feedback vocabulary unavailable (<reason>)" ("cannot open" or the
    // reader's error). On failure the previous vocabulary stays.
    [[nodiscard]] static bool LoadVocabulary(const std::filesystem::path& game_directory);

    // Replaces the queue, the history and every saved field by those of the
    // save section "FeedbackManager" ("pending" and "history" entries with
    // "object", "wide" and "text", the history's "day" and "hour"; the seven
    // staff words; "suppressed_count", "suppress_world", "suppress_objects",
    // "suppressed" (exactly 100), "last_missed_desires_check"). A narrow
    // text goes through the context's code page. At most the 16 newest
    // waiting and 6 newest shown entries are kept. False with `error` set
    // ("FeedbackManager.<what>") on a bad section, which leaves the manager
    // as it was.
    [[nodiscard]] bool Load(const nlohmann::json& section, const world_save::ReadContext* context, std::string& error);

    // Installs the driver of "feedback.manager-add-key"; true.
    static bool InstallTestDrivers();

    // The record, in its saved order (the walk position is not saved).
    std::deque<FeedbackPendingEntry> pending;
    std::deque<FeedbackHistoryEntry> history;
    std::uint32_t lifeguard_messages = 0;       // class 7
    std::uint32_t cleaner_messages = 0;         // class 11
    std::uint32_t security_guard_messages = 0;  // class 12
    std::uint32_t mechanic_messages = 0;        // class 8
    std::uint32_t rep_messages = 0;             // class 9
    std::uint32_t builder_messages = 0;         // class 10
    std::uint32_t staff_messages = 0;           // class 6
    std::uint32_t suppressed_count = 0;
    std::array<std::uint32_t, kFeedbackSuppressedLimit> suppressed{};
    bool suppress_world = false;
    bool suppress_objects = false;
    float last_missed_desires_check = 25.0f;

private:
    FeedbackManager() = default;
    void Add(FeedbackMessage message, std::int32_t object, std::int32_t type);
    void Show(const FeedbackMessage& message, std::int32_t passes);
    void Append(FeedbackMessage message, std::int32_t object);
    void CheckMissedDesires();
    std::uint32_t* StaffWord(std::int32_t staff_class);
    std::optional<std::u16string> WalkEntry(float& hour, std::int32_t& day, std::int32_t& object) const;

    std::size_t walk_ = 0;
};

// The feedback driver's random steps on the world's manager (see
// InstallTestDrivers): `steps` steps from the driver's own generator, with
// `observe` called after every `every` steps (none when null). False, with
// the driver's "autotest: FAILED ..." line logged, when the world, its
// manager, the providers, the GUI manager or the vocabulary's words are
// missing.
using FeedbackDriverObserver = void (*)(std::int32_t step, const FeedbackManager& manager, void* context);
bool RunFeedbackDriver(std::int32_t steps, FeedbackDriverObserver observe, std::int32_t every, void* context);

// The save section "FeedbackManager" in its field order; a narrow text is
// written through the context's converter. False with `error` set only for
// a value the writer refuses.
[[nodiscard]] bool WriteFeedbackManagerSection(const FeedbackManager& manager, const world_save::WriteContext* context,
                                               nlohmann::ordered_json& target, std::string& error);
[[nodiscard]] bool ReadFeedbackManagerSection(const nlohmann::json& section, const world_save::ReadContext* context,
                                              FeedbackManager& manager, std::string& error);

// The world's feedback manager (managerServices.feedback); the setter
// returns the one it replaced.
FeedbackManager* GetFeedbackManager();
FeedbackManager* SetFeedbackManager(FeedbackManager* manager);

}  // namespace tdm::world
