// World-hash checkpoints.
#include "headless/run/WorldHashCheckpoints.h"

#include <charconv>
#include <fstream>
#include <system_error>

#include "foundation/Log.h"
#include "foundation/NumberText.h"
#include "foundation/PlatformServices.h"
#include "headless/dump/WorldHash.h"
#include "headless/run/ComputeWorldHash.h"

namespace tdm::headless {

namespace {

// Keeps one shared state for world-hash checkpoints and writes them on command, on a step interval
// or on direct request. Each of these ways ends in WriteWorldHashCheckpoint, which computes the
// hash, writes the dump, logs the result, judges an expectation if given and stores the hash for
// the next comparison. The directory must be set before the first checkpoint, and the interval
// tick relies on the command having created it, since neither the tick nor the write does so. A
// reset clears the rest of the state but keeps the directory.
struct CheckpointState {
    std::filesystem::path directory;
    std::string previous;
    std::uint32_t interval = 0;
    std::uint64_t steps = 0;
    bool pending = false;
    std::uint64_t dueStep = 0;
    std::uint32_t delaySteps = 0;
    std::uint32_t checkpoints = 0;
    std::uint32_t deferred = 0;
};

CheckpointState& State() {
    static CheckpointState state;
    return state;
}

bool CreateSnapshotDirectory() {
    std::error_code error;
    std::filesystem::create_directories(State().directory, error);
    // create_directories returns false for a directory that already exists, so success is judged
    // by the error code and by what is there now.
    return !error && std::filesystem::is_directory(State().directory, error);
}

// A checkpoint now, the directory made first.
void CheckpointNow(std::string_view expectation) {
    if (!CreateSnapshotDirectory()) {
        foundation::LogPrint("autotest: FAILED world-hash (cannot create snapshot directory)");
        return;
    }
    (void)WriteWorldHashCheckpoint(expectation, State().steps, nullptr);
}

// The expected hash is compared as text, so a single spelling is let through: 16 digits, letters
// in lower case.
bool IsLowerHex16(std::string_view text) {
    if (text.size() != 16) {
        return false;
    }
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}



}  // namespace

std::optional<std::uint32_t> ParseCheckpointInterval(std::string_view text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value == 0) {
        return std::nullopt;
    }
    return value;
}

bool WriteDumpFile(const std::filesystem::path& path, const std::string& dump) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        return false;
    }
    file.write(dump.data(), static_cast<std::streamsize>(dump.size()));
    // Flushed before the stream is tested, so that a failure to write buffered bytes shows in the
    // result and isn't lost in the destructor.
    file.flush();
    return static_cast<bool>(file);
}

void WorldHashDirectory(const std::filesystem::path& base) {
    const auto value = foundation::GetEnvUtf8("TDM_WORLD_HASH_DIR");
    State().directory = value && !value->empty()
                            ? std::filesystem::path(std::u8string(value->begin(), value->end()))
                            : base / "world-hashes";
}

const std::filesystem::path& WorldHashSnapshotDirectory() { return State().directory; }

void ResetWorldHashState() {
    CheckpointState& state = State();
    state.previous.clear();
    state.interval = 0;
    state.steps = 0;
    state.checkpoints = 0;
    state.dueStep = 0;
    state.delaySteps = 0;
    state.deferred = 0;
    state.pending = false;
}

bool WorldHashCommand(std::string_view name, const std::vector<std::string>& args) {
    if (name != "world-hash") {
        return false;
    }
    CheckpointState& state = State();
    if (args.empty()) {
        CheckpointNow({});
    } else if (args.size() == 1 && args[0] == "off") {
        // The stored hash and the checkpoint numbers stay, so a later "expect-same" still compares
        // with the last checkpoint taken.
        state.interval = 0;
        state.pending = false;
        state.delaySteps = 0;
        foundation::LogPrint("autotest: world-hash off");
    } else if (args.size() == 1 && (args[0] == "expect-same" || args[0] == "expect-different")) {
        CheckpointNow(args[0]);
    } else if (args.size() == 2 && args[0] == "expect") {
        if (!IsLowerHex16(args[1])) {
            foundation::LogPrint("autotest: FAILED world-hash expect (needs 16 lowercase hex digits)");
        } else {
            CheckpointNow("=" + args[1]);
        }
    } else if (const auto interval = args.size() == 2 && args[0] == "every" ? ParseCheckpointInterval(args[1]) : std::nullopt) {
        // Step counting restarts here, so "every 10" falls due 10, 20 and 30 steps after the
        // command.
        state.interval = *interval;
        state.steps = 0;
        state.pending = false;
        state.delaySteps = 0;
        // A settled world gives its step 0 checkpoint at once. Otherwise the directory is made
        // here, as the tick that writes later doesn't create it.
        if (GameplaySettled()) {
            CheckpointNow({});
        } else {
            (void)CreateSnapshotDirectory();
            state.pending = true;
            state.dueStep = 0;
            // Starts at 1 because the deferral is logged right here: the tick then doesn't log it
            // again, and the checkpoint still counts as deferred if the next step is settled.
            state.delaySteps = 1;
            foundation::LogPrint("autotest: world-hash deferred due-steps=0 (state change in progress)");
        }
    } else {
        foundation::LogPrint(
            "autotest: FAILED world-hash (expected every N > 0, off, expect-same, expect-different, expect <hash>, "
            "or no arguments)");
    }
    return true;
}

