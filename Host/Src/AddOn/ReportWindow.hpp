#pragma once

#include <functional>
#include <string>
#include <vector>

// The host's report window.
namespace ReportWindow {

struct Line {
    std::string text; // as the add-on wrote it, 8-bit
    bool alert = false;
};

void Write(std::string text, bool alert);
std::vector<Line> Lines();
void SetListener(std::function<void(const Line&)> listener);
void Reset();

} // namespace ReportWindow
