#pragma once

#include "DGPanel.hpp"

namespace DG {

struct ItemAccess;

// A dialog item of a panel, found by its index in the panel's dialog resource.
class Item {
public:
    // Throws GS::IllegalArgumentException when the panel has no such item.
    Item(const Panel& panel, short item);
    virtual ~Item();
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    short GetId() const { return id; }
    Panel* GetPanel() const { return panel; }

    void Enable();
    void Disable();
    void SetStatus(bool enable);
    bool IsEnabled() const;

    void Move(short hDisp, short vDisp);
    void Resize(short hGrow, short vGrow);
    void MoveAndResize(short hDisp, short vDisp, short hGrow, short vGrow);
    short GetWidth() const;
    short GetHeight() const;

protected:
    // The item must be of the given kind of the dialog resource ("Button", "LeftText", "Browser").
    Item(const Panel& panel, short item, const char* kind);
    GS::UniString GetItemText() const;
    void SetItemText(const GS::UniString& text);

private:
    friend struct ItemAccess;
    Panel* panel;
    short id;
};

} // namespace DG
