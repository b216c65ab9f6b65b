// Memory shared through a file descriptor, for the map view's tile cache: an
// anonymous in-memory file (the Linux form of a page-file-backed mapping) and
// views of it mapped into the address space.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tdm::platform {

// A file descriptor; kNoOsHandle when there is none.
using OsHandle = int;
inline constexpr OsHandle kNoOsHandle = -1;

// A new read-write anonymous file of `size` bytes, zero-filled, closed on exec.
// kNoOsHandle when size is 0 or it cannot be made. The caller closes it with
// CloseOsHandle. Any thread.
OsHandle CreatePagefileMapping(std::uint32_t size);

// Maps `size` bytes of the mapping from `offset` (a multiple of the page size)
// shared and read-write (the write flag is kept for callers' intent: every
// view can be written). Size 0 maps from the offset to the end. Null on
// failure. The view outlives the handle; release it with UnmapFileView.
void* MapFileView(OsHandle mapping, bool write, std::uint32_t offset, std::size_t size);

// Unmaps a view that MapFileView returned; false for any other pointer.
bool UnmapFileView(void* view);

// Writes `size` bytes at `offset` of the mapping without mapping a view: the
// same bytes a view written and unmapped would leave, without a page fault
// per page. False when the mapping cannot take them all. Any thread.
bool WriteMappingBytes(OsHandle mapping, std::uint64_t offset, const void* data, std::size_t size);

// Closes a handle; false when it was not open.
bool CloseOsHandle(OsHandle handle);

}  // namespace tdm::platform
