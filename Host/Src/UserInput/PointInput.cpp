/*
 * Answers the add-on's point inputs from a queue filled beforehand, first in, first out, and
 * records each prompt on the way.
 */
#include "PointInput.hpp"

#include "ACAPinc.h"
#include "Core/HostCalls.hpp"

#include <cstring>
#include <deque>

namespace PointInput {

namespace {

struct State {
    std::deque<Answer> answers;
    std::vector<std::string> prompts;
};

State& TheState() {
    // Created on first use and never destroyed, so it can be used during static initialisation and
    // at exit.
    static auto* state = new State();
    return *state;
}

} // namespace

void Queue(const Answer& answer) {
    TheState().answers.push_back(answer);
}
std::size_t Pending() {
    return TheState().answers.size();
}
std::vector<std::string> Prompts() {
    return TheState().prompts;
}
void Reset() {
    TheState() = State();
}

Answer Next(const char* prompt) {
    State& s = TheState();
    // Recorded before the queue is checked, so a prompt that ends in the default cancel is listed
    // too.
    s.prompts.emplace_back(prompt);
    if (s.answers.empty())
        return Answer{true, {}};
    Answer answer = s.answers.front();
    s.answers.pop_front();
    return answer;
}

} // namespace PointInput

GSErrCode ACAPI_UserInput_GetPoint(API_GetPointType* pointInfo, RubberLineInfoProc*, Get3DComponentProc*) {
    if (GSErrCode err = HostCalls::Enter("ACAPI_UserInput_GetPoint"))
        return err;
    if (pointInfo == nullptr)
        return APIERR_BADPARS;
    // One zeroed byte more than the field, so a prompt that fills it without a terminator still
    // ends.
    char prompt[sizeof pointInfo->prompt + 1] = {};
    std::memcpy(prompt, pointInfo->prompt, sizeof pointInfo->prompt);
    PointInput::Answer answer = PointInput::Next(prompt);
    if (answer.cancel)
        return APIERR_CANCEL;
    pointInfo->pos = answer.point;
    return NoError;
}
