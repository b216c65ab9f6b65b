#include "foundation/Settings.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <unordered_set>
#include <utility>
#include <vector>

#include "foundation/AsciiCase.h"
#include "foundation/FileRead.h"
#include "foundation/FileReplace.h"
#include "foundation/IniFile.h"
#include "foundation/Log.h"
#include "foundation/NumberText.h"
#include "foundation/PlatformServices.h"

namespace tdm::foundation {

namespace {

constexpr std::string_view kOptionsSection = "Lidoria Options";
constexpr std::string_view kLanguageSection = "Language";
constexpr std::string_view kSoundSection = "Sound";
constexpr std::string_view kDialogSection = "Dialog";
constexpr std::string_view kVideoSection = "Video";
constexpr std::string_view kMouseSection = "Mouse";

// The text the reader asks for as default: a value equal to it counts as absent.
constexpr std::string_view kAbsent = "default";
constexpr std::string_view kVersion = "1";
// Values are cut to one less than these, as the original game's buffers did.
constexpr std::size_t kValueCapacity = 128;
constexpr std::size_t kSoundValueCapacity = 1024;
constexpr std::int64_t kMaxDialogId = 65535;

constexpr std::string_view kTrackKey = "PlayListTrack";
constexpr std::string_view kDirectoryKey = "PlayListDirectory";
constexpr std::string_view kAttributeKey = "PlayListAttribute";
constexpr std::string_view kTimeKey = "PlayListTime";
constexpr std::string_view kPlayListEntryKeys[] = {kTrackKey, kDirectoryKey, kAttributeKey, kTimeKey};
constexpr std::string_view kDialogXKey = "DialogXPos";
constexpr std::string_view kDialogYKey = "DialogYPos";
constexpr std::string_view kDialogEntryKeys[] = {kDialogXKey, kDialogYKey};

struct DefaultTrack {
    const char* track;
    std::int32_t attribute;
    std::int32_t time;
};

constexpr DefaultTrack kDefaultTracks[] = {
    {"day1.mp3", 0, 232520},   {"day2.mp3", 0, 297504},   {"day3.mp3", 0, 249408},   {"day4.mp3", 0, 213486},
    {"day5.mp3", 0, 272002},   {"day6.mp3", 0, 400581},   {"night1.mp3", 1, 572570}, {"night2.mp3", 1, 378720},
    {"night3.mp3", 1, 214167}, {"night4.mp3", 1, 375394}, {"night5.mp3", 1, 344788}, {"night6.mp3", 1, 458024},
};

// The "Video" keys in file order.
struct VideoKey {
    const char* key;
    std::int32_t Settings::*number;  // read and written as a number
    std::uint8_t Settings::*flag;    // read as a switch: nonzero gives 1
};

constexpr VideoKey kVideoKeys[] = {
    {"ResWidth", &Settings::ResolutionWidth, nullptr},
    {"ResHeight", &Settings::ResolutionHeight, nullptr},
    {"NudgeScroll", nullptr, &Settings::NudgeScroll},
    {"SeaEffects", nullptr, &Settings::SeaEffects},
    {"LightEffects", nullptr, &Settings::LightEffects},
    {"Keyline", nullptr, &Settings::Keyline},
};

bool IsCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The C library's atof in the C locale, whatever locale the process runs in.
float ParseCFloat(const std::string& text) {
    return static_cast<float>(StrtodCLocale(text.c_str(), nullptr));
}

std::uint8_t SwitchOf(std::string_view text) {
    return ParseLeadingInt(text) != 0 ? 1 : 0;
}

// The length of a leading "%d" field (white space, sign, digits), and
// whether it has a digit.
std::size_t IntFieldLength(std::string_view text, bool& has_digit) {
    std::size_t i = 0;
    while (i < text.size() && IsCSpace(text[i])) {
        ++i;
    }
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    const std::size_t first_digit = i;
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
    }
    has_digit = i > first_digit;
    return i;
}

// "%dx%d": valid when both numbers have digits and are above 0.
bool ParseScreenSize(std::string_view text, std::int32_t& width, std::int32_t& height) {
    bool has_digit = false;
    const std::size_t width_length = IntFieldLength(text, has_digit);
    if (!has_digit || width_length >= text.size() || text[width_length] != 'x') {
        return false;
    }
    const std::string_view rest = text.substr(width_length + 1);
    IntFieldLength(rest, has_digit);
    const std::int32_t w = ParseLeadingInt(text.substr(0, width_length));
    const std::int32_t h = ParseLeadingInt(rest);
    if (!has_digit || w <= 0 || h <= 0) {
        return false;
    }
    width = w;
    height = h;
    return true;
}

// "%f": six decimals, independent of the locale.
std::string FormatVolume(float volume) {
    char buffer[64];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(volume), std::chars_format::fixed, 6);
    if (result.ec != std::errc()) {
        return "0.000000";
    }
    return std::string(buffer, result.ptr);
}

