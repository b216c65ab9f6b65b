#include "convert/ImportPipeline.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "convert/CatalogConversion.h"
#include "convert/ConversionUnits.h"
#include "convert/DeferredSink.h"
#include "convert/FontConversion.h"
#include "convert/GameParameterConversion.h"
#include "convert/GuestConversion.h"
#include "convert/GuiLayoutConversion.h"
#include "convert/GuiTables.h"
#include "convert/ImageConversion.h"
#include "convert/InstalledLanguage.h"
#include "convert/MapConversion.h"
#include "convert/MediaConversion.h"
#include "convert/PackManifest.h"
#include "convert/ScenarioConversion.h"
#include "convert/ScriptConversion.h"
#include "convert/SoundSampleConversion.h"
#include "convert/SoundScriptConversion.h"
#include "convert/SpriteArchive.h"
#include "convert/TextTableConversion.h"
#include "convert/cabinet/CdSource.h"
#include "convert/cabinet/InstallationInput.h"
#include "convert/executable/PeImage.h"
#include "foundation/EmbeddedSchemas.h"

#include <nlohmann/json.hpp>

namespace tdm::convert {

namespace {

constexpr std::string_view kManifestPath = "pack.json";

// What stages running ahead of their turn may hold back in memory.
constexpr std::uint64_t kHeldBackBytes = 268435456;  // 256 MiB

// Every stage but the maps and the pack stage: they read no file of the pack
// but their own, so they may run beside the maps stage, ahead of their turn.
bool RunsAhead(std::string_view stage) {
    return stage != "maps" && stage != kImportStages.back();
}

bool ComesBeforeMaps(std::string_view stage) {
    return std::find(kImportStages.begin(), kImportStages.end(), stage) <
           std::find(kImportStages.begin(), kImportStages.end(), "maps");
}

// What the stages share for the length of one import.
class StageRunner {
public:
    StageRunner(const ByteSource& source, PackSink& sink, const json_schema::Registry& registry,
                const ImportOptions& options, std::string language, std::string& error)
        : source_(source),
          sink_(sink),
          registry_(registry),
          options_(options),
          language_(std::move(language)),
          exchange_(options.exchange),
          error_(error) {
        sprite_stats_.jobs = options.jobs;
        sprite_stats_.exchange = &exchange_;
        if (options.on_progress) {
            sprite_stats_.progress = Progress("sprites");
        }
    }

    bool Run(std::string_view stage) {
        if (stage == "gui-tables") {
            return ImportGuiTables(source_, sink_, error_);
        }
        if (stage == "game-parameters") {
            return ConvertGameParameters(source_, sink_, registry_, error_);
        }
        if (stage == "scripts") {
            return ConvertScripts(source_, sink_, count_, error_);
        }
        if (stage == "maps") {
            return maps::ConvertMaps(source_, sink_, registry_, count_, error_, Progress(stage), nullptr,
                                     options_.jobs, &exchange_);
        }
        if (stage == "gui-layouts") {
            return ConvertGuiLayouts(source_, sink_, registry_, count_, error_);
        }
        if (stage == "sounds") {
            return ConvertSoundSamples(source_, sink_, count_, error_) &&
                   ConvertSoundScript(source_, sink_, registry_, count_, error_);
        }
        if (stage == "images") {
            std::vector<std::string> report;
            if (!ConvertImages(source_, sink_, registry_, count_, error_, &report)) {
                return false;
            }
            if (options_.on_report) {
                for (const std::string& line : report) {
                    options_.on_report(line);
                }
            }
            return true;
        }
        if (stage == "media") {
            return ConvertMedia(source_, sink_, count_, error_);
        }
        if (stage == "sprites") {
            return Sprites();
        }
        if (stage == "fonts") {
            return ConvertFonts(source_, sink_, registry_, count_, error_);
        }
        if (stage == "catalog") {
            return ConvertCatalog(source_, sink_, registry_, count_, error_);
        }
        if (stage == "guests") {
            return ConvertGuests(source_, sink_, registry_, count_, error_);
        }
        if (stage == "texts") {
            return ConvertTexts(source_, sink_, registry_, count_, error_);
        }
        if (stage == "scenarios") {
            return ConvertScenarios(source_, sink_, registry_, count_, error_, nullptr);
        }
        return Pack();
    }

private:
    // The (done, total) callback of one stage; empty without on_progress.
    std::function<void(int, int)> Progress(std::string_view stage) const {
        if (!options_.on_progress) {
            return {};
        }
        return [this, stage](int done, int total) { options_.on_progress(stage, done, total); };
    }

