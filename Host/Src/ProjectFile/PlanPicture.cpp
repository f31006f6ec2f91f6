#include "PlanPicture.hpp"

#include "JsonOutput.hpp"
#include "Model/ElementRules.hpp"
#include "ProjectFile.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>

namespace ProjectFile {

namespace {

constexpr double kMargin = 1.0; // metres around each story's plan
constexpr double kHeader = 1.0; // room for the story's name above it
// The scale at most: beyond a total width of 40 m (1600 / 40) the picture is scaled down instead
// of growing.
constexpr double kPixelsPerMetre = 40.0;
constexpr double kMaxPixels = 1600.0; // the picture's width at the most

// Stroke widths and font sizes count in viewBox units, that is metres, so they shrink and grow
// with the drawing. The even-odd rule turns a zone's inner contours into holes whichever way they
// run.
const char* const kStyle = "text{font-family:sans-serif;fill:#222}"
                           ".wall{fill:#444}"
                           ".zone{fill:#dbe9f6;stroke:#7a9cc0;stroke-width:0.02;fill-rule:evenodd}"
                           ".slab{fill:none;stroke:#b0702a;stroke-width:0.03;stroke-dasharray:0.2 0.1}"
                           ".door{fill:#fff;stroke:#a33;stroke-width:0.03}"
                           ".object{fill:#f4e3b5;stroke:#8a6d1f;stroke-width:0.02}"
                           ".line{fill:none;stroke:#333;stroke-width:0.02}"
                           ".zone-name{font-size:0.3px;text-anchor:middle}"
                           ".label{font-size:0.25px}"
                           ".story-name{font-size:0.45px}";

// Replaces the five characters that XML reserves, so the result fits both between tags and inside
// a quoted attribute. Other bytes pass unchanged, which keeps multi-byte UTF-8 characters whole.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// A number of the picture: millimetres are enough.
std::string Num(double v) {
    char buffer[32];
    // Anything under half a millimetre is set to 0 first, since printf would turn -0.0002 into
    // "-0.000".
    std::snprintf(buffer, sizeof buffer, "%.3f", std::fabs(v) < 5e-4 ? 0.0 : v);
    std::string text = buffer;
    // Trailing zeros go first, then a bare point: "2.500" becomes "2.5", and "3.000" becomes "3."
    // and then "3". The point stops the trimming, so "100.000" keeps the zeros of its whole part.
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    return text;
}

// `direction` must have length 1 for `distance` to count in metres; a negative distance goes
// backwards.
API_Coord Along(const API_Coord& from, const API_Coord& direction, double distance) {
    return {from.x + direction.x * distance, from.y + direction.y * distance};
}

// The four corners of a band of `width` centred on the segment.
std::vector<API_Coord> Band(const API_Coord& a, const API_Coord& b, double width) {
    double length = std::hypot(b.x - a.x, b.y - a.y);
    // A segment without length has no direction, and dividing by it would spoil the corners. The
    // empty contour ends up as no path at all.
    if (length <= 0.0)
        return {};
    // The normal is scaled to half the width: from (0, 0) to (4, 0) with width 0.3 it is (0,
    // 0.15), so the band runs from y = -0.15 to y = 0.15.
    API_Coord n{-(b.y - a.y) / length * width / 2.0, (b.x - a.x) / length * width / 2.0};
    return {{a.x + n.x, a.y + n.y}, {b.x + n.x, b.y + n.y}, {b.x - n.x, b.y - n.y}, {a.x - n.x, a.y - n.y}};
}

// The object's box: its A and B parameters when it has them, else its part's, else its size ratios.
std::vector<API_Coord> ObjectBox(const Model::Project& project, const Model::StoredElement& element) {
    const API_ObjectType& object = element.record.object;
    // The sources are asked from the weakest to the strongest, each handing its value on to the
    // next, so the order of these steps decides which one wins.
    double a = object.xRatio, b = object.yRatio;
    if (project.library.HasIndex(object.libInd)) {
        a = project.library.At(object.libInd).Parameter("A", a);
        b = project.library.At(object.libInd).Parameter("B", b);
    }
    a = Model::ParameterValue(element.memo.params, "A", a);
    b = Model::ParameterValue(element.memo.params, "B", b);
    // The box is turned about `pos`, which is its first corner and not its centre. With a = 2 and
    // a quarter turn, the corner (2, 0) lands 2 m above `pos`.
    double c = std::cos(object.angle), s = std::sin(object.angle);
    std::vector<API_Coord> corners;
    for (auto [u, v] : {std::pair{0.0, 0.0}, {a, 0.0}, {a, b}, {0.0, b}})
        corners.push_back({object.pos.x + u * c - v * s, object.pos.y + u * s + v * c});
    return corners;
}

// What an element draws, in plan coordinates: closed shapes and open lines, each with its class.
struct Shape {
    // Serves as the CSS class and as the key to the drawing order in PlanPicture; a kind absent
    // from the list there would count in the bounds but not be drawn.
    const char* kind;
    std::vector<std::vector<API_Coord>> contours;
    bool closed = true;
};

// What each hotlink node's module file draws, in the module's own coordinates.
using ModuleShapes = std::map<API_Guid, std::vector<Shape>>;

// The module's shapes moved by the instance's transformation.
std::vector<Shape> Placed(const std::vector<Shape>& module, const API_Tranmat& tranmat) {
    // The matrix is read as rows of four: elements 3 and 7 are the shift, and 2 and 6 are passed
    // over because plan points have no height. With t[0] = 0, t[1] = -1, t[3] = 5, t[4] = 1, t[5]
    // = 0 and t[7] = 0 the point (2, 0) moves to (5, 2).
    const double* t = tranmat.tmx;
    // Works on a copy because several instances can share one node's shapes.
    std::vector<Shape> shapes = module;
    for (Shape& shape : shapes)
        for (auto& contour : shape.contours)
            for (API_Coord& c : contour)
                c = {t[0] * c.x + t[1] * c.y + t[3], t[4] * c.x + t[5] * c.y + t[7]};
    return shapes;
}

// Types without a case give no shapes. Labels are among them: PlanPicture writes them as text.
std::vector<Shape> ShapesOf(const Model::Project& project, const Model::StoredElement& element,
                            const ModuleShapes& modules) {
    const API_Element& r = element.record;
    switch (element.Type()) {
    // The shapes keep the kinds they had in the module, so one hotlink can give walls, zones and
    // doors together.
    case API_HotlinkID: {
        auto module = modules.find(r.hotlink.hotlinkNodeGuid);
        return module == modules.end() ? std::vector<Shape>()
                                       : Placed(module->second, r.hotlink.transformation);
    }
    case API_WallID:
        return {{"wall", {Band(r.wall.begC, r.wall.endC, r.wall.thickness)}}};
    case API_ZoneID:
        return {{"zone", element.memo.Contours()}};
    case API_SlabID:
        return {{"slab", element.memo.Contours()}};
    case API_PolyLineID:
        return {{"line", element.memo.Contours(), false}};
    case API_LineID:
        return {{"line", {{r.line.begC, r.line.endC}}, false}};
    case API_ObjectID:
        return {{"object", {ObjectBox(project, element)}}};
    case API_DoorID: {
        // A door is placed by its distance along the owner wall, so without that wall there is
        // nowhere to draw it.
        const Model::StoredElement* owner = project.Elements().Find(r.door.owner);
        if (owner == nullptr)
            return {};
        const API_WallType& wall = owner->record.wall;
        double length = Model::WallLength(wall);
        if (length <= 0.0)
            return {};
        API_Coord direction{(wall.endC.x - wall.begC.x) / length, (wall.endC.y - wall.begC.y) / length};
        // objLoc is taken as the middle of the opening: at 2.0 with a width of 0.9 the band runs
        // from 1.55 to 2.45 along the wall, as thick as the wall itself.
        double half = r.door.openingBase.width / 2.0;
        return {{"door",
                 {Band(Along(wall.begC, direction, r.door.objLoc - half),
                       Along(wall.begC, direction, r.door.objLoc + half), wall.thickness)}}};
    }
    default:
        return {};
    }
}

// A module file that cannot be read draws nothing.
ModuleShapes ModulesOf(const Model::Project& project) {
    ModuleShapes modules;
    for (const Model::HotlinkNode& node : project.undoable.hotlinks.nodes) {
        std::vector<Shape>& shapes = modules[node.guid];
        Model::Project module;
        std::string error;
        if (!ReadFile(node.file, &module, &error))
            continue;
        for (const API_Guid& guid : module.Elements().Ids())
            for (Shape& shape : ShapesOf(module, *module.Elements().Find(guid), {}))
                shapes.push_back(std::move(shape));
    }
    return modules;
}

// Starts inside out, with the minimum above the maximum, so the first point sets all four sides
// and an untouched box can be told by Empty.
struct Bounds {
    double minX = std::numeric_limits<double>::infinity();
    double minY = std::numeric_limits<double>::infinity();
    double maxX = -std::numeric_limits<double>::infinity();
    double maxY = -std::numeric_limits<double>::infinity();

