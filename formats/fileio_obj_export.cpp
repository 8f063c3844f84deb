#include "uFileIO.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <cmath>
#include <string>

#include "file_bytes.h"
#include "text_numbers.h"
#include "uFMXBitmapEx.h"
#include "uFMXIODialog.h"
#include "uSettings.h"
#include "uTexture.h"

namespace quorin {

namespace {

constexpr std::string_view BOM = "\xEF\xBB\xBF";
constexpr std::string_view MaterialName = "vesko";

// A shape never holds a non-finite coordinate; should one slip in, the file
// gets 0 so that other tools can still read it.
std::string Coordinate(double v) { return FormatFixed(std::isfinite(v) ? v : 0.0, 8); }

std::string VertexLine(double x, double y, double z) {
    return "v " + Coordinate(x) + " " + Coordinate(y) + " " + Coordinate(z);
}

std::string CornerText(TObjCorner C) { return " " + std::to_string(C.V) + "/" + std::to_string(C.T) + "/"; }

// The OBJ's numbering of one stitching type. Cell (i, j) has the corners
// (i, j), (i + 1, j), (i + 1, j + 1), (i, j + 1); a single pole vertex makes
// the cells next to it triangles, a doubled one gives the left and right
// corner of a cell their own copy.
class TObjLayout {
public:
    TObjLayout(const TCS& CS, bool Triangles)
        : Type(CS.ScType), Tri(Triangles), I(CS.CPMaxI), J(CS.CPMaxJ), a(I - 1), b(J - 1) {}

    std::string CountComment() const {
        const int64_t faces = 2 * int64_t(a) * b;
        switch (Type) {
            case SCTYPE_SPHERE: {
                const int64_t rings = int64_t(a) * (b - 1);
                return "# " + std::to_string(rings + 2) + " vertices, " +
                       std::to_string(Tri ? 2 * rings : int64_t(a) * b) + " faces";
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

    // Faces band by band from the bottom; each face as 3 or 4 corners.
    template <typename F>
    void ForEachFace(F&& Emit) const {
        // A sphere needs a ring between its poles.
        if (Type == SCTYPE_SPHERE && b < 2) return;
        for (int j = 0; j < b; ++j)
            for (int i = 0; i < a; ++i) {
                const TObjCorner c0 = Corner(i, j, false), c1 = Corner(i + 1, j, true);
                const TObjCorner c2 = Corner(i + 1, j + 1, true), c3 = Corner(i, j + 1, false);
                const bool bottomFan = SinglePoles() && j == 0, topFan = SinglePoles() && j == b - 1;
                if (!Tri) {
                    Emit(FToStr4(c0, c1, c2, c3));
                    continue;
                }
                if (!bottomFan) Emit(FToStr3(c0, c1, c2));
                if (!topFan) Emit(FToStr3(c0, c2, c3));
            }
    }

private:
    static std::string Comment(int64_t Vertices, int64_t Faces) {
        return "#" + std::to_string(Vertices) + " vertices, " + std::to_string(Faces) + " faces";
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

std::string ObjText(const TCS& CS, const std::string& MtlName, bool Triangles) {
    std::string out(BOM);
    out.reserve(size_t(CS.CPMaxI) * CS.CPMaxJ * 128 + 256);
    const auto line = [&out](std::string_view Line) {
        out += Line;
        out += '\n';
    };
    line("# Exported from TORVEL Series");
    line("mtllib " + MtlName);
    line("o VESKO_PELMO");
    if (CS.ScType > SCTYPE_CYLINDER) return out;

    const TObjLayout layout(CS, Triangles);
    line(layout.CountComment());
    line("g VESKO_default");
    line("usemtl " + std::string(MaterialName));
    const auto vertexLine = Settings.MaximizeWithSymmetry ? AVToStrSymm : AVToStrMax;
    layout.ForEachVertex([&](int i, int j) { line(vertexLine(CS.CP[i][j])); });
    const double a = CS.CPMaxI - 1, b = CS.CPMaxJ - 1;
    layout.ForEachTexture([&](int i, int j) { line(XYToStr(i / a, j / b)); });
    layout.ForEachFace(line);
    return out;
}

}  // namespace

std::string AVToStrMax(const TDbl3D& P) { return VertexLine(P[0], P[1], P[2]); }

std::string AVToStrSymm(const TDbl3D& P) {
    constexpr double f = 128.0 / 127.0;
    return VertexLine(P[0] * f, P[1] * f, P[2] * f);
}

std::string FToStr3(TObjCorner A, TObjCorner B, TObjCorner C) {
    return "f" + CornerText(A) + CornerText(B) + CornerText(C);
}

std::string FToStr4(TObjCorner A, TObjCorner B, TObjCorner C, TObjCorner D) {
    return "f" + CornerText(A) + CornerText(B) + CornerText(C) + CornerText(D);
}

std::string XYToStr(double U, double V) { return "vt " + Coordinate(U) + " " + Coordinate(V); }

TIOResult CSSaveToOBJ(const TCS& CS, QString& FileName, bool Triangles) {
    // Every file of the set is the shape's name with its own extension; the
    // names handed on carry it, so that a name with dots keeps them.
    const QString base = ChangeFileExt(FileName, {});
    const auto named = [&base](const char* Ext) { return base + QLatin1String(Ext); };

    // The set is written as one: texture, material file and OBJ all replace
    // their old files, or none does. The caller asked before the OBJ is
    // replaced; texture and material file get the same question, and a No
    // keeps that file as it is.
    std::vector<TFileContent> set;
    QString texture = named(".png");
    if (OverWriteDlg(texture)) {
        texture = FileNameNew(texture, BitmapFileExt(texture));
        TFMXBitmapEx picture(TxBmp);
        picture.Author = MapAuthor;
        picture.hasAlpha = true;
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        if (TIOResult r = picture.SaveToStreamEx(texture, buffer); !r.Ok()) {
            r.Message = QStringLiteral("Cannot write %1: %2").arg(texture, r.Message);
            return r;
        }
        set.push_back({texture, buffer.data()});
    }

    QString mtl = named(".mtl");
    if (OverWriteDlg(mtl)) {
        mtl = FileNameNew(mtl, QStringLiteral(".mtl"));
        const std::string text = std::string(BOM) + "newmtl " + std::string(MaterialName) + "\nmap_Kd " +
                                 QFileInfo(texture).fileName().toStdString() + "\n";
        set.push_back({mtl, QByteArray::fromStdString(text)});
    }

    FileName = FileNameNew(named(".obj"), QStringLiteral(".obj"));
    set.push_back(
        {FileName, QByteArray::fromStdString(ObjText(CS, QFileInfo(mtl).fileName().toStdString(), Triangles))});
    return SaveFilesSafely(set);
}

}  // namespace quorin