std::string Decimal(std::int64_t value) {
    return std::to_string(value);
}

std::string IndexedKey(std::string_view key, std::int64_t index) {
    return std::string(key) + Decimal(index);
}

// The index of a key written as prefix + decimal number without leading
// zeros (the only form this program writes and reads), else absent.
std::optional<std::int64_t> IndexAfterPrefix(std::string_view key, std::string_view prefix) {
    if (key.size() <= prefix.size() || key.size() > prefix.size() + 10 ||
        !EqualsIgnoringAsciiCase(key.substr(0, prefix.size()), prefix)) {
        return std::nullopt;
    }
    const std::string_view number = key.substr(prefix.size());
    if (!std::all_of(number.begin(), number.end(), IsDigit) || (number.size() > 1 && number.front() == '0')) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    std::from_chars(number.data(), number.data() + number.size(), value);
    return value;
}

// A key line of a section and the bytes it takes, line break included.
struct KeyLine {
    std::string_view key;
    std::size_t start = 0;
    std::size_t next = 0;
};

// The key lines of the first section of the name, read by the rules of the
// INI functions: lines end at CR LF, LF or CR; a header is a line beginning
// "["; comments begin ";"; a key is the trimmed text before the first "=".
std::vector<KeyLine> KeyLinesOfSection(std::string_view text, std::string_view section) {
    std::vector<KeyLine> keys;
    bool inside = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        std::size_t next = text.size();
        if (end == std::string_view::npos) {
            end = text.size();
        } else {
            next = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
        }
        const std::string_view content = text.substr(start, end - start);
        const std::string_view trimmed = TrimBlanks(content);
        if (!trimmed.empty() && trimmed.front() == '[') {
            if (inside) {
                break;
            }
            std::string_view name = trimmed.substr(1);
            name = name.substr(0, name.find(']'));
            inside = EqualsIgnoringAsciiCase(TrimBlanks(name), section);
        } else if (inside && !trimmed.empty() && trimmed.front() != ';') {
            const std::size_t equals = content.find('=');
            if (equals != std::string_view::npos) {
                keys.push_back(KeyLine{TrimBlanks(content.substr(0, equals)), start, next});
            }
        }
        start = next;
    }
    return keys;
}

// The text without the section's key lines that `stale` picks.
template <typename Predicate>
std::string WithoutKeyLines(const std::string& text, std::string_view section, Predicate stale) {
    std::string result;
    result.reserve(text.size());
    std::size_t copied = 0;
    for (const KeyLine& line : KeyLinesOfSection(text, section)) {
        if (stale(line.key)) {
            result.append(text, copied, line.start - copied);
            copied = line.next;
        }
    }
    result.append(text, copied, std::string::npos);
    return result;
}