    void Add(const API_Coord& c) {
        // One infinite coordinate would make the whole picture infinitely wide or high.
        if (!std::isfinite(c.x) || !std::isfinite(c.y))
            return;
        minX = std::min(minX, c.x);
        minY = std::min(minY, c.y);
        maxX = std::max(maxX, c.x);
        maxY = std::max(maxY, c.y);
    }
    bool Empty() const { return minX > maxX; }
};

// Places a story's plan in its column of the picture, the y axis turned to point down.
struct Frame {
    double left;
    double top;
    // A reference, so the box has to outlive the frame.
    const Bounds& bounds;

    std::string X(double x) const { return Num(left + x - bounds.minX); }
    // The highest point comes to `top`: with top = 2 and maxY = 10, y = 10 gives 2 and y = 7 gives
    // 5.
    std::string Y(double y) const { return Num(top + bounds.maxY - y); }
    // Puts all contours into one path, since the even-odd rule cuts holes only within a single
    // path. Empty contours add nothing, and the caller takes an empty result as nothing to draw.
    std::string Path(const std::vector<std::vector<API_Coord>>& contours, bool closed) const {
        std::string d;
        for (const auto& contour : contours) {
            for (std::size_t i = 0; i < contour.size(); ++i)
                d += (i == 0 ? "M" : "L") + X(contour[i].x) + " " + Y(contour[i].y);
            if (closed && !contour.empty())
                d += "Z";
        }
        return d;
    }
};

API_Coord Centroid(const std::vector<API_Coord>& ring) {
    double a = 0.0, cx = 0.0, cy = 0.0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const API_Coord& p = ring[i];
        const API_Coord& q = ring[(i + 1) % ring.size()];
        double cross = p.x * q.y - q.x * p.y;
        a += cross;
        cx += (p.x + q.x) * cross;
        cy += (p.y + q.y) * cross;
    }
    if (std::fabs(a) < 1e-12) {
        API_Coord mean {};
        for (const API_Coord& p : ring) {
            mean.x += p.x / static_cast<double>(ring.size());
            mean.y += p.y / static_cast<double>(ring.size());
        }
        return mean;
    }
    return {cx / (3.0 * a), cy / (3.0 * a)};
}

// A colour of 0 to 1 as "#rrggbb".
std::string Hex(const API_RGBColor& c) {
    // Clamping keeps each channel at two digits, so the text and its terminator fill the 8 bytes
    // exactly. 0.5 gives 127.5, rounded to 128, or "80".
    auto byte = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", byte(c.f_red), byte(c.f_green), byte(c.f_blue));
    return buffer;
}

// A zone is filled with its category's colour.
std::string StyleOf(const Model::Project& project, const Model::StoredElement& element) {
    if (element.Type() != API_ZoneID)
        return std::string();
    const Model::StoredAttribute* category =
        project.undoable.attributes.Find(API_ZoneCatID, element.record.zone.catInd);
    // An inline style overrides the stylesheet's fill; a zone whose category is not found keeps
    // the fill of its class.
    return category != nullptr ? " style=\"fill:" + Hex(category->record.zoneCat.rgb) + "\"" : std::string();
}

// A layer index without an attribute is shown as its number, so its group is still labelled.
std::string LayerName(const Model::Project& project, API_AttributeIndex layer) {
    const Model::StoredAttribute* attribute = project.undoable.attributes.Find(API_LayerID, layer);
    return attribute != nullptr ? Model::Utf8Text(attribute->name) : std::to_string(layer);
}

} // namespace

