#pragma once

#include "DGItem.hpp"
#include "JavascriptEngine.hpp"

namespace DG {

// The embedded web browser item.
class Browser : public Item {
public:
    Browser(const Panel& panel, short item) : Item(panel, item, "Browser") {}

    void LoadURL(const GS::UniString& url);
    GS::UniString GetURL() const;
    // Runs a script in the page; throws GS::GSException with the page's message when it fails.
    void ExecuteJS(const GS::UniString& script);
    // Makes the object's functions callable from the page (each call answers through a Promise);
    // the browser keeps the object.
    bool RegisterAsynchJSObject(JS::Object* object);
};

} // namespace DG
