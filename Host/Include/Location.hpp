#pragma once

#include "UniString.hpp"

namespace IO {

// A place in the file system, by its path text.
class Location {
public:
    Location();
    explicit Location(const GS::UniString& path);
    Location(const Location& other);
    Location& operator=(const Location& other);
    ~Location();

    GS::UniString ToDisplayText() const;

private:
    GS::UniString path;
};

} // namespace IO
