// The block functions behind Sha256: the portable one, the one using the
// CPU's SHA extensions, and the run-time choice between them. Not for use
// outside the digest and its tests, which run every vector through each one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/Sha256.h"

namespace tdm::foundation::sha256 {

// Plain C++: runs everywhere.
void PortableBlocks(std::uint32_t* state, const std::uint8_t* blocks, std::size_t count);

// Whether this CPU has the SHA extensions and the SSSE3 and SSE4.1 moves
// ShaExtensionBlocks needs (asked once with cpuid). Always false off x86.
bool CpuHasShaExtensions();

// The SHA-NI instructions; call only when CpuHasShaExtensions() holds (it
// falls back to PortableBlocks where the instructions cannot be compiled).
void ShaExtensionBlocks(std::uint32_t* state, const std::uint8_t* blocks, std::size_t count);

// The fastest block function this CPU runs; what a default Sha256 uses.
Sha256BlockFunction FastestBlocks();

}  // namespace tdm::foundation::sha256
