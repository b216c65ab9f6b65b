/*
 * Decodes the inverted path-tile text and folds its nine-token records into a JSON table of 256
 * frames indexed by neighbour mask. ParsePathTiles inverts the whole input first, then pulls one
 * token at a time through NextPathTileToken and moves its own position past each, since the
 * tokenizer keeps no state between calls. The caller's table is assigned only after the last check
 * has passed, so a refused file leaves it untouched.
 */
#include "convert/PathTiles.h"

#include <array>
#include <cstdint>
#include <limits>

namespace tdm::convert {

namespace {

bool IsSeparator(char c) {
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

// The token's integer; false when its digits leave the signed 32-bit range.
bool ReadTokenInteger(std::string_view token, std::int32_t& value) {
    std::size_t i = 0;
    if (i < token.size() && token[i] == '+') {
        ++i;
    }
    bool negative = false;
    if (i < token.size() && token[i] == '-') {
        negative = true;
        ++i;
    }
    // The largest magnitude the sign allows: "-2147483648" is read, while "2147483648" is refused.
    // The minimum is widened to 64 bits before it is negated, because its negation does not fit in
    // 32.
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                                        : std::numeric_limits<std::int32_t>::max();
    std::int64_t magnitude = 0;
    for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (token[i] - '0');
        // Tested after each digit, so the magnitude stays far below the 64-bit range however long
        // the run of digits is.
        if (magnitude > limit) {
            return false;
        }
    }
    value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    return true;
}

}  // namespace

std::optional<PathTileToken> NextPathTileToken(std::string_view text, std::size_t position) {
    while (position < text.size()) {
        const char c = text[position];
        if (IsSeparator(c)) {
            ++position;
        } else if (c == '/') {
            const std::size_t line_end = text.find('\n', position);
            if (line_end == std::string_view::npos) {
                return std::nullopt;
            }
            position = line_end + 1;
        } else if (c == ';') {
            // A ";" has no digits, so ParsePathTiles takes it as a field of value 0 and not as the
            // end of a record.
            return PathTileToken{position, 1};
        } else {
            // A "/" inside the run does not start a comment: "12/3" is one token and reads as 12.
            std::size_t end = position;
            while (end < text.size() && !IsSeparator(text[end]) && text[end] != ';') {
                ++end;
            }
            return PathTileToken{position, end - position};
        }
    }
    return std::nullopt;
}

bool ParsePathTiles(std::span<const std::uint8_t> bytes, nlohmann::ordered_json& table, std::string& error) {
    std::string text(bytes.size(), '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        text[i] = static_cast<char>(255 - bytes[i]);
    }
    std::array<std::uint8_t, 256> masks{};
    std::size_t records = 0;
    std::size_t position = 0;
    while (true) {
        std::optional<PathTileToken> token = NextPathTileToken(text, position);
        // The text may end only here, before the first field of a record; an end at any later
        // field is an error.
        if (!token) {
            break;
        }
        unsigned mask = 0;
        for (int field = 1; field <= 9; ++field) {
            if (field > 1) {
                token = NextPathTileToken(text, position);
                if (!token) {
                    error = "pathtiles.lde: incomplete nine-field record";
                    return false;
                }
            }
            position = token->position + token->length;
            std::int32_t value = 0;
            if (!ReadTokenInteger(std::string_view(text).substr(token->position, token->length), value)) {
                error = "pathtiles.lde: integer overflow";
                return false;
            }
            if (field <= 8) {
                if (value != 0 && value != 1) {
                    error = "pathtiles.lde: neighbour is not a bit";
                    return false;
                }
                // Field 1 sets bit 0 and field 8 bit 7: the bits 1 0 1 0 0 0 0 0 give the mask 1 +
                // 4 = 5.
                mask |= static_cast<unsigned>(value) << (field - 1);
            } else {
                // -1 and 255 both become 255 here, which the list below writes as -1; 256 becomes
                // 0.
                masks[mask] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) & 0xFF);
            }
        }
        ++records;
    }
    if (records == 0) {
        error = "pathtiles.lde: no records";
        return false;
    }
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const std::uint8_t frame : masks) {
        list.push_back(frame == 255 ? -1 : static_cast<int>(frame));
    }
    nlohmann::ordered_json result = nlohmann::ordered_json::object();
    result["masks"] = std::move(list);
    result["full"] = kPathTileFullFrame;
    table = std::move(result);
    return true;
}

}  // namespace tdm::convert
