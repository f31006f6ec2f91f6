#pragma once

#include "API/APITypes.h"

#include <string>
#include <vector>

// The user's answers to point inputs, queued by the driver, and the prompts the add-on showed.
namespace PointInput {

struct Answer {
    bool cancel = false;
    API_Coord3D point {};
};

void Queue(const Answer& answer);
std::size_t Pending();
std::vector<std::string> Prompts();
void Reset();

// The next answer; a cancel when none is queued.
Answer Next(const char* prompt);

} // namespace PointInput
