/*
 * Defines the construction and destruction of GSException, which stores a message.
 */
#include "GSException.hpp"

namespace GS {

GSException::GSException() = default;
GSException::GSException(const UniString& message) : message(message) {}
GSException::~GSException() = default;

} // namespace GS
