#pragma once

#include "DGButton.hpp"
#include "DGPanel.hpp"
#include "JavascriptEngine.hpp"
#include "PageDriver.hpp"

#include <memory>
#include <string>
#include <vector>

namespace DG {

// The browser control behind a browser item.
struct BrowserState {
    std::shared_ptr<HostDriver::Page> page;
    GS::UniString url;
    std::vector<GS::Ref<JS::Object>> objects; // registered for the page, in order
};

struct ItemState {
    short id = 0;
    std::string kind;
    short left = 0;
    short top = 0;
    short width = 0;
    short height = 0;
    GS::UniString text;
    bool enabled = true;
    std::vector<Item*> objects; // the add-on's item objects on this item
    std::shared_ptr<BrowserState> browser;
};

// The host's side of a panel.
class PanelState {
public:
    Panel* panel = nullptr;
    GS::Guid guid;
    short resId = 0;
    GS::UniString title;
    short width = 0;
    short height = 0;
    bool growable = false;
    bool visible = false;
    bool processingEvents = false;
    int moveResizeDepth = 0;
    std::vector<ItemState> items;
    std::vector<PanelObserver*> observers;

    ItemState* FindItem(short id);
};

// Live panels, oldest first.
std::vector<PanelState*>& LivePanels();

struct PanelAccess {
    static PanelState& State(const Panel& panel) { return *panel.state; }
};

struct ItemAccess {
    static void Orphan(Item& item) { item.panel = nullptr; }
    static const std::vector<ButtonItemObserver*>& Observers(const ButtonItem& item) {
        return item.observers;
    }
};

// Enters a dialog-library call of the stand-in; throws GS::GSException when a fault is injected.
void EnterCall(const char* name);

} // namespace DG
