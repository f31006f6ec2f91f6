/*
 * Defines exceptions that carry a message and a class name. GSException has no base class, so a
 * handler for std::exception does not catch these; catch GSException by reference to keep the
 * overridden GetName. Misuse errors sit under LogicErrorException, and memory exhaustion sits
 * beside it.
 */
#pragma once

#include "UniString.hpp"

namespace GS {

// The host's exception hierarchy; deliberately apart from std::exception.
class GSException {
public:
    GSException();
    explicit GSException(const UniString& message);
    virtual ~GSException();

    const UniString& GetMessage() const { return message; }
    // Names are written by hand: a derived class without its own override reports its parent's
    // name.
    virtual const char* GetName() const { return "GSException"; }

private:
    UniString message;
};

class LogicErrorException : public GSException {
public:
    using GSException::GSException;
    const char* GetName() const override { return "LogicErrorException"; }
};

class NullPointerException : public LogicErrorException {
public:
    NullPointerException() : LogicErrorException(UniString("Null pointer.")) {}
    explicit NullPointerException(const UniString& message) : LogicErrorException(message) {}
    const char* GetName() const override { return "NullPointerException"; }
};

class ClassCastException : public LogicErrorException {
public:
    ClassCastException() : LogicErrorException(UniString("Bad cast.")) {}
    explicit ClassCastException(const UniString& message) : LogicErrorException(message) {}
    const char* GetName() const override { return "ClassCastException"; }
};

// Thrown by the index check of GS::Array.
class IndexOutOfRangeException : public LogicErrorException {
public:
    IndexOutOfRangeException() : LogicErrorException(UniString("Index out of range.")) {}
    const char* GetName() const override { return "IndexOutOfRangeException"; }
};

// HashTable::Get throws this with its own message when a key is missing.
class IllegalArgumentException : public LogicErrorException {
public:
    IllegalArgumentException() : LogicErrorException(UniString("Illegal argument.")) {}
    explicit IllegalArgumentException(const UniString& message) : LogicErrorException(message) {}
    const char* GetName() const override { return "IllegalArgumentException"; }
};

// Derives directly from GSException, so a LogicErrorException handler lets it pass.
class OutOfMemoryException : public GSException {
public:
    OutOfMemoryException() : GSException(UniString("Out of memory.")) {}
    const char* GetName() const override { return "OutOfMemoryException"; }
};

} // namespace GS
