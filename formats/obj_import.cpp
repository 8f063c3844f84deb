#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "text_numbers.h"
#include "uFileIO.h"
#include "uGrid.h"
#include "uWholeFile.h"

namespace quorin {

namespace fs = std::filesystem;

namespace {

// Far above the largest file a 257 x 257 grid needs (about 10 MB), so meshes
// from other tools with normals and extra objects still load.
constexpr std::uintmax_t MaxObjSize = 256u << 20;
constexpr std::uintmax_t MaxMtlSize = 16u << 20;

// Cells per side of the texture grid: the exporter's sizes.
constexpr double GridCellsMin = 4, GridCellsMax = 256;

// Vertex lines of a sphere with single pole vertices, and the grid each makes.
struct TPoleLayout {
    int Lines, I, J;
};
constexpr std::array<TPoleLayout, 7> PoleLayouts{
    {{994, 33, 33}, {962, 65, 17}, {898, 129, 9}, {770, 257, 5}, {1010, 17, 65}, {1018, 9, 129}, {1022, 5, 257}}};

// Blank-separated words of a normalised line, one at a time.
class TWords {
public:
    explicit TWords(std::string_view Line) : Rest(Line) {}
    bool Next(std::string_view& Word) {
        const size_t start = Rest.find_first_not_of(' ');
        if (start == std::string_view::npos) return false;
        Rest.remove_prefix(start);
        const size_t end = std::min(Rest.find(' '), Rest.size());
        Word = Rest.substr(0, end);
        Rest.remove_prefix(end);
        return true;
    }

private:
    std::string_view Rest;
};

std::string_view Keyword(std::string_view Line) { return Line.substr(0, Line.find(' ')); }

// Tabs become blanks and decimal commas points; lines lose their blanks (and
// CR) at both ends. A byte-order mark is not part of the first line.
std::vector<std::string_view> NormalisedLines(std::string& Text) {
    std::replace(Text.begin(), Text.end(), '\t', ' ');
    std::replace(Text.begin(), Text.end(), ',', '.');
    std::string_view rest(Text);
    if (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);
    std::vector<std::string_view> lines;
    lines.reserve(rest.size() / 24 + 1);
    while (!rest.empty()) {
        const size_t end = std::min(rest.find('\n'), rest.size());
        lines.push_back(TrimBlanks(rest.substr(0, end)));
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return lines;
}

// Up to three numbers after the keyword; answers how many words followed it
// (at most four are looked at).
int ReadNumbers(std::string_view Line, std::array<double, 3>& Numbers) {
    TWords words(Line);
    std::string_view w;
    words.Next(w);
    int n = 0;
    while (n < 4 && words.Next(w)) {
        if (n < 3) Numbers[n] = S2FB(w);
        ++n;
    }
    return n;
}

// Name from a "mtllib" or "map_Kd" line made absolute against Folder; empty
// when the folder cannot be entered.
fs::path NameInFolder(const fs::path& Folder, std::string_view Name) {
    std::error_code ec;
    const fs::path folder = fs::absolute(Folder.empty() ? fs::path(".") : Folder, ec);
    if (ec || !fs::is_directory(folder, ec)) return {};
    return (folder / fs::path(std::string(Name))).lexically_normal();
}

bool IsPowerOfTwoCells(double n) { return n >= GridCellsMin && n <= GridCellsMax && std::has_single_bit(unsigned(n)); }

// An element number of a face corner as a 0-based index. Numbers count from 1
// over the whole file, negative ones back from the last element read so far.
// A word that is not an integer stands for 1. -1 when the number reaches no
// element: 0, past the last, before the first, or too large to be one.
int32_t ElementIndex(std::string_view Word, int32_t ReadSoFar, int32_t Total) {
    int32_t n;
    if (!ParseInt32(Word, n)) {
        const std::string_view digits = Word.starts_with('-') || Word.starts_with('+') ? Word.substr(1) : Word;
        const bool integer = !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
        if (integer) return -1;
        n = 1;
    }
    if (n > 0) return n <= Total ? n - 1 : -1;
    if (n < 0) return int64_t(ReadSoFar) + n >= 0 ? ReadSoFar + n : -1;
    return -1;
}

// One texture-coordinate line: its (u, v), when it has at least two numbers.
struct TTexLine {
    double U = 0, V = 0;
    bool Valid = false;
};

// What the first pass over the lines finds.
struct TObjScan {
    int32_t Vertices = 0;
    std::vector<TTexLine> Tex;
    double MaxU = 0, MaxV = 0;
};

TObjScan ScanLines(const std::vector<std::string_view>& Lines, const fs::path& Folder, fs::path& MtlFile) {
    TObjScan scan;
    for (const std::string_view line : Lines) {
        const std::string_view key = Keyword(line);
        if (key == "v") {
            ++scan.Vertices;
        } else if (key == "vt") {
            std::array<double, 3> n{};
            TTexLine& t = scan.Tex.emplace_back();
            if (ReadNumbers(line, n) < 2) continue;
            t = {n[0], n[1], true};
            if (t.U > 0) scan.MaxU = std::max(scan.MaxU, std::nearbyint(1 / t.U));
            if (t.V > 0) scan.MaxV = std::max(scan.MaxV, std::nearbyint(1 / t.V));
        } else if (key == "mtllib") {
            TWords words(line);
            std::string_view name;
            words.Next(name);
            if (words.Next(name)) MtlFile = NameInFolder(Folder, name);
        }
    }
    return scan;
}

// A face corner: 0-based vertex and texture line (-1: none).
struct TCorner {
    int32_t V = -1, T = -1;
};

// Reads "v" and "f" lines in file order. Answers the vertices, for each
// texture line the vertex of the first face corner that uses it, and the
// faces as triangles (a quadrangle counts two). Faces of other than three or
// four corners are skipped; so is a face with a number that reaches nothing.
struct TObjFaces {
    std::vector<TDbl3D> Vertices;
    std::vector<int32_t> TexVertex;
    int64_t Triangles = 0;
};

TObjFaces ReadFaces(const std::vector<std::string_view>& Lines, const TObjScan& Scan) {
    TObjFaces r;
    r.Vertices.reserve(Scan.Vertices);
    r.TexVertex.assign(Scan.Tex.size(), -1);
    const int32_t texTotal = int32_t(Scan.Tex.size());
    int32_t texRead = 0;
    for (const std::string_view line : Lines) {
        const std::string_view key = Keyword(line);
        if (key == "v") {
            std::array<double, 3> n{};
            r.Vertices.push_back(ReadNumbers(line, n) >= 3 ? n : TDbl3D{0, 0, 0});
        } else if (key == "vt") {
            ++texRead;
        } else if (key == "f") {
            TWords words(line);
            std::string_view w;
            words.Next(w);
            std::array<TCorner, 4> corners;
            int count = 0;
            bool valid = true;
            while (words.Next(w)) {
                if (++count > 4) break;
                const size_t slash = w.find('/');
                TCorner& c = corners[count - 1];
                c.V = ElementIndex(w.substr(0, slash), int32_t(r.Vertices.size()), Scan.Vertices);
                valid = valid && c.V >= 0;
                if (slash != std::string_view::npos) {
                    const std::string_view t = w.substr(slash + 1);
                    c.T = ElementIndex(t.substr(0, t.find('/')), texRead, texTotal);
                    valid = valid && c.T >= 0;
                }
            }
            if (count < 3 || count > 4 || !valid) continue;
            r.Triangles += count - 2;
            for (int k = 0; k < count; ++k)
                if (corners[k].T >= 0 && r.TexVertex[corners[k].T] < 0) r.TexVertex[corners[k].T] = corners[k].V;
        }
    }
    return r;
}

// For every grid point (i * CPMaxJ + j) the vertex of the first texture line
// at that grid position that a face corner uses, else -1.
std::vector<int32_t> GridVertices(const TCS& CS, const TObjScan& Scan, const TObjFaces& Faces) {
    const int a = CS.CPMaxI - 1, b = CS.CPMaxJ - 1;
    std::vector<int32_t> cell(size_t(CS.CPMaxI) * CS.CPMaxJ, -1);
    for (size_t t = 0; t < Scan.Tex.size(); ++t) {
        const TTexLine& tex = Scan.Tex[t];
        if (!tex.Valid || Faces.TexVertex[t] < 0) continue;
        const double i = std::nearbyint(tex.U * a), j = std::nearbyint(tex.V * b);
        if (!(i >= 0 && i <= a && j >= 0 && j <= b)) continue;
        int32_t& k = cell[size_t(i) * CS.CPMaxJ + size_t(j)];
        if (k < 0) k = Faces.TexVertex[t];
    }
    return cell;
}

int VNum(const std::vector<int32_t>& GridVertex, const TCS& CS, int i, int j) {
    return GridVertex[size_t(i) * CS.CPMaxJ + size_t(j)];
}

// Grid path: the texture coordinates place each vertex on the grid.
int LoadTextureGrid(TCS& CS, const std::vector<std::string_view>& Lines, const TObjScan& Scan, int TypeHint) {
    const TObjFaces faces = ReadFaces(Lines, Scan);
    CS.CPMaxI = int32_t(Scan.MaxU) + 1;
    CS.CPMaxJ = int32_t(Scan.MaxV) + 1;
    ARSet(CS);
    const int64_t a = CS.CPMaxI - 1, b = CS.CPMaxJ - 1;
    const bool singlePoles = faces.Triangles == 2 * a * (b - 1) ||
                             (faces.Triangles == 2 * a * b && faces.Vertices.size() == size_t(a * (b - 1) + 2));
    const std::vector<int32_t> grid = GridVertices(CS, Scan, faces);

    // Corners a single pole vertex leaves without a texture line of their own,
    // in the order they are filled.
    const std::array<std::array<int, 4>, 4> corners{
        {{int(a), 0, 0, 0}, {0, int(b), int(a), int(b)}, {int(a), int(b), 0, int(b)}, {0, 0, int(a), 0}}};
    std::array<bool, 4> missing{};
    for (int j = 0; j < CS.CPMaxJ; ++j)
        for (int i = 0; i < CS.CPMaxI; ++i) {
            TDbl3D& p = CS.CP[i][j];
            const int k = VNum(grid, CS, i, j);
            if (k >= 0) {
                p = faces.Vertices[k];
            } else if (singlePoles) {
                for (size_t c = 0; c < corners.size(); ++c)
                    if (corners[c][0] == i && corners[c][1] == j) missing[c] = true;
                // A kept value must still be a coordinate.
                if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) p = {0, 0, 0};
            } else {
                p = {0, 0, 0};
            }
        }
    for (size_t c = 0; c < corners.size(); ++c)
        if (missing[c]) CS.CP[corners[c][0]][corners[c][1]] = CS.CP[corners[c][2]][corners[c][3]];

    CS.ScType = FSCType(CS, TypeHint);
    CSMarge(CS, 0);
    return 0;
}

}  // namespace

double S2FB(std::string_view Text) {
    double v;
    return ParseFinite(Text, v) ? v : 0.0;
}

int CSLoadFromOBJR(TCS& CS, const std::vector<std::string_view>& Lines) {
    CS.ScType = SCTYPE_SPHERE;
    const auto isVertex = [](std::string_view Line) { return Line.starts_with("v "); };
    const auto count = std::count_if(Lines.begin(), Lines.end(), isVertex);
    const auto layout = std::find_if(PoleLayouts.begin(), PoleLayouts.end(),
                                     [count](const TPoleLayout& L) { return L.Lines == count; });
    if (layout == PoleLayouts.end()) return -1;
    CS.CPMaxI = layout->I;
    CS.CPMaxJ = layout->J;
    ARSet(CS);
    const int I = CS.CPMaxI, J = CS.CPMaxJ, a = I - 1;
    int i = 0, j = 0;
    bool ok = true;
    for (const std::string_view line : Lines) {
        if (!isVertex(line)) continue;
        std::array<double, 3> p{};
        if (ReadNumbers(line, p) < 3 || j >= J) {
            ok = false;
            continue;
        }
        if (j == 0 || j == J - 1) {
            for (int c = 0; c < I; ++c) CS.CP[c][j] = p;
            j = 1;
            continue;
        }
        CS.CP[i][j] = p;
        if (i == 0) CS.CP[a][j] = p;
        if (++i == a) i = 0, ++j;
    }
    return ok ? 0 : -1;
}

int CSLoadFromOBJ(TCS& CS, const fs::path& FileName, fs::path& MtlFile, int TypeHint) {
    MtlFile.clear();
    int result = -1;
    std::string text;
    if (ReadWholeFile(FileName, text, MaxObjSize)) {
        const std::vector<std::string_view> lines = NormalisedLines(text);
        const TObjScan scan = ScanLines(lines, FileName.parent_path(), MtlFile);
        result = IsPowerOfTwoCells(scan.MaxU) && IsPowerOfTwoCells(scan.MaxV)
                     ? LoadTextureGrid(CS, lines, scan, TypeHint)
                     : CSLoadFromOBJR(CS, lines);
    }
    if (result == -1) CSInit32(CS);
    CSOptimize(CS);
    return result;
}

void GetTxFileFromMTL(const fs::path& MtlFile, fs::path& TexFile) {
    TexFile.clear();
    std::string text;
    if (!ReadWholeFile(MtlFile, text, MaxMtlSize)) return;
    for (const std::string_view line : NormalisedLines(text)) {
        TWords words(line);
        std::string_view key, name;
        if (words.Next(key) && key == "map_Kd" && words.Next(name)) TexFile = NameInFolder(MtlFile.parent_path(), name);
    }
}

}  // namespace quorin
