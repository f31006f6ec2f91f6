#pragma once

#include <rapidjson/document.h>

#include <map>
#include <set>
#include <regex>
#include <string>

namespace TavroTest {

// The number after "  - NAME: " in the "Created:" part of a building import's summary; -1 when
// the summary has no such line.
inline int CreatedCount(const std::string& summary, const std::string& name) {
    const std::string created = summary.substr(0, summary.find("\nFailed:"));
    std::smatch match;
    if (!std::regex_search(created, match, std::regex("  - " + name + ": ([0-9]+)")))
        return -1;
    return std::stoi(match[1]);
}

// The zones a zone import's summary says it created; -1 when it says nothing of them.
inline int CreatedZones(const std::string& summary) {
    std::smatch match;
    if (std::regex_search(summary, match, std::regex("Successfully created all ([0-9]+) zones")) ||
        std::regex_search(summary, match, std::regex("Created: ([0-9]+) zones")))
        return std::stoi(match[1]);
    return -1;
}

// The elements of a project dump by type.
inline std::map<std::string, int> ElementsByType(const rapidjson::Value& dump) {
    std::map<std::string, int> counts;
    for (const auto& element : dump["elements"].GetArray())
        ++counts[element["type"].GetString()];
    return counts;
}

// Where a building import's summary and the model disagree ("walls: summary 4, model 3 ..."):
// slabs, walls, doors, furniture objects, and floor-area zones with the space zones; empty
// when they agree. A summary without furniture counts none.
// Module elements whose clean-up step was refused stay in the model (logged); they are not import
// results, so the summary does not count them.
inline void LeaveOutModuleLeftovers(const rapidjson::Value& dump, std::map<std::string, int>& model) {
    std::set<std::string> temporary;
    if (dump.HasMember("undoSteps"))
        for (const auto& step : dump["undoSteps"].GetArray())
            if (std::string(step["name"].GetString()) == "Tavro: Prepare Module Elements")
                for (const auto& id : step["created"].GetArray())
                    temporary.insert(id.GetString());
    for (const auto& element : dump["elements"].GetArray())
        if (temporary.count(element["id"].GetString()) > 0)
            --model[element["type"].GetString()];
}

inline std::string SummaryAgainstModel(const std::string& summary, const rapidjson::Value& dump) {
    std::map<std::string, int> model = ElementsByType(dump);
    LeaveOutModuleLeftovers(dump, model);
    const int furniture = CreatedCount(summary, "Furniture");
    const int zones = CreatedZones(summary);
    const std::pair<const char*, int> said[] = {
        {"slab", CreatedCount(summary, "Slabs")},
        {"wall", CreatedCount(summary, "Walls")},
        {"door", CreatedCount(summary, "Doors")},
        {"object", furniture < 0 ? 0 : furniture},
        {"zone", CreatedCount(summary, "GFA Zones") + (zones < 0 ? 0 : zones)},
    };
    std::string differences;
    for (const auto& [type, count] : said)
        if (count != model[type])
            differences += std::string(type) + ": summary " + std::to_string(count) + ", model " +
                           std::to_string(model[type]) + "; ";
    return differences;
}

} // namespace TavroTest
