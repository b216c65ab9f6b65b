/*
 * Turns the script's inverted bytes into one JSON document in a single forward pass.
 * WriteSoundScript gathers the names the script may use from the sample index and the sprite
 * header, then hands the readable text to a parser whose block methods share one cursor, one
 * message and the output document. Run reads a command and passes control to the method for that
 * block, which consumes its tokens through End and so leaves the cursor between blocks. The first
 * failure travels up as false, and ParseSoundScript adds the byte offset. The document is
 * validated and written last, and the count changes after that.
 */
#include "convert/SoundScriptConversion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <optional>
#include <utility>

#include "convert/SoundSampleConversion.h"
#include "convert/SpriteHeader.h"
#include "convert/StepDocuments.h"
#include "foundation/AsciiCase.h"
#include "foundation/NumberText.h"

namespace tdm::convert {

namespace {

// The block and entry limits hold for the whole script, since the counters are members that no
// block resets. The last allowed value passes: the 30th sprite block is read, the 31st fails.
constexpr std::int32_t kMaxSpriteBlocks = 30;
constexpr std::int32_t kMaxBuildingEntries = 20;
constexpr std::int32_t kMaxGroupId = 19;
// A token of 51 characters is accepted and one of 52 is refused.
constexpr std::size_t kMaxTokenLength = 51;

struct OpinionEvent {
    std::string_view opinion;
    std::string_view event;
};

// The event names differ from row to row, so ParseOpinionSounds can detect a repeated opinion by
// its event, however the script spells the opinion's case. The last two male rows before the queue
// row have no female counterpart.
constexpr std::array<OpinionEvent, 16> kOpinionEvents = {{
    {"Male_StinkyToilet", "guest_male_stench"},
    {"Male_Vomit", "guest_male_vomit"},
    {"Male_Vandalism", "guest_male_vandalism"},
    {"Male_Fight", "guest_male_fight"},
    {"Male_Topless", "guest_male_topless"},
    {"Male_WetTShirt", "guest_male_wet_shirt"},
    {"Male_BuildingQueueClosed", "guest_male_queue_closed"},
    {"Male_GoodSale", "guest_male_purchase_good"},
    {"Male_BadSale", "guest_male_purchase_bad"},
    {"Female_StinkyToilet", "guest_female_stench"},
    {"Female_Vomit", "guest_female_vomit"},
    {"Female_Vandalism", "guest_female_vandalism"},
    {"Female_Fight", "guest_female_fight"},
    {"Female_BuildingQueueClosed", "guest_female_queue_closed"},
    {"Female_GoodSale", "guest_female_purchase_good"},
    {"Female_BadSale", "guest_female_purchase_bad"},
}};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Both the Groups block and the Group option build their keys here, so that a reference such as
// "Group 7" and the declaration of id 7 meet in "group_7".
std::string GroupKey(std::int32_t id) {
    return "group_" + std::to_string(id);
}

// One parse of one script. Every reading operation returns false after
// storing its message; the cursor then stays where the failure found it.
class SoundScriptParser {
public:
    // The parser keeps references to the lookup and the document and a view of the text, so all
    // three must outlive it. The document must already be an object, because the members are added
    // to it.
    SoundScriptParser(std::string_view text, const SoundScriptLookup& lookup, nlohmann::ordered_json& document)
        : text_(text), lookup_(lookup), document_(document) {
        // Creating the members up front fixes their order in the output, whatever order the
        // script's blocks have. It also lets the block methods hold a reference to one member
        // while they parse: a new top-level member could move the others in an ordered_json object
        // and leave that reference dangling.
        for (const char* member : {"crowd", "groups", "sprite_sounds", "building_sounds", "events"}) {
            document_[member] = nlohmann::ordered_json::object();
        }
    }

