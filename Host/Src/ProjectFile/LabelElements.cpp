// Labels in the project file.

#include "ElementCodecs.hpp"

namespace ProjectFile {

namespace {

// Offsets and lengths share this check: zero passes, a negative number ends the read with an error
// at that node.
Int32 ReadCount(const Node& node) {
    int value = node.Integer();
    if (value < 0)
        node.Fail("must not be negative");
    return value;
}

// {"from":0,"range":6,"pen":1,"font":1,"size":3}
API_RunType ReadRun(const Node& node) {
    ObjectReader members(node);
    // The braces initialise the record, so a run without "face" does not carry an indeterminate
    // faceBits.
    API_RunType run{};
    run.from = ReadCount(members.Required("from"));
    run.range = ReadCount(members.Required("range"));
    run.pen = members.Required("pen").Short();
    run.font = members.Required("font").Short();
    run.size = members.Required("size").Number();
    if (auto face = members.Optional("face"))
        run.faceBits = face->Short();
    members.Finish();
    return run;
}

// {"from":0,"range":6,"align":0,"spacing":-1,"runs":[...]}
Model::Paragraph ReadParagraph(const Node& node) {
    // "from", "range" and "runs" must be present; "align" and "spacing" keep the values of a fresh
    // Paragraph when left out. The run list may be empty.
    ObjectReader members(node);
    Model::Paragraph p;
    p.record.from = ReadCount(members.Required("from"));
    p.record.range = ReadCount(members.Required("range"));
    if (auto align = members.Optional("align"))
        p.record.just = align->Integer();
    if (auto spacing = members.Optional("spacing"))
        p.record.spacing = spacing->Number();
    Node runs = members.Required("runs");
    for (rapidjson::SizeType i = 0; i < runs.Array().Size(); ++i)
        p.runs.push_back(ReadRun(runs.Item(i)));
    members.Finish();
    return p;
}

// {"type":"label","parent":"Z1","position":[1,2],"text":"Living"}: a text label on its parent; the
// text without "paragraphs" is one paragraph of one run in the label's pen, font and size.
// "points" gives the begin, middle and end points when they differ.
void ReadLabel(ObjectReader& members, ReadContext& context, Model::StoredElement& element) {
    API_LabelType& label = element.record.label;
    // A null parent counts as no parent, because WriteLabel writes null for a label that stands
    // alone.
    if (auto parent = members.Optional("parent"); parent && !parent->value.IsNull()) {
        label.parent = ElementNamed(*parent, context.project);
        // The parent's type is copied from the stored element, so label.parent and
        // label.parentType agree. Find is dereferenced without a test: ElementNamed must have
        // given the identifier of an element already in the project, which means the parent has to
        // be read before its label.
        label.parentType = context.project.Elements().Find(label.parent)->Head().type;
    }
    // Both members are asked for before either is used, so that a label giving both can be
    // refused.
    auto position = members.Optional("position");
    auto points = members.Optional("points");
    if (position && points)
        points->Fail("a label has a position or points, not both");
    if (position) {
        // One position sets the three points alike, which is the case WriteLabel recognises when
        // it writes "position" again.
        label.begC = label.midC = label.endC = position->Point();
    } else {
        // With neither member given, Required("position") reports the missing one; past this line
        // the node is therefore the "points" list.
        Node three = points ? *points : members.Required("position");
        if (three.Array().Size() != 3)
            three.Fail("a label has three points: begin, middle and end");
        label.begC = three.Item(0).Point();
        label.midC = three.Item(1).Point();
        label.endC = three.Item(2).Point();
    }
    if (auto pen = members.Optional("pen"))
        label.pen = pen->Short();
    if (auto font = members.Optional("font"))
        label.font = font->Short();
    if (auto size = members.Optional("size"))
        label.size = size->Number();
    if (auto flag = members.Optional("linked"))
        label.linkedToParent = flag->Bool();
    if (auto flag = members.Optional("leader"))
        label.hasLeaderLine = flag->Bool();
    if (auto flag = members.Optional("framed"))
        label.framed = flag->Bool();
    // Pen, font and size are read above because the default run at the end copies them from the
    // label; moving them below it would give the run the old values.
    GS::UniString text = members.Required("text").UniText();
    element.memo.textContent = text;
    if (auto paragraphs = members.Optional("paragraphs")) {
        for (rapidjson::SizeType i = 0; i < paragraphs->Array().Size(); ++i)
            element.memo.paragraphs.push_back(ReadParagraph(paragraphs->Item(i)));
        // A given list wins even when it is empty: no default paragraph is then added, so a label
        // dumped without paragraphs reads back without them.
        return;
    }
    Model::Paragraph p;
    // "Living" gives a range of 6 for both the paragraph and its run. The length counts the
    // characters of the UniString, not the bytes of the UTF-8 text in the file.
    p.record.range = static_cast<Int32>(text.GetLength());
    p.record.spacing = -1.0;
    API_RunType run{};
    run.range = p.record.range;
    run.pen = label.pen;
    run.font = label.font;
    run.size = label.size;
    p.runs.push_back(run);
    element.memo.paragraphs.push_back(p);
}

// Mirrors ReadLabel, but writes the optional members even at their defaults, so the dump does not
// depend on what a new label starts with. A member added here needs its counterpart there.
void WriteLabel(Writer& writer, const Model::Project& project, const Model::StoredElement& element) {
    const API_LabelType& label = element.record.label;
    Key(writer, "parent");
    if (label.parent == APINULLGuid)
        writer.Null();
    else
        Text(writer, project.NameOf(label.parent));
    // The comparison is exact while the output is rounded to 1e-6, so points that differ by 1e-9
    // still go out as "points", with equal numbers.
    auto same = [](const API_Coord& a, const API_Coord& b) { return a.x == b.x && a.y == b.y; };
    if (same(label.begC, label.midC) && same(label.begC, label.endC)) {
        Key(writer, "position");
        Point(writer, label.begC);
    } else {
        Key(writer, "points");
        Points(writer, {label.begC, label.midC, label.endC});
    }
    Key(writer, "pen");
    writer.Int(label.pen);
    Key(writer, "font");
    writer.Int(label.font);
    Key(writer, "size");
    Number(writer, label.size);
    Key(writer, "linked");
    writer.Bool(label.linkedToParent);
    Key(writer, "leader");
    writer.Bool(label.hasLeaderLine);
    Key(writer, "framed");
    writer.Bool(label.framed);
    Key(writer, "text");
    // A memo without text is written as an empty string, since ReadLabel requires the "text"
    // member.
    Text(writer, element.memo.textContent.value_or(GS::UniString()));
    // Written even when there is one plain paragraph: a run may differ from the label in pen, font
    // or size, and ReadLabel would otherwise build its run from the label's own values.
    Key(writer, "paragraphs");
    writer.StartArray();
    for (const Model::Paragraph& p : element.memo.paragraphs) {
        writer.StartObject();
        Key(writer, "from");
        writer.Int(p.record.from);
        Key(writer, "range");
        writer.Int(p.record.range);
        Key(writer, "align");
        writer.Int(p.record.just);
        Key(writer, "spacing");
        Number(writer, p.record.spacing);
        Key(writer, "runs");
        writer.StartArray();
        for (const API_RunType& run : p.runs) {
            writer.StartObject();
            Key(writer, "from");
            writer.Int(run.from);
            Key(writer, "range");
            writer.Int(run.range);
            Key(writer, "pen");
            writer.Int(run.pen);
            Key(writer, "font");
            writer.Int(run.font);
            Key(writer, "size");
            Number(writer, run.size);
            Key(writer, "face");
            writer.Int(run.faceBits);
            writer.EndObject();
        }
        writer.EndArray();
        writer.EndObject();
    }
    writer.EndArray();
}

// The initialiser does the registering, during static initialisation. The order between source
// files is not fixed then, so RegisterElementCodec must not rely on another file's globals being
// ready.
const bool registered = RegisterElementCodec({API_LabelID, ReadLabel, WriteLabel});

} // namespace

} // namespace ProjectFile