// The dialog ids that have an x key in the text, ascending, up to 65535: the
// ids a reader trying 0, 1, 2 ... in turn would find, without trying the rest.
std::vector<std::int32_t> StoredDialogIds(std::string_view text) {
    std::vector<std::int32_t> ids;
    for (const KeyLine& line : KeyLinesOfSection(text, kDialogSection)) {
        const std::optional<std::int64_t> id = IndexAfterPrefix(line.key, kDialogXKey);
        if (id && *id <= kMaxDialogId) {
            ids.push_back(static_cast<std::int32_t>(*id));
        }
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

// The file's text, read once; answers keys as present or absent from an
// index of each section built on its first use, so that a file of many keys
// is read in time linear in its length.
class SettingsText {
public:
    explicit SettingsText(std::optional<std::string> text) : text_(std::move(text)) {}
    SettingsText(const SettingsText&) = delete;
    SettingsText& operator=(const SettingsText&) = delete;

    // The value, absent when the key is missing or holds exactly "default".
    std::optional<std::string> Find(std::string_view section, std::string_view key) const {
        std::string value = Raw(section, key);
        if (value == kAbsent) {
            return std::nullopt;
        }
        return value;
    }

    // The value, or "default" when the key is missing.
    std::string Raw(std::string_view section, std::string_view key) const {
        const std::size_t capacity = section == kSoundSection ? kSoundValueCapacity : kValueCapacity;
        return Section(section).GetString(key, kAbsent, capacity);
    }

    std::string_view Text() const { return text_ ? std::string_view(*text_) : std::string_view(); }

private:
    const IniSectionIndex& Section(std::string_view section) const {
        for (const auto& [name, index] : sections_) {
            if (name == section) {
                return *index;
            }
        }
        sections_.emplace_back(std::string(section), std::make_unique<IniSectionIndex>(Text(), section));
        return *sections_.back().second;
    }

    std::optional<std::string> text_;
    // The sections asked for so far (a handful); the indexes borrow text_.
    mutable std::vector<std::pair<std::string, std::unique_ptr<IniSectionIndex>>> sections_;
};

// Edits the file's text. Consecutive keys of one section are set in one pass
// over the text, so that a save of many keys takes time linear in the file's
// length; Finish applies what is still pending.
class SettingsWriter {
public:
    explicit SettingsWriter(std::string& text) : text_(text) {}
    SettingsWriter(const SettingsWriter&) = delete;
    SettingsWriter& operator=(const SettingsWriter&) = delete;

    void Set(std::string_view section, std::string_view key, std::string value) {
        if (section != section_) {
            Finish();
            section_ = std::string(section);
        }
        // A line break would end the key line and plant lines of its own.
        std::erase_if(value, [](char c) { return c == '\r' || c == '\n'; });
        pending_.push_back(IniEntry{std::string(key), std::move(value)});
    }

    template <typename Predicate>
    void RemoveKeys(std::string_view section, Predicate stale) {
        Finish();
        text_ = WithoutKeyLines(text_, section, stale);
    }

    void Finish() {
        if (!pending_.empty()) {
            text_ = IniReplaceValues(text_, section_, pending_);
            pending_.clear();
        }
    }

private:
    std::string& text_;
    std::string section_;
    std::vector<IniEntry> pending_;
};

// The file's current bytes; a missing file counts as empty. False when a file
// is there but cannot be read, so that a save never replaces what it could not
// keep.
bool IsScriptedHost() {
    return GetEnvUtf8("TDM_SCRIPT").has_value() || GetEnvUtf8("TDM_HEADLESS").has_value();
}

}  // namespace

Settings::Settings() : Path(PathFromString(CurrentDirectoryString()) / kFileName) {
    SetDefaultPlaylist();
}

void Settings::Construct(std::unique_ptr<Settings>& slot) {
    Construct(slot, PathFromString(CurrentDirectoryString()));
}

void Settings::Construct(std::unique_ptr<Settings>& slot, const std::filesystem::path& game_directory) {
    auto settings = std::make_unique<Settings>();
    settings->Path = OriginalSettingsPath(game_directory);
    settings->Loaded = settings->Read();
    slot = std::move(settings);
}

bool Settings::Read() {
    const SettingsText file(ReadTextFile(Path));
    if (file.Find(kOptionsSection, "Version") != kVersion) {
        return false;
    }

    const std::optional<std::string> language = file.Find(kLanguageSection, "Language");

    if (const std::optional<std::string> value = file.Find(kSoundSection, "MusicVol")) {
        MusicVolume = ParseCFloat(*value);
    }
    if (const std::optional<std::string> value = file.Find(kSoundSection, "EffectsVol")) {
        EffectsVolume = ParseCFloat(*value);
    }
    if (std::optional<std::string> value = file.Find(kSoundSection, "3DProvider")) {
        Provider3D = std::move(*value);
    }
    if (const std::optional<std::string> value = file.Find(kSoundSection, "PlayListMode")) {
        PlayListMode = SwitchOf(*value);
    }
    if (const std::optional<std::string> value = file.Find(kSoundSection, "PlayListCount")) {
        const std::int32_t count = ParseLeadingInt(*value);
        if (count > kMaxPlayListEntries) {
            LogPrint("Settings: PlayListCount %d is above %d, keeping the play list", count, kMaxPlayListEntries);
        } else {
            std::vector<PlayListEntry> list;
            for (std::int32_t i = 0; i < count; ++i) {
                PlayListEntry entry;
                entry.track = file.Raw(kSoundSection, IndexedKey(kTrackKey, i));
                entry.directory = file.Raw(kSoundSection, IndexedKey(kDirectoryKey, i));
                entry.attribute = ParseLeadingInt(file.Raw(kSoundSection, IndexedKey(kAttributeKey, i)));
                const std::optional<std::string> time = file.Find(kSoundSection, IndexedKey(kTimeKey, i));
                entry.time = time ? ParseLeadingInt(*time) : -1;
                list.push_back(std::move(entry));
            }
            PlayList = std::move(list);
            PlayListInUse = 1;
        }
    }

    if (const std::optional<std::string> value = file.Find(kDialogSection, "DialogCount")) {
        const std::int32_t count = ParseLeadingInt(*value);
        if (count > 0) {
            for (const std::int32_t id : StoredDialogIds(file.Text())) {
                if (DialogPositions.size() >= static_cast<std::size_t>(count)) {
                    break;
                }
                const std::optional<std::string> x = file.Find(kDialogSection, IndexedKey(kDialogXKey, id));
                if (!x) {
                    continue;
                }
                const std::int32_t y = ParseLeadingInt(file.Raw(kDialogSection, IndexedKey(kDialogYKey, id)));
                DialogPositions.push_back(DialogPosition{ParseLeadingInt(*x), y, id});
            }
        }
    }
    if (const std::optional<std::string> value = file.Find(kDialogSection, "DialogScreen")) {
        if (ParseScreenSize(*value, saved_screen_width_, saved_screen_height_)) {
            recentred_ = false;
        }
    }

    for (const VideoKey& video : kVideoKeys) {
        if (const std::optional<std::string> value = file.Find(kVideoSection, video.key)) {
            if (video.number != nullptr) {
                this->*video.number = ParseLeadingInt(*value);
            } else {
                this->*video.flag = SwitchOf(*value);
            }
        }
    }
    if (const std::optional<std::string> value = file.Find(kMouseSection, "SystemCursor")) {
        SystemCursor = SwitchOf(*value);
    }

    if (language) {
        StoredLanguage = ParseLeadingInt(*language);
    }
    LanguageInUse = StoredLanguage;
    return true;
}

bool Settings::Save() {
    const std::string path_text = Path.string();
    std::string stored;
    const bool readable = ReadFileForReplace(Path, {}, stored);
    std::string text = stored;
    if (readable) {
        WriteOptions(text);
        // A missing file reads as empty text, which no written file equals.
        if (text == stored) {
            return true;
        }
    }
    if (IsScriptedHost()) {
        LogPrint("Settings: skip persistent save in scripted host");
        return true;
    }
    LogPrint("Settings: save %s Language.Language=%d", path_text.c_str(), StoredLanguage);
    if (!readable) {
        LogPrint("Settings: cannot save %s: %s", path_text.c_str(), "cannot read the file");
        return false;
    }

    std::string error;
    if (!ReplaceFileContents(Path, text, error)) {
        LogPrint("Settings: cannot save %s: %s", path_text.c_str(), error.c_str());
        return false;
    }
    return true;
}

void Settings::WriteOptions(std::string& text) {
    SettingsWriter writer(text);
    writer.Set(kOptionsSection, "Version", std::string(kVersion));
    writer.Set(kLanguageSection, "Language", Decimal(StoredLanguage));

    // Entries past the end of the list are this program's own leftovers.
    const std::size_t entries = PlayList.size();
    writer.RemoveKeys(kSoundSection, [entries](std::string_view key) {
        return std::any_of(std::begin(kPlayListEntryKeys), std::end(kPlayListEntryKeys), [&](std::string_view prefix) {
            const std::optional<std::int64_t> index = IndexAfterPrefix(key, prefix);
            return index && *index >= static_cast<std::int64_t>(entries);
        });
    });
    writer.Set(kSoundSection, "MusicVol", FormatVolume(MusicVolume));
    writer.Set(kSoundSection, "EffectsVol", FormatVolume(EffectsVolume));
    writer.Set(kSoundSection, "3DProvider", Provider3D);
    writer.Set(kSoundSection, "PlayListMode", Decimal(PlayListMode));
    writer.Set(kSoundSection, "PlayListCount", Decimal(static_cast<std::int64_t>(entries)));
    for (std::size_t i = 0; i < entries; ++i) {
        const PlayListEntry& entry = PlayList[i];
        const std::int64_t index = static_cast<std::int64_t>(i);
        writer.Set(kSoundSection, IndexedKey(kTrackKey, index), entry.track);
        writer.Set(kSoundSection, IndexedKey(kDirectoryKey, index), entry.directory);
        writer.Set(kSoundSection, IndexedKey(kAttributeKey, index), Decimal(entry.attribute));
        writer.Set(kSoundSection, IndexedKey(kTimeKey, index), Decimal(entry.time));
    }

    Recentre();
    // A stale position key of a forgotten dialog would be read back as a
    // stored position, so positions not in the list are removed.
    std::unordered_set<std::int64_t> listed;
    for (const DialogPosition& position : DialogPositions) {
        listed.insert(position.dialog_id);
    }
    writer.RemoveKeys(kDialogSection, [&listed](std::string_view key) {
        return std::any_of(std::begin(kDialogEntryKeys), std::end(kDialogEntryKeys), [&](std::string_view prefix) {
            const std::optional<std::int64_t> id = IndexAfterPrefix(key, prefix);
            return id && !listed.contains(*id);
        });
    });
    writer.Set(kDialogSection, "DialogCount", Decimal(static_cast<std::int64_t>(DialogPositions.size())));
    for (const DialogPosition& position : DialogPositions) {
        writer.Set(kDialogSection, IndexedKey(kDialogXKey, position.dialog_id), Decimal(position.x));
        writer.Set(kDialogSection, IndexedKey(kDialogYKey, position.dialog_id), Decimal(position.y));
    }
    writer.Set(kDialogSection, "DialogScreen", Decimal(ResolutionWidth) + "x" + Decimal(ResolutionHeight));

    for (const VideoKey& video : kVideoKeys) {
        writer.Set(kVideoSection, video.key,
                   video.number != nullptr ? Decimal(this->*video.number) : Decimal(this->*video.flag));
    }
    writer.Set(kMouseSection, "SystemCursor", Decimal(SystemCursor));
    writer.Finish();
}

void Settings::Recentre() {
    if (recentred_) {
        return;
    }
    recentred_ = true;
    if (ResolutionWidth <= 0 || ResolutionHeight <= 0) {
        return;
    }
    const std::int64_t shift_x = (static_cast<std::int64_t>(ResolutionWidth) - saved_screen_width_) / 2;
    const std::int64_t shift_y = (static_cast<std::int64_t>(ResolutionHeight) - saved_screen_height_) / 2;
    for (DialogPosition& position : DialogPositions) {
        position.x = static_cast<std::int32_t>(position.x + shift_x);
        position.y = static_cast<std::int32_t>(position.y + shift_y);
    }
}

bool Settings::GetDialogPosition(std::int32_t dialog_id, std::int32_t& x, std::int32_t& y) {
    Recentre();
    for (const DialogPosition& position : DialogPositions) {
        if (position.dialog_id == dialog_id) {
            x = position.x;
            y = position.y;
            return true;
        }
    }
    return false;
}

void Settings::SetDialogPosition(std::int32_t x, std::int32_t y, std::int32_t dialog_id) {
    Recentre();
    for (DialogPosition& position : DialogPositions) {
        if (position.dialog_id == dialog_id) {
            position.x = x;
            position.y = y;
            return;
        }
    }
    DialogPositions.push_back(DialogPosition{x, y, dialog_id});
}

void Settings::ClearDialogPositions() {
    DialogPositions.clear();
}

void Settings::SetDefaultPlaylist() {
    for (const DefaultTrack& track : kDefaultTracks) {
        PlayList.push_back(PlayListEntry{track.track, kDefaultMusicDirectory, track.attribute, track.time});
    }
}

void Settings::ResetPlaylist() {
    PlayList.clear();
    SetDefaultPlaylist();
}

std::filesystem::path OriginalSettingsPath(const std::filesystem::path& game_directory) {
    return FindPathNoCase(game_directory, Settings::kFileName).value_or(game_directory / Settings::kFileName);
}

}  // namespace tdm::foundation