    bool Run() {
        while (true) {
            SkipBlanksAndComments();
            // The end of the text is legal only here, between blocks. It has to be tested before
            // NextToken, which reports the end as a missing token. An empty script therefore
            // succeeds with empty members.
            if (cursor_ >= text_.size()) {
                Finish();
                return true;
            }
            std::string command;
            if (!NextToken(command)) {
                return false;
            }
            bool ran = false;
            if (command == "SpriteSounds") {
                ran = ParseSpriteSounds();
            } else if (command == "BuildingSounds") {
                ran = ParseBuildingSounds();
            } else if (command == "CrowdSound") {
                ran = ParseCrowdSound();
            } else if (command == "OpinionSounds") {
                ran = ParseOpinionSounds();
            } else if (command == "Groups") {
                ran = ParseGroups();
            } else {
                return Fail("invalid Sounds.lde command " + command);
            }
            if (!ran) {
                return false;
            }
        }
    }

    std::size_t Cursor() const { return cursor_; }
    const std::string& Message() const { return message_; }

private:
    // Returns false so that a caller can store the message and leave in one statement. Callers
    // that receive false pass it on without calling Fail again, which keeps the first message.
    bool Fail(std::string message) {
        message_ = std::move(message);
        return false;
    }

    void SkipBlanks() {
        while (cursor_ < text_.size() && IsBlank(text_[cursor_])) {
            ++cursor_;
        }
    }

    void SkipBlanksAndComments() {
        SkipBlanks();
        // One pass drops one comment line and the blanks after it, so the loop handles several
        // comment lines in a row. A "/" inside a token does not get here: "a/b" is read as one
        // token.
        while (cursor_ < text_.size() && text_[cursor_] == '/') {
            while (cursor_ < text_.size() && text_[cursor_] != '\n') {
                ++cursor_;
            }
            SkipBlanks();
        }
    }

    bool NextToken(std::string& token) {
        SkipBlanksAndComments();
        // A NUL stops the reading as the end of the text does, also at the place of a command.
        // With blanks, comments, NUL and ";" dealt with before the scan below, a successful call
        // yields at least one character.
        if (cursor_ >= text_.size() || text_[cursor_] == '\0') {
            return Fail("missing or oversized token");
        }
        if (text_[cursor_] == ';') {
            ++cursor_;
            token = ";";
            return true;
        }
        const std::size_t start = cursor_;
        // The delimiter is left unread, so "12;" gives "12" now and ";" on the next call.
        while (cursor_ < text_.size() && !IsBlank(text_[cursor_]) && text_[cursor_] != ';' &&
               text_[cursor_] != '\0') {
            ++cursor_;
        }
        // The length is tested after the scan, so the reported offset lies behind the whole
        // oversized token.
        if (cursor_ - start > kMaxTokenLength) {
            return Fail("missing or oversized token");
        }
        token.assign(text_.substr(start, cursor_ - start));
        return true;
    }

    bool NextKey(std::string& key) {
        if (!NextToken(key)) {
            return false;
        }
        key = foundation::AsciiLowerText(key);
        return true;
    }

    bool NextInt(std::int32_t& value) {
        std::string token;
        if (!NextToken(token)) {
            return false;
        }
        // A token that is no number gives 0 and is no failure here; callers that need a range test
        // it themselves.
        value = foundation::ParseClampedInt(token);
        return true;
    }

    // A volume or crowd value; one that is not finite could not be written
    // as a JSON number.
    bool NextNumber(double& value) {
        std::string token;
        if (!NextToken(token)) {
            return false;
        }
        value = foundation::ParseLeadingDecimal(token);
        if (!std::isfinite(value)) {
            return Fail("number out of range");
        }
        return true;
    }

    // `token` holds the token before a sound count. After "Group <id>" the
    // entry names the group and `token` becomes the token after the id.
    bool ParseGroupOption(std::string& token, nlohmann::ordered_json& entry) {
        // The comparison is exact. A token "group" is left in place and then read as the count,
        // which makes it 0.
        if (token != "Group") {
            return true;
        }
        std::int32_t id = 0;
        if (!NextInt(id)) {
            return false;
        }
        // The id is tested before it becomes a key, so document and set hold ids from 0 to 19.
        if (id < 0 || id > kMaxGroupId) {
            return Fail("invalid sound group");
        }
        entry["group"] = GroupKey(id);
        // The Groups block may come later in the script or not at all, so the id is only noted
        // here and Finish settles it.
        referenced_groups_.insert(id);
        // For "Group 3 2" the entry now holds "group_3" and the token becomes "2", the count the
        // caller expects.
        return NextToken(token);
    }

