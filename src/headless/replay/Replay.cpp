// Replay files: reader, writer, builder, cursor and the scenario designator.
#include "headless/replay/Replay.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "context/commands/CommandText.h"
#include "context/commands/CommandValues.h"
#include "foundation/NumberText.h"

namespace tdm::headless {

namespace {

// Reader and writer share both constants, so raising the version also makes ParseReplay refuse
// files written with the earlier number.
constexpr std::string_view kFormatWord = "TDM-replay";
constexpr std::int32_t kFormatVersion = 1;

// Plain decimal digits only (one leading '-' when `allow_sign`), the whole
// text, within the type.
template <typename Int>
std::optional<Int> ParseWholeInt(std::string_view text) {
    // The empty test has to come first, since front() on an empty view is undefined.
    if (text.empty() || text.front() == '+') {
        return std::nullopt;
    }
    if constexpr (std::is_unsigned_v<Int>) {
        if (text.front() == '-') {
            return std::nullopt;
        }
    }
    Int value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: the error code catches text without digits and overflow, such as
    // 4294967296 for a 32-bit unsigned type, while the end pointer catches trailing text, as in
    // "12x", which from_chars would read as 12.
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The first word (before the first space) and the rest after that one space.
std::pair<std::string_view, std::string_view> SplitWord(std::string_view line) {
    // Just one space is consumed, so a doubled space leaves the rest starting with a space, and
    // splitting that again gives an empty word. "@5 hash 00ff" gives "@5" and "hash 00ff".
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) {
        return {line, {}};
    }
    return {line.substr(0, space), line.substr(space + 1)};
}

// Returns a view into the caller's text, so nothing is copied. A carriage return is removed at the
// back only, which is where a "\r\n" line ending leaves it.
std::string_view TrimLine(std::string_view line) {
    while (!line.empty() && (line.back() == '\t' || line.back() == '\r' || line.back() == ' ')) {
        line.remove_suffix(1);
    }
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
        line.remove_prefix(1);
    }
    return line;
}

// The reader's state machine over the trimmed, non-comment lines.
class ReplayReader {
public:
    // False with the message in `message_`.
    bool Line(std::string_view line);
    bool Ended() const { return state_ == 6; }
    // Dereferences the builder, so it may be called only once the header is complete; ParseReplay
    // makes sure of that by testing Ended() first.
    Replay Finish() const { return builder_->Finish(); }
    std::string& Message() { return message_; }

private:
    bool Fail(std::string message) {
        message_ = std::move(message);
        return false;
    }
    bool Header(std::string_view word, std::string_view rest);
    bool Entry(std::string_view word, std::string_view rest);

