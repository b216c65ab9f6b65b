// The backend's queue of mouse records: a ring of at most 256 in arrival
// order; a record pushed onto a full ring drops the oldest.
//
// Plain value type; main thread.
#pragma once

#include <array>
#include <cstddef>

#include "ui/input/InputBackend.h"

namespace tdm::ui::sdl {

class MouseRecordQueue {
public:
    static constexpr std::size_t kCapacity = 256;

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // The i-th record from the oldest; i below size().
    const MouseRecord& operator[](std::size_t i) const { return ring_[(head_ + i) % kCapacity]; }
    const MouseRecord& front() const { return (*this)[0]; }
    const MouseRecord& back() const { return (*this)[count_ - 1]; }

    void push_back(const MouseRecord& record) {
        if (count_ == kCapacity) {
            head_ = (head_ + 1) % kCapacity;
            --count_;
        }
        ring_[(head_ + count_) % kCapacity] = record;
        ++count_;
    }
    // Removes the oldest n (at most size()).
    void drop_front(std::size_t n) {
        head_ = (head_ + n) % kCapacity;
        count_ -= n;
    }
    void clear() {
        head_ = 0;
        count_ = 0;
    }
    // Keeps the records for which `keep` holds, in order.
    template <typename Keep>
    void keep_if(Keep keep) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < count_; ++i) {
            const MouseRecord record = (*this)[i];
            if (keep(record)) {
                ring_[(head_ + kept++) % kCapacity] = record;
            }
        }
        count_ = kept;
    }

private:
    std::array<MouseRecord, kCapacity> ring_{};
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};

}  // namespace tdm::ui::sdl
