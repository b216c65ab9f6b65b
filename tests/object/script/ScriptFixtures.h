// Helpers of the object-script tests: the generated fixture pack, the
// process-wide vocabulary loaded from it, and programs compiled from texts.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "object/script/Compiler.h"
#include "object/script/ObjectScript.h"
#include "object/script/ScriptFiles.h"
#include "object/script/Vocabulary.h"

namespace tdm::object::testing {

inline std::filesystem::path FixtureDir() { return TDM_OBJECT_SCRIPT_FIXTURE_DIR; }
inline std::filesystem::path FixturePack() { return FixtureDir() / "packs" / "base"; }

// Loads the fixture vocabulary into the process-wide record with the fixture
// pack as the pack root.
inline const ObjectScriptVocabulary& FixtureVocabulary() {
    ObjectScriptVocabularyState& record = ObjectScriptVocabularyRecord();
    if (!record.usable) {
        EXPECT_TRUE(script_program::ObjectScript::ReadVocabularyFile(FixturePack() / "scripts/object_vocabulary.json"))
            << record.error;
    }
    record.pack_root = FixturePack();
    return record.vocabulary;
}

struct ProgramDeleter {
    void operator()(script_program::ObjectScript* program) const {
        script_program::ObjectScript::Destruct(*program);
        delete program;
    }
};
using Program = std::unique_ptr<script_program::ObjectScript, ProgramDeleter>;

inline Program NewProgram() {
    Program program(new script_program::ObjectScript());
    script_program::ObjectScript::Construct(*program);
    return program;
}

// Compiles `body` as the loader does (one "." behind the end); throws ParseError.
inline Program Compile(const std::string& body) {
    Program program = NewProgram();
    const std::string text = body + ".";
    script_program::CompileObjectScript(*program, text, body.size(), FixtureVocabulary(),
                                        script_program::HeapScriptAllocator());
    return program;
}

// The parse error of `body`, or "" when it compiles.
inline std::string CompileError(const std::string& body) {
    try {
        Compile(body);
    } catch (const script_program::ParseError& error) {
        return error.what();
    }
    return {};
}

// The body of a converted fixture file.
inline std::string FixtureBody(const std::filesystem::path& path) {
    std::string text;
    std::string error;
    EXPECT_TRUE(CheckScriptFile(path, kObjectScriptKind, text, error)) << error;
    return text;
}

}  // namespace tdm::object::testing
