// What the managers ask of the GUI manager: the new-message notice and the
// dialogs they open. The GUI manager implements this interface and stores
// itself in the game context's managerServices.gui slot while it exists; with
// no GUI manager the notice counts as busy, so messages wait.
#pragma once

#include <cstdint>
#include <string>

namespace tdm::object {
struct Base;
}

namespace tdm::world {

class ManagerGui {
public:
    virtual ~ManagerGui() = default;

    // True when no new-message notice is on screen.
    virtual bool CanShowNewMessage() const = 0;
    // Shows a ready text, or the text of a text key, in the notice.
    virtual void ShowNewMessage(const std::u16string& text, std::int32_t passes) = 0;
    virtual void ShowNewMessageByKey(const char* key, std::int32_t passes) = 0;
    // Takes the notice off the screen (the test drivers free it this way).
    virtual void DismissNewMessage() = 0;
    // Opens the named dialog for the owner (null: none) with the data for it
    // to read; placement 1 leaves the dialog where its layout puts it.
    virtual void OpenDialogWithData(const char* dialog, const void* data, object::Base* owner,
                                    std::int32_t placement) = 0;
};

ManagerGui* GetManagerGui();
ManagerGui* SetManagerGui(ManagerGui* services);

}  // namespace tdm::world
