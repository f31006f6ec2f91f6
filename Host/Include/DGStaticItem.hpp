/*
 * Gives text items public access to the protected text calls of Item.
 */
#pragma once

#include "DGItem.hpp"

namespace DG {

class StaticText : public Item {
public:
    void SetText(const GS::UniString& text) { SetItemText(text); }
    GS::UniString GetText() const { return GetItemText(); }

protected:
    // Protected, so a derived class must supply the resource kind.
    StaticText(const Panel& panel, short item, const char* kind) : Item(panel, item, kind) {}
};

class LeftText : public StaticText {
public:
    LeftText(const Panel& panel, short item) : StaticText(panel, item, "LeftText") {}
};

} // namespace DG
