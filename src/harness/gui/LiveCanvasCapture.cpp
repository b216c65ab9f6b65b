/*
 * Turns sprite, text and fill notifications into one ordered list of call records held by a single
 * static object. Sprite and fill reports reach that object through virtual methods, text reports
 * through two plain functions that fetch it. Each handler appends its record first and then
 * forwards the report to the observer saved by BeginLiveCanvasCapture. EndLiveCanvasCapture only
 * swaps the observers back, so calls, names and sprite counts can still be evaluated afterwards.
 */
#include "harness/gui/LiveCanvasCapture.h"

#include <map>
#include <unordered_map>
#include <utility>

#include "foundation/TextDrawObserver.h"
#include "render/FillObserver.h"
#include "render/canvas/LiveCanvas.h"
#include "render/sprite/SpriteBank.h"
#include "render/sprite/SpriteObserver.h"

namespace tdm::test {
namespace {

using gui_canvas::RecordedCanvasCall;
using gui_canvas::RecordedCanvasKind;

// Declared ahead because the hook table takes their addresses, while their bodies need TheCapture,
// which comes further down.
void OnLiveTextWrapped(const void* layout, std::int32_t x, std::int32_t y, std::u16string_view text);
void OnLiveTextLine(const void* layout, std::int32_t x, std::int32_t y, std::u16string_view text);

constexpr foundation::TextDrawHooks kCaptureTextHooks{&OnLiveTextWrapped, &OnLiveTextLine};

class Capture final : public render::SpriteObserver, public render::FillObserver {
public:
    void SpriteCreated(std::int32_t tag, std::string_view requested, render::SpriteInstance& instance) override {
        RecordedCanvasCall& call = calls.emplace_back();
        call.kind = RecordedCanvasKind::kCreate;
        call.bank = static_cast<std::uint8_t>(tag);
        call.name = std::string(requested);
        // Assigned rather than emplaced: when a new instance lands on the address of a destroyed
        // one, its name must replace the old entry.
        names[&instance] = call.name;
        // The count already includes the reference of this new instance;
        // CountLeakedSpriteReferences subtracts it again.
        if (instance.sprite != nullptr) {
            references.emplace_back(instance.sprite, instance.sprite->ref_count);
        }
        if (savedSprite != nullptr) {
            savedSprite->SpriteCreated(tag, requested, instance);
        }
    }

    void SpriteDrawn(render::SpriteInstance& instance, std::int32_t x, std::int32_t y, std::int32_t depth,
                     float now) override {
        RecordedCanvasCall& call = InstanceCall(RecordedCanvasKind::kClipped, instance, x, y, depth);
        call.time = now;
        if (savedSprite != nullptr) {
            savedSprite->SpriteDrawn(instance, x, y, depth, now);
        }
    }

    void SpriteDrawnEx(render::SpriteInstance& instance, std::int32_t x, std::int32_t y, std::int32_t src_x,
                       std::int32_t src_y, std::int32_t visible_width, std::int32_t visible_height,
                       std::int32_t depth) override {
        RecordedCanvasCall& call = InstanceCall(RecordedCanvasKind::kDraw, instance, x, y, depth);
        call.rect = {src_x, src_y, visible_width, visible_height};
        if (savedSprite != nullptr) {
            savedSprite->SpriteDrawnEx(instance, x, y, src_x, src_y, visible_width, visible_height, depth);
        }
    }

    // The four numbers are stored in the order they arrive, whichever form is used; xywh alone
    // tells a reader that the last two are a size.
    void OnFillRect(const render::Renderer& renderer, render::FillForm form, std::int32_t a, std::int32_t b,
                    std::int32_t c, std::int32_t d, std::uint16_t colour) override {
        RecordedCanvasCall& call = calls.emplace_back();
        call.kind = RecordedCanvasKind::kFill;
        call.xywh = form == render::FillForm::kCornerSize;
        call.rect = {a, b, c, d};
        call.fill_colour = colour;
        if (savedFill != nullptr) {
            savedFill->OnFillRect(renderer, form, a, b, c, d, colour);
        }
    }

    // The hook passes the layout as an untyped pointer, which must be a TextLayout or null.
    // Without a layout the box, colour, outline and alignment keep the record's defaults.
    void Text(bool wrapped, const void* renderer, std::int32_t x, std::int32_t y, std::u16string_view text) {
        const auto* layout = static_cast<const gui_canvas::TextLayout*>(renderer);
        RecordedCanvasCall& call = calls.emplace_back();
        call.kind = RecordedCanvasKind::kText;
        call.wrapped = wrapped;
        call.renderer = render::LiveCanvas::TextLayoutSlot(layout);
        call.x = x;
        call.y = y;
        if (layout != nullptr) {
            // Read at the moment of the draw, since the same layout can have other settings by the
            // next text.
            const gui_canvas::TextRendererState s = layout->Settings();
            call.text_box = {s.left, s.top, s.width, s.height};
            call.text_colour = s.colour;
            call.outlined = s.outlined != 0 ? 1 : 0;
            call.alignment = s.alignment;
        }
        // Copied, because the record outlives the characters the view points to.
        call.text = std::u16string(text);
        if (savedText != nullptr) {
            // The saved table has one entry per form of text and either may be null, so the entry
            // is tested as well as the table.
            const foundation::TextDrawCallback next = wrapped ? savedText->outer : savedText->line;
            if (next != nullptr) {
                next(renderer, x, y, text);
            }
        }
    }

