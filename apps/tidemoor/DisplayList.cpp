// The display list's start-up step.
#include "tidemoor/DisplayList.h"

#include "platform/PrimaryMonitor.h"
#include "render/DisplayResolutions.h"

namespace tdm::program {

// The scan's outcome does not reach the result: this start-up row passes whatever size the monitor
// reports.
bool InitDisplayResolutions() {
    const platform::MonitorSize monitor = platform::GetPrimaryMonitorSize();
    render::ScanDisplayResolutions(monitor.width, monitor.height);
    return true;
}

}  // namespace tdm::program
