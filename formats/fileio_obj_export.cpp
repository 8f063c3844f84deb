#include "uFileIO.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <future>
#include <initializer_list>
#include <string>
#include <system_error>

#include "file_bytes.h"
#include "png_writer.h"
#include "settings.h"
#include "text_numbers.h"
#include "texture_bitmaps.h"
#include "uFMXIODialog.h"

namespace quorin {

namespace {

constexpr std::string_view BOM = "\xEF\xBB\xBF";
constexpr std::string_view MaterialName = "vesko";

// A shape never holds a non-finite coordinate; should one slip in, the file
// gets 0 so that other tools can still read it. The text goes straight onto
// Out: a 257 x 257 shape writes some 200,000 lines.
void AppendCoordinate(std::string& Out, double V) { AppendFixed(Out, std::isfinite(V) ? V : 0.0, 8); }

void AppendInt(std::string& Out, int64_t V) {
    char buf[24];
    Out.append(buf, std::to_chars(buf, buf + sizeof buf, V).ptr);
}

void AppendVertex(std::string& Out, double X, double Y, double Z) {
    Out += "v ";
    AppendCoordinate(Out, X);
    Out += ' ';
    AppendCoordinate(Out, Y);
    Out += ' ';
    AppendCoordinate(Out, Z);
}

void AppendVertexSymm(std::string& Out, const TDbl3D& P) {
    constexpr double f = 128.0 / 127.0;
    AppendVertex(Out, P[0] * f, P[1] * f, P[2] * f);
}

void AppendVertexMax(std::string& Out, const TDbl3D& P) { AppendVertex(Out, P[0], P[1], P[2]); }

void AppendTexture(std::string& Out, double U, double V) {
    Out += "vt ";
    AppendCoordinate(Out, U);
    Out += ' ';
    AppendCoordinate(Out, V);
}

void AppendFace(std::string& Out, std::initializer_list<TObjCorner> Corners) {
    Out += 'f';
    for (const TObjCorner& c : Corners) {
        Out += ' ';
        AppendInt(Out, c.V);
        Out += '/';
        AppendInt(Out, c.T);
        Out += '/';
    }
}

template <typename F>
std::string Built(F Append) {
    std::string s;
    Append(s);
    return s;
}

// The OBJ's numbering of one stitching type. Cell (i, j) has the corners
// (i, j), (i + 1, j), (i + 1, j + 1), (i, j + 1); a single pole vertex makes
// the cells next to it triangles, a doubled one gives the left and right
// corner of a cell their own copy.
class TObjLayout {
public:
    TObjLayout(const TCS& CS, bool Triangles)
        : Type(CS.ScType), Tri(Triangles), I(CS.CPMaxI), J(CS.CPMaxJ), a(I - 1), b(J - 1) {}

    // The face count is the full grid's less the faces left out; the torus,
    // the plane and the cylinder count two triangles per cell also when they
    // write quadrangles.
    std::string CountComment() const {
        const int64_t leftOut = LeftOutFaces();
        const int64_t faces = 2 * int64_t(a) * b - (Tri ? 1 : 2) * leftOut;
        switch (Type) {
            case SCTYPE_SPHERE: {
                const int64_t rings = int64_t(a) * (b - 1);
                return "# " + std::to_string(rings + 2) + " vertices, " +
                       std::to_string((Tri ? 2 * rings : int64_t(a) * b) - leftOut) + " faces";
            }
            case SCTYPE_TORUS:
                return Comment(int64_t(a) * b, faces);
            case SCTYPE_PLANE:
                return Comment(int64_t(I) * J, faces);
            default:
                return Comment(int64_t(a) * J, faces);
        }
    }

    // Grid points written as vertex lines, in order (a pole once or twice).
    template <typename F>
    void ForEachVertex(F&& Emit) const {
        const bool sphere = Type == SCTYPE_SPHERE;
        const int poleCopies = Tri ? 1 : 2;
        if (sphere)
            for (int c = 0; c < poleCopies; ++c) Emit(0, 0);
        const int jFirst = sphere ? 1 : 0;
        const int jLast = sphere || Type == SCTYPE_TORUS ? b - 1 : b;
        const int iLast = Type == SCTYPE_PLANE ? a : a - 1;
        for (int j = jFirst; j <= jLast; ++j)
            for (int i = 0; i <= iLast; ++i) Emit(i, j);
        if (sphere)
            for (int c = 0; c < poleCopies; ++c) Emit(a, b);
    }

