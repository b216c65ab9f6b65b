#include "save/SaveFile.h"

#include <algorithm>
#include <array>
#include <exception>
#include <future>
#include <string_view>
#include <system_error>
#include <utility>

#include "foundation/FileReplace.h"
#include "foundation/JsonRelease.h"
#include "foundation/SchemaSet.h"

namespace tdm::save {

namespace {

// The system's reason at the end of a replace's message.
std::string_view SystemReason(std::string_view message) {
    const std::size_t colon = message.rfind(": ");
    return colon == std::string_view::npos ? message : message.substr(colon + 2);
}

}  // namespace

namespace {

using nlohmann::ordered_json;

// Below this many objects the text is made in one piece.
constexpr std::size_t kSplitObjects = 256;
// The pieces of the object list made beside the rest of the document.
constexpr std::size_t kObjectPieces = 3;

std::string Dump(const ordered_json& value) {
    return value.dump(1, ' ', false, ordered_json::error_handler_t::strict);
}

// Appends the text of `value` as the dump writes it `level` levels deep: its
// own text with every line after the first indented `level` more spaces (a
// text's line breaks are escaped, so each line feed of a dump is its layout's).
void AppendAtLevel(std::string& out, const ordered_json& value, std::size_t level) {
    const std::string text = Dump(value);
    const auto feeds = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    const std::size_t needed = out.size() + text.size() + feeds * level;
    if (needed > out.capacity()) {
        out.reserve(std::max(needed, 2 * out.capacity()));  // room that grows geometrically
    }
    std::size_t start = 0;
    for (std::size_t feed = text.find('\n'); feed != std::string::npos; feed = text.find('\n', start)) {
        out.append(text, start, feed + 1 - start);
        out.append(level, ' ');
        start = feed + 1;
    }
    out.append(text, start, std::string::npos);
}

// The elements [first, last) of the object list, each on its own lines two
// levels deep and followed by ",\n" but the list's last by "\n".
std::string ObjectsText(const ordered_json::array_t& objects, std::size_t first, std::size_t last) {
    std::string out;
    for (std::size_t i = first; i < last; ++i) {
        out += "  ";
        AppendAtLevel(out, objects[i], 2);
        out += i + 1 < objects.size() ? ",\n" : "\n";
    }
    return out;
}

}  // namespace

std::string SaveFileText(const ordered_json& document) {
    const ordered_json::object_t* members =
        document.is_object() ? &document.get_ref<const ordered_json::object_t&>() : nullptr;
    const auto objects = members != nullptr ? document.find("objects") : document.end();
    if (objects == document.end() || !objects->is_array() || objects->size() < kSplitObjects) {
        std::string text = Dump(document);
        text += '\n';
        return text;
    }
    // The object list in pieces on threads of their own, the rest here; the
    // pieces are joined in the document's order, and the first text that is
    // not UTF-8 in that order raises its error, as a dump in one piece does.
    const ordered_json::array_t& list = objects->get_ref<const ordered_json::array_t&>();
    std::array<std::future<std::string>, kObjectPieces> pieces;
    for (std::size_t piece = 0; piece < kObjectPieces; ++piece) {
        const std::size_t first = list.size() * piece / kObjectPieces;
        const std::size_t last = list.size() * (piece + 1) / kObjectPieces;
        pieces[piece] = std::async(std::launch::async, [&list, first, last] { return ObjectsText(list, first, last); });
    }
    std::string before = "{\n";
    std::string after;
    std::exception_ptr after_failure;  // raised once the pieces before it are known to be whole
    std::string* out = &before;
    std::size_t index = 0;
    for (const auto& [key, value] : *members) {
        try {
            *out += ' ';
            *out += Dump(ordered_json(key));
            *out += ": ";
            if (&value == &*objects) {
                *out += "[\n";
                out = &after;
                *out += " ]";
            } else {
                AppendAtLevel(*out, value, 1);
            }
            *out += ++index < members->size() ? ",\n" : "\n";
        } catch (...) {
            if (out == &before) {
                throw;  // the pieces are waited for as they are dropped
            }
            after_failure = std::current_exception();
            break;
        }
    }
    std::string text = std::move(before);
    for (std::future<std::string>& piece : pieces) {
        text += piece.get();
    }
    if (after_failure) {
        std::rethrow_exception(after_failure);
    }
    text += after;
    text += "}\n";
    return text;
}

namespace {

// The checks of WriteSaveFile with the text made: the schema's report, then
// the folder and the replace of the file.
bool WriteCheckedText(const std::string& text, bool valid, std::string& validation_error,
                      const std::filesystem::path& path, std::string& error) {
    if (!valid) {
        error = std::move(validation_error);
        return false;
    }
    const std::filesystem::path parent = path.parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(parent, ec);
        if (ec) {
            error = "save: cannot make the folder " + parent.generic_string() + ": " + ec.message();
            return false;
        }
    }
    std::string reason;
    if (!foundation::ReplaceFileContents(path, text, reason)) {
        error = "cannot write " + path.generic_string() + ": " + std::string(SystemReason(reason));
        return false;
    }
    return true;
}

// The validation of `document` started beside the making of its text: both
// only read the document. The strict dump proves every text UTF-8 (or throws
// before anything is touched; the validation is waited for first), so the
// validation does not check them a second time.
std::future<bool> StartValidation(const nlohmann::ordered_json& document, const json_schema::Registry& registry,
                                  std::string& validation_error) {
    return std::async(std::launch::async, [&document, &registry, &validation_error] {
        return json_schema::ValidateAgainstSchema(registry, "tdm.save", document, validation_error,
                                                  json_schema::DocumentTexts::kStrictDumped);
    });
}

}  // namespace

bool WriteSaveFile(const nlohmann::ordered_json& document, const std::filesystem::path& path,
                   const json_schema::Registry& registry, std::string& error) {
    std::string validation_error;
    std::future<bool> validation = StartValidation(document, registry, validation_error);
    const std::string text = SaveFileText(document);  // a throw waits for the validation
    const bool valid = validation.get();
    return WriteCheckedText(text, valid, validation_error, path, error);
}

bool WriteSaveFile(nlohmann::ordered_json&& document, const std::filesystem::path& path,
                   const json_schema::Registry& registry, std::string& error) {
    std::string validation_error;
    std::future<bool> validation = StartValidation(document, registry, validation_error);
    const std::string text = SaveFileText(document);  // a throw waits for the validation
    const bool valid = validation.get();
    // Thousands of objects, freed leaves first while the file is written.
    std::future<void> released = std::async(std::launch::async, [taken = std::move(document)]() mutable {
        foundation::ReleaseJsonTree(taken);
    });
    return WriteCheckedText(text, valid, validation_error, path, error);
}

}  // namespace tdm::save
