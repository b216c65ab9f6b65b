/*
 * Passes widget calls on to a group's children, in the order AddChild appended them. The child
 * list is the state the methods share, and an empty list makes the forwarding loops do nothing.
 * Position, visibility and redraw requests are not recorded here.
 */
#include "ui/containers/GuiDefine.h"

#include "foundation/Counter.h"
#include "ui/UiCounters.h"

namespace tdm::ui {
namespace {

// Shared by all defines and bumped on destruction too, so it measures activity, not how many
// containers are alive.
foundation::Counter gContainers(kCounterGuiContainers);

}  // namespace

GuiDefine::GuiDefine(std::string_view define_name) {
    gContainers.Bump();
    kind = kKindDefine;
    name = std::string(define_name);
}

GuiDefine::~GuiDefine() { gContainers.Bump(); }

// Later children draw after earlier ones, so insertion order decides overlap.
void GuiDefine::Draw() {
    gContainers.Bump();
    for (GuiWidget* child : children) {
        child->Draw();
    }
}

void GuiDefine::Refresh() {
    gContainers.Bump();
    RefreshChildren(children);
}

void GuiDefine::SetVisible(bool on) {
    gContainers.Bump();
    for (GuiWidget* child : children) {
        child->SetVisible(on);
    }
}

bool GuiDefine::MouseEvent(std::int32_t x, std::int32_t y, std::int32_t state) {
    gContainers.Bump();
    return FirstMouseEvent(children, x, y, state);
}

void GuiDefine::Tick(float dt) {
    gContainers.Bump();
    for (GuiWidget* child : children) {
        child->Tick(dt);
    }
}

// A group under two parents has one set of children, so the origin passed last decides their
// place.
void GuiDefine::SetParentOrigin(std::int32_t x, std::int32_t y) {
    gContainers.Bump();
    for (GuiWidget* child : children) {
        child->SetParentOrigin(x, y);
    }
}

void GuiDefine::MoveBy(std::int32_t dx, std::int32_t dy) {
    gContainers.Bump();
    for (GuiWidget* child : children) {
        child->MoveBy(dx, dy);
    }
}

void GuiDefine::Invalidate() {
    gContainers.Bump();
    for (GuiWidget* child : children) {
        child->Invalidate();
    }
}

// The pointer must not be null, since the loops dereference it unchecked.
void GuiDefine::AddChild(GuiWidget* child) {
    gContainers.Bump();
    children.push_back(child);
}

void GuiDefine::Prepare(GuiHost* host) {
    gContainers.Bump();
    for (GuiWidget* child : children) {
        child->Prepare(host);
    }
}

void GuiDefine::ReceiveValue(std::int32_t value) {
    gContainers.Bump();
    for (GuiWidget* child : children) {
        child->ReceiveValue(value);
    }
}

}  // namespace tdm::ui