    // Grid positions written as texture lines, in order: the whole grid, but
    // single poles leave out the texture corner their fan never reaches.
    template <typename F>
    void ForEachTexture(F&& Emit) const {
        for (int j = 0; j <= b; ++j)
            for (int i = 0; i <= a; ++i)
                if (!(SinglePoles() && ((j == 0 && i == a) || (j == b && i == 0)))) Emit(i, j);
    }

    // Faces band by band from the bottom; each face as 3 or 4 corners. A face
    // whose corners name fewer than three vertices (a grid one column wide, a
    // torus one row high) has no area and is left out: some importers fail
    // on it.
    template <typename F>
    void ForEachFace(F&& Emit) const {
        ForEachGridFace([&](std::initializer_list<TObjCorner> Corners) {
            if (!Degenerate(Corners)) Emit(Corners);
        });
    }

private:
    static std::string Comment(int64_t Vertices, int64_t Faces) {
        return "#" + std::to_string(Vertices) + " vertices, " + std::to_string(Faces) + " faces";
    }

    static bool Degenerate(std::initializer_list<TObjCorner> Corners) {
        int distinct = 0;
        for (auto c = Corners.begin(); c != Corners.end(); ++c)
            distinct += std::none_of(Corners.begin(), c, [c](const TObjCorner& e) { return e.V == c->V; });
        return distinct < 3;
    }

    int64_t LeftOutFaces() const {
        int64_t n = 0;
        ForEachGridFace([&n](std::initializer_list<TObjCorner> Corners) { n += Degenerate(Corners); });
        return n;
    }

    // Every face of the layout, degenerate ones included.
    template <typename F>
    void ForEachGridFace(F&& Emit) const {
        // A sphere needs a ring between its poles.
        if (Type == SCTYPE_SPHERE && b < 2) return;
        for (int j = 0; j < b; ++j)
            for (int i = 0; i < a; ++i) {
                const TObjCorner c0 = Corner(i, j, false), c1 = Corner(i + 1, j, true);
                const TObjCorner c2 = Corner(i + 1, j + 1, true), c3 = Corner(i, j + 1, false);
                const bool bottomFan = SinglePoles() && j == 0, topFan = SinglePoles() && j == b - 1;
                if (!Tri) {
                    Emit({c0, c1, c2, c3});
                    continue;
                }
                if (!bottomFan) Emit({c0, c1, c2});
                if (!topFan) Emit({c0, c2, c3});
            }
    }

    bool SinglePoles() const { return Type == SCTYPE_SPHERE && Tri; }

    // The number of the vertex at grid point (i, j), 0 <= i <= a, 0 <= j <= b;
    // Right: the point is a cell's right-hand corner.
    int Vertex(int i, int j, bool Right) const {
        const int im = i % a;
        switch (Type) {
            case SCTYPE_SPHERE: {
                const int first = Tri ? 2 : 3;
                const int top = first + (b - 1) * a;
                if (j == 0) return Tri || !Right ? 1 : 2;
                if (j == b) return Tri || !Right ? top : top + 1;
                return first + (j - 1) * a + im;
            }
            case SCTYPE_TORUS:
                return (j % b) * a + im + 1;
            case SCTYPE_PLANE:
                return j * I + i + 1;
            default:
                return j * a + im + 1;
        }
    }

    // The number of the texture line of grid position (i, j).
    int Texture(int i, int j) const {
        if (!SinglePoles()) return j * (a + 1) + i + 1;
        if (j == 0) return i + 1;
        return a + (j - 1) * (a + 1) + i + (j == b ? 0 : 1);
    }

    TObjCorner Corner(int i, int j, bool Right) const { return {Vertex(i, j, Right), Texture(i, j)}; }

