// The object-script compiler: turns a converted script body in one pass into
// an ObjectScript program, resolving every name against the vocabulary.
// Any error stops the compilation with a ParseError whose text says why; the
// program then keeps what was compiled before and must only be destructed.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "object/script/ObjectScript.h"

namespace tdm::object {
struct ObjectScriptVocabulary;
}

namespace tdm::script_program {

class ParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void ThrowObjectScriptParseError(const std::string& text);

// The operator of an If condition; ParseError for a word outside the table.
IfOperator ParseIfOperator(std::string_view word);

// Compiles `text` up to `end` (the body's length; the loader puts one more
// character there) into `program`, which Construct has emptied.
void CompileObjectScript(ObjectScript& program, std::string_view text, std::size_t end,
                         const object::ObjectScriptVocabulary& vocabulary, const ScriptAllocator& allocator);

// One operand word as the compiler reads it; the payload comes from `allocator`.
ObjectScriptOperand ParseOperandWord(std::string_view word, const object::ObjectScriptVocabulary& vocabulary,
                                     const ScriptAllocator& allocator);

// Frees a command list with everything it owns (ObjectScript.cpp).
void FreeScriptCommands(const ScriptAllocator& allocator, ObjectScriptCommand* list);

}  // namespace tdm::script_program
