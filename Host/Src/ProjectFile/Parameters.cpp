// Parameters of library parts and placed parts in the project file.

#include "ElementCodecs.hpp"
#include "NamedValues.hpp"

#include <cstring>

namespace ProjectFile {

namespace {

// Parameter types by their names in the file; a number, a text or a truth value alone is of the
// first three.
const Named<API_AddParID> kParameterTypes[] = {
    {"real", APIParT_RealNum},        {"text", APIParT_CString},        {"boolean", APIParT_Boolean},
    {"integer", APIParT_Integer},     {"length", APIParT_Length},       {"angle", APIParT_Angle},
    {"lightSwitch", APIParT_LightSw}, {"colorRGB", APIParT_ColRGB},     {"intensity", APIParT_Intens},
    {"lineType", APIParT_LineTyp},    {"material", APIParT_Mater},      {"fillPattern", APIParT_FillPat},
    {"penColor", APIParT_PenCol},     {"separator", APIParT_Separator}, {"title", APIParT_Title},
};

// The reader and the writer both ask this, so "value" is neither required nor written for these
// two types.
bool HasNoValue(API_AddParID type) {
    return type == APIParT_Separator || type == APIParT_Title;
}

// The type decides which field of the value is used, so typeID must be set before the call. Text
// goes into uStr; a truth value becomes 1.0 or 0.0 in real; the rest, whole-number types such as
// "integer" and "penColor" included, are also held in real.
void SetParameterValue(API_AddParType& parameter, const Node& value) {
    if (parameter.typeID == APIParT_CString) {
        GS::UniString text = value.UniText();
        // The buffer has API_UniLongNameLen places and one is for the closing zero, so longer text
        // is refused rather than cut.
        if (text.GetLength() + 1 > API_UniLongNameLen)
            value.Fail("a text parameter holds " + std::to_string(API_UniLongNameLen - 1) +
                       " characters at most");
        Model::SetRecordText(parameter.value.uStr, API_UniLongNameLen, text);
    } else if (parameter.typeID == APIParT_Boolean) {
        parameter.value.real = value.Bool() ? 1.0 : 0.0;
    } else {
        parameter.value.real = value.Number();
    }
}

// Must pick the same field for a type as SetParameterValue does.
void WriteParameterValue(Writer& writer, const API_AddParType& parameter) {
    if (parameter.typeID == APIParT_CString)
        Text(writer, Model::RecordText(parameter.value.uStr, API_UniLongNameLen));
    else if (parameter.typeID == APIParT_Boolean)
        writer.Bool(parameter.value.real != 0.0);
    else
        Number(writer, parameter.value.real);
}

} // namespace

// {"A": 1.2, "label": "x", "on": true, "width": {"type": "length", "value": 0.9}}
std::vector<API_AddParType> ReadParameters(const Node& node) {
    std::vector<API_AddParType> parameters;
    ObjectReader members(node);
    for (const auto& [name, value] : members.All()) {
        API_AddParType parameter;
        // Zeroes the whole record: members not set below have a known value, and the name copied
        // without its end is closed by the zeros after it.
        std::memset(static_cast<void*>(&parameter), 0, sizeof parameter);
        // The limit is in bytes of UTF-8, so a letter such as "ü" counts as two. The + 1 keeps the
        // last byte zero.
        if (name.empty() || name.size() + 1 > sizeof parameter.name)
            node.Fail("a parameter's name has 1 to " + std::to_string(sizeof parameter.name - 1) + " bytes");
        std::memcpy(parameter.name, name.data(), name.size());
        // Indices follow the order of the members in the file and start at 1.
        parameter.index = static_cast<short>(parameters.size() + 1);
        if (value.value.IsObject()) {
            ObjectReader typed(value);
            Node typeNode = typed.Required("type");
            std::string typeName = typeNode.Text();
            std::optional<API_AddParID> type = ValueNamed(typeName, kParameterTypes);
            if (!type)
                typeNode.Fail("unknown parameter type \"" + typeName + "\"");
            parameter.typeID = *type;
            if (!HasNoValue(parameter.typeID))
                SetParameterValue(parameter, typed.Required("value"));
            typed.Finish();
        } else {
            // A bare value tells its type by its JSON kind: "x" is text, true is boolean, and 1.2
            // is a real number. What is neither string nor truth value goes on to Number().
            parameter.typeID = value.value.IsString() ? APIParT_CString
                               : value.value.IsBool() ? APIParT_Boolean
                                                      : APIParT_RealNum;
            SetParameterValue(parameter, value);
        }
        parameters.push_back(parameter);
    }
    return parameters;
}

void WriteParameters(Writer& writer, const std::vector<API_AddParType>& parameters) {
    Key(writer, "parameters");
    writer.StartObject();
    for (const API_AddParType& parameter : parameters) {
        // The length is bounded by the field, so a name that fills it without a closing zero is
        // still read within it.
        std::string name(parameter.name, strnlen(parameter.name, sizeof parameter.name));
        Text(writer, name);
        API_AddParID type = parameter.typeID;
        // These are the three types ReadParameters infers from a bare value, so nothing is lost
        // without "type". Others need the object form: a length of 0.9 written bare would come
        // back as a real number.
        if (type == APIParT_RealNum || type == APIParT_CString || type == APIParT_Boolean) {
            WriteParameterValue(writer, parameter);
            continue;
        }
        writer.StartObject();
        Key(writer, "type");
        // A type missing from the table is written as "real" with its number, and reads back as
        // APIParT_RealNum.
        Text(writer, NameOf(type, kParameterTypes, "real"));
        if (!HasNoValue(type)) {
            Key(writer, "value");
            WriteParameterValue(writer, parameter);
        }
        writer.EndObject();
    }
    writer.EndObject();
}

} // namespace ProjectFile
