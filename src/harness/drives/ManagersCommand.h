// The manager state and fixture drives: "managers-fixture" fence|job|no-build
// puts the event manager, the ferry, the construction manager and the
// weather into a known, unusual state, and "managers-state" (also after the
// fixture) logs their key values in one line of name=value pairs:
// "autotest: managers-state active= performance= jobs= hoardings= flash=
// lightmap= contamination= fence0d= fence0u= fence1d= fence1u= loadedTotal=
// loaded0u= loaded1d= loaded1u=". Both need settled gameplay. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tdm::test {

// True for the two names whatever happens; false for any other.
bool ManagersCommand(std::string_view name, const std::vector<std::string>& args);

// The fixture of a kind ("fence", "job" or "no-build"). A stage that cannot
// be placed, or whose construction job is not a new one, ends it before the
// weather part.
void ManagersFixture(std::string_view kind);
// Logs the report line from the live world (nothing without one).
void LogManagersState();

}  // namespace tdm::test
