// Operating-system file handles (descriptors) behind and beside C streams.
//
// A handle is pointer-sized so that it fits the log's direct-output interface;
// on this system it holds a file descriptor, and -1 means none. The write and
// duplicate calls here are async-signal-safe system calls, so a crash filter
// may write through a handle obtained earlier.
#pragma once

#include <cstdint>
#include <cstdio>

namespace tdm::os {

// A new descriptor on the open file behind the stream (same access and append
// mode, shared file position), close-on-exec so that child processes do not
// inherit it. -1 for a null stream or when duplication fails. The caller owns
// the result and closes it with CloseHandle. Any thread.
std::intptr_t DuplicateStreamHandle(std::FILE* stream);

// Writes all `length` bytes with write(2), retrying after a signal interruption
// and after a short write. Returns `length` (capped at INT_MAX) on success, -1
// when the handle is invalid or the system refuses the write. Async-signal-safe.
int WriteHandle(std::intptr_t handle, const void* bytes, std::uint32_t length);

// Closes a handle from DuplicateStreamHandle; -1 is ignored.
void CloseHandle(std::intptr_t handle);

}  // namespace tdm::os
