// The innermost living object of a kind, for state a caller lends to code it
// calls without passing it along (a search's cells kept for the runs of a
// step, say).
//
// A class derives from ScopedCurrent<Itself>: constructing one makes it the
// current one, destroying it makes the one it hid current again, so they
// nest. Not copyable. One thread: the current one is shared by the process.
#pragma once

namespace tdm::foundation {

template <typename T>
class ScopedCurrent {
public:
    ScopedCurrent(const ScopedCurrent&) = delete;
    ScopedCurrent& operator=(const ScopedCurrent&) = delete;

    // The innermost one alive; null when none.
    static T* Current() { return current_; }

protected:
    ScopedCurrent() : outer_(current_) { current_ = static_cast<T*>(this); }
    ~ScopedCurrent() { current_ = outer_; }

private:
    T* outer_;
    static inline T* current_ = nullptr;
};

}  // namespace tdm::foundation
