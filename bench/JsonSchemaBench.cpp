// Validation throughput of the schema registry over a 5 MB synthetic document
// shaped like catalogue and save content: many small objects, each with a few
// pattern-checked strings, references into shared definitions, numbers and
// pairs. Reported as bytes of compact JSON text per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/JsonSchemaRegistry.h"

namespace {

using Json = nlohmann::json;

// 5 MiB, or 5,242,880 bytes. This is a threshold for the running size in MakeDocument and not the
// exact length of the text, which comes out slightly longer.
constexpr std::size_t kDocumentBytes = 5u * 1024u * 1024u;

// The raw string passes backslashes through unchanged, so the JSON parser sees "\\." and hands the
// regex "\.", a literal dot. The lookahead in "path" rejects any segment that is just one or two
// dots: "a/../b" fails, while "sprites/a.json" passes.
constexpr const char* kCommon = R"({
  "$id": "bench.common",
  "$defs": {
    "key": {"type": "string", "pattern": "^[a-z0-9_]+$"},
    "path": {"type": "string", "pattern": "^(?!.*(^|/)\\.\\.?(/|$))[a-z0-9_.-]+(/[a-z0-9_.-]+)*$"},
    "text_key": {"type": "string", "pattern": "^[A-Za-z0-9_. -]+$"},
    "vec2i": {"type": "array", "prefixItems": [{"type": "integer"}, {"type": "integer"}], "minItems": 2, "maxItems": 2},
    "byte": {"type": "integer", "minimum": 0, "maximum": 255},
    "direction": {"enum": ["n", "ne", "e", "se", "s", "sw", "w", "nw"]},
    "key_list": {"type": "array", "items": {"$ref": "#/$defs/key"}}
  }
})";

// References such as "bench.common#/$defs/key" name the other schema by its "$id", so the two
// strings must agree on it. All eight properties are required and extra ones are refused, so a
// member added or renamed in MakeDocument needs the same change here.
constexpr const char* kDocument = R"({
  "$id": "bench.document",
  "type": "object",
  "additionalProperties": false,
  "required": ["format", "version", "objects"],
  "properties": {
    "format": {"const": "bench.document"},
    "version": {"const": 1},
    "objects": {"type": "array", "items": {"$ref": "#/$defs/object"}}
  },
  "$defs": {
    "object": {
      "type": "object",
      "additionalProperties": false,
      "required": ["key", "sprite", "name", "position", "facing", "tags", "level", "cost"],
      "properties": {
        "key": {"$ref": "bench.common#/$defs/key"},
        "sprite": {"$ref": "bench.common#/$defs/path"},
        "name": {"$ref": "bench.common#/$defs/text_key"},
        "position": {"$ref": "bench.common#/$defs/vec2i"},
        "facing": {"$ref": "bench.common#/$defs/direction"},
        "tags": {"$ref": "bench.common#/$defs/key_list"},
        "level": {"$ref": "bench.common#/$defs/byte"},
        "cost": {"type": "number", "minimum": 0}
      }
    }
  }
})";

Json MakeDocument(std::size_t& bytes) {
    Json objects = Json::array();
    const char* directions[] = {"n", "ne", "e", "se", "s", "sw", "w", "nw"};
    std::size_t size = 0;
    for (int i = 0; size < kDocumentBytes; ++i) {
        // The moduli keep the values inside the schema's limits while varying them. For i = 130
        // the position is [2, 1], the facing "e", the level 130 and the cost 12.5 * 10 = 125.
        Json object = {
            {"key", "beach_object_" + std::to_string(i)},
            {"sprite", "sprites/objects/object_" + std::to_string(i % 97) + ".json"},
            {"name", "Object name " + std::to_string(i)},
            {"position", {i % 128, (i / 128) % 128}},
            {"facing", directions[i % 8]},
            {"tags", {"shade", "food_" + std::to_string(i % 13)}},
            {"level", i % 256},
            {"cost", 12.5 * (i % 40)},
        };
        // The extra byte stands for the comma between array elements. The sum leaves out the
        // enclosing object, so it only decides when to stop.
        size += object.dump().size() + 1;
        objects.push_back(std::move(object));
    }
    Json document = {{"format", "bench.document"}, {"version", 1}, {"objects", std::move(objects)}};
    // The finished document is dumped once more for its exact compact length, the figure the
    // throughput is computed from.
    bytes = document.dump().size();
    return document;
}

void BM_JsonSchemaValidate(benchmark::State& state) {
    tdm::json_schema::Registry registry;
    std::string error;
    // The second Add is skipped if the first fails, so the error text belongs to the schema that
    // was refused.
    if (!registry.Add(Json::parse(kCommon), error) || !registry.Add(Json::parse(kDocument), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::size_t bytes = 0;
    const Json document = MakeDocument(bytes);
    // An empty result means the document was accepted. Checking once before the timed loop keeps a
    // mismatch between schema and generator from being reported as a throughput figure.
    if (!registry.Validate("bench.document", document).empty()) {
        state.SkipWithError("the synthetic document does not validate");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(registry.Validate("bench.document", document));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_JsonSchemaValidate)->Unit(benchmark::kMillisecond);

}  // namespace
