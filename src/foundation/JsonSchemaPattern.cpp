#include "foundation/JsonSchemaPattern.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "foundation/JsonSchemaClassPattern.h"

namespace tdm::json_schema {

namespace {

constexpr std::uint32_t kCompileOptions = PCRE2_UTF | PCRE2_DOLLAR_ENDONLY | PCRE2_ALT_BSUX;
// The JIT stack grows on demand up to this size before a search falls back to
// the interpreter, whose backtracking frames live on the heap.
constexpr PCRE2_SIZE kJitStackStart = 32 * 1024;
constexpr PCRE2_SIZE kJitStackMax = 64 * 1024 * 1024;

std::string EngineMessage(int code) {
    PCRE2_UCHAR buffer[256];
    if (pcre2_get_error_message(code, buffer, sizeof buffer) < 0) {
        return "error " + std::to_string(code);
    }
    return reinterpret_cast<const char*>(buffer);
}

bool IsAscii(std::string_view text) {
    unsigned char seen = 0;
    for (const char c : text) {
        seen |= static_cast<unsigned char>(c);
    }
    return seen < 0x80;
}

struct CodeDeleter {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct MatchDataDeleter {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};
struct MatchContextDeleter {
    void operator()(pcre2_match_context* context) const { pcre2_match_context_free(context); }
};
struct JitStackDeleter {
    void operator()(pcre2_jit_stack* stack) const { pcre2_jit_stack_free(stack); }
};

}  // namespace

struct CompiledPattern::Impl {
    std::unique_ptr<pcre2_code, CodeDeleter> code;
    std::unique_ptr<pcre2_match_data, MatchDataDeleter> match_data;
    bool jit = false;
    // Made on the first search that exhausts the default JIT stack.
    std::unique_ptr<pcre2_match_context, MatchContextDeleter> jit_context;
    std::unique_ptr<pcre2_jit_stack, JitStackDeleter> jit_stack;
    std::string text;
    // The same pattern as a plain run of classes, when it is one.
    std::optional<ClassPattern> classes;
};

CompiledPattern::CompiledPattern(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

CompiledPattern::~CompiledPattern() = default;

std::unique_ptr<CompiledPattern> CompiledPattern::Compile(std::string_view text, std::string& error) {
    int code = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* compiled = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), kCompileOptions,
                                         &code, &offset, nullptr);
    if (compiled == nullptr) {
        error = EngineMessage(code) + " at offset " + std::to_string(offset);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->code.reset(compiled);
    // A yes/no answer needs no capture offsets beyond the whole match.
    impl->match_data.reset(pcre2_match_data_create(1, nullptr));
    if (!impl->match_data) {
        error = "out of memory";
        return nullptr;
    }
    impl->jit = pcre2_jit_compile(compiled, PCRE2_JIT_COMPLETE) == 0;
    impl->text = std::string(text);
    impl->classes = ClassPattern::Parse(text);
    return std::unique_ptr<CompiledPattern>(new CompiledPattern(std::move(impl)));
}

bool CompiledPattern::IsValid(std::string_view text) {
    int code = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* compiled = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), kCompileOptions,
                                         &code, &offset, nullptr);
    pcre2_code_free(compiled);
    return compiled != nullptr;
}

bool CompiledPattern::MatchesWithoutEngine() const {
    return impl_->classes.has_value();
}

bool CompiledPattern::Search(std::string_view subject) {
    Impl& impl = *impl_;
    bool ascii = false;
    if (impl.classes) {
        const ClassPattern::Answer answer = impl.classes->Search(subject);
        if (answer != ClassPattern::Answer::NotAscii) {
            return answer == ClassPattern::Answer::Match;
        }
    } else {
        ascii = IsAscii(subject);
    }
    const auto* bytes = reinterpret_cast<PCRE2_SPTR>(subject.data());
    // An ASCII subject is valid UTF-8 as it stands, so the JIT code may run on
    // it directly, without the engine's own check of the subject.
    const bool direct = impl.jit && ascii;
    auto run = [&](std::uint32_t options, pcre2_match_context* context) {
        if (direct && options == 0) {
            return pcre2_jit_match(impl.code.get(), bytes, subject.size(), 0, 0, impl.match_data.get(), context);
        }
        return pcre2_match(impl.code.get(), bytes, subject.size(), 0, options, impl.match_data.get(), context);
    };
    int result = run(0, impl.jit_context.get());
    if (result == PCRE2_ERROR_JIT_STACKLIMIT && !impl.jit_stack) {
        impl.jit_context.reset(pcre2_match_context_create(nullptr));
        impl.jit_stack.reset(pcre2_jit_stack_create(kJitStackStart, kJitStackMax, nullptr));
        if (impl.jit_context && impl.jit_stack) {
            pcre2_jit_stack_assign(impl.jit_context.get(), nullptr, impl.jit_stack.get());
            result = run(0, impl.jit_context.get());
        }
    }
    if (result == PCRE2_ERROR_JIT_STACKLIMIT) {
        result = run(PCRE2_NO_JIT, nullptr);
    }
    if (result >= 0) {
        return true;
    }
    if (result == PCRE2_ERROR_NOMATCH) {
        return false;
    }
    throw std::runtime_error("pattern '" + impl.text + "': " + EngineMessage(result));
}

}  // namespace tdm::json_schema