    bool ParseSoundList(std::int32_t count, nlohmann::ordered_json& sounds) {
        sounds = nlohmann::ordered_json::array();
        // A count of 0 or less reads nothing and leaves an empty array. A count larger than the
        // list makes the loop take the following tokens as samples, which ends in one of the
        // failures below.
        for (std::int32_t n = 0; n < count; ++n) {
            std::string sample;
            if (!NextKey(sample)) {
                return false;
            }
            if (!lookup_.sample_keys.contains(sample)) {
                return Fail("sample not found");
            }
            double volume = 0.0;
            if (!NextNumber(volume)) {
                return false;
            }
            sounds.push_back(nlohmann::ordered_json{{"sample", sample}, {"volume", volume}});
        }
        return true;
    }

    // The group option, the count and the sound list of one entry.
    bool ParseSoundEntry(nlohmann::ordered_json& entry, bool count_at_least_one) {
        // The group is stored before the sounds, which sets the member order of the entry. For
        // "Group 3 2 a 0.5 b 1" the entry gets "group_3" and two sounds.
        entry = nlohmann::ordered_json::object();
        std::string token;
        if (!NextToken(token) || !ParseGroupOption(token, entry)) {
            return false;
        }
        const std::int32_t count = foundation::ParseClampedInt(token);
        // Animations need at least one sound, while an opinion may have a count of 0 and is then
        // stored with an empty list.
        if (count_at_least_one && count < 1) {
            return Fail("zero sound count");
        }
        nlohmann::ordered_json sounds;
        if (!ParseSoundList(count, sounds)) {
            return false;
        }
        entry["sounds"] = std::move(sounds);
        return true;
    }

    bool ParseSpriteSounds() {
        // Counted before the name is read, so a block over the limit fails with this message
        // whatever sprite it names.
        if (++sprite_blocks_ > kMaxSpriteBlocks) {
            return Fail("too many sprites");
        }
        std::string sprite;
        if (!NextKey(sprite)) {
            return false;
        }
        const auto found = lookup_.sprites.find(sprite);
        if (found == lookup_.sprites.end()) {
            return Fail("sprite not found");
        }
        nlohmann::ordered_json& sprite_sounds = document_["sprite_sounds"];
        if (sprite_sounds.contains(sprite)) {
            return Fail("sprite listed twice");
        }
        const std::vector<std::string>& known = found->second;
        // The animations are collected apart and enter the document at End. A block with no
        // animations stores an empty object, which still makes a second block for that sprite a
        // repeat.
        nlohmann::ordered_json animations = nlohmann::ordered_json::object();
        std::string token;
        if (!NextToken(token)) {
            return false;
        }
        // At the top of the loop the token is either an animation name or End. End is compared
        // before lowering, so "end" is looked up as an animation.
        while (token != "End") {
            const std::string animation = foundation::AsciiLowerText(token);
            if (std::find(known.begin(), known.end(), animation) == known.end()) {
                return Fail("animation not found");
            }
            if (animations.contains(animation)) {
                return Fail("animation listed twice");
            }
            nlohmann::ordered_json entry;
            if (!ParseSoundEntry(entry, true)) {
                return false;
            }
            animations[animation] = std::move(entry);
            if (!NextToken(token)) {
                return false;
            }
        }
        sprite_sounds[sprite] = std::move(animations);
        return true;
    }

    bool ParseBuildingSounds() {
        nlohmann::ordered_json& buildings = document_["building_sounds"];
        std::string token;
        if (!NextToken(token)) {
            return false;
        }
        while (token != "End") {
            // The total runs across all BuildingSounds blocks: two blocks of ten entries reach the
            // limit, and one more entry fails.
            if (++building_entries_ > kMaxBuildingEntries) {
                return Fail("too many buildings");
            }
            // Building names have no lookup to be checked against, so any name is taken as a key;
            // the sample is verified below.
            const std::string building = foundation::AsciiLowerText(token);
            if (buildings.contains(building)) {
                return Fail("building listed twice");
            }
            std::string sample;
            if (!NextKey(sample)) {
                return false;
            }
            if (!lookup_.sample_keys.contains(sample)) {
                return Fail("building sound not found");
            }
            double volume = 0.0;
            std::int32_t loop = 0;
            if (!NextNumber(volume) || !NextInt(loop)) {
                return false;
            }
            // Any loop value other than 0 becomes true; a token that is no number reads as 0 and
            // so becomes false.
            buildings[building] =
                nlohmann::ordered_json{{"sample", sample}, {"volume", volume}, {"loop", loop != 0}};
            if (!NextToken(token)) {
                return false;
            }
        }
        return true;
    }

