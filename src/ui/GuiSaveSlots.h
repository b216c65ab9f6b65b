// The save slots behind the load and save menus, as the GUI actions reach
// them: the save-game layer implements this interface over the running game
// core's slots and registers it while it exists (SetGuiSaveSlots). With none
// registered the save and load actions still open and close their dialogs,
// and log "gui actions: no save slots for <action>" in place of each slot
// operation.
//
// Main thread only.
#pragma once

namespace tdm::ui {

class GuiSaveSlots {
public:
    virtual ~GuiSaveSlots() = default;

    // Scans the save folder anew; forgets the scanned slots.
    virtual void RescanSaveSlots() = 0;
    virtual void ClearSaveSlots() = 0;
    // Fills the list box "LoadListBox" / "SaveListBox" from the scanned slots.
    virtual void FillLoadList() = 0;
    virtual void FillSaveList() = 0;
    // Marks the slot selected in the load list for loading; false when no
    // slot is selected (nothing changes then).
    virtual bool RequestLoadSelectedSave() = 0;
    // Whether the slot selected in the save list already holds a save.
    virtual bool IsExistingSaveSlotSelected() = 0;
    // Writes the running game into the slot selected in the save list; false
    // when it could not be written (the slot's old file is left whole).
    virtual bool WriteSelectedSaveSlot() = 0;
    // Deletes the save selected in the save list / in the load list.
    virtual void DeleteSelectedSave() = 0;
    virtual void DeleteSelectedLoad() = 0;
};

// The registered save slots, or null. SetGuiSaveSlots stores one (null
// clears) and returns the one it replaces.
GuiSaveSlots* GetGuiSaveSlots();
GuiSaveSlots* SetGuiSaveSlots(GuiSaveSlots* slots);

}  // namespace tdm::ui