    // 0 to 4 name the header line expected next (format word, start, seed, fixed-dt, hash-schema),
    // 5 means entries, and 6 means 'end' was read.
    int state_ = 0;
    StartKind kind_ = StartKind::kScenario;
    std::string name_;
    std::uint32_t seed_ = 0;
    float fixedDt_ = 0.0f;
    // Empty until the fifth header line, because its constructor wants all the header values at
    // once; the members above hold them until then.
    std::optional<ReplayBuilder> builder_;
    std::string message_;
};

bool ReplayReader::Line(std::string_view line) {
    const auto [word, rest] = SplitWord(line);
    if (state_ < 5) {
        return Header(word, rest);
    }
    if (state_ == 6) {
        return Fail("text after 'end'");
    }
    return Entry(word, rest);
}

bool ReplayReader::Header(std::string_view word, std::string_view rest) {
    switch (state_) {
        case 0: {
            // A wrong word and a bad number both end as an empty optional, so one message covers
            // the two cases.
            const auto version = word == kFormatWord ? ParseWholeInt<std::int32_t>(rest) : std::nullopt;
            if (!version) {
                return Fail("expected 'TDM-replay <version>'");
            }
            if (*version != kFormatVersion) {
                return Fail("unsupported replay format version " + std::string(rest));
            }
            break;
        }
        case 1: {
            if (word != "start") {
                return Fail("expected 'start scenario|save <name>'");
            }
            const auto [kind, name] = SplitWord(rest);
            if (kind == "scenario") {
                kind_ = StartKind::kScenario;
            } else if (kind == "save") {
                kind_ = StartKind::kSave;
            } else {
                return Fail("no such start kind '" + std::string(kind) + "'");
            }
            auto decoded = game::PercentDecode(name);
            // Refusing an empty decoded name here keeps the rule that startName is never empty;
            // the builder does not check it.
            if (!decoded || decoded->empty()) {
                return Fail("bad start name");
            }
            name_ = std::move(*decoded);
            break;
        }
        case 2: {
            const auto seed = word == "seed" ? ParseWholeInt<std::uint32_t>(rest) : std::nullopt;
            if (!seed) {
                return Fail("expected 'seed <n>'");
            }
            seed_ = *seed;
            break;
        }
        case 3: {
            // Non-finite steps are refused like 0: an infinite step would
            // make every clock value infinite.
            const auto step = word == "fixed-dt" ? game::ParseCommandFloat(rest) : std::nullopt;
            if (!step || !std::isfinite(*step) || !(*step > 0.0f)) {
                return Fail("expected 'fixed-dt <seconds>' above 0");
            }
            fixedDt_ = *step;
            break;
        }
        case 4: {
            const auto schema = word == "hash-schema" ? ParseWholeInt<std::int32_t>(rest) : std::nullopt;
            if (!schema) {
                return Fail("expected 'hash-schema <n>'");
            }
            // The schema number is stored without being compared to kWorldHashSchema. A file of
            // another schema therefore still parses, and Session::StartReplay is what turns it
            // away.
            builder_.emplace(kind_, name_, seed_, fixedDt_, *schema);
            break;
        }
        default:
            break;
    }
    // Reached only when a case succeeded, since failures return earlier. After the hash-schema
    // line the state becomes 5 and later lines go to Entry.
    ++state_;
    return true;
}

bool ReplayReader::Entry(std::string_view word, std::string_view rest) {
    if (word == "end") {
        const auto tick = ParseWholeInt<std::uint32_t>(rest);
        if (!tick) {
            return Fail("expected 'end <tick>'");
        }
        // The builder judges the tick. "end 0" is accepted when no command came before it,
        // although Session::StartReplay refuses to run such a replay.
        if (!builder_->SetEnd(*tick)) {
            return Fail("end tick " + std::to_string(*tick) + " does not follow the last entry");
        }
        state_ = 6;
        return true;
    }
    const auto tick = word.size() >= 2 && word.front() == '@' ? ParseWholeInt<std::uint32_t>(word.substr(1))
                                                              : std::nullopt;
    if (!tick) {
        return Fail("expected '@<tick> ...' or 'end'");
    }
    const auto [first, after] = SplitWord(rest);
    // The word "hash" is claimed for checkpoints before the command parser sees the line, so no
    // command text may begin with that word.
    if (first == "hash") {
        const auto [digits, section_text] = SplitWord(after);
        const auto hash = ParseHash16(digits);
        if (!hash) {
            return Fail("expected '@<tick> hash <16 hex digits> [<section>=<digest> ...]'");
        }
        std::optional<SectionHashes> sections;
        if (!section_text.empty()) {
            std::string error;
            sections = ParseSectionHashes(section_text, &error);
            if (!sections) {
                return Fail(std::move(error));
            }
        }
        // Without section text the pointer is null, which the builder records as a checkpoint
        // without sections. Otherwise it points into the local optional, which is enough because
        // the builder copies the hashes.
        if (!builder_->AddCheckpoint(*tick, *hash, sections ? &*sections : nullptr)) {
            return Fail("checkpoint at tick " + std::to_string(*tick) + " out of order");
        }
        return true;
    }
    std::string error;
    // Takes the whole rest rather than the part after the first word, because that word belongs to
    // the command text.
    const auto command = game::ParseCommandText(rest, &error);
    if (!command) {
        return Fail(std::move(error));
    }
    if (!builder_->AddCommand(*tick, *command)) {
        return Fail("command at tick " + std::to_string(*tick) + " out of order");
    }
    return true;
}

}  // namespace

