// Helpers of the world-script tests: the generated fixtures, the compile
// tests' vocabulary, an allocator that counts (and can refuse) blocks, and
// programs compiled from texts.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/TestSupport.h"
#include "world/script/WorldScript.h"
#include "world/script/WorldScriptCompiler.h"
#include "world/script/WorldScriptVocabulary.h"

namespace tdm::world::testing {

inline std::filesystem::path FixtureDir() { return TDM_WORLD_SCRIPT_FIXTURE_DIR; }

inline std::string FixtureText(const std::filesystem::path& relative) {
    return test::ReadFileBytes(FixtureDir() / relative);
}

// The good vocabulary with the beers and desire-slot words of tables.json.
inline const WorldScriptVocabulary& TestVocabulary() {
    static const WorldScriptVocabulary vocabulary = [] {
        WorldScriptVocabulary out;
        std::string error;
        EXPECT_TRUE(ReadWorldScriptVocabulary(FixtureText("vocab/good.json"), out, error)) << error;
        const nlohmann::json tables = nlohmann::json::parse(FixtureText("tables.json"));
        for (const auto& row : tables.at("beers")) {
            out.beers.push_back({row[0].get<std::int32_t>(), row[1].get<std::string>()});
        }
        for (const auto& row : tables.at("desire_slots")) {
            out.desire_slots.push_back({row[0].get<std::int32_t>(), row[1].get<std::string>()});
        }
        return out;
    }();
    return vocabulary;
}

// The beers of the test vocabulary by name (any letter case); -1 for others.
inline WorldScriptBeerResolver TestBeers() {
    return [](const char* name) { return FindVocabularyName(TestVocabulary().beers, name, true); };
}

// Counts the blocks it hands out and takes back; refuses every block after
// `limit` blocks when a limit is set. Freeing a block it never gave fails the test.
class CountingAllocator final : public WorldScriptAllocator {
public:
    void* Allocate(std::size_t size) override {
        if (limit_ >= 0 && allocated_ >= limit_) {
            return nullptr;
        }
        void* block = std::malloc(size != 0 ? size : 1);
        ++allocated_;
        live_.insert(block);
        return block;
    }
    void Free(void* block) override {
        EXPECT_EQ(live_.erase(block), 1u) << "a block freed twice or never given";
        ++freed_;
        std::free(block);
    }
    void SetLimit(long limit) { limit_ = limit; }
    long Allocated() const { return allocated_; }
    long Freed() const { return freed_; }
    std::size_t Live() const { return live_.size(); }

private:
    long allocated_ = 0;
    long freed_ = 0;
    long limit_ = -1;
    std::set<void*> live_;
};

// A program that frees itself through its allocator.
struct Compiled {
    std::unique_ptr<CountingAllocator> allocator = std::make_unique<CountingAllocator>();
    std::unique_ptr<WorldScript> program = std::make_unique<WorldScript>();
    WorldScriptGivenParts given;

    Compiled() { ResetWorldScriptProgram(*program); }
    ~Compiled() {
        if (program) {
            FreeWorldScriptProgram(*program, *allocator);
            EXPECT_EQ(allocator->Live(), 0u);
        }
    }
    Compiled(Compiled&&) = default;
    Compiled& operator=(Compiled&&) = default;

    // Compiles into this program; throws what the compiler throws.
    void Add(const std::string& text, bool with_beers = true) {
        CompileWorldScript(*program, text.data(), text.size(), TestVocabulary(), *allocator,
                           with_beers ? TestBeers() : WorldScriptBeerResolver(), &given);
    }
};

inline Compiled Compile(const std::string& text) {
    Compiled compiled;
    compiled.Add(text);
    return compiled;
}

// The parse error of `text` (compiled without a beer resolver), or "" when it compiles.
inline std::string CompileError(const std::string& text) {
    Compiled compiled;
    try {
        compiled.Add(text, false);
    } catch (const world_script_parse::ParseError& error) {
        return error.what();
    }
    return {};
}

// The dump lines of a program, each parsed.
inline std::vector<nlohmann::json> DumpLines(const std::string& dump) {
    std::vector<nlohmann::json> lines;
    std::size_t at = 0;
    while (at < dump.size()) {
        const std::size_t end = dump.find('\n', at);
        lines.push_back(nlohmann::json::parse(dump.substr(at, end - at)));
        at = end == std::string::npos ? dump.size() : end + 1;
    }
    return lines;
}

}  // namespace tdm::world::testing
