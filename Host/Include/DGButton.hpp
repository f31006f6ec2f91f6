/*
 * Delivers button clicks to observers: a handler derives from ButtonItemObserver, is attached to a
 * ButtonItem and reads the clicked item from the event.
 */
#pragma once

#include "DGItem.hpp"

#include <vector>

namespace DG {

class ButtonItem;

class ButtonClickEvent {
public:
    explicit ButtonClickEvent(ButtonItem* source) : source(source) {}
    ButtonItem* GetSource() const { return source; }

private:
    ButtonItem* source;
};

class ButtonItemObserver {
public:
    virtual ~ButtonItemObserver();
    virtual void ButtonClicked(const ButtonClickEvent& ev);
};

class ButtonItem : public Item {
public:
    void Attach(ButtonItemObserver& observer);
    void Detach(ButtonItemObserver& observer);

protected:
    ButtonItem(const Panel& panel, short item, const char* kind) : Item(panel, item, kind) {}

private:
    // Friendship is not inherited, so the grant in Item does not cover this list.
    friend struct ItemAccess;
    // Plain pointers that own nothing; an observer must outlive its entry here.
    std::vector<ButtonItemObserver*> observers;
};

class Button : public ButtonItem {
public:
    Button(const Panel& panel, short item) : ButtonItem(panel, item, "Button") {}
    void SetText(const GS::UniString& text) { SetItemText(text); }
    GS::UniString GetText() const { return GetItemText(); }
};

} // namespace DG