    // Appends a record with the instance's state as it is now. The returned reference points into
    // calls and is good only until the next append, so callers finish the record before they
    // forward the report.
    RecordedCanvasCall& InstanceCall(RecordedCanvasKind kind, const render::SpriteInstance& instance,
                                     std::int32_t x, std::int32_t y, std::int32_t depth) {
        RecordedCanvasCall& call = calls.emplace_back();
        call.kind = kind;
        call.name = LiveInstanceName(instance);
        call.animation = instance.play_mode;
        call.frame = instance.frame;
        call.direction = instance.direction;
        call.x = x;
        call.y = y;
        // Stored unsigned, so a depth of -1 is recorded as 4294967295.
        call.depth = static_cast<std::uint32_t>(depth);
        return call;
    }

    // The three saved pointers have a meaning only while this is true.
    bool installed = false;
    std::vector<RecordedCanvasCall> calls;
    // One entry per creation in order of creation, so a sprite with several instances appears
    // several times and its earliest count comes first.
    std::vector<std::pair<const render::Sprite*, std::int32_t>> references;
    // The keys serve as addresses only and are not followed, so an entry may outlast its instance.
    std::unordered_map<const render::SpriteInstance*, std::string> names;
    // Not owned; null means that no observer was installed. A saved observer must live until the
    // capture ends.
    render::SpriteObserver* savedSprite = nullptr;
    const foundation::TextDrawHooks* savedText = nullptr;
    render::FillObserver* savedFill = nullptr;
};

Capture& TheCapture() {
    static Capture capture;
    return capture;
}

void OnLiveTextWrapped(const void* layout, std::int32_t x, std::int32_t y, std::u16string_view text) {
    TheCapture().Text(true, layout, x, y, text);
}

void OnLiveTextLine(const void* layout, std::int32_t x, std::int32_t y, std::u16string_view text) {
    TheCapture().Text(false, layout, x, y, text);
}

}  // namespace

void BeginLiveCanvasCapture() {
    Capture& c = TheCapture();
    // Must come before the observers are saved. With a capture still on, the saved sprite and fill
    // observers would be this object itself, and each report would be forwarded to itself without
    // end.
    EndLiveCanvasCapture();
    c.calls.clear();
    c.references.clear();
    c.names.clear();
    c.savedSprite = render::GetSpriteObserver();
    c.savedText = foundation::GetTextDrawHooks();
    c.savedFill = render::GetFillObserver();
    render::SetSpriteObserver(&c);
    foundation::SetTextDrawHooks(&kCaptureTextHooks);
    render::SetFillObserver(&c);
    c.installed = true;
}

void EndLiveCanvasCapture() {
    Capture& c = TheCapture();
    // Without this test, an end with no begin would overwrite the installed observers with null.
    if (!c.installed) {
        return;
    }
    // Replaces whatever is installed now, so an observer put in after the begin has to be taken
    // out before the end.
    render::SetSpriteObserver(c.savedSprite);
    foundation::SetTextDrawHooks(c.savedText);
    render::SetFillObserver(c.savedFill);
    c.savedSprite = nullptr;
    c.savedText = nullptr;
    c.savedFill = nullptr;
    c.installed = false;
}

bool IsLiveCanvasCaptureOn() { return TheCapture().installed; }

// This is the live list, not a copy: it grows while the capture is on, and the next begin empties
// it.
const std::vector<RecordedCanvasCall>& LiveCanvasCalls() { return TheCapture().calls; }

std::string LiveInstanceName(const render::SpriteInstance& instance) {
    const auto& names = TheCapture().names;
    if (const auto it = names.find(&instance); it != names.end()) {
        return it->second;
    }
    return instance.name;
}

gui_canvas::TextRendererState SnapshotTextLayout(std::int32_t slot) {
    const gui_canvas::TextLayout* layout = render::LiveCanvas::TextLayoutAt(slot);
    return layout != nullptr ? layout->Settings() : gui_canvas::TextRendererState{};
}

// Counts sprites, not references: two surplus references to one sprite add 1. Every recorded
// sprite is read here, so it must still exist.
std::int32_t CountLeakedSpriteReferences() {
    std::map<const render::Sprite*, std::int32_t> baseline;
    for (const auto& [sprite, count] : TheCapture().references) {
        // emplace keeps the first entry of a sprite. Three creations that saw counts 5, 6 and 7
        // leave a baseline of 4, the count before the first; if one instance still holds its
        // reference, 5 differs from 4 and the sprite is counted.
        baseline.emplace(sprite, count - 1);
    }
    std::int32_t leaked = 0;
    for (const auto& [sprite, count] : baseline) {
        if (sprite->ref_count != count) {
            ++leaked;
        }
    }
    return leaked;
}

}  // namespace tdm::test
