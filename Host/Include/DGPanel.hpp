#pragma once

#include "GSGuid.hpp"
#include "RS.hpp"
#include "UniString.hpp"

namespace DG {

class Panel;
class PanelState;
struct PanelAccess;

class PanelCloseRequestEvent {
public:
    explicit PanelCloseRequestEvent(Panel* source) : source(source) {}
    Panel* GetSource() const { return source; }

private:
    Panel* source;
};

class PanelResizeEvent {
public:
    PanelResizeEvent(Panel* source, short horizontalChange, short verticalChange)
        : source(source), horizontalChange(horizontalChange), verticalChange(verticalChange) {}
    Panel* GetSource() const { return source; }
    short GetHorizontalChange() const { return horizontalChange; }
    short GetVerticalChange() const { return verticalChange; }

private:
    Panel* source;
    short horizontalChange;
    short verticalChange;
};

class PanelOpenEvent {
public:
    explicit PanelOpenEvent(Panel* source) : source(source) {}
    Panel* GetSource() const { return source; }

private:
    Panel* source;
};

class PanelObserver {
public:
    virtual ~PanelObserver();
    // The panel was shown while hidden.
    virtual void PanelOpened(const PanelOpenEvent& ev);
    // The user asked to close the panel; set *accepted to let it close.
    virtual void PanelCloseRequested(const PanelCloseRequestEvent& ev, bool* accepted);
    virtual void PanelResized(const PanelResizeEvent& ev);
};

// A window built from a dialog resource: its size, title and items.
class Panel {
public:
    virtual ~Panel();
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    void Attach(PanelObserver& observer);
    void Detach(PanelObserver& observer);

    void SetTitle(const GS::UniString& title);
    GS::UniString GetTitle() const;
    short GetWidth() const;
    short GetHeight() const;
    short GetItemCount() const;

    void DisableItems();
    void EnableItems();
    // Brackets a series of item moves and resizes.
    void BeginMoveResizeItems();
    void EndMoveResizeItems();

protected:
    // Throws GS::GSException when the dialog resource cannot be found.
    Panel(GSResModule resModule, short resId, const GS::Guid& guid);

private:
    friend struct PanelAccess;
    PanelState* state;
};

} // namespace DG