ReplayBuilder::ReplayBuilder(StartKind kind, std::string start_name, std::uint32_t seed, float fixed_dt,
                             std::int32_t hash_schema) {
    replay_.startKind = kind;
    replay_.startName = std::move(start_name);
    replay_.seed = seed;
    replay_.fixedDt = fixed_dt;
    replay_.hashSchema = hash_schema;
}

bool ReplayBuilder::AddCommand(std::uint32_t tick, const game::GameCommand& command) {
    // Equal ticks pass in both comparisons: after a checkpoint at 100, a command at 100 is
    // accepted and one at 99 is refused. The has-flags are needed because 0 is a valid tick and
    // cannot stand for "none yet".
    if (ended_ || (hasCommand_ && tick < lastCommandTick_) || (hasCheckpoint_ && tick < lastCheckpointTick_)) {
        return false;
    }
    replay_.commands.push_back({tick, command});
    lastCommandTick_ = tick;
    hasCommand_ = true;
    return true;
}

bool ReplayBuilder::AddCheckpoint(std::uint32_t tick, std::uint64_t hash, const SectionHashes* sections) {
    // Stricter than for commands: an equal tick is refused too. A checkpoint at 100 after a
    // command at 100 would put it behind commands of its own tick.
    if (ended_ || (hasCheckpoint_ && tick <= lastCheckpointTick_) || (hasCommand_ && tick <= lastCommandTick_)) {
        return false;
    }
    ReplayCheckpoint checkpoint;
    checkpoint.tick = tick;
    checkpoint.hash = hash;
    if (sections != nullptr) {
        checkpoint.sections = *sections;
        checkpoint.hasSections = true;
    } else {
        // The explicit fill matters because a default SectionHash starts with the FNV basis, not
        // with 0.
        checkpoint.sections.fill(SectionHash{0, 0});
    }
    replay_.checkpoints.push_back(checkpoint);
    lastCheckpointTick_ = tick;
    hasCheckpoint_ = true;
    return true;
}

bool ReplayBuilder::SetEnd(std::uint32_t tick) {
    // The end is a count of ticks rather than the last tick: with a last command at 99 the lowest
    // end is 100, and a checkpoint at 100 may share it.
    if (ended_ || (hasCommand_ && tick <= lastCommandTick_) || (hasCheckpoint_ && tick < lastCheckpointTick_)) {
        return false;
    }
    replay_.endTick = tick;
    ended_ = true;
    return true;
}

// Returns a copy without checking that SetEnd was called; callers have to do that first.
Replay ReplayBuilder::Finish() const { return replay_; }

// The pointers lead into the replay's command vector, so they hold as long as the replay lives and
// that vector is not changed. With commands at 3, 3 and 7, a call with 5 returns the first two and
// a later call with 7 the third.
std::vector<const TickCommand*> ReplayCursor::TakeUpTo(std::uint32_t tick) {
    std::vector<const TickCommand*> taken;
    // Stopping at the first later tick relies on the commands being sorted, which ReplayBuilder
    // ensures.
    while (next_ < replay_.commands.size() && replay_.commands[next_].tick <= tick) {
        taken.push_back(&replay_.commands[next_]);
        ++next_;
    }
    return taken;
}

const ReplayCheckpoint* FindCheckpoint(const Replay& replay, std::uint32_t tick) {
    const auto found = std::lower_bound(replay.checkpoints.begin(), replay.checkpoints.end(), tick,
                                        [](const ReplayCheckpoint& c, std::uint32_t t) { return c.tick < t; });
    // The search yields the first checkpoint at or after the tick, so equality must still be
    // tested: with checkpoints at 0, 100 and 200, asking for 150 finds 200 and returns null.
    return found != replay.checkpoints.end() && found->tick == tick ? &*found : nullptr;
}

