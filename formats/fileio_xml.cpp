#include "uFileIO.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "file_bytes.h"
#include "grid.h"
#include "point_flags.h"
#include "settings.h"
#include "shape_size.h"
#include "text_numbers.h"
#include "uReg.h"
#include "uv_range.h"
#include "whole_file.h"

namespace quorin {

namespace fs = std::filesystem;

namespace {

constexpr std::array<std::string_view, 4> ScTypeNames{"Sphere", "Torus", "Plane", "Cylinder"};

// The shape record holds at most 257 x 257 points, and a closed ring needs two.
constexpr int32_t GridSizeMin = 2;

void AddAttr(std::string& s, std::string_view Name, std::string_view Value) {
    s += ' ';
    s += Name;
    s += "=\"";
    s += Value;
    s += '"';
}

// Eight fixed decimals, as every reader of this format expects. A shape never
// holds a non-finite coordinate; should one slip in, the file gets 0 so that it
// stays readable.
void AppendCoordinate(std::string& s, double v) { AppendFixed(s, std::isfinite(v) ? v : 0.0, 8); }

std::string ValueTag(int i, int j) {
    std::string s = "    <value";
    AddAttr(s, "left", std::to_string(i));
    AddAttr(s, "top", std::to_string(j));
    return s;
}

// Smallest group number no used point carries, kept up to date while groups
// are assigned, so a document with many groups costs no grid scan per group.
class TGroupNumbers {
public:
    explicit TGroupNumbers(const TCS& CS) : FCount(size_t(CS.CPMaxI) * size_t(CS.CPMaxJ) + 1, 0) {
        for (int i = 0; i < CS.CPMaxI; ++i)
            for (int j = 0; j < CS.CPMaxJ; ++j) Add(CS.GP[i][j]);
        // n points use at most n numbers, so one of 0..n is always free.
        for (int32_t id = 0; id < int32_t(FCount.size()); ++id)
            if (FCount[id] == 0) FFree.insert(FFree.end(), id);
    }
    int32_t New() const { return *FFree.begin(); }
    void Assign(int32_t& Slot, int32_t id) {
        Remove(Slot);
        Slot = id;
        Add(id);
    }

private:
    bool Tracked(int32_t id) const { return id >= 0 && size_t(id) < FCount.size(); }
    void Add(int32_t id) {
        if (Tracked(id) && FCount[id]++ == 0) FFree.erase(id);
    }
    void Remove(int32_t id) {
        if (Tracked(id) && --FCount[id] == 0) FFree.insert(id);
    }

