// Hotlink nodes, their instances, and the module files saved from the project.

#include "ElementCodecs.hpp"

#include <filesystem>

namespace ProjectFile {

namespace {

// [{"id": "N1", "name": "Tavro Unit A", "file": "modules/a.mod"}]: a relative file lies in the
// project file's folder. The file need not exist.
void ReadHotlinkNodes(const Node& value, ReadContext& context) {
    Model::Project& project = context.project;
    for (rapidjson::SizeType i = 0; i < value.Array().Size(); ++i) {
        ObjectReader members(value.Item(i));
        Model::HotlinkNode node;
        std::string shortName;
        std::optional<Node> id = members.Optional("id");
        node.name = members.Required("name").UniText();
        std::filesystem::path file = members.Required("file").Text();
        if (file.empty())
            members.Fail("a node names its module file");
        if (file.is_relative() && !context.baseFolder.empty())
            file = std::filesystem::path(context.baseFolder) / file;
        node.file = file.string();
        members.Finish();
        node.guid = id ? Identify(*id, project, &shortName) : project.NewElementGuid();
        if (project.undoable.hotlinks.Find(node.guid) != nullptr)
            id->Fail("\"" + id->Text() + "\" is used twice");
        project.undoable.hotlinks.nodes.push_back(node);
        if (!shortName.empty())
            project.SetShortName(shortName, node.guid);
    }
}

void WriteHotlinkNodes(Writer& writer, const Model::Project& project) {
    if (project.undoable.hotlinks.nodes.empty())
        return;
    Key(writer, "hotlinkNodes");
    writer.StartArray();
    for (const Model::HotlinkNode& node : project.undoable.hotlinks.nodes) {
        writer.StartObject();
        Key(writer, "id");
        Text(writer, project.NameOf(node.guid));
        Key(writer, "name");
        Text(writer, node.name);
        Key(writer, "file");
        Text(writer, node.file);
        writer.EndObject();
    }
    writer.EndArray();
}

void WriteModuleFiles(Writer& writer, const Model::Project& project) {
    if (project.moduleFiles.empty())
        return;
    Key(writer, "moduleFiles");
    Texts(writer, project.moduleFiles);
}

// The order must match the array in Flag, as both are indexed by the same number.
const char* const kFlags[] = {"ignoreTopFloorLinks", "relinkWallOpenings", "adjustLevelDiffs"};

// Returns a pointer into the given hotlink, so one function serves reading and writing; i must be
// 0 to 2.
bool* Flag(API_HotlinkType& hotlink, int i) {
    bool* flags[] = {&hotlink.ignoreTopFloorLinks, &hotlink.relinkWallOpenings, &hotlink.adjustLevelDiffs};
    return flags[i];
}

// {"type": "hotlink", "node": "N1", "matrix": [12 numbers, rows of 4], "floorDifference": 1,
//  "ignoreTopFloorLinks": true}; flags left out are false.
void ReadHotlink(ObjectReader& members, ReadContext& context, Model::StoredElement& element) {
    API_HotlinkType& hotlink = element.record.hotlink;
    Node nodeName = members.Required("node");
    hotlink.type = APIHotlink_Module;
    // A node by its short id, or (as the dump writes nodes without one) by its identifier's text.
    hotlink.hotlinkNodeGuid = context.project.ElementByName(nodeName.Text());
    if (hotlink.hotlinkNodeGuid == APINULLGuid)
        hotlink.hotlinkNodeGuid = APIGuidFromString(nodeName.Text().c_str());
    if (context.project.undoable.hotlinks.Find(hotlink.hotlinkNodeGuid) == nullptr)
        nodeName.Fail("no hotlink node \"" + nodeName.Text() + "\"");
    Node matrix = members.Required("matrix");
    if (matrix.Array().Size() != 12)
        matrix.Fail("a transformation has 12 numbers");
    for (rapidjson::SizeType i = 0; i < 12; ++i)
        hotlink.transformation.tmx[i] = matrix.Item(i).Number();
    if (auto difference = members.Optional("floorDifference"))
        hotlink.floorDifference = difference->Short();
    for (int i = 0; i < 3; ++i)
        if (auto flag = members.Optional(kFlags[i]))
            *Flag(hotlink, i) = flag->Bool();
}

void WriteHotlink(Writer& writer, const Model::Project& project, const Model::StoredElement& element) {
    // A copy, because Flag needs a hotlink it may change and the element is const.
    API_HotlinkType hotlink = element.record.hotlink;
    Key(writer, "node");
    Text(writer, project.NameOf(hotlink.hotlinkNodeGuid));
    Key(writer, "matrix");
    writer.StartArray();
    for (double value : hotlink.transformation.tmx)
        Number(writer, value);
    writer.EndArray();
    if (hotlink.floorDifference != 0) {
        Key(writer, "floorDifference");
        writer.Int(hotlink.floorDifference);
    }
    for (int i = 0; i < 3; ++i) {
        // Only flags that are set are written; a missing one is read as false.
        if (*Flag(hotlink, i)) {
            Key(writer, kFlags[i]);
            writer.Bool(true);
        }
    }
}

// Registers two sections and the codec for hotlink elements. "moduleFiles" has a null reader, as
// it is only written.
const bool registered =
    RegisterSection({"hotlinkNodes", Rank::Library + 5, ReadHotlinkNodes, WriteHotlinkNodes}) &&
    RegisterSection({"moduleFiles", Rank::DumpOnly + 3, nullptr, WriteModuleFiles}) &&
    RegisterElementCodec({API_HotlinkID, ReadHotlink, WriteHotlink});

} // namespace

} // namespace ProjectFile
