// Patterns that are a plain run of character classes, matched without the
// regular-expression engine.
//
// Most schema patterns are of the form ^[a-z0-9_]+$: a few single characters
// or bracketed classes of ASCII characters, the last one optionally repeated
// (+, *, {n}, {n,}, {n,m}), anchored at both ends. For an ASCII subject such a
// pattern matches exactly when each byte falls into its class and the repeated
// class takes the rest, which a table per class answers without backtracking.
// Anything else (other syntax, a subject with non-ASCII bytes) is left to the
// engine, so results and errors stay the engine's.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tdm::json_schema {

class ClassPattern {
public:
    // The pattern as a run of classes; none when it has any other form.
    static std::optional<ClassPattern> Parse(std::string_view pattern);

    enum class Answer { Match, NoMatch, NotAscii };

    // Whether the pattern matches the subject; NotAscii, without an answer,
    // when the subject holds a byte above 0x7F. One pass over the subject.
    Answer Search(std::string_view subject) const;

private:
    // The 128 ASCII bytes as bits.
    using ByteSet = std::array<std::uint64_t, 2>;

    // False for every byte above 0x7F.
    static bool Contains(const ByteSet& set, unsigned char byte) {
        return byte < 0x80 && (set[byte >> 6] >> (byte & 63) & 1) != 0;
    }

    std::vector<ByteSet> once_;  // the classes before the last, one byte each
    ByteSet last_{};
    std::size_t last_min_ = 1;
    std::size_t last_max_ = 1;
};

}  // namespace tdm::json_schema
