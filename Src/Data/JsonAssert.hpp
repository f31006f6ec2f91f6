#pragma once

// Included ahead of every source of the add-on (see Src/CMakeLists.txt), so that RapidJSON's
// internal checks throw instead of aborting the host: an access to a JSON value of the wrong
// kind becomes an exception that the command wrapper turns into an error reply.

#include <stdexcept>
#include <string>

namespace JsonSupport {

class JsonAccessError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

[[noreturn]] inline void ThrowJsonAccessError(const char* condition) {
    throw JsonAccessError(std::string("JSON value used as the wrong kind: ") + condition);
}

} // namespace JsonSupport

#ifdef RAPIDJSON_ASSERT
#error "RAPIDJSON_ASSERT is defined elsewhere: RapidJSON was included before Data/JsonAssert.hpp"
#endif
#define RAPIDJSON_ASSERT(x) ((x) ? static_cast<void>(0) : ::JsonSupport::ThrowJsonAccessError(#x))
