// A full-screen picture of the pack's screens (kind 16): loaded when the
// widget is shown, freed when it is hidden, so a screen of many backgrounds
// keeps one loaded. It covers the screen's 800 x 600 area whatever the
// widget's rectangle.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "image/Image.h"
#include "ui/widgets/GuiWidget.h"

namespace tdm::ui {

class GuiTgaData : public GuiWidget {
public:
    using GuiWidget::GuiWidget;

    render::ImageHolder image;  // present only while visible
    std::string name;           // the file name below data\screens
};

class GuiTga final : public GuiLeaf<GuiTgaData> {
public:
    GuiTga(const foundation::Rect& rectangle, std::string_view file_name);
    // Hides a widget that is visible or still holds its picture.
    ~GuiTga() override;

    // Draws the picture when one is loaded (every call).
    void Draw() override;
    // Shown: loads "data\screens\<name>" (a converted picture that is missing
    // ends the program) and builds its palette for the renderer's pixel
    // format; hidden: frees it.
    void SetVisible(bool on) override;
    const char* ClassName() const override { return "GuiTga"; }
};

}  // namespace tdm::ui
