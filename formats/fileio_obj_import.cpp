#include "uFileIO.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "grid.h"
#include "shape_size.h"
#include "text_numbers.h"
#include "whole_file.h"

namespace quorin {

namespace fs = std::filesystem;

namespace {

// Six times the largest file a 257 x 257 grid gives (about 10 MB), room for
// normals and extra objects from other tools. The reader keeps at most a few
// bytes per line besides the text, so no file can make it run out of memory.
constexpr std::uintmax_t MaxObjSize = 64u << 20;
constexpr std::uintmax_t MaxMtlSize = 16u << 20;

// Cells per side of a texture grid: the exporter's sizes.
constexpr double GridCellsMin = 4, GridCellsMax = 256;

// Vertex lines of a sphere with single pole vertices, and the grid each makes.
struct TPoleLayout {
    int Lines, I, J;
};
constexpr std::array<TPoleLayout, 7> PoleLayouts{
    {{994, 33, 33}, {962, 65, 17}, {898, 129, 9}, {770, 257, 5}, {1010, 17, 65}, {1018, 9, 129}, {1022, 5, 257}}};

std::string_view Keyword(std::string_view Line) { return Line.substr(0, Line.find(' ')); }

bool IsSeparator(char c) { return c == ' ' || c == '\t'; }

// Where the name begins in a line that names a file (keyword "mtllib" or
// "map_Kd", then one blank or tab), else npos. From there on, tabs and commas
// are part of the name as written.
size_t NameStart(std::string_view Line) {
    const std::string_view line = TrimBlanks(Line);
    const size_t end = std::min(line.find_first_of(" \t"), line.size());
    const std::string_view key = line.substr(0, end);
    if ((key != "mtllib" && key != "map_Kd") || end == line.size()) return std::string_view::npos;
    return size_t(line.data() - Line.data()) + end + 1;
}

// Each Find from From on becomes Put, except in the name of a line that names
// a file. Each one is found directly, so a text without any costs one scan.
void ReplaceOutsideNames(std::string& Text, size_t From, char Find, char Put) {
    const std::string_view text(Text);
    size_t lineEnd = 0, nameFrom = 0;
    for (size_t c = text.find(Find, From); c != std::string_view::npos; c = text.find(Find, c + 1)) {
        if (c >= lineEnd) {
            const size_t before = text.rfind('\n', c);
            const size_t start = before == std::string_view::npos ? From : before + 1;
            lineEnd = std::min(text.find('\n', c), text.size());
            const size_t name = NameStart(text.substr(start, lineEnd - start));
            nameFrom = name == std::string_view::npos ? lineEnd : start + name;
        }
        if (c < nameFrom) Text[c] = Put;
    }
}

// Every CR becomes a line end, so lines end at LF, CR LF (leaving an empty
// line between) or CR alone, as old exporters write them; tabs become blanks
// and decimal commas points, except in file names. Answers the text without
// a byte-order mark, which is no part of the first line.
std::string_view Normalise(std::string& Text) {
    std::replace(Text.begin(), Text.end(), '\r', '\n');
    const size_t start = std::string_view(Text).starts_with("\xEF\xBB\xBF") ? 3 : 0;
    ReplaceOutsideNames(Text, start, '\t', ' ');
    ReplaceOutsideNames(Text, start, ',', '.');
    return std::string_view(Text).substr(start);
}

// Each line of a normalised text without blanks at either end.
template <typename F>
void ForEachLine(std::string_view Text, F&& Do) {
    while (!Text.empty()) {
        const size_t end = std::min(Text.find('\n'), Text.size());
        Do(TrimBlanks(Text.substr(0, end)));
        Text.remove_prefix(std::min(end + 1, Text.size()));
    }
}

// The line that starts at Offset.
std::string_view LineAt(std::string_view Text, uint32_t Offset) {
    const std::string_view rest = Text.substr(Offset);
    return TrimBlanks(rest.substr(0, rest.find('\n')));
}

uint32_t OffsetOf(std::string_view Text, std::string_view Line) { return uint32_t(Line.data() - Text.data()); }

// Words of a normalised line, one at a time, separated by blanks; in a file
// name (InName), which keeps its tabs, by tabs as well.
class TWords {
public:
    explicit TWords(std::string_view Line, bool InName = false) : Rest(Line), TabsSeparate(InName) {}
    bool Next(std::string_view& Word) {
        const size_t start = TabsSeparate ? FirstWhere(false) : Rest.find_first_not_of(' ');
        if (start == std::string_view::npos) return false;
        Rest.remove_prefix(start);
        const size_t end = std::min(TabsSeparate ? FirstWhere(true) : Rest.find(' '), Rest.size());
        Word = Rest.substr(0, end);
        Rest.remove_prefix(end);
        return true;
    }
    // What the words read so far leave, blanks and all.
    std::string_view Remaining() const { return Rest; }

private:
    size_t FirstWhere(bool Separator) const {
        for (size_t k = 0; k < Rest.size(); ++k)
            if (IsSeparator(Rest[k]) == Separator) return k;
        return std::string_view::npos;
    }

