#include "Library.hpp"

namespace Model {

Library Library::Seeded() {
    Library library;
    LibraryPart door;
    door.name = "Door";
    door.type = APILib_DoorID;
    door.width = 0.9;
    door.height = 2.1;
    library.parts.push_back(door);
    return library;
}

Int32 Library::IndexOf(const GS::UniString& name) const {
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (parts[i].name == name)
            return static_cast<Int32>(i + 1);
    return 0;
}

} // namespace Model