std::optional<Replay> ParseReplay(std::string_view text, std::string* error) {
    ReplayReader reader;
    std::size_t line_number = 0;
    std::size_t start = 0;
    while (true) {
        // Comments and empty lines count too, so the number in a message matches what a text
        // editor shows.
        ++line_number;
        const std::size_t feed = text.find('\n', start);
        // After a final line feed the start equals the text size, which substr allows; it yields
        // one last empty line that is skipped but counted.
        const std::string_view raw =
            text.substr(start, feed == std::string_view::npos ? std::string_view::npos : feed - start);
        const std::string_view line = TrimLine(raw);
        if (!line.empty() && line.front() != '#' && !reader.Line(line)) {
            if (error != nullptr) {
                *error = "line " + std::to_string(line_number) + ": " + reader.Message();
            }
            return std::nullopt;
        }
        if (feed == std::string_view::npos) {
            break;
        }
        start = feed + 1;
    }
    // Reaching the end of the text is not enough: a file cut off between two entries would
    // otherwise pass as a shorter replay.
    if (!reader.Ended()) {
        if (error != nullptr) {
            *error = "line " + std::to_string(line_number) + ": missing 'end' (truncated replay)";
        }
        return std::nullopt;
    }
    return reader.Finish();
}

std::string WriteReplay(const Replay& replay) {
    std::string out;
    out += kFormatWord;
    out += ' ';
    out += std::to_string(kFormatVersion);
    out += "\nstart ";
    out += replay.startKind == StartKind::kSave ? "save " : "scenario ";
    out += game::PercentEncode(replay.startName);
    out += "\nseed " + std::to_string(replay.seed);
    out += "\nfixed-dt " + game::FormatCommandFloat(replay.fixedDt);
    out += "\nhash-schema " + std::to_string(replay.hashSchema);
    out += '\n';
    std::size_t c = 0;
    std::size_t k = 0;
    while (c < replay.commands.size() || k < replay.checkpoints.size()) {
        // Merges two sorted lists, and on equal ticks the checkpoint goes first. With both at 100
        // the other order would produce a file that AddCheckpoint refuses on reading.
        const bool checkpoint_next =
            k < replay.checkpoints.size() &&
            (c >= replay.commands.size() || replay.commands[c].tick >= replay.checkpoints[k].tick);
        if (checkpoint_next) {
            const ReplayCheckpoint& point = replay.checkpoints[k++];
            out += '@' + std::to_string(point.tick) + " hash " + FormatHash16(point.hash);
            if (point.hasSections) {
                const std::string sections = FormatSectionHashes(point.sections);
                if (!sections.empty()) {
                    out += ' ';
                    out += sections;
                }
            }
        } else {
            const TickCommand& entry = replay.commands[c++];
            out += '@' + std::to_string(entry.tick) + ' ';
            game::AppendCommandText(out, entry.command);
        }
        out += '\n';
    }
    out += "end " + std::to_string(replay.endTick) + '\n';
    return out;
}

std::optional<ScenarioStart> ParseScenarioStart(std::string_view text) {
    ScenarioStart start;
    // The longer prefix must be tested first: "sandbox3" also starts with "s" and would be left as
    // "andbox3".
    if (text.starts_with("sandbox")) {
        start.sandbox = true;
        text.remove_prefix(7);
    } else if (text.starts_with("s")) {
        text.remove_prefix(1);
    }
    // Refuses "0" as well as "007", so each number has one spelling. Negative text such as "-4"
    // parses and is caught by the range test below.
    if (text.empty() || text.front() == '0') {
        return std::nullopt;
    }
    const auto number = ParseWholeInt<std::int32_t>(text);
    if (!number || *number <= 0) {
        return std::nullopt;
    }
    start.number = *number;
    return start;
}

std::string FormatHash16(std::uint64_t value) { return FormatHash64(value); }

std::optional<std::uint64_t> ParseHash16(std::string_view text) {
    // Sixteen digits of four bits fill the 64-bit value exactly, so the shifts below never push a
    // set bit out.
    if (text.size() != 16) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : text) {
        const int digit = foundation::HexDigitValue(c);
        if (digit < 0) {
            return std::nullopt;
        }
        value = (value << 4) | static_cast<std::uint64_t>(digit);
    }
    return value;
}

}  // namespace tdm::headless
