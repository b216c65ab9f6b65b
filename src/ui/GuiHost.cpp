#include "ui/GuiHost.h"

#include <utility>

namespace tdm::ui {
namespace {

GuiHost* gHost = nullptr;

}  // namespace

GuiHost* GetGuiHost() { return gHost; }

GuiHost* SetGuiHost(GuiHost* host) { return std::exchange(gHost, host); }

}  // namespace tdm::ui
