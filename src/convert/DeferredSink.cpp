/*
 * Queues pack changes made on stage threads and replays them on the importing thread, and
 * serializes calls to a shared target. A change enters through Hold, which copies its bytes,
 * counts them against the budget and records them as the latest state of the path; Next takes it
 * off the queue and Apply performs it and gives the budget back. Bytes stay counted between Next
 * and Apply, so each write or replacement taken must also be applied, or waiting writers get no
 * room. DeferredSink calls its target without holding its own mutex, from both sides, so the
 * target must cope with calls from several threads.
 */
#include "convert/DeferredSink.h"

#include <algorithm>
#include <set>
#include <utility>

namespace tdm::convert {

bool SharedSink::WriteFile(std::string_view path, std::span<const std::uint8_t> bytes, std::string& error) {
    std::lock_guard lock(mutex_);
    return target_.WriteFile(path, bytes, error);
}

std::optional<std::vector<std::uint8_t>> SharedSink::ReadFile(std::string_view path) {
    std::lock_guard lock(mutex_);
    return target_.ReadFile(path);
}

bool SharedSink::ReadPieces(std::string_view path, const PieceConsumer& consume, std::string& error) {
    // The lock is held while `consume` runs, so the consumer must not call back into this sink:
    // the mutex is not recursive.
    std::lock_guard lock(mutex_);
    return target_.ReadPieces(path, consume, error);
}

bool SharedSink::RemoveFile(std::string_view path) {
    std::lock_guard lock(mutex_);
    return target_.RemoveFile(path);
}

bool SharedSink::ListFiles(std::vector<std::string>& paths, std::string& error) {
    std::lock_guard lock(mutex_);
    return target_.ListFiles(paths, error);
}

std::string SharedSink::NativePath(std::string_view path) const {
    std::lock_guard lock(mutex_);
    return target_.NativePath(path);
}

bool SharedSink::ReplaceFile(std::string_view path, std::span<const std::uint8_t> bytes, std::string& error) {
    std::lock_guard lock(mutex_);
    return target_.ReplaceFile(path, bytes, error);
}

bool DeferredSink::Hold(Event::Kind kind, std::string_view path, std::span<const std::uint8_t> bytes,
                        std::string& error) {
    // Copied before the lock is taken, so a large copy does not hold up the other threads, and the
    // caller may reuse its buffer on return.
    auto held = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
    std::unique_lock lock(mutex_);
    // With a budget of 100 and 60 held, a write of 40 goes in and one of 50 waits; one of 150
    // waits until nothing is held. A removal adds 0 bytes, yet waits too while an oversized write
    // is held.
    changed_.wait(lock, [&] {
        return stopped_ || held_bytes_ == 0 || held_bytes_ + bytes.size() <= budget_;
    });
    if (stopped_) {
        error = "the import stopped";
        return false;
    }
    Event event;
    event.kind = kind;
    event.path = std::string(path);
    // A null pointer marks a removal. A write of an empty file keeps a pointer to an empty vector,
    // so readers of latest_ can tell the two apart.
    event.bytes = kind == Event::Kind::kRemove ? nullptr : std::move(held);
    event.number = next_number_++;
    held_bytes_ += bytes.size();
    Latest& latest = latest_[event.path];
    latest.number = event.number;
    latest.bytes = event.bytes;
    events_.push_back(std::move(event));
    lock.unlock();
    // Writers and Next wait on the same condition variable, so waking just one thread could pick a
    // writer and leave the importing thread asleep.
    changed_.notify_all();
    return true;
}

// Queues an event that holds no file bytes. It neither waits for budget nor looks at stopped_, so
// a stage whose write failed after Stop can still queue its end for Next to deliver.
void DeferredSink::Push(Event event) {
    {
        std::lock_guard lock(mutex_);
        event.number = next_number_++;
        events_.push_back(std::move(event));
    }
    changed_.notify_all();
}

bool DeferredSink::WriteFile(std::string_view path, std::span<const std::uint8_t> bytes, std::string& error) {
    return Hold(Event::Kind::kWrite, path, bytes, error);
}

bool DeferredSink::ReplaceFile(std::string_view path, std::span<const std::uint8_t> bytes, std::string& error) {
    return Hold(Event::Kind::kReplace, path, bytes, error);
}

bool DeferredSink::RemoveFile(std::string_view path) {
    std::string error;
    return Hold(Event::Kind::kRemove, path, {}, error);
}

std::optional<std::vector<std::uint8_t>> DeferredSink::ReadFile(std::string_view path) {
    {
        std::lock_guard lock(mutex_);
        const auto found = latest_.find(path);
        if (found != latest_.end()) {
            if (!found->second.bytes) {
                return std::nullopt;
            }
            // Copied while the lock is held, as Apply may erase this entry as soon as it is free.
            return *found->second.bytes;
        }
    }
    // Carried out by now, or never held: the target has it.
    return target_.ReadFile(path);
}

bool DeferredSink::ListFiles(std::vector<std::string>& paths, std::string& error) {
    std::vector<std::string> listed;
    if (!target_.ListFiles(listed, error)) {
        return false;
    }
    // The target's list is overlaid with the held changes. The set drops the duplicate when a held
    // write covers a file the target already lists, and leaves the result sorted.
    std::set<std::string, std::less<>> present(listed.begin(), listed.end());
    {
        std::lock_guard lock(mutex_);
        for (const auto& [path, latest] : latest_) {
            if (latest.bytes) {
                present.insert(path);
            } else {
                present.erase(path);
            }
        }
    }
    paths.assign(present.begin(), present.end());
    return true;
}

std::string DeferredSink::NativePath(std::string_view path) const {
    return target_.NativePath(path);
}

void DeferredSink::Progress(std::string_view stage, std::int32_t done, std::int32_t total) {
    Event event;
    event.kind = Event::Kind::kProgress;
    event.path = std::string(stage);
    event.done = done;
    event.total = total;
    Push(std::move(event));
}

void DeferredSink::Report(std::string_view line) {
    Event event;
    event.kind = Event::Kind::kReport;
    event.path = std::string(line);
    Push(std::move(event));
}

void DeferredSink::EndStage(bool succeeded, std::string error) {
    Event event;
    event.kind = Event::Kind::kStageEnd;
    event.succeeded = succeeded;
    event.error = std::move(error);
    Push(std::move(event));
}

bool DeferredSink::Next(Event& event) {
    std::unique_lock lock(mutex_);
    // Stop alone does not end the queue: the events already held are still handed out, and false
    // comes once it is empty.
    changed_.wait(lock, [this] { return stopped_ || !events_.empty(); });
    if (events_.empty()) {
        return false;
    }
    event = std::move(events_.front());
    events_.pop_front();
    return true;
}

bool DeferredSink::Apply(const Event& event, std::string& error) {
    bool applied = false;
    // Gives back the budget and forgets the held state after the target call, also when that call
    // throws. The order matters to ReadFile: were the entry erased first, a read in between would
    // find the change neither in latest_ nor in the target.
    struct Release {
        DeferredSink& sink;
        const Event& event;
        ~Release() {
            {
                std::lock_guard lock(sink.mutex_);
                sink.held_bytes_ -= event.bytes ? event.bytes->size() : 0;
                const auto found = sink.latest_.find(event.path);
                // A later change to the same path must stay visible: when write 3 is applied while
                // write 7 to that path is held, the entry carries 7 and is kept.
                if (found != sink.latest_.end() && found->second.number == event.number) {
                    sink.latest_.erase(found);
                }
            }
            sink.changed_.notify_all();
        }
    };
    switch (event.kind) {
    case Event::Kind::kWrite: {
        const Release release{*this, event};
        applied = target_.WriteFile(event.path, *event.bytes, error);
        break;
    }
    case Event::Kind::kReplace: {
        const Release release{*this, event};
        applied = target_.ReplaceFile(event.path, *event.bytes, error);
        break;
    }
    case Event::Kind::kRemove: {
        const Release release{*this, event};
        applied = target_.RemoveFile(event.path);
        if (!applied) {
            error = "cannot remove " + target_.NativePath(event.path);
        }
        break;
    }
    default:
        // Progress, reports and stage ends do not touch the target; the caller of Next acts on
        // them.
        applied = true;
        break;
    }
    return applied;
}

void DeferredSink::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    changed_.notify_all();
}

}  // namespace tdm::convert