    bool ParseCrowdSound() {
        nlohmann::ordered_json& crowd = document_["crowd"];
        std::string token;
        if (!NextToken(token)) {
            return false;
        }
        while (token != "End") {
            const std::string setting = foundation::AsciiLowerText(token);
            const char* member = setting == "maxnumber"   ? "max_number"
                                 : setting == "maxvolume" ? "max_volume"
                                 : setting == "fadetime"  ? "fade_time"
                                                          : nullptr;
            if (member == nullptr) {
                return Fail("unrecognized CrowdSound command");
            }
            double value = 0.0;
            if (!NextNumber(value)) {
                return false;
            }
            // A repeated setting replaces the earlier value, unlike the repeated names that the
            // other blocks refuse.
            crowd[member] = value;
            if (!NextToken(token)) {
                return false;
            }
        }
        return true;
    }

    bool ParseOpinionSounds() {
        nlohmann::ordered_json& events = document_["events"];
        std::string token;
        if (!NextToken(token)) {
            return false;
        }
        while (token != "End") {
            const auto row = std::find_if(kOpinionEvents.begin(), kOpinionEvents.end(), [&](const OpinionEvent& e) {
                return foundation::EqualsIgnoringAsciiCase(e.opinion, token);
            });
            if (row == kOpinionEvents.end()) {
                return Fail("unrecognized opinion");
            }
            const std::string event(row->event);
            if (events.contains(event)) {
                return Fail("opinion listed twice");
            }
            nlohmann::ordered_json entry;
            if (!ParseSoundEntry(entry, false)) {
                return false;
            }
            events[event] = std::move(entry);
            if (!NextToken(token)) {
                return false;
            }
        }
        return true;
    }

    bool ParseGroups() {
        nlohmann::ordered_json& groups = document_["groups"];
        std::string token;
        if (!NextToken(token)) {
            return false;
        }
        while (token != "End") {
            // The id is read as leniently as other integers, so a token that is no number stands
            // for group 0.
            const std::int32_t id = foundation::ParseClampedInt(token);
            if (id < 0 || id > kMaxGroupId) {
                return Fail("invalid group id");
            }
            const std::string key = GroupKey(id);
            if (groups.contains(key)) {
                return Fail("group listed twice");
            }
            std::int32_t limit = 0;
            if (!NextInt(limit)) {
                return false;
            }
            groups[key] = nlohmann::ordered_json{{"limit", limit}};
            if (!NextToken(token)) {
                return false;
            }
        }
        return true;
    }

    // Runs only when the text ended between blocks. Crowd is dropped when nothing was set, while
    // the other members stay even when empty.
    void Finish() {
        if (document_["crowd"].empty()) {
            document_.erase("crowd");
        }
        // This reference must be taken after the erase, which shifts the members behind crowd and
        // would invalidate it.
        nlohmann::ordered_json& groups = document_["groups"];
        // The set runs in ascending order. If 3 and 7 are referenced and only 7 is declared, the
        // document ends up with "group_7" as declared, followed by "group_3" with limit 0.
        for (const std::int32_t id : referenced_groups_) {
            const std::string key = GroupKey(id);
            if (!groups.contains(key)) {
                groups[key] = nlohmann::ordered_json{{"limit", 0}};
            }
        }
    }

