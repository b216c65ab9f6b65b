// What the object core asks of the renderer's sprite bank. The bank stores
// itself in the game context's objectServices.spriteBank slot.
#pragma once

#include <string_view>

namespace tdm::object {

class SpriteInstance;

class SpriteBankServices {
public:
    virtual ~SpriteBankServices() = default;
    // A new instance of the named sprite (names compared without regard to
    // case). The renderer's bank gives its "dummy" sprite for a name it does
    // not hold, so never null; fakes may answer null. The caller hands it
    // back with ReleaseInstance.
    virtual SpriteInstance* NewInstance(std::string_view name) = 0;
    // The same instance, reported to the renderer's sprite-creation observer
    // with tag 0 instead of 1 (the markers' and icons' temporary instances);
    // a bank without an observer makes it as NewInstance does.
    virtual SpriteInstance* NewInstanceTag0(std::string_view name) { return NewInstance(name); }
    // Lowers the reference count of the instance's sprite and frees the instance.
    virtual void ReleaseInstance(SpriteInstance* instance) = 0;
};

// The registered spriteBank, or null; SetSpriteBankServices(null) clears the slot.
SpriteBankServices* GetSpriteBankServices();
void SetSpriteBankServices(SpriteBankServices* services);

}  // namespace tdm::object
