#include "JavascriptEngine.hpp"

#include "Model/Journal.hpp"

namespace JS {

namespace {

const char* TypeName(Value::ValueType type) {
    switch (type) {
    case Value::DEFAULT:
        return "DEFAULT";
    case Value::BOOL:
        return "BOOL";
    case Value::INTEGER:
        return "INTEGER";
    case Value::UINTEGER:
        return "UINTEGER";
    case Value::DOUBLE:
        return "DOUBLE";
    case Value::STRING:
        return "STRING";
    }
    return "?";
}

const GS::UniString& EmptyText() {
    static const GS::UniString* empty = new GS::UniString();
    return *empty;
}

} // namespace

Base::~Base() = default;

// Whether the host converts between types is undocumented: reading another type is the caller's fault.
bool Value::Holds(ValueType wanted, const char* getter) const {
    if (type == wanted)
        return true;
    Model::Journal::RecordViolation(std::string("JS::Value::") + getter,
                                    std::string("read a ") + TypeName(type) + " value as " + TypeName(wanted));
    return false;
}

bool Value::GetBool() const {
    return Holds(BOOL, "GetBool") && flag;
}
Int32 Value::GetInteger() const {
    return Holds(INTEGER, "GetInteger") ? integer : 0;
}
UInt32 Value::GetUInteger() const {
    return Holds(UINTEGER, "GetUInteger") ? unsignedInteger : 0;
}
double Value::GetDouble() const {
    return Holds(DOUBLE, "GetDouble") ? real : 0.0;
}
const GS::UniString& Value::GetString() const {
    return Holds(STRING, "GetString") ? text : EmptyText();
}

GS::Ref<Base> Object::CalledFromJSSide(const GS::UniString& functionName, GS::Ref<Base> parameters) const {
    const GS::Ref<Base>* item = items.GetPtr(functionName);
    GS::Ref<Function> function = item != nullptr ? GS::DynamicCast<Function>(*item) : GS::Ref<Function>();
    if (function == nullptr)
        return GS::Ref<Base>();
    return function->Call(std::move(parameters));
}

} // namespace JS
