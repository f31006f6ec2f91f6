/*
 * Exercises the C value functions of sentry.h without a server, then starting, capturing and
 * closing when no client runs. Ownership runs through all of it: an inserted value passes to the
 * container and a captured event to the client, so the test must not release either again. What it
 * still holds it releases with sentry_value_decref. Values read with sentry_value_get_by_key stay
 * with their container and are not released.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <sentry.h>
#include <string>
#include <type_traits>
#include <utility>

namespace {

// String and Null are no containers; they are here to make an insertion fail.
enum class Container { Object, List, String, Null };

sentry_value_t Make(Container kind) {
    switch (kind) {
    case Container::Object:
        return sentry_value_new_object();
    case Container::List:
        return sentry_value_new_list();
    case Container::String:
        return sentry_value_new_string("text");
    // Leaves the switch for the return below, which also serves a value outside the enum. Without
    // a default label the compiler can still warn about an unhandled enumerator.
    case Container::Null:
        break;
    }
    return sentry_value_new_null();
}

struct InsertCase {
    const char* name;
    Container container;
    // True inserts with sentry_value_set_by_key, false with sentry_value_append.
    bool byKey;
    // The return value of the insertion: 0 when the value was stored, 1 when it was refused.
    int expected;
};

void PrintTo(const InsertCase& c, std::ostream* out) {
    *out << c.name;
}

class ValueInsertTest : public ::testing::TestWithParam<InsertCase> {};

// The inserted value is owned by the container or freed on failure: the leak checker of the
// sanitizer build fails the test when it is not.
TEST_P(ValueInsertTest, TakesTheInsertedValueOnSuccessAndOnFailure) {
    const InsertCase& c = GetParam();
    sentry_value_t container = Make(c.container);
    sentry_value_t item = sentry_value_new_object();
    // Gives the item a child of its own, so that freeing only the outer object on failure would
    // still show up as a leak.
    sentry_value_set_by_key(item, "inner", sentry_value_new_string("owned"));

    // From here on the item must not be used or released, whichever result comes back.
    const int result =
        c.byKey ? sentry_value_set_by_key(container, "key", item) : sentry_value_append(container, item);

    EXPECT_EQ(result, c.expected);
    // Only a successful insertion has an entry to count; the refused cases include a string and
    // null.
    if (c.expected == 0) {
        EXPECT_EQ(sentry_value_get_length(container), 1u);
    }
    // Also frees the item if the container took it.
    sentry_value_decref(container);
}

// Setting by key works on an object alone and appending on a list alone; the other pairs return 1.
INSTANTIATE_TEST_SUITE_P(Containers, ValueInsertTest,
                         ::testing::Values(InsertCase{"SetOnObject", Container::Object, true, 0},
                                           InsertCase{"SetOnList", Container::List, true, 1},
                                           InsertCase{"SetOnString", Container::String, true, 1},
                                           InsertCase{"SetOnNull", Container::Null, true, 1},
                                           InsertCase{"AppendToList", Container::List, false, 0},
                                           InsertCase{"AppendToObject", Container::Object, false, 1},
                                           InsertCase{"AppendToNull", Container::Null, false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SentryValue, SetByKeyReplacesInPlaceAndKeepsOrder) {
    sentry_value_t object = sentry_value_new_object();
    sentry_value_set_by_key(object, "a", sentry_value_new_int32(1));
    sentry_value_set_by_key(object, "b", sentry_value_new_int32(2));
    // Meets the existing key, so the length stays 2. The new value may have another type, here a
    // string in place of an int32, and the object releases the old one.
    sentry_value_set_by_key(object, "a", sentry_value_new_string("again"));

    EXPECT_EQ(sentry_value_get_length(object), 2u);
    EXPECT_STREQ(sentry_value_as_string(sentry_value_get_by_key(object, "a")), "again");
    EXPECT_EQ(sentry_value_as_int32(sentry_value_get_by_key(object, "b")), 2);
    sentry_value_decref(object);
}

TEST(SentryValue, Int64KeepsAllBits) {
    const int64_t millis = 1'735'689'600'123; // beyond 32 bits
    sentry_value_t value = sentry_value_new_int64(millis);
    // The type is checked as well, because a double could also carry this number without loss.
    EXPECT_EQ(sentry_value_get_type(value), SENTRY_VALUE_TYPE_INT64);
    EXPECT_EQ(sentry_value_as_int64(value), millis);
    sentry_value_decref(value);
}

// The constants keep the values of the library's public header, so code built against either
// behaves alike.
TEST(SentryValue, EnumConstantsHaveTheLibrarysValues) {
    // Held as plain int so that value types and levels, two different enums, fit into one table.
    const std::pair<int, int> constants[] = {
        {SENTRY_VALUE_TYPE_NULL, 0},   {SENTRY_VALUE_TYPE_BOOL, 1},   {SENTRY_VALUE_TYPE_INT32, 2},
        {SENTRY_VALUE_TYPE_INT64, 3},  {SENTRY_VALUE_TYPE_UINT64, 4}, {SENTRY_VALUE_TYPE_DOUBLE, 5},
        {SENTRY_VALUE_TYPE_STRING, 6}, {SENTRY_VALUE_TYPE_LIST, 7},   {SENTRY_VALUE_TYPE_OBJECT, 8},
        {SENTRY_LEVEL_TRACE, -2},      {SENTRY_LEVEL_DEBUG, -1},      {SENTRY_LEVEL_INFO, 0},
        {SENTRY_LEVEL_WARNING, 1},     {SENTRY_LEVEL_ERROR, 2},       {SENTRY_LEVEL_FATAL, 3},
    };
    for (const auto& [constant, expected] : constants)
        EXPECT_EQ(constant, expected);
}

TEST(SentryValue, DecrefReturnsTheReferencesLeft) {
    // decltype does not evaluate the call, so nothing is released here; the line only pins the
    // return type to int at compile time.
    static_assert(std::is_same_v<decltype(sentry_value_decref(sentry_value_t{})), int>);
    // The new object has one reference, so none is left after the call. Null gives 0 as well.
    EXPECT_EQ(sentry_value_decref(sentry_value_new_object()), 0);
    EXPECT_EQ(sentry_value_decref(sentry_value_new_null()), 0);
}

TEST(SentryValue, AsDoubleIsNaNForWhatIsNotANumber) {
    // Only number types convert: the string "2.5" is not parsed and gives NaN. The int64 lies
    // below 2^53, so a double holds it exactly and an exact comparison is right.
    const struct {
        sentry_value_t value;
        double expected; // NaN: not a number
    } cases[] = {
        {sentry_value_new_int32(-3), -3.0},
        {sentry_value_new_int64(1'735'689'600'123), 1735689600123.0},
        {sentry_value_new_double(2.5), 2.5},
        {sentry_value_new_null(), std::nan("")},
        {sentry_value_new_string("2.5"), std::nan("")},
        {sentry_value_new_list(), std::nan("")},
        {sentry_value_new_object(), std::nan("")},
    };
    for (const auto& c : cases) {
        const double actual = sentry_value_as_double(c.value);
        // NaN is unequal to everything, itself included, so EXPECT_EQ could not confirm it.
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(actual)) << actual;
        else
            EXPECT_EQ(actual, c.expected);
        // Reached after a failed check too, since EXPECT macros do not leave the loop.
        sentry_value_decref(c.value);
    }
}

TEST(SentryValue, MessageEventLevelNamesAndInfoForAnUnknownLevel) {
    // Trace, at -2, is the lowest level, so -3 and -4 lie just outside the range and must fall
    // back to info instead of indexing a name that does not exist.
    const std::pair<sentry_level_t, const char*> cases[] = {
        {SENTRY_LEVEL_TRACE, "trace"},
        {SENTRY_LEVEL_DEBUG, "debug"},
        {SENTRY_LEVEL_INFO, "info"},
        {SENTRY_LEVEL_WARNING, "warning"},
        {SENTRY_LEVEL_ERROR, "error"},
        {SENTRY_LEVEL_FATAL, "fatal"},
        {static_cast<sentry_level_t>(-3), "info"},
        {static_cast<sentry_level_t>(-4), "info"},
    };
    for (const auto& [level, name] : cases) {
        // The logger may be null; the level is set all the same.
        sentry_value_t event = sentry_value_new_message_event(level, nullptr, "m");
        EXPECT_STREQ(sentry_value_as_string(sentry_value_get_by_key(event, "level")), name) << level;
        sentry_value_decref(event);
    }
}

TEST(SentryValue, MessageEventHasLevelLoggerAndFormattedText) {
    sentry_value_t event = sentry_value_new_message_event(SENTRY_LEVEL_ERROR, "LayerManager", "failed");

    EXPECT_STREQ(sentry_value_as_string(sentry_value_get_by_key(event, "level")), "error");
    EXPECT_STREQ(sentry_value_as_string(sentry_value_get_by_key(event, "logger")), "LayerManager");
    EXPECT_STREQ(sentry_value_as_string(
                     sentry_value_get_by_key(sentry_value_get_by_key(event, "message"), "formatted")),
                 "failed");
    // The identifier differs from event to event, so only the length of a UUID with its hyphens is
    // checked.
    EXPECT_EQ(std::string(sentry_value_as_string(sentry_value_get_by_key(event, "event_id"))).size(), 36u);
    sentry_value_decref(event);
}

TEST(SentryLifecycle, InitWithoutOptionsFails) {
    EXPECT_NE(sentry_init(nullptr), 0);
}

TEST(SentryLifecycle, CaptureWithoutAStartedClientTakesTheEventAndQueuesNothing) {
    // The event is handed over even though no client runs, so the test does not release it. The
    // nil identifier tells the caller that nothing was queued.
    const sentry_uuid_t id =
        sentry_capture_event(sentry_value_new_message_event(SENTRY_LEVEL_ERROR, "T", "m"));
    EXPECT_TRUE(sentry_uuid_is_nil(&id));
    // Closing without a client is allowed. SentryClientTest depends on that, as its TearDown
    // closes again after tests that have already done so.
    EXPECT_EQ(sentry_close(), 0);
}

} // namespace
