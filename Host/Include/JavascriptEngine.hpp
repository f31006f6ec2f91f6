/*
 * Models the values, functions, objects and arrays exchanged with a page's JavaScript. They share
 * the base class Base and are held through GS::Ref<Base>, so objects and arrays can nest. An
 * add-on fills an Object with named Function items and hands it to
 * DG::Browser::RegisterAsynchJSObject; a Function's callback takes one Base argument and returns
 * one Base result.
 */
#pragma once

#include "Array.hpp"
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

// The type tag tells which field holds the content; the other fields keep their defaults.
class Value : public Base {
public:
    enum Type { UNDEFINED, BOOL, INTEGER, DOUBLE, STRING };

    Value() = default;
    Value(const GS::UniString& text) : type(STRING), text(text) {}
    // Without this overload a string literal would convert to bool rather than to UniString, as
    // built-in conversions win.
    Value(const char* text) : type(STRING), text(text, CC_UTF8) {}
    Value(int number) : type(INTEGER), integer(number) {}
    // An unsigned 32-bit argument matches several number constructors equally well and does not
    // compile without a cast.
    Value(Int64 number) : type(INTEGER), integer(number) {}
    Value(double number) : type(DOUBLE), real(number) {}
    Value(bool flag) : type(BOOL), flag(flag) {}

    Type GetType() const { return type; }
    const GS::UniString& GetString() const { return text; }
    // A DOUBLE is cut toward zero, so 2.9 gives 2 and -2.9 gives -2; it must fit in Int64. Strings
    // are not parsed: they give 0.
    Int64 GetInteger() const { return type == DOUBLE ? static_cast<Int64>(real) : integer; }
    double GetDouble() const { return type == INTEGER ? static_cast<double>(integer) : real; }
    // Reads the flag without converting, so an INTEGER 1 gives false.
    bool GetBool() const { return flag; }

private:
    Type type = UNDEFINED;
    GS::UniString text;
    Int64 integer = 0;
    double real = 0.0;
    bool flag = false;
};

class Function : public Base {
public:
    using Callback = std::function<GS::Ref<Base>(GS::Ref<Base>)>;

    Function(const GS::UniString& name, Callback callback) : name(name), callback(std::move(callback)) {}

    const GS::UniString& GetName() const { return name; }
    // An empty callback throws std::bad_function_call, which is not a GSException.
    GS::Ref<Base> Call(GS::Ref<Base> argument) const { return callback(std::move(argument)); }

private:
    GS::UniString name;
    Callback callback;
};

// Named items kept in the order they were added; functions are items under their names.
class Object : public Base {
public:
    struct Item {
        GS::UniString name;
        GS::Ref<Base> value;
    };

    Object() = default;
    explicit Object(const GS::UniString& name) : name(name) {}

    const GS::UniString& GetName() const { return name; }

    // Adds an item; an existing item of the same name is replaced in its place.
    void AddItem(const GS::UniString& itemName, GS::Ref<Base> value);
    void AddItem(const GS::UniString& itemName, Base* value) { AddItem(itemName, GS::Ref<Base>(value)); }
    void AddItem(GS::Ref<Function> function);
    void AddItem(Function* function) { AddItem(GS::Ref<Function>(function)); }

    const GS::Array<Item>& GetItems() const { return items; }
    GS::Ref<Base> GetItem(const GS::UniString& itemName) const;
    GS::Ref<Function> GetFunction(const GS::UniString& itemName) const;

private:
    GS::UniString name;
    GS::Array<Item> items;
};

// Items are kept by position and duplicates stay, unlike the named items of Object.
class Array : public Base {
public:
    void AddItem(GS::Ref<Base> value) { items.Push(std::move(value)); }
    void AddItem(Base* value) { items.Push(GS::Ref<Base>(value)); }
    const GS::Array<GS::Ref<Base>>& GetItemArray() const { return items; }
    USize GetSize() const { return items.GetSize(); }

private:
    // The GS:: prefix is needed, since a bare Array means this class here.
    GS::Array<GS::Ref<Base>> items;
};

} // namespace JS
