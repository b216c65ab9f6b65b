// Labels of the instrumentation counters of the GUI's widgets, text layout
// and script reader.
#pragma once

namespace tdm::ui {

// The constants are inline, so the source files that include this header share one array per
// label.
inline constexpr char kCounterGuiWidgets[] = "ui.gui-widgets";
inline constexpr char kCounterGuiWidgetTree[] = "ui.gui-widget-tree";
inline constexpr char kCounterGuiTooltips[] = "ui.gui-tooltips";
inline constexpr char kCounterGuiLeaves[] = "ui.gui-leaves";
inline constexpr char kCounterGuiText[] = "ui.gui-text";
inline constexpr char kCounterGuiTga[] = "ui.gui-tga";
inline constexpr char kCounterGuiBar[] = "ui.gui-bar";
inline constexpr char kCounterGuiImage[] = "ui.gui-image";
inline constexpr char kCounterGuiContainers[] = "ui.gui-containers";
// The labels come in two spellings, dotted ones with a "ui." prefix and plain ones without. Code
// that looks a counter up by text needs the string exactly as it stands here, not the constant's
// name.
inline constexpr char kCounterGuiDialogBackgroundDrawn[] = "GuiDialogBackgroundDrawn";
inline constexpr char kCounterGuiDialogSlideStep[] = "GuiDialogSlideStep";
// GuiMainItemVariant0 .. GuiMainItemVariant7, by frame type.
inline constexpr const char* kCounterGuiMainItemVariants[8] = {
    "GuiMainItemVariant0", "GuiMainItemVariant1", "GuiMainItemVariant2", "GuiMainItemVariant3",
    "GuiMainItemVariant4", "GuiMainItemVariant5", "GuiMainItemVariant6", "GuiMainItemVariant7"};
inline constexpr char kCounterGuiScript[] = "ui.gui-script";
inline constexpr char kCounterGuiScriptParse[] = "ui.gui-script-parse";
inline constexpr char kCounterGuiScriptState[] = "ui.gui-script-state";
inline constexpr char kCounterGuiScriptLeaves[] = "ui.gui-script-leaves";
// The variable texts and pictures.
inline constexpr char kCounterGuiVariable[] = "ui.gui-variable";
inline constexpr char kCounterGuiVariableLifecycle[] = "ui.gui-variable-lifecycle";
inline constexpr char kCounterGuiVariableUndefined[] = "GuiVariableUndefined";
inline constexpr char kCounterGuiVariableImage[] = "ui.gui-variable-image";
inline constexpr char kCounterGuiVariableImageLifecycle[] = "ui.gui-variable-image-lifecycle";
inline constexpr char kCounterGuiVariableImageUndefined[] = "GuiVariableImageUndefined";
inline constexpr char kCounterTextLayout[] = "ui.text-layout";
inline constexpr char kCounterGuiManagerFrame[] = "ui.gui-manager-frame";
inline constexpr char kCounterGuiManagerDialogs[] = "ui.gui-manager-dialogs";
inline constexpr char kCounterGuiRecords[] = "ui.gui-records";
inline constexpr char kCounterGuiManagerButtons[] = "ui.gui-manager-buttons";
inline constexpr char kCounterGuiManagerPanelsDrive[] = "GuiManagerPanelsDrive";
inline constexpr char kCounterGuiManagerDialogsLive[] = "GuiManagerDialogsLive";
// Bumped by FindGuiAction once per name lookup, whether or not a row matches, so it counts lookups
// and not performed actions.
inline constexpr char kCounterGuiControls[] = "ui.gui-controls";
// Bumped at the end of GuiActions::Perform. An action that the gate refuses, or a code above
// kLastGuiActionCode, isn't counted; a code in range that does nothing, such as 100 ("NONE"), is.
// The counters of the sixteen driven actions are separate and have their labels in
// GuiActionDrivers.cpp.
inline constexpr char kCounterGuiActions[] = "ui.gui-actions";
// The list boxes, tables and the tables' sorts.
inline constexpr char kCounterGuiLists[] = "ui.gui-lists";
inline constexpr char kCounterGuiCombo[] = "ui.gui-combo";
inline constexpr char kCounterGuiListBeer[] = "GuiListBeer";
inline constexpr char kCounterGuiListShow[] = "GuiListShow";
inline constexpr char kCounterGuiRadar[] = "ui.gui-radar";
inline constexpr char kCounterTrivialSlots[] = "ui.trivial-slots";
inline constexpr char kCounterGuiTables[] = "ui.gui-tables";
inline constexpr char kCounterGuiSort[] = "ui.gui-sort";
inline constexpr char kCounterGuiSortRealBuildings[] = "GuiSortRealBuildings";
inline constexpr char kCounterGuiSortRealGuests[] = "GuiSortRealGuests";
inline constexpr char kCounterGuiSortRealStaff[] = "GuiSortRealStaff";
inline constexpr char kCounterGuiSortStandard[] = "GuiSortStandard";
inline constexpr char kCounterGuiSortUnordered[] = "GuiSortUnordered";
inline constexpr char kCounterGuiSortTables[] = "GuiSortTables";
inline constexpr char kCounterGuiTableShiftUp[] = "GuiTableShiftUp";
inline constexpr char kCounterGuiTableShiftDown[] = "GuiTableShiftDown";

}  // namespace tdm::ui
