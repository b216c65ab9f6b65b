// A compiled "pattern" of the JSON-Schema registry.
//
// Patterns are written in the ECMAScript-like syntax of JSON Schema (classes,
// groups, look-ahead, \uXXXX escapes) and compiled with PCRE2 in UTF mode with
// "$" matching only at the very end. A search looks for the pattern anywhere
// in the subject. The engine keeps its backtracking state on the heap, never
// on the machine stack, so long strings cannot overflow the stack. Patterns
// that are a plain run of classes answer ASCII subjects from byte tables.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace tdm::json_schema {

class CompiledPattern {
public:
    // The compiled pattern; null with the engine's message in `error` when the
    // text is not a valid pattern. The result is owned by the caller.
    static std::unique_ptr<CompiledPattern> Compile(std::string_view text, std::string& error);

    // Whether the text compiles as a pattern, without keeping the result.
    static bool IsValid(std::string_view text);

    ~CompiledPattern();
    CompiledPattern(const CompiledPattern&) = delete;
    CompiledPattern& operator=(const CompiledPattern&) = delete;

    // Whether the pattern occurs anywhere in the UTF-8 subject. Throws
    // std::runtime_error when the engine fails (invalid UTF-8 in the subject,
    // an exhausted match or memory limit). One thread at a time.
    bool Search(std::string_view subject);

    // Whether the pattern is a plain run of character classes (^[a-z0-9_]+$,
    // say) that is searched in ASCII subjects without the engine, with the
    // engine's result.
    bool MatchesWithoutEngine() const;

private:
    struct Impl;
    explicit CompiledPattern(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> impl_;
};

}  // namespace tdm::json_schema
