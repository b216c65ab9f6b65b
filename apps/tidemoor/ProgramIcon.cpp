#include "tidemoor/ProgramIcon.h"

#include "content/icons/IconFile.h"
#include "foundation/Log.h"
#include "platform/SdlWindow.h"

namespace tdm::program {

namespace {

#include "ProgramIconFile.inc"

}  // namespace

std::span<const std::uint8_t> ProgramIconFile() { return {kProgramIconFile, sizeof kProgramIconFile}; }

void InstallProgramIcon() {
    // The pixels stay for the process's life: the window layer keeps a view.
    static content::IconImage image;
    if (image.pixels.empty() && !content::DecodeIcoLargest(ProgramIconFile(), image)) {
        foundation::LogPrint("sdl window: the program icon cannot be decoded");
        return;
    }
    platform::SetProgramIcon({image.width, image.height, image.pixels.data()});
}

}  // namespace tdm::program
