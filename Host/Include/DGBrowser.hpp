#pragma once

#include "DGItem.hpp"
#include "JavascriptEngine.hpp"

namespace DG {

// The embedded web browser item.
class Browser : public Item {
public:
    Browser(const Panel& panel, short item) : Item(panel, item, "Browser") {}

    void LoadURL(const GS::UniString& url);
    void LoadHTML(const GS::UniString& htmlStr);
    // Runs a script in the page; false when the page did not run it.
    bool ExecuteJS(const GS::UniString& jsCode);
    // Makes the object's functions callable from the page (each call answers through a Promise).
    bool RegisterAsynchJSObject(GS::Ref<JS::Object> obj);
    void UnregisterJSObject(const GS::UniString& name);
};

} // namespace DG
