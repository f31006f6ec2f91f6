/*
 * Stores a script object's items as a list searched from the start by name. Adding under a name
 * already there replaces the value in place, so names stay unique.
 */
#include "JavascriptEngine.hpp"

namespace JS {

Base::~Base() = default;

void Object::AddItem(const GS::UniString& itemName, GS::Ref<Base> value) {
    for (auto& item : items) {
        if (item.name == itemName) {
            item.value = std::move(value);
            return;
        }
    }
    items.Push(Item{itemName, std::move(value)});
}

void Object::AddItem(GS::Ref<Function> function) {
    GS::UniString functionName = function->GetName();
    AddItem(functionName, GS::Ref<Base>(function));
}

GS::Ref<Base> Object::GetItem(const GS::UniString& itemName) const {
    for (const auto& item : items)
        if (item.name == itemName)
            return item.value;
    return GS::Ref<Base>();
}

// The cast gives a function only when the item found is one.
GS::Ref<Function> Object::GetFunction(const GS::UniString& itemName) const {
    return GS::DynamicCast<Function>(GetItem(itemName));
}

} // namespace JS
