// The slot of the harness link.
#include "headless/HarnessLink.h"

namespace tdm::headless {

namespace {
const HarnessLink* g_link = nullptr;
}

void SetHarnessLink(const HarnessLink* link) { g_link = link; }
const HarnessLink* GetHarnessLink() { return g_link; }

}  // namespace tdm::headless