    bool Sprites() {
        if (exchange_.shard) {
            // A shard converts its share whatever the pack holds: the stamp
            // describes a whole conversion, which only the gatherer stores.
            SpriteArchive archive;
            return OpenSpriteArchive(source_, archive, error_) &&
                   archive.Convert(sink_, registry_, std::string(), sprite_stats_, error_);
        }
        return ConvertSprites(source_, sink_, registry_, std::string(), sprite_stats_, error_);
    }

    bool Pack() {
        const std::span<const KnownExecutable> table =
            options_.known_executables.empty() ? KnownExecutables() : options_.known_executables;
        if (!IdentifyInstallation(source_, identity_, error_, table)) {
            return false;
        }
        ManifestProgress progress;
        if (options_.on_progress) {
            progress = [this](std::int64_t done, std::int64_t total) {
                options_.on_progress("pack", static_cast<std::int32_t>(done), static_cast<std::int32_t>(total));
            };
        }
        std::uint32_t files = 0;
        return WritePackManifest(sink_, identity_, language_, registry_, files, error_, progress, options_.jobs);
    }

    const ByteSource& source_;
    PackSink& sink_;
    const json_schema::Registry& registry_;
    const ImportOptions& options_;
    const std::string language_;
    // A copy the sprite statistics can point at; the import only reads it.
    UnitExchange exchange_;
    std::string& error_;
    std::int32_t count_ = 0;  // every step's file count; never read
    SpriteConversionStats sprite_stats_;
    InstallationIdentity identity_;
};

// Settles and checks the pack's language; false with the message.
bool SettleLanguage(const ByteSource& source, const ImportOptions& options, std::string& language,
                    std::string& error) {
    const bool preference = !options.language && options.prefer_language;
    if (options.language) {
        language = *options.language;
    } else if (preference) {
        language = ImportTextLanguage(source, *options.prefer_language);
    } else {
        language = ReadInstalledLanguage(source);
    }
    const bool has_executable = ResolveInstallPath(source, "Lidoria.exe").has_value();
    if (language.empty()) {
        if (has_executable || !preference) {
            error = preference ? "your copy of the game has no text tables"
                               : "Lidoria.ini has no valid Language.Language; choose the language";
            return false;
        }
        return true;
    }
    if (has_executable && !InstalledTextLanguage(source, language)) {
        error = "your copy of the game has no texts in the language \"" + language + "\"; choose another language";
        return false;
    }
    return true;
}

// Runs one stage on `runner`; false with the stage's message in `error`.
bool RunStage(StageRunner& runner, std::string_view stage, std::string& error) {
    try {
        return runner.Run(stage);
    } catch (const std::exception& failure) {
        error = failure.what();
        return false;
    }
}

// A copy of the embedded schemas as `from` holds them, for validating on
// another thread (a registry fills caches while it validates); false when the
// copy would not resolve every reference as `from` does.
bool CopyEmbeddedSchemas(const json_schema::Registry& from, json_schema::Registry& to) {
    std::string error;
    for (const char* text : json_schema::EmbeddedSchemaTexts) {
        const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
        const nlohmann::json* id = parsed.is_object() && parsed.contains("$id") ? &parsed["$id"] : nullptr;
        if (id == nullptr || !id->is_string()) {
            return false;
        }
        const nlohmann::json* schema = from.Find(id->get<std::string>());
        if (schema != nullptr && !to.Add(*schema, error)) {
            return false;
        }
    }
    return to.UnresolvedReferences().empty();
}

// The stages that run ahead of their turn on a thread of their own, beside
// the maps stage, into a DeferredSink; the importing thread carries out what
// they did when their turn comes. The lane stops at its first failing stage,
// or when told to.
class AheadLane {
public:
    AheadLane(const ByteSource& source, PackSink& target, const json_schema::Registry& registry,
              const ImportOptions& options, const std::string& language)
        : deferred_(target, kHeldBackBytes),
          registry_(registry),
          options_(options),
          progress_(options.on_progress),
          report_(options.on_report) {
        options_.on_stage = {};
        if (options.on_progress) {
            options_.on_progress = [this](std::string_view stage, std::int32_t done, std::int32_t total) {
                deferred_.Progress(stage, done, total);
            };
        }
        if (options.on_report) {
            options_.on_report = [this](std::string_view line) { deferred_.Report(line); };
        }
        runner_.emplace(source, deferred_, own_registry_, options_, language, error_);
    }
    AheadLane(const AheadLane&) = delete;
    AheadLane& operator=(const AheadLane&) = delete;
    ~AheadLane() { Stop(); }