bool WorldHashCheckpointTick() {
    CheckpointState& state = State();
    if (state.interval == 0) {
        return true;
    }
    ++state.steps;
    const bool multiple = state.steps % state.interval == 0;
    // While one checkpoint is pending, further multiples aren't queued. With interval 10 and
    // gameplay unsettled from step 10 to 22, delaySteps reaches 13 and step 23 writes one
    // checkpoint, logged with steps=23, that also stands for step 20; the next falls due at 30.
    if (!state.pending) {
        if (!multiple) {
            return true;
        }
        state.pending = true;
        state.dueStep = state.steps;
    }
    if (!GameplaySettled()) {
        if (state.delaySteps++ == 0) {
            foundation::LogPrint("autotest: world-hash deferred due-steps=%llu (state change in progress)",
                                 static_cast<unsigned long long>(state.dueStep));
        }
        return true;
    }
    if (state.delaySteps > 0) {
        foundation::LogPrint("autotest: world-hash resumed due-steps=%llu delay-steps=%u",
                             static_cast<unsigned long long>(state.dueStep), state.delaySteps);
        ++state.deferred;
        state.delaySteps = 0;
    }
    state.pending = false;
    return WriteWorldHashCheckpoint({}, state.steps, nullptr);
}

bool WriteWorldHashCheckpoint(std::string_view expectation, std::uint64_t steps, std::string* dump_out) {
    CheckpointState& state = State();
    WorldHashResult result;
    std::string error;
    if (!result.Compute(error)) {
        foundation::LogPrint("autotest: FAILED world-hash (%s)", error.c_str());
        return false;
    }
    // The number is taken before the write, so a failed write uses it up and the next checkpoint
    // gets the following one.
    const std::uint32_t number = state.checkpoints++;
    const std::string file_name = "checkpoint-" + std::to_string(number) + ".tsv";
    if (!WriteDumpFile(state.directory / file_name, result.dump)) {
        foundation::LogPrint("autotest: FAILED world-hash (cannot write snapshot)");
        return false;
    }
    foundation::LogPrint("autotest: world-hash schema=%d checkpoint=%u steps=%llu fields=%zu hash=%s file=%s",
                         kWorldHashSchema, number, static_cast<unsigned long long>(steps),
                         static_cast<std::size_t>(result.fields), result.hash.c_str(), file_name.c_str());
    if (!expectation.empty()) {
        if (expectation.front() == '=') {
            const std::string_view expected = expectation.substr(1);
            const bool pass = result.hash == expected;
            foundation::LogPrint("autotest: %s world-hash expect expected=%.*s current=%s", pass ? "PASS" : "FAILED",
                                 static_cast<int>(expected.size()), expected.data(), result.hash.c_str());
        } else {
            // Without a previous hash both words fail, since there is nothing to compare with.
            const bool same = state.previous == result.hash;
            const bool pass = !state.previous.empty() && (expectation == "expect-same" ? same : !same);
            foundation::LogPrint("autotest: %s world-hash %.*s previous=%s current=%s", pass ? "PASS" : "FAILED",
                                 static_cast<int>(expectation.size()), expectation.data(), state.previous.c_str(),
                                 result.hash.c_str());
        }
    }
    // Stored even after a failed expectation, so the next comparison is with this checkpoint. The
    // return value stays true as well: a failed expectation shows in the log alone.
    state.previous = result.hash;
    if (dump_out != nullptr) {
        *dump_out = std::move(result.dump);
    }
    return true;
}

std::optional<TakenCheckpoint> TakeWorldHashCheckpoint(std::uint64_t steps) {
    if (!CreateSnapshotDirectory()) {
        foundation::LogPrint("autotest: FAILED world-hash (cannot create snapshot directory)");
        return std::nullopt;
    }
    TakenCheckpoint taken;
    if (!WriteWorldHashCheckpoint({}, steps, &taken.dump)) {
        return std::nullopt;
    }
    // WriteWorldHashCheckpoint has just stored its hash text here; the loop reads it back as a
    // number.
    const std::string& previous = State().previous;
    std::size_t digits = 0;
    std::uint64_t value = 0;
    for (const char c : previous) {
        const int digit = foundation::HexDigitValue(c);
        if (digit < 0) {
            break;
        }
        // A value above 0x0FFFFFFFFFFFFFFF would lose its top digit in the shift by 4, so 16
        // digits fit and a 17th after a nonzero first digit gives nothing.
        if (value > (~std::uint64_t{0} >> 4)) {
            return std::nullopt;
        }
        value = (value << 4) | static_cast<std::uint64_t>(digit);
        ++digits;
    }
    if (digits == 0) {
        return std::nullopt;
    }
    taken.hash = value;
    // The write has already moved the counter on, so the checkpoint just taken is one below it.
    taken.number = State().checkpoints - 1;
    return taken;
}

CheckpointStats WorldHashCheckpointStats() {
    const CheckpointState& state = State();
    return {state.checkpoints, state.deferred, state.pending};
}

}  // namespace tdm::headless