std::string PlanPicture(const Model::Project& project) {
    // Read once up front, because ShapesOf runs again and again below and must not open files each
    // time.
    const ModuleShapes modules = ModulesOf(project);
    Bounds bounds;
    for (const API_Guid& guid : project.Elements().Ids())
        for (const Shape& shape : ShapesOf(project, *project.Elements().Find(guid), modules))
            for (const auto& contour : shape.contours)
                for (const API_Coord& c : contour)
                    bounds.Add(c);
    // With nothing to draw, a square of 1 m keeps the column's size sensible.
    if (bounds.Empty())
        bounds = Bounds{0.0, 0.0, 1.0, 1.0};

    const Model::Stories& stories = project.stories;
    // Example: three stories over a plan of 20 by 8 m make columns of 22 m, a width of 66 and a
    // height of 11. The scale is then 1600 / 66, about 24.2 pixels per metre.
    double columnWidth = bounds.maxX - bounds.minX + 2.0 * kMargin;
    double width = columnWidth * static_cast<double>(stories.list.size());
    double height = bounds.maxY - bounds.minY + 2.0 * kMargin + kHeader;
    double scale = std::min(kPixelsPerMetre, kMaxPixels / width);

    // The viewBox is in metres and only the width and height attributes are in pixels, so
    // everything written below stays in metres.
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + Num(width) + " " +
                      Num(height) + "\" width=\"" + Num(std::ceil(width * scale)) + "\" height=\"" +
                      Num(std::ceil(height * scale)) + "\">\n<style>" + kStyle + "</style>\n";
    for (std::size_t i = 0; i < stories.list.size(); ++i) {
        short index = static_cast<short>(stories.firstIndex + static_cast<short>(i));
        Frame frame{columnWidth * static_cast<double>(i) + kMargin, kHeader + kMargin, bounds};
        std::string storyName = Model::Utf8Text(stories.list[i].name);
        svg += "<g id=\"story-" + std::to_string(index) + "\">\n<text class=\"story-name\" x=\"" +
               Num(frame.left) + "\" y=\"" + Num(kHeader * 0.8) + "\">" +
               Escaped("Story " + std::to_string(index) + (storyName.empty() ? "" : ": " + storyName)) +
               "</text>\n";
        std::vector<const Model::StoredElement*> onStory;
        for (const API_Guid& guid : project.Elements().Ids())
            if (project.Elements().Find(guid)->Head().floorInd == index)
                onStory.push_back(project.Elements().Find(guid));
        // A group per layer, by layer index; in each, lowest first: slabs under zones, zones under
        // walls, doors and objects on top.
        std::map<API_AttributeIndex, std::vector<const Model::StoredElement*>> byLayer;
        for (const Model::StoredElement* element : onStory)
            byLayer[element->Head().layer].push_back(element);
        for (const auto& [layer, elements] : byLayer) {
            svg += "<g class=\"layer\" data-layer=\"" + Escaped(LayerName(project, layer)) + "\">\n";
            // SVG paints later paths over earlier ones, so the elements are gone through once per
            // kind. A hotlink's shapes are spread over these rounds by their own kinds, all within
            // the hotlink's layer.
            for (const char* kind : {"slab", "zone", "wall", "door", "object", "line"})
                for (const Model::StoredElement* element : elements)
                    for (const Shape& shape : ShapesOf(project, *element, modules)) {
                        std::string d = frame.Path(shape.contours, shape.closed);
                        // Made a string so that the texts are compared and not the two pointers.
                        if (std::string(shape.kind) == kind && !d.empty())
                            svg += std::string("<path class=\"") + kind + "\"" + StyleOf(project, *element) +
                                   " d=\"" + d + "\"/>\n";
                    }
            svg += "</g>\n";
        }
        // Names come after all the layer groups so that no shape covers them. They are centred on
        // the first contour alone, so holes do not shift them.
        for (const Model::StoredElement* element : onStory) {
            auto contours = element->memo.Contours();
            if (element->Type() != API_ZoneID || contours.empty() || contours.front().empty())
                continue;
            API_Coord at = Centroid(contours.front());
            svg += "<text class=\"zone-name\" x=\"" + frame.X(at.x) + "\" y=\"" + frame.Y(at.y) + "\">" +
                   Escaped(Model::Utf8Text(GS::UniString(element->record.zone.roomName))) + "</text>\n";
        }
        for (const Model::StoredElement* element : onStory)
            if (element->Type() == API_LabelID && element->memo.textContent.has_value())
                svg += "<text class=\"label\" x=\"" + frame.X(element->record.label.begC.x) + "\" y=\"" +
                       frame.Y(element->record.label.begC.y) + "\">" +
                       Escaped(Model::Utf8Text(*element->memo.textContent)) + "</text>\n";
        svg += "</g>\n";
    }
    return svg + "</svg>\n";
}

} // namespace ProjectFile
