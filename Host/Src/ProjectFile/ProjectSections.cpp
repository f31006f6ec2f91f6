// The sections of the project itself: where it is stored, its stories, groups and selection.

#include "Sections.hpp"

#include <climits>
#include <cmath>
#include <optional>
#include <unordered_set>

namespace ProjectFile {

namespace {

void ReadProjectInfo(const Node& value, ReadContext& context) {
    ObjectReader members(value);
    Model::ProjectInfo& info = context.project.info;
    Node file = members.Required("file");
    // A null file stands for an untitled project, so the member must be there even then;
    // WriteProjectInfo writes the same null back.
    info.untitled = file.value.IsNull();
    info.file = info.untitled ? std::string() : file.Text();
    if (auto teamwork = members.Optional("teamwork"))
        info.teamwork = teamwork->Bool();
    members.Finish();
}

void WriteProjectInfo(Writer& writer, const Model::Project& project) {
    Key(writer, "project");
    writer.StartObject();
    Key(writer, "file");
    if (project.info.untitled)
        writer.Null();
    else
        Text(writer, project.info.file);
    Key(writer, "teamwork");
    writer.Bool(project.info.teamwork);
    writer.EndObject();
}

void ReadStories(const Node& value, ReadContext& context) {
    ObjectReader members(value);
    Node list = members.Required("list");
    if (list.Array().Empty())
        list.Fail("a project has one story at least");
    std::vector<std::pair<double, GS::UniString>> levels;
    // Heights wait here with their nodes because they can be checked only once all levels are
    // known; the node still tells where a wrong one stands.
    std::vector<std::optional<Node>> heights;
    for (rapidjson::SizeType i = 0; i < list.value.Size(); ++i) {
        ObjectReader story(list.Item(i));
        Node levelNode = story.Required("level");
        double level = levelNode.Number();
        // Put as "not greater" so that a NaN is refused as well as an equal level: 0, 3, 3 fails
        // at the third story.
        if (!levels.empty() && !(level > levels.back().first))
            levelNode.Fail("levels must rise");
        GS::UniString name;
        if (auto nameNode = story.Optional("name"))
            name = nameNode->UniText();
        levels.emplace_back(level, name);
        heights.push_back(story.Optional("height"));
        story.Finish();
    }
    // The lowest story's index: below 0 for stories under the ground floor.
    short first = 0;
    if (auto firstNode = members.Optional("first")) {
        int index = firstNode->Integer();
        // The range from `first` to the top story must contain 0. With three levels -2 is accepted
        // (-2 to 0), while -3 would end at -1 and is refused. The SHRT_MIN test keeps the cast
        // below exact.
        if (index > 0 || index + static_cast<int>(levels.size()) - 1 < 0 || index < SHRT_MIN)
            firstNode->Fail("the stories must include the index 0");
        first = static_cast<short>(index);
    }
    Model::Stories stories = Model::Stories::FromLevels(levels, first, Model::Story().height);
    // Story 0 is there in every case, since the check on "first" ensures it and the list is not
    // empty, so it can serve as the default.
    stories.active = 0;
    // A story's height reaches the next level; only the top story's is free.
    for (std::size_t i = 0; i < heights.size(); ++i) {
        if (!heights[i])
            continue;
        double height = heights[i]->Number();
        if (!(height > 0.0) || !std::isfinite(height))
            heights[i]->Fail("a story's height must be positive");
        // For levels 0 and 3 the lower story may give its height as 3 or leave it out, while 2.8
        // is refused. The small tolerance absorbs rounding in the file's decimals.
        if (i + 1 == heights.size())
            stories.list[i].height = height;
        else if (std::fabs(stories.list[i].height - height) > 1e-6)
            heights[i]->Fail("the height disagrees with the next story's level");
    }
    if (auto active = members.Optional("active")) {
        int index = active->Integer();
        // The cast is compared with the original first, because 65536 would shrink to 0 as a short
        // and pass for an existing story.
        if (index != static_cast<short>(index) || !stories.Exists(static_cast<short>(index)))
            active->Fail("story " + std::to_string(index) + " does not exist");
        stories.active = static_cast<short>(index);
    }
    if (auto skip = members.Optional("skipNullFloor"))
        stories.skipNullFloor = skip->Bool();
    members.Finish();
    context.project.stories = stories;
}

void WriteStories(Writer& writer, const Model::Project& project) {
    const Model::Stories& stories = project.stories;
    Key(writer, "stories");
    writer.StartObject();
    // Left out when 0, which is what ReadStories assumes without it.
    if (stories.firstIndex != 0) {
        Key(writer, "first");
        writer.Int(stories.firstIndex);
    }
    Key(writer, "list");
    writer.StartArray();
    for (std::size_t i = 0; i < stories.list.size(); ++i) {
        const Model::Story& story = stories.list[i];
        writer.StartObject();
        Key(writer, "level");
        Number(writer, story.level);
        Key(writer, "name");
        Text(writer, story.name);
        // Only the top story's height is written: the others follow from the levels, and repeating
        // them would only add values that must agree.
        if (i + 1 == stories.list.size()) {
            Key(writer, "height");
            Number(writer, story.height);
        }
        writer.EndObject();
    }
    writer.EndArray();
    Key(writer, "active");
    writer.Int(stories.active);
    Key(writer, "skipNullFloor");
    writer.Bool(stories.skipNullFloor);
    writer.EndObject();
}

void ReadGroups(const Node& value, ReadContext& context) {
    // The 1 is the least size of a group, and the two texts are the messages for a list that is
    // too short and for an element listed twice.
    context.project.undoable.groups = DisjointElementLists(
        value, context.project, 1, "a group has one element at least", "is in a group already");
}

void WriteGroups(Writer& writer, const Model::Project& project) {
    WriteElementLists(writer, "groups", project.undoable.groups, project);
}

// Names are looked up in the project built so far, so the elements must have been read before this
// section.
void ReadSelection(const Node& value, ReadContext& context) {
    Model::Project& project = context.project;
    std::unordered_set<API_Guid> seen;
    for (rapidjson::SizeType i = 0; i < value.Array().Size(); ++i) {
        API_Guid guid = ElementNamed(value.Item(i), project);
        // Duplicates are found by guid, not by the text in the file. The set serves only this
        // test; the vector keeps the order in which the file lists the elements.
        if (!seen.insert(guid).second)
            value.Item(i).Fail("\"" + project.NameOf(guid) + "\" is selected already");
        project.undoable.selection.elements.push_back(guid);
    }
}

void WriteSelection(Writer& writer, const Model::Project& project) {
    Key(writer, "selection");
    Texts(writer, ElementNames(project.undoable.selection.elements, project));
}

// The constant exists for its initialiser, which registers the sections at start-up without any
// call from elsewhere. The && chain stops at the first registration that returns false, leaving
// those after it unregistered.
const bool registered = RegisterSection({"project", Rank::Project, ReadProjectInfo, WriteProjectInfo}) &&
                        RegisterSection({"stories", Rank::Stories, ReadStories, WriteStories}) &&
                        RegisterSection({"groups", Rank::Groups, ReadGroups, WriteGroups}) &&
                        RegisterSection({"selection", Rank::Selection, ReadSelection, WriteSelection});

} // namespace

} // namespace ProjectFile
