/*
 * Scripts the room search for tests: each call records its point, then takes the oldest queued
 * answer and returns its result or throws. Both containers outlive a test, so Reset has to run
 * between tests to drop leftover answers and points.
 */
#include "FakeZoneBoundary.hpp"

#include <stdexcept>

namespace FakeZoneBoundary {

namespace {

std::deque<Answer> answers;
std::vector<API_Coord> points;

} // namespace

void Queue(const Answer& answer) {
    answers.push_back(answer);
}

void QueueRoom(const char* zoneJson) {
    Answer answer;
    answer.result.success = true;
    answer.result.zoneJson = GS::UniString(zoneJson);
    Queue(answer);
}

std::vector<API_Coord> Points() {
    return points;
}

void Reset() {
    answers.clear();
    points.clear();
}

} // namespace FakeZoneBoundary

ZoneBoundaryUtils::ZoneExtractionResult ZoneBoundaryUtils::ExtractZoneDataAtPoint(const API_Coord& point) {
    FakeZoneBoundary::points.push_back(point);
    if (FakeZoneBoundary::answers.empty()) {
        ZoneExtractionResult none;
        none.errorMessage = GS::UniString("No room here");
        return none;
    }
    // Copied before pop_front, which destroys the queued element; a throwing answer is used up as
    // well.
    FakeZoneBoundary::Answer answer = FakeZoneBoundary::answers.front();
    FakeZoneBoundary::answers.pop_front();
    if (answer.throws)
        throw std::runtime_error("room search failed");
    return answer.result;
}
