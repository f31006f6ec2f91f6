#pragma once

#include "DGPanel.hpp"

// Show a modeless window above all others.
constexpr short DG_TOP = -32768;

namespace DG {

class Dialog : public Panel {
protected:
    using Panel::Panel;
};

class ModelessBase : public Dialog {
public:
    void Show(short refDialId = DG_TOP);
    void Hide();
    bool IsVisible() const;
    // Events (clicks, close requests, resizing) reach the observers only between these two.
    void BeginEventProcessing();
    void EndEventProcessing();

protected:
    using Dialog::Dialog;
};

class Palette : public ModelessBase {
public:
    Palette(GSResModule resModule, short resId, GSResModule dialIconResModule, const GS::Guid& guid);
};

} // namespace DG
