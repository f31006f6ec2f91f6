#include "BuilderTest.hpp"

namespace {

using namespace BuilderTests;
using Tavro::Builders::PropertySetter;
using ::testing::Contains;
using ::testing::HasSubstr;
using PropertySetterTest = BuilderTest;

GS::UniString PositionText(const API_Guid& wall) {
    for (const API_PropertyDefinition& definition : HostDriver::BuiltInPropertyDefinitions()) {
        if (definition.name != "Position")
            continue;
        API_Property property {};
        EXPECT_EQ(ACAPI_Element_GetPropertyValue(wall, definition.guid, property), NoError);
        GS::UniString text;
        EXPECT_EQ(ACAPI_Property_GetPropertyValueString(property, &text), NoError);
        return text;
    }
    return "(no Position)";
}

// Changes the built-in "Position" definition of the open project.
void ChangePosition(const std::function<void(API_PropertyDefinition&)>& change) {
    // The change is made on a copy of the list, so it takes effect only when the whole list is
    // handed back to the host.
    std::vector<API_PropertyDefinition> definitions = HostDriver::BuiltInPropertyDefinitions();
    for (API_PropertyDefinition& definition : definitions)
        if (definition.name == "Position")
            change(definition);
    HostDriver::SetBuiltInPropertyDefinitions(definitions);
}

// The setter changes the project and therefore runs inside an undoable command, which passes its
// error code through to the test.
GSErrCode SetExterior(const API_Guid& wall) {
    return ACAPI_CallUndoableCommand("Position", [&] { return PropertySetter::SetPositionToExterior(wall); });
}

// Either text is enough to find the value, and its case does not matter: the second case matches
// only by the non-localised "exterior", the third only by the displayed "EXTERIOR". What the wall
// shows afterwards is the display text, in the project's language.
TEST_F(PropertySetterTest, SetsTheExteriorValueByItsDisplayOrItsNonLocalisedText) {
    struct Case {
        const char* name;
        std::function<void(API_PropertyDefinition&)> change;
        const char* shown;
    };
    const Case cases[] = {
        {"as seeded", [](API_PropertyDefinition&) {}, "Exterior"},
        {"localised, non-localised \"exterior\"",
         [](API_PropertyDefinition& d) {
             for (API_SingleEnumerationVariant& value : d.possibleEnumValues) {
                 if (value.displayVariant.uniStringValue == "Exterior") {
                     // The expected text further down is this word in UTF-8. It is split after
                     // \x9f because the "e" that follows is also a hex digit and would be read as
                     // part of the escape.
                     value.displayVariant.uniStringValue = GS::UniString(u"Au\u00dfen");
                     value.nonLocalizedValue = GS::UniString("exterior");
                 } else {
                     value.displayVariant.uniStringValue = "Innen";
                 }
             }
         },
         "Au\xc3\x9f"
         "en"},
        {"upper-case display, no non-localised text",
         [](API_PropertyDefinition& d) {
             for (API_SingleEnumerationVariant& value : d.possibleEnumValues) {
                 if (value.displayVariant.uniStringValue == "Exterior")
                     value.displayVariant.uniStringValue = "EXTERIOR";
                 // An empty optional, not an empty string: the value has no non-localised text at
                 // all, which leaves the display text as the only way to match.
                 value.nonLocalizedValue = GS::Optional<GS::UniString>();
             }
         },
         "EXTERIOR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostDriver::ResetModel();
        // Without this the definition found in the previous case would still be used and the
        // changed texts would never be read.
        PropertySetter::InvalidateCache();
        ChangePosition(c.change);
        const API_Guid wall = HostDriver::AddElement(API_WallID);
        EXPECT_EQ(SetExterior(wall), NoError);
        EXPECT_EQ(PositionText(wall).ToCStr(0, MaxUSize, CC_UTF8).Get(), std::string(c.shown));
    }
}

TEST_F(PropertySetterTest, AMissingDefinitionIsAskedForAgainAtTheNextWall) {
    std::vector<API_PropertyDefinition> others;
    for (const API_PropertyDefinition& definition : HostDriver::BuiltInPropertyDefinitions())
        if (definition.name != "Position")
            others.push_back(definition);
    HostDriver::SetBuiltInPropertyDefinitions(others);
    const API_Guid wall = HostDriver::AddElement(API_WallID);

    EXPECT_EQ(SetExterior(wall), APIERR_GENERAL);
    EXPECT_EQ(SetExterior(wall), APIERR_GENERAL);
    // A failed lookup is not remembered: two walls cause two calls and two warnings. A definition
    // that appears later is therefore found without invalidating anything.
    EXPECT_EQ(HostDriver::CallCount("ACAPI_Element_GetPropertyDefinitions"), 2);
    EXPECT_EQ(
        LinesWith("[WARNING] PropertySetter: Position property not found in built-in properties").size(), 2u);
}

TEST_F(PropertySetterTest, AFoundDefinitionIsKeptUntilInvalidated) {
    const API_Guid first = HostDriver::AddElement(API_WallID);
    const API_Guid second = HostDriver::AddElement(API_WallID);
    EXPECT_EQ(SetExterior(first), NoError);
    EXPECT_EQ(SetExterior(second), NoError);
    // Two walls share one lookup. The next count rises to 2 only because InvalidateCache was
    // called in between.
    EXPECT_EQ(HostDriver::CallCount("ACAPI_Element_GetPropertyDefinitions"), 1);
    PropertySetter::InvalidateCache();
    EXPECT_EQ(SetExterior(second), NoError);
    EXPECT_EQ(HostDriver::CallCount("ACAPI_Element_GetPropertyDefinitions"), 2);
}

TEST_F(PropertySetterTest, RefusalsAreWarningsWithTheirCode) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        GSErrCode code;
        const char* warning;
    };
    const Case cases[] = {
        {"not a single choice",
         [] {
             ChangePosition(
                 [](API_PropertyDefinition& d) { d.collectionType = API_PropertySingleCollectionType; });
         },
         APIERR_GENERAL, "Position property is not a single choice enumeration (type: 1)"},
        {"no Exterior value",
         [] {
             ChangePosition([](API_PropertyDefinition& d) {
                 for (API_SingleEnumerationVariant& value : d.possibleEnumValues) {
                     value.displayVariant.uniStringValue = "Other";
                     value.nonLocalizedValue = GS::UniString("other");
                 }
             });
         },
         APIERR_GENERAL, "Exterior enumeration value not found in Position property"},
        {"definitions refused",
         [] { HostDriver::FailNthCall("ACAPI_Element_GetPropertyDefinitions", 1, APIERR_BADID); },
         APIERR_BADID, "Failed to get property definitions: -2130313115"},
        {"value refused", [] { HostDriver::FailNthCall("ACAPI_Element_GetPropertyValue", 1, APIERR_BADID); },
         APIERR_BADID, "Failed to get Position property value: -2130313115"},
        {"set refused", [] { HostDriver::FailNthCall("ACAPI_Element_SetProperty", 1, APIERR_BADPARS); },
         APIERR_BADPARS, "Failed to set Position property: -2130313112"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostDriver::ResetHost();
        PropertySetter::InvalidateCache();
        c.arrange();
        const API_Guid wall = HostDriver::AddElement(API_WallID);
        EXPECT_EQ(SetExterior(wall), c.code);
        EXPECT_THAT(ReportTexts(),
                    Contains(HasSubstr(std::string("[WARNING] PropertySetter: ") + c.warning)));
        EXPECT_THAT(HostDriver::UndoSteps().back().changed, ::testing::IsEmpty());
    }
}

} // namespace
