/*
 * Holds two process-wide, non-owning pointers, the GUI host and the save slots; each setter swaps
 * its pointer and hands the old one back.
 */
#include "ui/GuiHost.h"

#include "ui/GuiSaveSlots.h"

#include <utility>

namespace tdm::ui {
namespace {

GuiHost* gHost = nullptr;
GuiSaveSlots* gSaveSlots = nullptr;

}  // namespace

GuiHost* GetGuiHost() { return gHost; }

GuiHost* SetGuiHost(GuiHost* host) { return std::exchange(gHost, host); }

GuiSaveSlots* GetGuiSaveSlots() { return gSaveSlots; }

GuiSaveSlots* SetGuiSaveSlots(GuiSaveSlots* slots) { return std::exchange(gSaveSlots, slots); }

}  // namespace tdm::ui
