// What the object core asks of the renderer's sprite bank. The bank stores
// itself in the game context's objectServices.spriteBank slot.
#pragma once

namespace tdm::object {

class SpriteInstance;

class SpriteBankServices {
public:
    virtual ~SpriteBankServices() = default;
    // Lowers the reference count of the instance's sprite and frees the instance.
    virtual void ReleaseInstance(SpriteInstance* instance) = 0;
};

// The registered spriteBank, or null; SetSpriteBankServices(null) clears the slot.
SpriteBankServices* GetSpriteBankServices();
void SetSpriteBankServices(SpriteBankServices* services);

}  // namespace tdm::object
