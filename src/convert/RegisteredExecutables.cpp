/*
 * Builds the table of known executables from a comma-separated list in an environment variable,
 * followed by the built-in rows. RegisteredKnownExecutables hands the variable's value to
 * ParseKnownExecutableList, which cuts it at the commas and has ParseEntry check each piece. The
 * first bad entry stops the work, and its number, counted from 1, goes into the message.
 */
#include "convert/InstallationIdentity.h"

#include "foundation/NumberText.h"
#include "foundation/PlatformServices.h"

namespace tdm::convert {

namespace {

constexpr std::size_t kDigestLength = 64;

bool ParseEntry(std::string_view entry, KnownExecutable& executable) {
    const std::size_t equals = entry.find('=');
    // The first "=" has to stand at index 64, so this one test refuses a missing "=" (npos) as
    // well as a digest that is too short or too long.
    if (equals != kDigestLength) {
        return false;
    }
    std::string digest;
    for (const char c : entry.substr(0, equals)) {
        const int value = foundation::HexDigitValue(c);
        if (value < 0) {
            return false;
        }
        // Rewrites each digit in lower case, so that "AB" and "ab" give the same digest text.
        digest += "0123456789abcdef"[value];
    }
    const std::string_view build = entry.substr(equals + 1);
    if (build != "0" && build != "1") {
        return false;
    }
    executable.sha256 = std::move(digest);
    executable.build = build == "1" ? 1 : 0;
    return true;
}

}  // namespace

// On false the entries before the bad one are still in the list.
bool ParseKnownExecutableList(std::string_view text, std::vector<KnownExecutable>& entries, std::string& error) {
    entries.clear();
    if (text.empty()) {
        return true;
    }
    std::size_t start = 0;
    for (int number = 1;; ++number) {
        std::size_t end = text.find(',', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view entry = text.substr(start, end - start);
        KnownExecutable executable;
        if (!ParseEntry(entry, executable)) {
            error = "entry " + std::to_string(number) + " \"" + std::string(entry) +
                    "\" is not <sha256>=<build> (64 hexadecimal digits, '=', build 0 or 1)";
            return false;
        }
        entries.push_back(std::move(executable));
        // A trailing comma does not end the list: it leaves an empty last entry, which ParseEntry
        // refuses.
        if (end == text.size()) {
            return true;
        }
        start = end + 1;
    }
}

bool RegisteredKnownExecutables(std::vector<KnownExecutable>& table, std::string& error) {
    table.clear();
    if (const std::optional<std::string> value = foundation::GetEnvUtf8(kKnownExecutablesVariable)) {
        std::string reason;
        if (!ParseKnownExecutableList(*value, table, reason)) {
            error = std::string(kKnownExecutablesVariable) + ": " + reason;
            return false;
        }
    }
    const std::span<const KnownExecutable> built_in = KnownExecutables();
    table.insert(table.end(), built_in.begin(), built_in.end());
    return true;
}

}  // namespace tdm::convert
