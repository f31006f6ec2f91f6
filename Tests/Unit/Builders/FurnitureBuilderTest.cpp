#include "BuilderTest.hpp"

#include "Builders/FurnitureBuilder.hpp"

#include <cstring>
#include <vector>

namespace {

using namespace BuilderTests;
using Tavro::Builders::FurnitureBuilder;
using FurnitureBuilderTest = BuilderTest;

struct Param {
    const char* name;
    API_AddParID type;
};

// A parameter handle of the records, each with the real value -1; extraBytes makes its size no
// multiple of a record.
API_AddParType** ParamHandle(const std::vector<Param>& params, Int32 extraBytes = 0) {
    const Int32 size = static_cast<Int32>(params.size() * sizeof(API_AddParType)) + extraBytes;
    auto** handle = reinterpret_cast<API_AddParType**>(BMAllocateHandle(size, ALLOCATE_CLEAR, 0));
    for (std::size_t i = 0; i < params.size(); ++i) {
        API_AddParType& record = (*handle)[i];
        std::strncpy(record.name, params[i].name, sizeof record.name);
        record.typeID = params[i].type;
        record.value.real = -1.0;
    }
    return handle;
}

TEST_F(FurnitureBuilderTest, SetParamByNameSetsTheFirstLengthOrRealParameterOfThatName) {
    struct Case {
        const char* what;
        std::vector<Param> params;
        Int32 extraBytes;
        GSErrCode code;
        int setIndex; // -1: none
    };
    const std::string full(API_NameLen, 'A'); // fills the name field, no terminator
    const std::vector<Case> cases = {
        {"length", {{"B", APIParT_Length}, {"A", APIParT_Length}}, 0, NoError, 1},
        {"real number", {{"A", APIParT_RealNum}}, 0, NoError, 0},
        {"other type passed over",
         {{"A", APIParT_Integer}, {"A", APIParT_Angle}, {"A", APIParT_RealNum}},
         0,
         NoError,
         2},
        {"only other types", {{"A", APIParT_Integer}, {"B", APIParT_Length}}, 0, APIERR_BADPARS, -1},
        {"name compared exactly", {{"a", APIParT_Length}, {"AA", APIParT_Length}}, 0, APIERR_BADPARS, -1},
        {"empty list", {}, 0, APIERR_BADPARS, -1},
        {"part of a record is no record", {{"B", APIParT_Length}}, 1599, APIERR_BADPARS, -1},
        {"unterminated name read within its field", {{full.c_str(), APIParT_Length}}, 0, APIERR_BADPARS, -1},
    };
    for (const Case& c : cases) {
        API_AddParType** handle = ParamHandle(c.params, c.extraBytes);
        EXPECT_EQ(FurnitureBuilder::SetParamByName(handle, "A", 0.6), c.code) << c.what;
        for (std::size_t i = 0; i < c.params.size(); ++i)
            EXPECT_EQ((*handle)[i].value.real, static_cast<int>(i) == c.setIndex ? 0.6 : -1.0)
                << c.what << " " << i;
        GSHandle h = reinterpret_cast<GSHandle>(handle);
        BMKillHandle(&h);
    }
    // The unterminated name, full length, matches.
    API_AddParType** handle = ParamHandle({{full.c_str(), APIParT_Length}});
    EXPECT_EQ(FurnitureBuilder::SetParamByName(handle, GS::UniString(full.c_str()), 2.0), NoError);
    GSHandle h = reinterpret_cast<GSHandle>(handle);
    BMKillHandle(&h);
    EXPECT_EQ(FurnitureBuilder::SetParamByName(nullptr, "A", 1.0), APIERR_NOTFOUND);
}

} // namespace