    std::string_view text_;
    const SoundScriptLookup& lookup_;
    nlohmann::ordered_json& document_;
    // The byte offset in the decoded text, which equals the offset in the script file because
    // decoding maps byte to byte.
    std::size_t cursor_ = 0;
    std::int32_t sprite_blocks_ = 0;
    std::int32_t building_entries_ = 0;
    std::set<std::int32_t> referenced_groups_;
    std::string message_;
};

bool WriteSoundScript(const ByteSource& source, PackSink& sink, const json_schema::Registry& registry,
                      std::int32_t& count, std::string& error) {
    const std::optional<std::string> script_path = ResolveInstallPath(source, "Data/Sounds/Sounds.lde");
    const std::optional<std::string> index_path = ResolveInstallPath(source, "Data/Sounds/ldsnd.hdr");
    const std::optional<std::string> data_path = ResolveInstallPath(source, "Data/Sounds/ldsnd.spf");
    const std::optional<std::string> header_path = ResolveInstallPath(source, "Data/Sprites/LDSprite.hdr");
    if (!script_path || !index_path || !data_path || !header_path) {
        error = "missing installation Data/Sounds/Sounds.lde, ldsnd.hdr or ldsnd.spf, or Data/Sprites/LDSprite.hdr";
        return false;
    }

    std::vector<std::uint8_t> script;
    if (!source.ReadFile(*script_path, kSoundScriptLimit, script, error)) {
        return false;
    }
    // The byte 0xBA, for example, becomes 0x45, the letter "E". The inner cast is needed because ~
    // works on an int and sets its upper bits.
    std::string text(script.size(), '\0');
    std::transform(script.begin(), script.end(), text.begin(),
                   [](std::uint8_t b) { return static_cast<char>(static_cast<std::uint8_t>(~b)); });

    SoundScriptLookup lookup;
    std::vector<SampleRecord> records;
    if (!ReadSampleIndex(source, *index_path, *data_path, records, error)) {
        return false;
    }
    for (SampleRecord& record : records) {
        lookup.sample_keys.insert(std::move(record.key));
    }

    std::vector<std::uint8_t> header_bytes;
    if (!source.ReadFile(*header_path, kSpriteHeaderLimit, header_bytes, error)) {
        return false;
    }
    SpriteHeader header;
    std::string message;
    if (!ParseSpriteHeader(header_bytes, header, message)) {
        error = "LDSprite.hdr: " + message;
        return false;
    }
    header_bytes = {};
    for (const SpriteRecord& sprite : header.records) {
        // The lookup creates the entry even for a sprite without animations, so the script can
        // name that sprite. Sprites whose names differ only in case append to the same list.
        std::vector<std::string>& animations = lookup.sprites[foundation::AsciiLowerText(sprite.name)];
        for (const SpriteAnimRecord& animation : sprite.animations) {
            animations.push_back(foundation::AsciiLowerText(animation.name));
        }
    }

    nlohmann::ordered_json document;
    if (!ParseSoundScript(text, lookup, document, message)) {
        error = "Sounds.lde: " + message;
        return false;
    }
    // Counted in a local variable, so that the caller's count stays 0 when validation or writing
    // fails.
    int written = 0;
    if (!StoreValidatedDocument(registry, document, "sounds/sound_script.json", CountingFileWriter(sink, written),
                                error)) {
        return false;
    }
    count = written;
    return true;
}

}  // namespace

bool ParseSoundScript(std::string_view text, const SoundScriptLookup& lookup, nlohmann::ordered_json& document,
                      std::string& error) {
    // Format and version are set first and thus precede the members the parser adds. After a
    // failure the document holds whatever was parsed up to then.
    document = nlohmann::ordered_json{{"format", "tdm.sound_script"}, {"version", 2}};
    SoundScriptParser parser(text, lookup, document);
    if (!parser.Run()) {
        // With no sprite "duck" in the lookup, the text "SpriteSounds duck" gives "sprite not
        // found at byte 17": 12 characters, a blank and 4 more.
        error = parser.Message() + " at byte " + std::to_string(parser.Cursor());
        return false;
    }
    return true;
}

bool ConvertSoundScript(const ByteSource& source, PackSink& sink, const json_schema::Registry& registry,
                        std::int32_t& count, std::string& error) {
    count = 0;
    // Exceptions from the standard library or the JSON library, such as a failed allocation,
    // become an ordinary failure with their text as the message.
    try {
        return WriteSoundScript(source, sink, registry, count, error);
    } catch (const std::exception& failure) {
        error = failure.what();
        return false;
    }
}

}  // namespace tdm::convert