    // False when no thread could be started.
    bool Start() {
        try {
            thread_ = std::thread([this] { Work(); });
        } catch (const std::system_error&) {
            return false;
        }
        return true;
    }

    void Stop() {
        deferred_.Stop();
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    enum class Outcome { kDone, kFailed, kNotCarriedOut };

    // Carries out the held-back work of the lane's next stage, waiting for it
    // as needed. kFailed with the stage's own message; kNotCarriedOut when
    // the lane stopped short or the target refused a held-back call (the
    // stage is then to run again directly).
    Outcome Replay(std::string& error) {
        DeferredSink::Event event;
        while (deferred_.Next(event)) {
            switch (event.kind) {
            case DeferredSink::Event::Kind::kProgress:
                if (progress_) {
                    progress_(event.path, event.done, event.total);
                }
                break;
            case DeferredSink::Event::Kind::kReport:
                if (report_) {
                    report_(event.path);
                }
                break;
            case DeferredSink::Event::Kind::kStageEnd:
                if (event.succeeded) {
                    return Outcome::kDone;
                }
                error = std::move(event.error);
                return Outcome::kFailed;
            default:
                try {
                    if (!deferred_.Apply(event, error)) {
                        return Outcome::kNotCarriedOut;
                    }
                } catch (const std::exception&) {
                    return Outcome::kNotCarriedOut;
                }
                break;
            }
        }
        return Outcome::kNotCarriedOut;
    }

private:
    void Work() {
        try {
            if (CopyEmbeddedSchemas(registry_, own_registry_)) {
                for (const std::string_view stage : kImportStages) {
                    if (!RunsAhead(stage)) {
                        continue;
                    }
                    error_.clear();
                    const bool done = RunStage(*runner_, stage, error_);
                    deferred_.EndStage(done, error_);
                    if (!done) {
                        return;
                    }
                }
            }
        } catch (...) {
            // Only memory gets here; the importing thread runs what is left.
        }
        deferred_.Stop();
    }

    DeferredSink deferred_;
    const json_schema::Registry& registry_;
    json_schema::Registry own_registry_;
    ImportOptions options_;
    // The import's own progress calls, made on the importing thread.
    const std::function<void(std::string_view, std::int32_t, std::int32_t)> progress_;
    // The import's own report calls, made on the importing thread.
    const std::function<void(std::string_view)> report_;
    std::string error_;
    std::optional<StageRunner> runner_;
    std::thread thread_;
};

// Whether the other stages run beside the maps stage: only with more than one
// thread, and not when the executions of a sharded import share the work
// (their exchange is called from the stages' own threads).
bool StagesMayRunAhead(const ImportOptions& options) {
    if (options.exchange.shard || options.exchange.fetch) {
        return false;
    }
    return ConversionThreadCount(std::numeric_limits<std::uint64_t>::max(), options.jobs,
                                 std::thread::hardware_concurrency()) > 1;
}

// The pack as the maps stage sees it while the stages before it may not be
// carried out yet: the first write (or progress call, see RunStagesAhead)
// opens the gate, which carries them out first. Until then reads go to the
// pack as it is (the maps stage reads only its own files) and a removal is
// held and carried out when the gate opens, reported as done (the maps stage
// does not look at the answer). A gate that cannot open (a stage before the
// maps failed) refuses every write with "the import stopped". Importing
// thread only.
class MapsGate final : public PackSink {
public:
    MapsGate(PackSink& target, const std::function<bool()>& open) : target_(target), open_(open) {}

