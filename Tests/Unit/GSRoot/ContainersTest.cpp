#include "Array.hpp"
#include "GSException.hpp"
#include "GSGuid.hpp"
#include "GSMemory.hpp"
#include "HashSet.hpp"
#include "HashTable.hpp"
#include "JavascriptEngine.hpp"
#include "Optional.hpp"
#include "Ref.hpp"

#include "HostDriver.hpp"

#include <gtest/gtest.h>

#include <exception>
#include <type_traits>

namespace {

TEST(Array, OutOfRangeAccessThrowsHostException) {
    GS::Array<int> a{1, 2, 3};
    a.Push(4);
    EXPECT_EQ(a.GetSize(), 4u);
    EXPECT_EQ(a.GetLast(), 4);
    // After Push the array holds four elements, so index 4 is the first one past the end. GetLast
    // on an empty array reports the same exception.
    EXPECT_THROW(a[4], GS::IndexOutOfRangeException);
    GS::Array<int> empty;
    EXPECT_THROW(empty.GetLast(), GS::IndexOutOfRangeException);
}

// The same 40 keys go in ascending into one table and descending into the other. Equal key lists
// then show that the order does not follow insertion, and the comparison with inserted shows it
// from the other side.
TEST(HashTable, IterationIsDeterministicButNotInsertionOrder) {
    GS::HashTable<GS::UniString, int> first, second;
    std::vector<GS::UniString> inserted;
    for (int i = 0; i < 40; ++i) {
        GS::UniString key = GS::UniString::Printf("key-%d", i);
        inserted.push_back(key);
        first.Add(key, i);
    }
    for (int i = 39; i >= 0; --i)
        second.Add(GS::UniString::Printf("key-%d", i), i);
    EXPECT_EQ(first.Keys(), second.Keys());
    EXPECT_NE(first.Keys(), inserted);
    // Add refuses a key that is present and keeps its value, here 3, whereas Put overwrites it.
    // Get on a missing key throws and does not hand back a default.
    EXPECT_FALSE(first.Add(GS::UniString("key-3"), 99));
    EXPECT_EQ(first.Get(GS::UniString("key-3")), 3);
    first.Put(GS::UniString("key-3"), 99);
    EXPECT_EQ(first[GS::UniString("key-3")], 99);
    EXPECT_TRUE(first.Delete(GS::UniString("key-3")));
    EXPECT_FALSE(first.ContainsKey(GS::UniString("key-3")));
    EXPECT_THROW(first.Get(GS::UniString("key-3")), GS::GSException);
    GS::HashSet<int> set;
    EXPECT_TRUE(set.Add(5));
    EXPECT_FALSE(set.Add(5));
    EXPECT_TRUE(set.Contains(5));
}

TEST(Guid, TextFormRoundTripsAndBadTextGivesNull) {
    GS::Guid guid("{B3C7E5F1-9A2D-4E6F-8B4C-1D7F6E3A9C2B}");
    EXPECT_EQ(guid.data1, 0xB3C7E5F1u);
    EXPECT_EQ(guid.data2, 0x9A2Du);
    EXPECT_EQ(guid.data4[0], 0x8Bu);
    EXPECT_EQ(guid.ToUniString(), GS::UniString("{B3C7E5F1-9A2D-4E6F-8B4C-1D7F6E3A9C2B}"));
    EXPECT_EQ(GS::Guid("b3c7e5f1-9a2d-4e6f-8b4c-1d7f6e3a9c2b"), guid);
    EXPECT_TRUE(GS::Guid("{B3C7E5F1-9A2D-4E6F-8B4C-1D7F6E3A9C2}").IsNull());
    EXPECT_TRUE(GS::Guid("not a guid").IsNull());
    // A fifth dash where a digit belongs: no identifier (it ran past the text before).
    EXPECT_TRUE(GS::Guid("{00000000-0000-0000-0000-00000000-0B1}").IsNull());
    EXPECT_NE(GS::Guid::Generate(), GS::Guid::Generate());
}

// A cast to the wrong type yields null, but dereferencing an empty Ref throws. An empty Optional
// throws the same exception type from Get.
TEST(Ref, DynamicCastAndNullAccess) {
    GS::Ref<JS::Base> value(new JS::Value(GS::UniString("text")));
    EXPECT_NE(GS::DynamicCast<JS::Value>(value), nullptr);
    EXPECT_EQ(GS::DynamicCast<JS::Array>(value), nullptr);
    GS::Ref<JS::Base> empty;
    EXPECT_THROW(*empty, GS::NullPointerException);
    GS::Optional<int> none;
    EXPECT_FALSE(none.HasValue());
    EXPECT_THROW(none.Get(), GS::NullPointerException);
}

// As GSException does not derive from std::exception, a handler for std::exception does not catch
// it and code needs one for each hierarchy.
TEST(Exceptions, HostHierarchyStandsApartFromStd) {
    static_assert(!std::is_base_of_v<std::exception, GS::GSException>);
    static_assert(std::is_base_of_v<GS::GSException, GS::ClassCastException>);
    EXPECT_EQ(GS::NullPointerException().GetMessage(), GS::UniString("Null pointer."));
    EXPECT_EQ(GS::ClassCastException().GetMessage(), GS::UniString("Bad cast."));
}

TEST(JavascriptEngine, ObjectReplacesItemsOfTheSameNameAndCallsItsFunctions) {
    JS::Object object(GS::UniString("ACAPI"));
    object.AddItem(GS::UniString("b"), new JS::Value(1));
    object.AddItem(new JS::Function(GS::UniString("a"), [](GS::Ref<JS::Base> arg) { return arg; }));
    object.AddItem(GS::UniString("b"), new JS::Value(2.5));
    ASSERT_EQ(object.GetItemTable().GetSize(), 2u);
    EXPECT_DOUBLE_EQ(GS::DynamicCast<JS::Value>(object.GetItemTable().Get(GS::UniString("b")))->GetDouble(), 2.5);
    auto echoed = object.CalledFromJSSide(GS::UniString("a"), new JS::Value(true));
    EXPECT_TRUE(GS::DynamicCast<JS::Value>(echoed)->GetBool());
    // A name without a function, a value item and a function without a callback answer nothing.
    EXPECT_EQ(object.CalledFromJSSide(GS::UniString("c"), new JS::Value(true)), nullptr);
    EXPECT_EQ(object.CalledFromJSSide(GS::UniString("b"), new JS::Value(true)), nullptr);
    object.AddItem(new JS::Function(GS::UniString("d")));
    EXPECT_EQ(object.CalledFromJSSide(GS::UniString("d"), new JS::Value(true)), nullptr);
}

// The object's items are a hash table: its order does not follow the order of adding.
TEST(JavascriptEngine, ObjectItemOrderDoesNotFollowTheOrderOfAdding) {
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i)
        names.push_back("item" + std::to_string(i));
    auto orderAfterAdding = [](const std::vector<std::string>& order) {
        JS::Object object;
        for (const auto& name : order)
            object.AddItem(GS::UniString(name.c_str()), new JS::Value(true));
        std::vector<std::string> seen;
        for (const auto& item : object.GetItemTable())
            seen.push_back(item.key.ToCStr().Get());
        return seen;
    };
    const std::vector<std::string> forwards = orderAfterAdding(names);
    EXPECT_NE(forwards, names);
    EXPECT_EQ(orderAfterAdding(std::vector<std::string>(names.rbegin(), names.rend())), forwards);
}

TEST(MemoryManager, CountsLiveBlocksAndResizesHandles) {
    std::size_t before = HostDriver::LiveMemoryBlocks();
    GSHandle h = BMhAllClear(8);
    GSPtr p = BMpAll(4);
    // A handle counts as one block, so the handle and the pointer add two.
    EXPECT_EQ(HostDriver::LiveMemoryBlocks(), before + 2);
    EXPECT_EQ(BMReallocHandle(h, 64, 0, 0), NoError);
    EXPECT_EQ(BMGetHandleSize(h), 64);
    // Byte 63 lies in the part gained by growing from 8 to 64 bytes and is expected to be zero. It
    // is read through *h again because resizing may move the block.
    EXPECT_EQ((*h)[63], 0);
    // Takes the address of the variable so that it can be set to null as well as freed.
    BMKillHandle(&h);
    BMKillPtr(&p);
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(HostDriver::LiveMemoryBlocks(), before);
}

} // namespace
