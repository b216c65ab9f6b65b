// The check bookkeeping of a test run.
#include "harness/probes/LogWatch.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "foundation/Log.h"

namespace tdm::test {

namespace {

// The space at the end is part of the prefix, so the rest of a message starts directly with its
// first word.
constexpr std::string_view kPrefix = "autotest: ";

// Atomic because AutotestLogWatch counts before it takes the lock, which covers only the stored
// values.
std::atomic<int> passed_count{0};
std::atomic<int> failed_count{0};
// A plain number, so counting, reading and resetting the frames belong on one thread.
std::uint64_t frame_count = 0;

struct LastValues {
    std::mutex mutex;
    // std::less<> lets LastLoggedValue search with a string_view without building a string first.
    std::map<std::string, double, std::less<>> values;
};

// Never destroyed: the game's own shutdown runs from an exit handler after
// the static objects are gone, and its log lines still reach the watch.
LastValues& Values() {
    static LastValues& values = *new LastValues;
    return values;
}

bool IsKeyByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
}

bool EndsNumber(char c) { return c == '\0' || c == ' ' || c == ')' || c == ',' || c == ';' || c == ']'; }

// The word must stand alone: "PASS" and "PASS hp" match, "PASSED" does not.
bool IsWord(std::string_view rest, std::string_view word) {
    return rest.starts_with(word) && (rest.size() == word.size() || rest[word.size()] == ' ');
}

}  // namespace

// Counts the outcome word, then stores each key=number pair in the message, a later value
// replacing an earlier one. "autotest: hp=12 pos=3,4" stores hp as 12 and pos as 3, because a
// comma ends a number.
void AutotestLogWatch(std::string_view message) {
    if (!message.starts_with(kPrefix)) {
        return;
    }
    // strtod needs a terminated text: the message is copied once.
    const std::string rest(message.substr(kPrefix.size()));
    if (IsWord(rest, "PASS")) {
        passed_count.fetch_add(1);
    } else if (IsWord(rest, "FAILED")) {
        failed_count.fetch_add(1);
    }
    LastValues& last = Values();
    // Held for the whole scan, so a reader on another thread sees the pairs of one message
    // together.
    const std::lock_guard lock(last.mutex);
    const char* text = rest.c_str();
    const std::size_t size = rest.size();
    std::size_t i = 0;
    while (i < size) {
        if (!IsKeyByte(text[i])) {
            ++i;
            continue;
        }
        const std::size_t key_start = i;
        while (i < size && IsKeyByte(text[i])) {
            ++i;
        }
        if (i >= size || text[i] != '=') {
            // The index need not move here: it stands on a byte that is no key byte, which the
            // next round skips.
            continue;
        }
        const char* number_start = text + i + 1;
        char* number_end = nullptr;
        const double number = std::strtod(number_start, &number_end);
        if (number_end == number_start) {
            // Steps over the '=' alone, so that what follows can be a key itself: "a=b=3" stores b
            // as 3.
            ++i;
            continue;
        }
        // A number that runs into other text is dropped, not cut short: "t=12ms" stores nothing
        // for t.
        if (EndsNumber(*number_end)) {
            last.values.insert_or_assign(std::string(text + key_start, i - key_start), number);
        }
        i = static_cast<std::size_t>(number_end - text);
    }
}

void InstallAutotestLogWatch() {
    foundation::SetLogRawHook([](const char* message) {
        // A foreign line costs one comparison of the prefix's bytes.
        if (std::strncmp(message, kPrefix.data(), kPrefix.size()) == 0) {
            AutotestLogWatch(message);
        }
    });
}

int AutotestPassedCount() { return passed_count.load(); }
int AutotestFailedCount() { return failed_count.load(); }
std::uint64_t AutotestFrameCount() { return frame_count; }
void CountAutotestFrame() { ++frame_count; }

bool LastLoggedValue(std::string_view key, double& value) {
    LastValues& last = Values();
    const std::lock_guard lock(last.mutex);
    const auto found = last.values.find(key);
    if (found == last.values.end()) {
        return false;
    }
    value = found->second;
    return true;
}

void ResetAutotestCounters() {
    {
        // The block ends the lock before the counters are reset, as they do not need it.
        LastValues& last = Values();
        const std::lock_guard lock(last.mutex);
        last.values.clear();
    }
    passed_count.exchange(0);
    failed_count.exchange(0);
    frame_count = 0;
}

}  // namespace tdm::test