    bool WriteFile(std::string_view path, std::span<const std::uint8_t> bytes, std::string& error) override {
        if (!open_()) {
            error = "the import stopped";
            return false;
        }
        return target_.WriteFile(path, bytes, error);
    }
    bool ReplaceFile(std::string_view path, std::span<const std::uint8_t> bytes, std::string& error) override {
        if (!open_()) {
            error = "the import stopped";
            return false;
        }
        return target_.ReplaceFile(path, bytes, error);
    }
    bool RemoveFile(std::string_view path) override {
        if (!opened_) {
            held_.emplace_back(path);
            return true;
        }
        return target_.RemoveFile(path);
    }
    std::optional<std::vector<std::uint8_t>> ReadFile(std::string_view path) override {
        return target_.ReadFile(path);
    }
    bool ReadPieces(std::string_view path, const PieceConsumer& consume, std::string& error) override {
        return target_.ReadPieces(path, consume, error);
    }
    bool ListFiles(std::vector<std::string>& paths, std::string& error) override {
        return target_.ListFiles(paths, error);
    }
    std::string NativePath(std::string_view path) const override { return target_.NativePath(path); }

    // Called by the opening once the stages before the maps are carried out.
    void Opened() {
        opened_ = true;
        for (const std::string& path : held_) {
            (void)target_.RemoveFile(path);
        }
        held_.clear();
    }

private:
    PackSink& target_;
    const std::function<bool()>& open_;
    bool opened_ = false;
    std::vector<std::string> held_;
};

// One stage after another on this thread.
bool RunStagesInTurn(const ByteSource& source, PackSink& sink, const json_schema::Registry& registry,
                     const ImportOptions& options, const std::string& language, std::string& error) {
    const bool sharded = options.exchange.shard.has_value();
    StageRunner runner(source, sink, registry, options, language, error);
    for (const std::string_view stage : kImportStages) {
        if (sharded && stage != "maps" && stage != "sprites") {
            continue;
        }
        if (options.on_stage && !sharded) {
            options.on_stage(stage);
        }
        if (!RunStage(runner, stage, error)) {
            error = std::string(stage) + ": " + error;
            return false;
        }
    }
    return true;
}

// Every stage but the maps and the pack runs ahead on the lane while this
// thread runs the maps stage; the pack still receives every call, and the
// caller every stage name and progress call, in stage order, so the result is
// the same as RunStagesInTurn's. The stages before the maps are carried out
// when the maps stage first writes or reports progress: its workers are busy
// by then.
bool RunStagesAhead(const ByteSource& source, PackSink& sink, const json_schema::Registry& registry,
                    const ImportOptions& options, const std::string& language, std::string& error) {
    SharedSink shared(sink);
    std::optional<AheadLane> lane;
    lane.emplace(source, shared, registry, options, language);
    if (!lane->Start()) {
        lane.reset();
        return RunStagesInTurn(source, sink, registry, options, language, error);
    }
    // A stage run here rather than on the lane; straight to the sink once the
    // lane is gone (the pack stage reads the sink from several threads).
    std::string direct_error;
    StageRunner beside(source, shared, registry, options, language, direct_error);
    StageRunner direct(source, sink, registry, options, language, direct_error);
    // Carries out a stage the lane ran, or runs it here when the lane could
    // not (the lane is then dropped with what it held).
    const auto carry_out = [&](std::string_view stage, std::string& message) {
        if (lane) {
            const AheadLane::Outcome outcome = lane->Replay(message);
            if (outcome != AheadLane::Outcome::kNotCarriedOut) {
                return outcome == AheadLane::Outcome::kDone;
            }
            lane.reset();
        }
        const bool done = RunStage(beside, stage, direct_error);
        message = direct_error;
        return done;
    };

    int gate_state = 0;  // 0: closed, 1: open, -1: cannot open
    std::string before_error;
    std::exception_ptr open_failure;
    std::optional<MapsGate> gate;
    const std::function<bool()> open = [&]() {
        if (gate_state != 0) {
            return gate_state > 0;
        }
        gate_state = -1;
        try {
            for (const std::string_view stage : kImportStages) {
                if (!ComesBeforeMaps(stage)) {
                    break;
                }
                if (options.on_stage) {
                    options.on_stage(stage);
                }
                std::string message;
                if (!carry_out(stage, message)) {
                    before_error = std::string(stage) + ": " + message;
                    return false;
                }
            }
            if (options.on_stage) {
                options.on_stage("maps");
            }
            gate_state = 1;
            gate->Opened();
        } catch (...) {
            // Thrown by the caller's callbacks: it leaves the import once the
            // maps stage has ended.
            open_failure = std::current_exception();
            gate_state = -1;
        }
        return gate_state > 0;
    };
    gate.emplace(shared, open);
    ImportOptions maps_options = options;
    if (options.on_progress) {
        maps_options.on_progress = [&](std::string_view stage, std::int32_t done, std::int32_t total) {
            if (open()) {
                options.on_progress(stage, done, total);
            }
        };
    }
    std::string maps_error;
    StageRunner maps(source, *gate, registry, maps_options, language, maps_error);
    const bool maps_done = RunStage(maps, "maps", maps_error);
    const bool opened = open();
    if (open_failure) {
        std::rethrow_exception(open_failure);
    }
    if (!opened) {
        error = before_error;
        return false;
    }
    if (!maps_done) {
        error = "maps: " + maps_error;
        return false;
    }
    bool after_maps = false;
    for (const std::string_view stage : kImportStages) {
        if (!after_maps) {
            after_maps = stage == "maps";
            continue;
        }
        if (options.on_stage) {
            options.on_stage(stage);
        }
        bool done = false;
        std::string message;
        if (RunsAhead(stage)) {
            done = carry_out(stage, message);
        } else {
            lane.reset();  // every stage of the lane is carried out
            done = RunStage(direct, stage, direct_error);
            message = direct_error;
        }
        if (!done) {
            error = std::string(stage) + ": " + message;
            return false;
        }
    }
    return true;
}

bool RunStages(const ByteSource& source, PackSink& sink, const json_schema::Registry& registry,
               const ImportOptions& options, std::string& error) {
    if (options.spool_only) {
        return OpenSpriteData(source, error);
    }
    std::string language;
    if (!SettleLanguage(source, options, language, error)) {
        return false;
    }
    if (options.chosen_language != nullptr) {
        *options.chosen_language = language;
    }
    const bool sharded = options.exchange.shard.has_value();
    // A pack.json left from an earlier import would describe files this run
    // is about to replace; until the last stage writes the new one there is
    // none. A shard leaves the pack's manifest to the gathering execution.
    if (!sharded && !sink.RemoveFile(kManifestPath)) {
        error = "cannot remove the pack.json of an earlier import";
        return false;
    }
    if (StagesMayRunAhead(options)) {
        return RunStagesAhead(source, sink, registry, options, language, error);
    }
    return RunStagesInTurn(source, sink, registry, options, language, error);
}

}  // namespace

bool ImportGuiTables(const ByteSource& source, PackSink& sink, std::string& error) {
    const std::optional<std::string> path = ResolveInstallPath(source, "Lidoria.exe");
    if (!path) {
        error = "Lidoria.exe not found";
        return false;
    }
    std::vector<std::uint8_t> bytes;
    if (!source.ReadFile(*path, kWholeFileLimit, bytes, error)) {
        return false;
    }
    std::string reason;
    const std::optional<PeImage> image = ParsePeImage(std::move(bytes), reason);
    GuiTables tables;
    if (!image || !ReadGuiTables(*image, tables, reason)) {
        error = source.NativePath(*path) + ": " + reason;
        return false;
    }
    return WriteGuiTableDocuments(tables, sink, error);
}

bool ImportPack(const ByteSource& source, PackSink& sink, const json_schema::Registry& registry,
                const ImportOptions& options, std::string& error) {
    // The CD view lives until every stage has read through it.
    std::unique_ptr<ByteSource> cd_view;
    if (IsCdRoot(source)) {
        if (options.spool == nullptr) {
            error = "a CD import needs a spool";
            return false;
        }
        cd_view = OpenImporterCdView(source, *options.spool, options.spool_only, error);
        if (!cd_view) {
            return false;
        }
    }
    return RunStages(cd_view ? *cd_view : source, sink, registry, options, error);
}

void ImportProgressPrinter::Report(std::string_view stage, std::int32_t done, std::int32_t total) {
    if (total <= 0 || done <= 0) {
        return;
    }
    const std::int64_t tenths = static_cast<std::int64_t>(done) * 10 / total;
    if (tenths > tenths_) {
        tenths_ = tenths;
        out_ << stage << ": " << done << '/' << total << '\n';
    }
}

}  // namespace tdm::convert
