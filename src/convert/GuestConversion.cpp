/*
 * Converts the guest scripts listed in kGuestSetSources one after another: each is located, read,
 * inverted, parsed and stored as a validated document before the next is touched. ConvertGuests
 * resets the count and turns exceptions into an error text, while ConvertSets does the work.
 */
#include "convert/GuestConversion.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "convert/GuestScript.h"
#include "convert/StepDocuments.h"

namespace tdm::convert {

namespace {

constexpr std::uint64_t kScriptLimit = 1048576;

bool ConvertSets(const ByteSource& source, PackSink& sink, const json_schema::Registry& registry, int& count,
                 std::string& error) {
    // The writer is made once and shared by all rows, so that `count` runs on from one set to the
    // next.
    const FileWriter write = CountingFileWriter(sink, count);
    for (const GuestSetSource& row : kGuestSetSources) {
        const std::string script = std::string(row.script) + ".lde";
        const std::optional<std::string> path = ResolveInstallPath(source, "Data/Script/" + script);
        if (!path) {
            error = "missing installation Data/Script/" + script;
            return false;
        }
        std::vector<std::uint8_t> bytes;
        if (!source.ReadFile(*path, kScriptLimit, bytes, error)) {
            return false;
        }
        // The inversion has to come before parsing, because the tokenizer looks for plain quotes:
        // a quote, 0x22, is stored as 0xDD. The length does not change, so byte offsets in parse
        // errors also fit the stored file.
        for (std::uint8_t& byte : bytes) {
            byte ^= 0xFF;
        }
        nlohmann::ordered_json document;
        std::string message;
        if (!ParseGuestScript(bytes, document, message)) {
            error = script + ": " + message;
            return false;
        }
        if (!StoreValidatedDocument(registry, document, "guests/" + std::string(row.set) + ".json", write, error)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool ConvertGuests(const ByteSource& source, PackSink& sink, const json_schema::Registry& registry, int& count,
                   std::string& error) {
    count = 0;
    try {
        return ConvertSets(source, sink, registry, count, error);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

}  // namespace tdm::convert