    std::vector<int32_t> FCount;
    std::set<int32_t> FFree;
};

void ReadInteger(const pugi::xml_node& Node, const char* Name, int32_t& Value) {
    int32_t v;
    if (ParseInt32(Node.attribute(Name).value(), v)) Value = v;
}

void ReadNumber(const pugi::xml_node& Node, const char* Name, double& Value) {
    double v;
    if (ParseFinite(Node.attribute(Name).value(), v)) Value = v;
}

void ReadNumber(const pugi::xml_node& Node, const char* Name, double& Value, double Lo, double Hi) {
    double v;
    if (ParseFinite(Node.attribute(Name).value(), v)) Value = std::clamp(v, Lo, Hi);
}

// The indices of a "value" element when they lie inside the grid in use.
bool GridIndex(const TCS& CS, const pugi::xml_node& Value, int32_t& i, int32_t& j) {
    i = -1, j = -1;
    ReadInteger(Value, "left", i);
    ReadInteger(Value, "top", j);
    return i >= 0 && i < CS.CPMaxI && j >= 0 && j < CS.CPMaxJ;
}

// Every reason to refuse the document is found here, before anything is
// applied, so a refused document leaves the shape as it was.
std::string CheckDocument(const pugi::xml_node& Root) {
    if (std::string_view(Root.name()) != "document") return "document not found.";
    const std::string_view version = Root.attribute("version").value();
    if (version != XMLVersion2 && version != XMLVersion1) return "PELMO header not found.";
    for (const pugi::xml_node& object : Root.children("object"))
        for (const char* name : {"width", "height"}) {
            const char* text = object.attribute(name).value();
            int32_t v;
            if (ParseInt32(text, v) && (v < GridSizeMin || v > CPGridMax))
                return std::string("grid size out of range: ") + name + "=\"" + text + "\".";
        }
    return {};
}

void ApplyDocument(TCS& CS, const pugi::xml_node& Root) {
    std::optional<TGroupNumbers> groups;
    for (const pugi::xml_node& node : Root.children()) {
        const std::string_view name = node.name();
        int32_t i, j;
        if (name == "object") {
            CS.ScType = StrToScType(node.attribute("stitching_type").value());
            ReadInteger(node, "width", CS.CPMaxI);
            ReadInteger(node, "height", CS.CPMaxJ);
            ARSet(CS);
            groups.reset();
        } else if (name == "xyz_size") {
            TDbl3D& size = Settings.XYZSize;
            ReadNumber(node, "x", size[0]);
            ReadNumber(node, "y", size[1]);
            ReadNumber(node, "z", size[2]);
            BEXYZSet();
        } else if (name == "uv_prof") {
            TUVProf& uv = CS.UVProf;
            ReadNumber(node, "sx", uv.ScaleX, UVScaleMin, UVScaleMax);
            ReadNumber(node, "sy", uv.ScaleY, UVScaleMin, UVScaleMax);
            ReadNumber(node, "ox", uv.OffsetX, UVOffsetMin, UVOffsetMax);
            ReadNumber(node, "oy", uv.OffsetY, UVOffsetMin, UVOffsetMax);
        } else if (name == "vertex") {
            for (const pugi::xml_node& value : node.children("value"))
                if (GridIndex(CS, value, i, j)) StrToDbl3D(value.child_value(), CS.CP[i][j]);
        } else if (name == "vertex_locked") {
            for (const pugi::xml_node& value : node.children("value"))
                if (GridIndex(CS, value, i, j)) CS.RP[i][j] = 1;
        } else if (name == "vertex_group" && node.first_child()) {
            // The file's group numbers are not kept: each block becomes a new group.
            if (!groups) groups.emplace(CS);
            const int32_t g = groups->New();
            for (const pugi::xml_node& value : node.children("value"))
                if (GridIndex(CS, value, i, j)) groups->Assign(CS.GP[i][j], g);
        }
    }
}

}  // namespace

std::string TagStrS(std::string_view Name) { return "  <" + std::string(Name) + ">"; }

std::string TagStrE(std::string_view Name) { return "  </" + std::string(Name) + ">"; }

std::string ScTypeStr(TScType ScType) {
    return std::string(ScType < ScTypeNames.size() ? ScTypeNames[ScType] : "None");
}

std::string ObjectTypeStr(const TCS& CS) {
    std::string s = "  <object";
    AddAttr(s, "stitching_type", ScTypeStr(CS.ScType));
    AddAttr(s, "width", std::to_string(CS.CPMaxI));
    AddAttr(s, "height", std::to_string(CS.CPMaxJ));
    return s + " />";
}

// One decimal as the format has always had ("1.0"), but never fewer digits than
// the size needs: the size boxes take three decimals, and "0.2" for 0.25 would
// change the object's size on every save.
static std::string SizeText(double v) {
    std::string oneDecimal = FormatFixed(v, 1);
    double back = 0;
    return ParseFinite(oneDecimal, back) && back == v ? oneDecimal : FormatShortest(v);
}

std::string ObjextSizeStr() {
    std::string s = "  <xyz_size";
    AddAttr(s, "x", SizeText(Settings.XYZSize[0]));
    AddAttr(s, "y", SizeText(Settings.XYZSize[1]));
    AddAttr(s, "z", SizeText(Settings.XYZSize[2]));
    return s + " />";
}

std::string UVProfStr(const TUVProf& UV) {
    std::string s = "    <uv_prof";
    AddAttr(s, "sx", FormatFixed(UV.ScaleX, 8));
    AddAttr(s, "sy", FormatFixed(UV.ScaleY, 8));
    AddAttr(s, "ox", FormatFixed(UV.OffsetX, 8));
    AddAttr(s, "oy", FormatFixed(UV.OffsetY, 8));
    return s + " />";
}

std::string VertexStr1(int i, int j, const TDbl3D& P) {
    std::string s = ValueTag(i, j) + ">";
    AppendCoordinate(s, P[0]);
    s += ' ';
    AppendCoordinate(s, P[1]);
    s += ' ';
    AppendCoordinate(s, P[2]);
    return s + "</value>";
}

std::string VertexStr2(int i, int j) { return ValueTag(i, j) + " />"; }

std::string XMLText(std::string_view Text) {
    std::string s;
    s.reserve(Text.size());
    for (const char c : Text) {
        switch (c) {
            case '&':
                s += "&amp;";
                break;
            case '<':
                s += "&lt;";
                break;
            case '>':
                s += "&gt;";
                break;
            case '\r':
                s += "&#13;";
                break;
            case '\n':
                s += "&#10;";
                break;
            default:
                s += c;
        }
    }
    return s;
}

TScType StrToScType(std::string_view Text) {
    for (size_t t = 1; t < ScTypeNames.size(); ++t)
        if (Text == ScTypeNames[t]) return static_cast<TScType>(t);
    return SCTYPE_SPHERE;
}

void StrToDbl3D(std::string_view Text, TDbl3D& P) {
    const std::vector<std::string_view> parts = SplitBlanks(Text);
    P = {0.0, 0.0, 0.0};
    if (parts.size() != 3) return;
    for (int k = 0; k < 3; ++k)
        if (!ParseFinite(parts[k], P[k])) P[k] = 0.0;
}

TIOResult CSSaveToXML(const TCS& CS, const QString& FileName) {
    std::string out;
    out.reserve(size_t(CS.CPMaxI) * size_t(CS.CPMaxJ) * 80 + 1024);
    auto line = [&out](std::string_view Line) {
        out += Line;
        out += '\n';
    };
    out += "\xEF\xBB\xBF";
    line(R"(<?xml version="1.0" encoding="UTF-8"?>)");
    line("<document version=\"" + std::string(XMLVersion2) + "\">");
    line("<author>" + XMLText(AuthorText) + "</author>");
    line(ObjectTypeStr(CS));
    line(ObjextSizeStr());
    line(UVProfStr(CS.UVProf));

    line(TagStrS("vertex"));
    for (int j = 0; j < CS.CPMaxJ; ++j)
        for (int i = 0; i < CS.CPMaxI; ++i) line(VertexStr1(i, j, CS.CP[i][j]));
    line(TagStrE("vertex"));

    line(TagStrS("vertex_locked"));
    for (int j = 0; j < CS.CPMaxJ; ++j)
        for (int i = 0; i < CS.CPMaxI; ++i)
            if (CS.RP[i][j]) line(VertexStr2(i, j));
    line(TagStrE("vertex_locked"));

    // Blocks in the order the groups first occur column by column; their
    // points row by row. One pass each way, whatever the number of groups.
    std::unordered_map<int32_t, size_t> block;
    std::vector<int32_t> ids;
    for (int i = 0; i < CS.CPMaxI; ++i)
        for (int j = 0; j < CS.CPMaxJ; ++j)
            if (CS.GP[i][j] != -1 && block.try_emplace(CS.GP[i][j], ids.size()).second) ids.push_back(CS.GP[i][j]);
    std::vector<std::vector<std::pair<int, int>>> members(ids.size());
    for (int j = 0; j < CS.CPMaxJ; ++j)
        for (int i = 0; i < CS.CPMaxI; ++i)
            if (CS.GP[i][j] != -1) members[block[CS.GP[i][j]]].emplace_back(i, j);
    for (size_t b = 0; b < ids.size(); ++b) {
        line(TagStrS("vertex_group id=\"" + std::to_string(ids[b]) + "\""));
        for (const auto& [i, j] : members[b]) line(VertexStr2(i, j));
        line(TagStrE("vertex_group"));
    }

    line("</document>");
    return SaveFileSafely(FileName, out);
}

bool CSLoadFromXML(TCS& CS, const fs::path& FileName, bool Reset, std::string* Why) {
    if (Reset) {
        CSInit32(CS);
        UVProfInit(CS.UVProf);
    }
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(FileName.c_str());
    const std::string reason = parsed ? CheckDocument(doc.document_element()) : parsed.description();
    if (reason.empty()) {
        ApplyDocument(CS, doc.document_element());
        // Merges seams and poles from column 0, and counts a selection that
        // may have grown with the grid.
        CSGetCount(CS);
    } else if (Why) {
        *Why = "XML Read Error: " + reason;
    } else if (FileIOMessage) {
        FileIOMessage("XML Read Error: " + reason);
    }
    CSOptimize(CS);
    return reason.empty();
}

}  // namespace quorin
