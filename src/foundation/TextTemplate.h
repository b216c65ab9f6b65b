// The checked formatter for text templates that come from outside the program.
//
// Texts of a pack, of the mod overlay or of a save are never handed to printf
// as a format: a damaged or hostile template could read arguments that were
// never passed, write through %n or ask for a field of gigabytes. Such a
// template goes through FormatTextTemplate instead. The caller names the kind
// of every argument (TemplateArgument::Integer, Real, Text, WideText,
// Character); the template's conversions must match them one for one, in
// order. A template that does not match is shown as it stands, without
// substitution, and the log receives "text template does not match its
// arguments: <template>" once per distinct template in the process.
//
// A template's conversions: "%%", or "%" then any of the flags "-+ #0", an
// optional width and an optional "." and precision (each at most
// kMaxTemplateField), an optional length and one conversion letter:
//   d i        Integer; lengths hh, h, l (32 bits, as on the original
//              platform), ll; the value is cut to that width as C would read it
//   u o x X    Integer, read as unsigned of the same widths
//   c          Character (no length)
//   s          Text in a narrow template, WideText in a wide one (no length)
//   e E f F g G  Real; length l allowed and ignored
// Everything else ("%n", "%p", "*" widths, "%1$d" positions, "L", an unknown
// letter, a lone "%" at the end, flags or a width on "%%") is a mismatch, as
// are surplus and missing arguments.
//
// Pure apart from the one log line; any thread.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace tdm::foundation {

// Widths and precisions above this make a template a mismatch.
inline constexpr int kMaxTemplateField = 512;

enum class TemplateArgumentKind : std::uint8_t { Integer, Real, Text, WideText, Character };

// One argument and the kind the caller gives it. Text arguments refer to the
// caller's text, which must outlive the call.
struct TemplateArgument {
    static TemplateArgument Integer(std::int64_t value);
    static TemplateArgument Real(double value);
    static TemplateArgument Text(std::string_view value);
    static TemplateArgument WideText(std::u16string_view value);
    // A byte in a narrow template, a UTF-16 unit in a wide one.
    static TemplateArgument Character(char16_t value);

    TemplateArgumentKind kind = TemplateArgumentKind::Integer;
    std::int64_t integer = 0;  // Integer and Character
    double real = 0.0;
    std::string_view text;
    std::u16string_view wide_text;
};

// The template with its conversions replaced by the arguments; the template
// unchanged (and logged once) when they do not match; an empty template
// gives the empty text, unlogged, whatever the arguments.
std::string FormatTextTemplate(std::string_view text_template, std::span<const TemplateArgument> arguments);
std::string FormatTextTemplate(std::string_view text_template, std::initializer_list<TemplateArgument> arguments);

// The same for a UTF-16 template (text tables hold their texts so); numbers
// are written in ASCII digits, %s takes WideText.
std::u16string FormatTextTemplate(std::u16string_view text_template, std::span<const TemplateArgument> arguments);
std::u16string FormatTextTemplate(std::u16string_view text_template,
                                  std::initializer_list<TemplateArgument> arguments);

}  // namespace tdm::foundation
