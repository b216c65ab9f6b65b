// Sinks that let import stages run beside one another while the pack still
// sees their files and progress in the stages' own order.
//
// SharedSink forwards every call to its target under one mutex, so a target
// that is not safe for several threads (a sink held in memory) can be read by
// one thread while another writes.
//
// A DeferredSink stands for the pack towards stages that run on a thread of
// their own ahead of their turn. It holds back what they write, remove and
// report as an ordered list of events; the importing thread takes the events
// one by one when the stages' turn comes (Next) and carries each out on the
// target (Apply), so the target receives the same calls in the same order as
// when the stages run one after another. Reads see what the stages wrote or
// removed before the events were carried out, and the target below them.
// Held-back bytes are bounded: a write that would pass `budget` waits until
// enough has been carried out (one write larger than the budget still goes
// in when nothing is held). Stop makes every write from then on, and every
// write waiting, fail with "the import stopped", and Next report no more
// events once those held are taken.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "convert/PackSink.h"

namespace tdm::convert {

class SharedSink final : public PackSink {
public:
    explicit SharedSink(PackSink& target) : target_(target) {}

    bool WriteFile(std::string_view path, std::span<const std::uint8_t> bytes, std::string& error) override;
    std::optional<std::vector<std::uint8_t>> ReadFile(std::string_view path) override;
    bool ReadPieces(std::string_view path, const PieceConsumer& consume, std::string& error) override;
    bool RemoveFile(std::string_view path) override;
    bool ListFiles(std::vector<std::string>& paths, std::string& error) override;
    std::string NativePath(std::string_view path) const override;
    bool ReplaceFile(std::string_view path, std::span<const std::uint8_t> bytes, std::string& error) override;

private:
    PackSink& target_;
    mutable std::mutex mutex_;
};

class DeferredSink final : public PackSink {
public:
    // One held-back call, or the end of a stage.
    struct Event {
        enum class Kind { kWrite, kReplace, kRemove, kProgress, kReport, kStageEnd };
        Kind kind = Kind::kWrite;
        std::string path;  // the file; the stage of a progress call; the line of a report
        std::shared_ptr<const std::vector<std::uint8_t>> bytes;
        std::int32_t done = 0;  // progress
        std::int32_t total = 0;
        bool succeeded = false;  // stage end
        std::string error;       // stage end: the stage's message on failure
        std::uint64_t number = 0;
    };

    DeferredSink(PackSink& target, std::uint64_t budget) : target_(target), budget_(budget) {}

    // The stages' side: any thread.
    bool WriteFile(std::string_view path, std::span<const std::uint8_t> bytes, std::string& error) override;
    bool ReplaceFile(std::string_view path, std::span<const std::uint8_t> bytes, std::string& error) override;
    std::optional<std::vector<std::uint8_t>> ReadFile(std::string_view path) override;
    // True for a file already removed here (only the target could fail).
    bool RemoveFile(std::string_view path) override;
    bool ListFiles(std::vector<std::string>& paths, std::string& error) override;
    std::string NativePath(std::string_view path) const override;
    void Progress(std::string_view stage, std::int32_t done, std::int32_t total);
    // One line of a stage's report.
    void Report(std::string_view line);
    void EndStage(bool succeeded, std::string error);

    // The importing side. Next waits for the next event; false once stopped
    // and every event held was taken.
    bool Next(Event& event);
    // Carries out a write, replacement or removal on the target; false with
    // the target's message (a removal the target reports as failed gives
    // "cannot remove <path>"). Exceptions of the target pass through.
    bool Apply(const Event& event, std::string& error);
    void Stop();

private:
    bool Hold(Event::Kind kind, std::string_view path, std::span<const std::uint8_t> bytes, std::string& error);
    void Push(Event event);

    PackSink& target_;
    const std::uint64_t budget_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool stopped_ = false;
    std::uint64_t held_bytes_ = 0;
    std::uint64_t next_number_ = 0;
    std::deque<Event> events_;
    // The latest held call on each path not yet carried out: its number and
    // the bytes (none for a removal).
    struct Latest {
        std::uint64_t number = 0;
        std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    };
    std::map<std::string, Latest, std::less<>> latest_;
};

}  // namespace tdm::convert
