// Labels of the counters of the GUI modes and their test drivers.
#pragma once

namespace tdm::ui {

// Holds the label text that counters are constructed from, so that code in several places uses one
// spelling; being inline constexpr, each array is a single object across the program and costs
// nothing to initialise at start-up.
inline constexpr char kCounterGuiModeLifecycle[] = "ui.gui-mode-lifecycle";
inline constexpr char kCounterGuiModeUpdate[] = "ui.gui-mode-update";
inline constexpr char kCounterGuiModeMouse[] = "ui.gui-mode-mouse";
inline constexpr char kCounterGuiModeToolsDraw[] = "ui.gui-mode-tools-draw";
inline constexpr char kCounterGuiModeCamera[] = "ui.gui-mode-camera";
inline constexpr char kCounterGuiModeAlbumCompose[] = "ui.gui-mode-album-compose";
inline constexpr char kCounterGuiModeQuery[] = "ui.gui-mode-query";
// The labels in this group carry no "ui." prefix. The strings are the runtime names, so editing
// one renames the counter even though its constant stays the same.
inline constexpr char kCounterGuiModeClickEnter[] = "GuiModeClickEnter";
inline constexpr char kCounterGuiModeClickFocus[] = "GuiModeClickFocus";
inline constexpr char kCounterGuiModeClickAim[] = "GuiModeClickAim";
inline constexpr char kCounterGuiModeClickCheck[] = "GuiModeClickCheck";
// The scenery and surface modes each construct their own file-local gPlace from this label and
// bump it in their constructors, destructors and overrides.
inline constexpr char kCounterGuiModesPlace[] = "ui.gui-modes-place";
inline constexpr char kCounterGuiModeSwitch[] = "GuiModeSwitch";
inline constexpr char kCounterPlaceLive[] = "GuiModesPlaceLive";
inline constexpr char kCounterPlaceLiveWheel[] = "GuiModesPlaceLiveWheel";
inline constexpr char kCounterPlaceClickEnter[] = "GuiModesPlaceClickEnter";
inline constexpr char kCounterPlaceClickFocus[] = "GuiModesPlaceClickFocus";
inline constexpr char kCounterPlaceClickAim[] = "GuiModesPlaceClickAim";
inline constexpr char kCounterPlaceClickCheck[] = "GuiModesPlaceClickCheck";
inline constexpr char kCounterPlaceSceneryPick[] = "GuiModesPlaceSceneryPick";
inline constexpr char kCounterPlaceSceneryPicked[] = "GuiModesPlaceSceneryPicked";

}  // namespace tdm::ui