    TScType Type;
    bool Tri;
    int I, J, a, b;
};

// The OBJ's first lines, up to the material file's name.
std::string ObjHeader(const std::string& MtlName) {
    return std::string(BOM) + "# Exported from TORVEL Series\nmtllib " + MtlName + "\n";
}

// The OBJ's lines from the object's name on.
std::string ObjBody(const TCS& CS, bool Triangles) {
    std::string out = "o VESKO_PELMO\n";
    if (CS.ScType > SCTYPE_CYLINDER) return out;
    out.reserve(size_t(CS.CPMaxI) * CS.CPMaxJ * 128 + 256);
    const TObjLayout layout(CS, Triangles);
    out += layout.CountComment();
    out += "\ng VESKO_default\nusemtl ";
    out += MaterialName;
    out += '\n';
    const auto vertex = Settings.MaximizeWithSymmetry ? AppendVertexSymm : AppendVertexMax;
    layout.ForEachVertex([&](int i, int j) {
        vertex(out, CS.CP[i][j]);
        out += '\n';
    });
    const double a = CS.CPMaxI - 1, b = CS.CPMaxJ - 1;
    layout.ForEachTexture([&](int i, int j) {
        AppendTexture(out, i / a, j / b);
        out += '\n';
    });
    layout.ForEachFace([&](std::initializer_list<TObjCorner> Corners) {
        AppendFace(out, Corners);
        out += '\n';
    });
    return out;
}

}  // namespace

std::string ObjLineName(std::string Name) {
    if (Name.starts_with('-') || Name.starts_with(' ')) Name.insert(0, "./");
    return Name;
}

std::string AVToStrMax(const TDbl3D& P) {
    return Built([&P](std::string& s) { AppendVertexMax(s, P); });
}

std::string AVToStrSymm(const TDbl3D& P) {
    return Built([&P](std::string& s) { AppendVertexSymm(s, P); });
}

std::string FToStr3(TObjCorner A, TObjCorner B, TObjCorner C) {
    return Built([&](std::string& s) { AppendFace(s, {A, B, C}); });
}

std::string FToStr4(TObjCorner A, TObjCorner B, TObjCorner C, TObjCorner D) {
    return Built([&](std::string& s) { AppendFace(s, {A, B, C, D}); });
}

std::string XYToStr(double U, double V) {
    return Built([&](std::string& s) { AppendTexture(s, U, V); });
}

QStringList CSSaveToOBJFiles(const QString& FileName, TNamer Namer) {
    // Every file of the set is the shape's name with its own extension; the
    // names handed on carry it, so that a name with dots keeps them.
    const QString base = ChangeFileExt(FileName, {});
    QStringList names;
    for (const char* ext : {".png", ".mtl", ".obj"}) names << Namer(base + QLatin1String(ext), QLatin1String(ext));
    return names;
}

TIOResult CSSaveToOBJ(const TCS& CS, const QStringList& Files, bool Triangles) {
    if (Files.size() != 3) return TIOResult::Failed(QStringLiteral("An OBJ set is three files."));
    // The set is written as one: texture, material file and OBJ all replace
    // their old files, or none does. The texture is compressed on other
    // threads while this one makes the OBJ's text.
    std::vector<TFileContent> set;
    const QString& texture = Files[0];
    QByteArray pngBytes;
    const auto encode = [texture, picture = TxBmp, &pngBytes] { return PNGEncodeFast(texture, picture, pngBytes); };
    std::future<TIOResult> png;
    try {
        png = std::async(std::launch::async, encode);
    } catch (const std::system_error&) {
        png = std::async(std::launch::deferred, encode);
    }
    const std::string body = ObjBody(CS, Triangles);
    if (TIOResult r = png.get(); !r.Ok()) return r;
    set.push_back({texture, pngBytes});

    const QString& mtl = Files[1];
    // No byte-order mark here: Blender's MTL reader then misses the first line, the material's name.
    const std::string text = "newmtl " + std::string(MaterialName) + "\nmap_Kd " +
                             ObjLineName(QFileInfo(texture).fileName().toStdString()) + "\n";
    set.push_back({mtl, QByteArray::fromStdString(text)});

    set.push_back(
        {Files[2], QByteArray::fromStdString(ObjHeader(ObjLineName(QFileInfo(mtl).fileName().toStdString())) + body)});
    return SaveFilesSafely(set);
}

}  // namespace quorin