    std::string_view Rest;
    bool TabsSeparate;
};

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

// A vertex line's point: its first three numbers, (0, 0, 0) with fewer.
TDbl3D VertexOf(std::string_view Line) {
    std::array<double, 3> n{};
    return ReadNumbers(Line, n) >= 3 ? n : TDbl3D{0, 0, 0};
}

// The rest of a line after its keyword and the one blank that follows it.
std::string_view AfterKeyword(std::string_view Line) {
    const size_t key = Keyword(Line).size();
    return key < Line.size() ? Line.substr(key + 1) : std::string_view{};
}

// Whether File is a file to read: a folder or a name with a NUL never is.
bool IsRegularFile(const fs::path& File) {
    std::error_code ec;
    return !HoldsNul(File) && fs::is_regular_file(File, ec);
}

// The file a "mtllib" or "map_Kd" line names in Folder, made absolute: the
// first that is a regular file there of AsWritten (the rest of the line),
// Name (the name as read from it) and the first word of Name, so that a line
// listing several files or ending in a comment still finds its file. No later
// word is taken: it may be another model's file. When none is a file, Name,
// for the message to name (empty: the line names no file). Empty too when the
// folder cannot be entered.
fs::path ExistingName(const fs::path& Folder, std::string_view AsWritten, std::string_view Name) {
    // Name is part of AsWritten: a line with nothing after its keyword names nothing.
    if (AsWritten.empty()) return {};
    std::error_code ec;
    const fs::path folder = fs::absolute(Folder.empty() ? fs::path(".") : Folder, ec);
    if (ec || !fs::is_directory(folder, ec)) return {};
    const auto in = [&folder](std::string_view Text) {
        return (folder / fs::path(std::string(Text))).lexically_normal();
    };
    // A reading the same as the one before it (a line without extra blanks or
    // words) is not looked for twice.
    std::string_view last;
    fs::path file;
    const auto isFile = [&](std::string_view Text) {
        if (Text.empty() || Text == last) return false;
        last = Text;
        file = in(Text);
        return IsRegularFile(file);
    };
    std::string_view firstWord;
    TWords(Name, true).Next(firstWord);
    if (isFile(AsWritten) || isFile(Name) || isFile(firstWord)) return file;
    return Name.empty() ? fs::path{} : in(Name);
}

// The file a "mtllib" line names: the rest of the line as written, so that
// blanks (also several in a row, or leading), tabs and commas inside the name
// stay; else its first word.
fs::path MtllibFile(std::string_view Line, const fs::path& Folder) {
    const std::string_view asWritten = AfterKeyword(Line);
    return ExistingName(Folder, asWritten, TrimBlanks(asWritten));
}

// A number as the option of a texture line may write it, with "." or ",".
bool IsOptionNumber(std::string_view Word) {
    std::string text(Word);
    std::replace(text.begin(), text.end(), ',', '.');
    double v;
    return ParseFinite(text, v);
}

// The options other tools put before a texture's name, and the values each
// takes; "-o", "-s" and "-t" take one to three numbers.
struct TMapOption {
    std::string_view Name;
    int Values, MoreNumbers;
};
constexpr std::array<TMapOption, 13> MapOptions{{{"-blendu", 1, 0},
                                                 {"-blendv", 1, 0},
                                                 {"-bm", 1, 0},
                                                 {"-boost", 1, 0},
                                                 {"-cc", 1, 0},
                                                 {"-clamp", 1, 0},
                                                 {"-imfchan", 1, 0},
                                                 {"-mm", 2, 0},
                                                 {"-o", 1, 2},
                                                 {"-s", 1, 2},
                                                 {"-t", 1, 2},
                                                 {"-texres", 1, 0},
                                                 {"-type", 1, 0}}};

// The texture a "map_Kd" line names: what follows its options, as written.
std::string_view MapKdName(std::string_view Line) {
    TWords words(Line, true);
    std::string_view word;
    words.Next(word);
    for (;;) {
        const std::string_view rest = words.Remaining();
        if (!words.Next(word)) return {};
        const auto option =
            std::find_if(MapOptions.begin(), MapOptions.end(), [word](const TMapOption& O) { return O.Name == word; });
        if (option == MapOptions.end()) return TrimBlanks(rest);
        for (int k = 0; k < option->Values; ++k) words.Next(word);
        for (int k = 0; k < option->MoreNumbers; ++k) {
            TWords ahead = words;
            if (!ahead.Next(word) || !IsOptionNumber(word)) break;
            words = ahead;
        }
    }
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

// What the first pass finds: the vertex count, where each texture line
// starts, and the largest 1/u and 1/v, which give the grid size.
struct TObjScan {
    int32_t Vertices = 0;
    std::vector<uint32_t> Tex;
    double MaxU = 0, MaxV = 0;
};

TObjScan ScanLines(std::string_view Text, const fs::path& Folder, fs::path& MtlFile) {
    TObjScan scan;
    ForEachLine(Text, [&](std::string_view Line) {
        const std::string_view key = Keyword(Line);
        if (key == "v") {
            ++scan.Vertices;
        } else if (key == "vt") {
            scan.Tex.push_back(OffsetOf(Text, Line));
            std::array<double, 3> n{};
            if (ReadNumbers(Line, n) < 2) return;
            if (n[0] > 0) scan.MaxU = std::max(scan.MaxU, std::nearbyint(1 / n[0]));
            if (n[1] > 0) scan.MaxV = std::max(scan.MaxV, std::nearbyint(1 / n[1]));
        } else if (key == "mtllib") {
            if (fs::path file = MtllibFile(Line, Folder); !file.empty()) MtlFile = std::move(file);
        }
    });
    return scan;
}

// A face corner: 0-based vertex and texture line (-1: none).
struct TCorner {
    int32_t V = -1, T = -1;
};

// What the second pass finds: where each vertex line starts, for each texture
// line the vertex of the first face corner that uses it, and the number of
// triangles (a quadrangle counts two). Faces of other than three or four
// corners are skipped, and so is a face with a number that reaches nothing.
struct TObjFaces {
    std::vector<uint32_t> Vertices;
    std::vector<int32_t> TexVertex;
    int64_t Triangles = 0;
};

TObjFaces ReadFaces(std::string_view Text, const TObjScan& Scan) {
    TObjFaces r;
    r.Vertices.reserve(Scan.Vertices);
    r.TexVertex.assign(Scan.Tex.size(), -1);
    const int32_t texTotal = int32_t(Scan.Tex.size());
    int32_t texRead = 0;
    ForEachLine(Text, [&](std::string_view Line) {
        const std::string_view key = Keyword(Line);
        if (key == "v") {
            r.Vertices.push_back(OffsetOf(Text, Line));
        } else if (key == "vt") {
            ++texRead;
        } else if (key == "f") {
            TWords words(Line);
            std::string_view w;
            words.Next(w);
            std::array<TCorner, 4> corners;
            int count = 0;
            bool valid = true;
            while (words.Next(w) && ++count <= 4) {
                const size_t slash = w.find('/');
                TCorner& c = corners[count - 1];
                c.V = ElementIndex(w.substr(0, slash), int32_t(r.Vertices.size()), Scan.Vertices);
                valid = valid && c.V >= 0;
                if (slash == std::string_view::npos) continue;
                const std::string_view t = w.substr(slash + 1);
                c.T = ElementIndex(t.substr(0, t.find('/')), texRead, texTotal);
                valid = valid && c.T >= 0;
            }
            if (count < 3 || count > 4 || !valid) return;
            r.Triangles += count - 2;
            for (int k = 0; k < count; ++k)
                if (corners[k].T >= 0 && r.TexVertex[corners[k].T] < 0) r.TexVertex[corners[k].T] = corners[k].V;
        }
    });
    return r;
}

// For every grid point (i * CPMaxJ + j) the vertex of the first texture line
// at that grid position that a face corner uses, else -1: one pass over the
// texture lines instead of a search per point.
std::vector<int32_t> GridVertices(const TCS& CS, std::string_view Text, const TObjScan& Scan, const TObjFaces& Faces) {
    const int a = CS.CPMaxI - 1, b = CS.CPMaxJ - 1;
    std::vector<int32_t> cell(size_t(CS.CPMaxI) * CS.CPMaxJ, -1);
    for (size_t t = 0; t < Scan.Tex.size(); ++t) {
        std::array<double, 3> uv{};
        if (Faces.TexVertex[t] < 0 || ReadNumbers(LineAt(Text, Scan.Tex[t]), uv) < 2) continue;
        const double i = std::nearbyint(uv[0] * a), j = std::nearbyint(uv[1] * b);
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
int LoadTextureGrid(TCS& CS, std::string_view Text, const TObjScan& Scan, int TypeHint) {
    const TObjFaces faces = ReadFaces(Text, Scan);
    CS.CPMaxI = int32_t(Scan.MaxU) + 1;
    CS.CPMaxJ = int32_t(Scan.MaxV) + 1;
    ARSet(CS);
    const int64_t a = CS.CPMaxI - 1, b = CS.CPMaxJ - 1;
    const bool singlePoles = faces.Triangles == 2 * a * (b - 1) ||
                             (faces.Triangles == 2 * a * b && faces.Vertices.size() == size_t(a * (b - 1) + 2));
    const std::vector<int32_t> grid = GridVertices(CS, Text, Scan, faces);

    // Corners a single pole vertex leaves without a texture line of their own,
    // in the order they are filled, each with the point it takes.
    const std::array<std::array<int, 4>, 4> corners{
        {{int(a), 0, 0, 0}, {0, int(b), int(a), int(b)}, {int(a), int(b), 0, int(b)}, {0, 0, int(a), 0}}};
    std::array<bool, 4> missing{};
    for (int j = 0; j < CS.CPMaxJ; ++j)
        for (int i = 0; i < CS.CPMaxI; ++i) {
            TDbl3D& p = CS.CP[i][j];
            const int k = VNum(grid, CS, i, j);
            if (k >= 0) {
                p = VertexOf(LineAt(Text, faces.Vertices[k]));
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

int CSLoadFromOBJR(TCS& CS, std::string_view Text) {
    CS.ScType = SCTYPE_SPHERE;
    int count = 0;
    ForEachLine(Text, [&count](std::string_view Line) { count += Line.starts_with("v "); });
    const auto layout = std::find_if(PoleLayouts.begin(), PoleLayouts.end(),
                                     [count](const TPoleLayout& L) { return L.Lines == count; });
    if (layout == PoleLayouts.end()) return -1;
    CS.CPMaxI = layout->I;
    CS.CPMaxJ = layout->J;
    ARSet(CS);
    const int I = CS.CPMaxI, J = CS.CPMaxJ, a = I - 1;
    int i = 0, j = 0;
    bool ok = true;
    ForEachLine(Text, [&](std::string_view Line) {
        if (!Line.starts_with("v ")) return;
        std::array<double, 3> p{};
        if (ReadNumbers(Line, p) < 3 || j >= J) {
            ok = false;
            return;
        }
        if (j == 0 || j == J - 1) {
            for (int c = 0; c < I; ++c) CS.CP[c][j] = p;
            j = 1;
            return;
        }
        CS.CP[i][j] = p;
        if (i == 0) CS.CP[a][j] = p;
        if (++i == a) i = 0, ++j;
    });
    return ok ? 0 : -1;
}

int CSLoadFromOBJ(TCS& CS, const fs::path& FileName, fs::path& MtlFile, int TypeHint) {
    MtlFile.clear();
    int result = -1;
    std::string file;
    if (ReadWholeFile(FileName, file, MaxObjSize)) {
        const std::string_view text = Normalise(file);
        const TObjScan scan = ScanLines(text, FileName.parent_path(), MtlFile);
        result = IsPowerOfTwoCells(scan.MaxU) && IsPowerOfTwoCells(scan.MaxV)
                     ? LoadTextureGrid(CS, text, scan, TypeHint)
                     : CSLoadFromOBJR(CS, text);
    }
    if (result == -1) CSInit32(CS);
    CSOptimize(CS);
    return result;
}

bool GetTxFileFromMTL(const fs::path& MtlFile, fs::path& TexFile) {
    TexFile.clear();
    std::string file;
    if (!ReadWholeFile(MtlFile, file, MaxMtlSize)) return false;
    ForEachLine(Normalise(file), [&](std::string_view Line) {
        if (Keyword(Line) != "map_Kd") return;
        // The line as written comes first: a name the editor wrote may begin
        // with an option's word ("-bm y.png").
        const std::string_view name = MapKdName(Line);
        if (fs::path tex = ExistingName(MtlFile.parent_path(), AfterKeyword(Line), name); !tex.empty())
            TexFile = std::move(tex);
    });
    return true;
}

}  // namespace quorin
