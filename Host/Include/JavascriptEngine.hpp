#pragma once

#include "Array.hpp"
#include "HashTable.hpp"
#include "Ref.hpp"
#include "UniString.hpp"

#include <functional>
#include <utility>

namespace JS {

// A JavaScript value handed between the page and the add-on.
class Base {
public:
    virtual ~Base();
};

// A single value. A getter of another type than the value's answers that type's zero value (and
// the stand-in records a violation): callers test GetType first.
class Value : public Base {
public:
    enum ValueType { DEFAULT = 0, BOOL, INTEGER, UINTEGER, DOUBLE, STRING };

    Value() = default; // DEFAULT: the page's null
    Value(bool flag) : type(BOOL), flag(flag) {}
    Value(Int32 number) : type(INTEGER), integer(number) {}
    Value(UInt32 number) : type(UINTEGER), unsignedInteger(number) {}
    Value(double number) : type(DOUBLE), real(number) {}
    Value(const GS::UniString& text) : type(STRING), text(text) {}
    Value(const char* text) : type(STRING), text(text, CC_UTF8) {}

    ValueType GetType() const { return type; }
    bool IsNull() const { return type == DEFAULT; }
    bool GetBool() const;
    Int32 GetInteger() const;
    UInt32 GetUInteger() const;
    double GetDouble() const;
    const GS::UniString& GetString() const;

private:
    bool Holds(ValueType wanted, const char* getter) const;

    ValueType type = DEFAULT;
    bool flag = false;
    Int32 integer = 0;
    UInt32 unsignedInteger = 0;
    double real = 0.0;
    GS::UniString text;
};

class Object;

// A function the page can call with one argument; its answer goes back to the page.
class Function : public Base {
public:
    Function() = default;
    explicit Function(const GS::UniString& name) : name(name) {}
    Function(const GS::UniString& name, const std::function<GS::Ref<Base>(GS::Ref<Base>)>& callBack)
        : name(name), callBack(callBack) {}

    const GS::UniString& GetName() const { return name; }

private:
    friend class Object;
    // A function without a callback answers nothing (the page's undefined).
    GS::Ref<Base> Call(GS::Ref<Base> parameters) const { return callBack ? callBack(std::move(parameters)) : nullptr; }

    GS::UniString name;
    std::function<GS::Ref<Base>(GS::Ref<Base>)> callBack;
};

// Named items in a hash table (no insertion order); functions are items under their names.
class Object : public Base {
public:
    Object() = default;
    explicit Object(const GS::UniString& name) : name(name) {}

    const GS::UniString& GetName() const { return name; }

    // Adds an item; an existing item of the same name is replaced.
    void AddItem(const GS::UniString& itemName, GS::Ref<Base> item) { items.Put(itemName, std::move(item)); }
    void AddItem(GS::Ref<Function> function) { AddItem(function->GetName(), GS::Ref<Base>(function)); }
    const GS::HashTable<GS::UniString, GS::Ref<Base>>& GetItemTable() const { return items; }

    // Calls the function item of that name as the page does; nothing when there is none.
    GS::Ref<Base> CalledFromJSSide(const GS::UniString& functionName, GS::Ref<Base> parameters) const;

private:
    GS::UniString name;
    GS::HashTable<GS::UniString, GS::Ref<Base>> items;
};

class Array : public Base {
public:
    void AddItem(GS::Ref<Base> item) { items.Push(std::move(item)); }
    const GS::Array<GS::Ref<Base>>& GetItemArray() const { return items; }

private:
    // The GS:: prefix is needed, since a bare Array means this class here.
    GS::Array<GS::Ref<Base>> items;
};

} // namespace JS
