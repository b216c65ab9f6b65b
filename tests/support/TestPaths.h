// The folders the tests and benchmarks read: the checkout (fixture scripts,
// goldens, schemas) and this configuration's build folder (generated game
// directories and packs, programs).
//
// A test names a folder through a definition its build description gives it,
// for example TDM_GOLDEN_DIR, whose value is a call of SourcePath or
// BuildPath with the path relative to the root. The roots themselves are
// compiled into one small file, so that a test's own sources compile to the
// same object in every clone of the tree and a compiler cache shared between
// clones (another work tree, a CI run) reuses them. This header is included
// into every test and benchmark source by the build.
#pragma once

namespace tdm::test {

// The checkout's path followed by "/" and `relative` ("" gives the checkout
// itself). The text lives as long as the process; any thread.
const char* SourcePath(const char* relative);

// The same under the build folder of this configuration.
const char* BuildPath(const char* relative);

}  // namespace tdm::test
