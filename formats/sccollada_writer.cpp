// COLLADA documents and the companion OBJ, printed from the mesh arrays.
#include "uScCollada.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QUrl>
#include <charconv>
#include <functional>
#include <initializer_list>
#include <memory>
#include <new>
#include <span>
#include <string_view>

#include "file_bytes.h"
#include "settings.h"
#include "uFMXIODialog.h"
#include "uFileIO.h"

namespace quorin {

namespace {

// Prints the mesh arrays as COLLADA documents and as an OBJ with its material file, pushing the
// text through a TTextOut buffer that goes to the device in pieces. Each file is a device write
// made by TextWrite, and its printer runs only when the set writer reaches that file; SaveSet
// hands the set to SaveFilesSafely and turns a lack of memory recorded during printing back into
// std::bad_alloc. Before printing, NumberInUse renumbers the entries in use, from 0 for COLLADA
// and from 1 for OBJ, and FaceIdx9 reads those numbers, so the numbering must come first.
// CSSaveToDAEFiles and CSSaveToDAE must agree on the count and order of names: the level
// documents, then the material file and the OBJ, then the physics document.
constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";
// Extension of every COLLADA document; DocumentName appends it and the Namer calls receive it.
const QString DaeExt = QStringLiteral(".dae");
// Id of the one visual scene; DAEIDOf prefixes any id equal to it, so the node id never clashes
// with the scene id.
const QString SceneId = QStringLiteral("Scene");

// Appends V in fixed notation with five decimals and adds no blank, e.g. 1.5 gives "1.50000" and
// -0.25 gives "-0.25000".
void PutFixed(std::string& S, double V) {
    // Wide enough for any double in fixed notation.
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, V, std::chars_format::fixed, 5);
    S.append(buf, size_t(r.ptr - buf));
}

// Appends V in decimal; 24 bytes hold the 19 digits and the sign of any int64_t.
void PutInt(std::string& S, int64_t V) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, V);
    S.append(buf, size_t(r.ptr - buf));
}

// Text on its way to a file: the writers print into Text, which goes to the
// device whenever it holds a quarter of a megabyte, so that a document of tens
// of megabytes never lies whole in memory.
class TTextOut {
public:
    // The reserve is the spill size plus a margin, because printers append a value or a line after
    // the threshold is reached and only then call Spill.
    explicit TTextOut(QIODevice& Device) : Device_(Device) { Text.reserve(SpillBytes + 4096); }
    TTextOut(const TTextOut&) = delete;
    TTextOut& operator=(const TTextOut&) = delete;

    // Printers append here directly; the text stays here until Spill or Finish hands it to the
    // device.
    std::string Text;
    // Printers call this after each value or line; below 262144 bytes (1 << 18) it does nothing.
    void Spill() {
        if (Text.size() >= SpillBytes) Hand();
    }
    // Hands over the rest; false when the device refused any byte.
    bool Finish() {
        Hand();
        // Ok_ never returns to true, so one short write earlier makes Finish false even when this
        // last write succeeds.
        return Ok_;
    }

private:
    static constexpr size_t SpillBytes = size_t(1) << 18;
    // Once a write fell short, later text is dropped instead of written, but Text is still cleared
    // so the buffer stays bounded.
    void Hand() {
        if (Ok_ && !Text.empty()) Ok_ = Device_.write(Text.data(), qint64(Text.size())) == qint64(Text.size());
        Text.clear();
    }
    QIODevice& Device_;
    bool Ok_ = true;
};

// The content of a text file, printed by Print into a TTextOut as the file is
// written. The printing must not throw (the half-written file would stay): a
// lack of memory fails the write and sets NoMemory, for the caller to throw
// again once the file is given up.
template <class Printer>
TDeviceWrite TextWrite(Printer Print, bool& NoMemory) {
    // The printer is moved into the returned callable, and NoMemory is captured by reference, so
    // the flag must outlive the write; callers keep it beside their SaveSet call.
    return [Print = std::move(Print), &NoMemory](QIODevice& Device) {
        try {
            // The buffer lives only for this call and is freed when the write ends, whether by
            // success or by bad_alloc.
            TTextOut out(Device);
            Print(out);
            // A short write reports the device's own error string.
            return out.Finish() ? TIOResult::Success() : TIOResult::Failed(Device.errorString());
        } catch (const std::bad_alloc&) {
            NoMemory = true;
            return TIOResult::Failed(QStringLiteral("not enough memory"));
        }
    };
}

// Writes the set, then throws again a lack of memory that ended a write.
TIOResult SaveSet(const std::vector<TFileWrite>& Files, const bool& NoMemory) {
    TIOResult r = SaveFilesSafely(Files);
    // The flag is checked after all writes, so the writer's result is dropped in favour of the
    // exception; CSSaveToDAE catches it, while AVNFToDae and AVNFToObj let it reach their callers.
    if (NoMemory) throw std::bad_alloc();
    return r;
}

// Decimal text of V as a string, for use as one part of an Ln line.
std::string Int(int64_t V) {
    std::string s;
    PutInt(s, V);
    return s;
}

// Text for an element or an attribute value.
std::string Esc(std::string_view T) {
    // Example: a"b<c becomes a&quot;b&lt;c; apostrophes pass unchanged, which suits the
    // double-quoted attributes printed here.
    std::string r;
    r.reserve(T.size());
    for (char c : T) {
        const char* entity = c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '"' ? "&quot;" : nullptr;
        if (entity)
            r += entity;
        else
            r += c;
    }
    return r;
}

// One line: Blanks spaces, the parts, a line feed.
void Ln(std::string& S, int Blanks, std::initializer_list<std::string_view> Parts) {
    // Example: Ln(S, 2, {"<mesh>"}) appends two spaces, "<mesh>" and a line feed.
    S.append(size_t(Blanks), ' ');
    for (std::string_view p : Parts) S += p;
    S += '\n';
}

// The id of a file name part that has already lost its extension.
QString DAEIDOf(const QString& Stem) {
    // Only ASCII letters, digits, '_' and '-' survive, and every other code point becomes one '_',
    // so the cast to char16_t only ever sees ASCII; e.g. "3d model" gives "3d_model".
    QString id;
    for (const char32_t c : Stem.toUcs4()) {
        const bool keep =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        id += keep ? QChar(char16_t(c)) : QChar(u'_');
    }
    // The underscore goes in front when the id is empty, starts with a digit or '-', or equals
    // SceneId, so "3d_model" becomes "_3d_model", "Scene" becomes "_Scene", and the result is
    // never empty.
    if (id.isEmpty() || !(id[0].isLetter() || id[0] == u'_') || id == SceneId) id.prepend(u'_');
    return id;
}

// The file name part of a path, folder left out.
QString StemOf(const QString& Base) { return QFileInfo(Base).fileName(); }

// Target as seen from the folder of File: just its name when both share a folder.
QString RelativeRef(const QString& File, const QString& Target) {
    // Example: File /m/car.dae and Target /m/tex/a.png give "tex/a.png"; Target /t/a.png gives
    // "../t/a.png".
    return QDir(QFileInfo(File).absolutePath()).relativeFilePath(QFileInfo(Target).absoluteFilePath());
}

// Gives each entry in use the next number from First, in array order, and returns how many there
// are, while unused entries keep their old p; because it writes into the arrays, the COLLADA and
// OBJ numberings overwrite each other, and each printer must number just before FaceIdx9 reads p.
template <class Entries>
int32_t NumberInUse(Entries& A, int32_t First) {
    int32_t p = First;
    for (auto& e : A)
        if (e.isUse) e.p = p++;
    return p - First;
}

// Number of faces in use, the triangle count printed in both formats.
int32_t CountInUse(const TArF& F) {
    int32_t n = 0;
    for (const TFRec& f : F) n += f.isUse;
    return n;
}

// What the parts of one document insert, escaped for XML.
struct TDaeDoc {
    // Id is the sanitized base name, MeshId and MaterialId add suffixes to it, ImageId comes from
    // the texture's file name, TxRef is the escaped relative texture path, and Now is the print
    // time.
    std::string Id, MeshId, MaterialId, ImageId, TxRef, Now;
    // FileNameToDAEID never returns an empty id, so this is true exactly when a texture file name
    // was given.
    bool HasTx() const { return !ImageId.empty(); }
};

void ColladaAsset(std::string& S, const TDaeDoc& D) {
    Ln(S, 0, {"<asset>"});
    Ln(S, 2, {"<contributor>"});
    // AuthorText is escaped, unlike the fixed tool name on the next line.
    Ln(S, 4, {"<author>", Esc(AuthorText), "</author>"});
    Ln(S, 4, {"<authoring_tool>PELMO PROJECT QUORIN</authoring_tool>"});
    Ln(S, 2, {"</contributor>"});
    // Created and modified share one time, taken when the document is printed.
    Ln(S, 2, {"<created>", D.Now, "</created>"});
    Ln(S, 2, {"<modified>", D.Now, "</modified>"});
    Ln(S, 2, {"<up_axis>Z_UP</up_axis>"});
    Ln(S, 0, {"</asset>"});
}

void ColladaEffects(std::string& S, const TDaeDoc& D) {
    const std::string_view img = D.ImageId;
    Ln(S, 0, {"<library_effects>"});
    // The effect id is MaterialId plus -fx, and ColladaMaterials points at it with the same
    // suffix.
    Ln(S, 2, {"<effect id=\"", D.MaterialId, "-fx\">"});
    Ln(S, 4, {"<profile_COMMON>"});
    if (D.HasTx()) {
        // The image, surface, sampler and texture refer to one another through ImageId with the
        // suffixes -img, -surface and -sampler, so a suffix changed at one place must be changed
        // at every use.
        Ln(S, 6, {"<newparam sid=\"", img, "-surface\">"});
        Ln(S, 8, {"<surface type=\"2D\">"});
        Ln(S, 10, {"<init_from>", img, "-img</init_from>"});
        Ln(S, 10, {"<format>A8R8G8B8</format>"});
        Ln(S, 8, {"</surface>"});
        Ln(S, 6, {"</newparam>"});
        Ln(S, 6, {"<newparam sid=\"", img, "-sampler\">"});
        Ln(S, 8, {"<sampler2D>"});
        Ln(S, 10, {"<source>", img, "-surface</source>"});
        Ln(S, 10, {"<minfilter>LINEAR_MIPMAP_LINEAR</minfilter>"});
        Ln(S, 10, {"<magfilter>LINEAR</magfilter>"});
        Ln(S, 8, {"</sampler2D>"});
        Ln(S, 6, {"</newparam>"});
    }
    Ln(S, 6, {"<technique sid=\"PELMO_PROJECT\">"});
    Ln(S, 8, {"<phong>"});
    Ln(S, 10, {"<emission><color>0.0 0.0 0.0 1.0</color></emission>"});
    Ln(S, 10, {"<ambient><color>1.0 1.0 1.0 1.0</color></ambient>"});
    if (D.HasTx()) {
        Ln(S, 10, {"<diffuse>"});
        // The texcoord name ImageId-ch must match the semantic of bind_vertex_input in
        // ColladaNodes.
        Ln(S, 13, {"<texture texcoord=\"", img, "-ch\" texture=\"", img, "-sampler\"/>"});
        Ln(S, 10, {"</diffuse>"});
    } else {
        Ln(S, 10, {"<diffuse><color>1.0 1.0 1.0 1.0</color></diffuse>"});
    }
    Ln(S, 10, {"<specular><color>1.0 1.0 1.0 1.0</color></specular>"});
    Ln(S, 10, {"<shininess><float>1.0</float></shininess>"});
    Ln(S, 8, {"</phong>"});
    Ln(S, 6, {"</technique>"});
    Ln(S, 4, {"</profile_COMMON>"});
    Ln(S, 2, {"</effect>"});
    Ln(S, 0, {"</library_effects>"});
}

void ColladaImages(std::string& S, const TDaeDoc& D) {
    // Without a texture no image library is printed at all.
    if (!D.HasTx()) return;
    Ln(S, 0, {"<library_images>"});
    Ln(S, 2, {"<image id=\"", D.ImageId, "-img\" name=\"", D.ImageId, "-img\">"});
    Ln(S, 4, {"<init_from>", D.TxRef, "</init_from>"});
    Ln(S, 2, {"</image>"});
    Ln(S, 0, {"</library_images>"});
}

void ColladaMaterials(std::string& S, const TDaeDoc& D) {
    Ln(S, 0, {"<library_materials>"});
    Ln(S, 2, {"<material id=\"", D.MaterialId, "\">"});
    Ln(S, 4, {"<instance_effect url=\"#", D.MaterialId, "-fx\"/>"});
    Ln(S, 2, {"</material>"});
    Ln(S, 0, {"</library_materials>"});
}

// One <source> of Count entries of Params.size() floats each; Values appends
// them, each preceded by a blank.
template <class Values>
void ColladaSource(std::string& S, const TDaeDoc& D, std::string_view Suffix, int32_t Count,
                   std::initializer_list<std::string_view> Params, Values&& AppendValues) {
    // Example: 10 positions with X, Y, Z give a float_array count of 30 and an accessor of count
    // 10 and stride 3; Count must equal the number of entries AppendValues prints, or the two
    // counts disagree with the data.
    const auto k = int64_t(Params.size());
    const std::string src = D.MeshId + std::string(Suffix);
    Ln(S, 6, {"<source id=\"", src, "\">"});
    // The array tag is built piece by piece instead of with Ln, so the values can be spilled
    // between the opening and the closing tag.
    S.append(8, ' ');
    S += "<float_array id=\"";
    S += src;
    S += "-array\" count=\"";
    PutInt(S, Count * k);
    S += "\">";
    // AppendValues writes into O.Text, the same string as S, and may spill it; the appends after
    // it continue in the emptied buffer.
    AppendValues();
    S += "</float_array>\n";
    Ln(S, 8, {"<technique_common>"});
    Ln(S, 10, {"<accessor count=\"", Int(Count), "\" source=\"#", src, "-array\" stride=\"", Int(k), "\">"});
    for (std::string_view p : Params) Ln(S, 12, {"<param name=\"", p, "\" type=\"float\"/>"});
    Ln(S, 10, {"</accessor>"});
    Ln(S, 8, {"</technique_common>"});
    Ln(S, 6, {"</source>"});
}

// Only entries in use are printed, in array order, the same order NumberInUse numbered them.
void ColladaGeometriesPosition(TTextOut& O, const TDaeDoc& D, const TArV& V, int32_t Count) {
    ColladaSource(O.Text, D, "-positions", Count, {"X", "Y", "Z"}, [&] {
        for (const TVRec& e : V)
            if (e.isUse) {
                F3D(O.Text, e.v);
                O.Spill();
            }
    });
}

void ColladaGeometriesNormal(TTextOut& O, const TDaeDoc& D, const TArN& N, int32_t Count) {
    ColladaSource(O.Text, D, "-normals", Count, {"X", "Y", "Z"}, [&] {
        for (const TNRec& e : N)
            if (e.isUse) {
                F3D(O.Text, e.n);
                O.Spill();
            }
    });
}

void ColladaGeometriesUVMap(TTextOut& O, const TDaeDoc& D, const TArT& T, int32_t Count) {
    // Texture coordinates have two components, so the stride is 2.
    ColladaSource(O.Text, D, "-map", Count, {"U", "V"}, [&] {
        for (const TTRec& e : T)
            if (e.isUse) {
                F2D(O.Text, e.t);
                O.Spill();
            }
    });
}

void ColladaGeometriesFace(TTextOut& O, const TDaeDoc& D, const TArV& V, const TArT& T, const TArN& N, const TArF& F) {
    std::string& S = O.Text;
    const std::string_view mesh = D.MeshId;
    // The count is the number of faces in use, which must match the triangles printed into <p>.
    Ln(S, 6, {"<triangles count=\"", Int(CountInUse(F)), "\" material=\"", D.MaterialId, "\">"});
    // Offsets 0, 1 and 2 make each corner contribute three indices in the order vertex, normal,
    // texcoord, the order CToStr9 writes.
    Ln(S, 8, {"<input offset=\"0\" semantic=\"VERTEX\" source=\"#", mesh, "-vertices\"/>"});
    Ln(S, 8, {"<input offset=\"1\" semantic=\"NORMAL\" source=\"#", mesh, "-normals\"/>"});
    Ln(S, 8, {"<input offset=\"2\" semantic=\"TEXCOORD\" source=\"#", mesh, "-map\"/>"});
    S.append(8, ' ');
    S += "<p>";
    for (const TFRec& f : F)
        if (f.isUse) {
            // FaceIdx9 reads the numbers that DaeWrite set with NumberInUse from 0.
            CToStr9(S, FaceIdx9(f, V, N, T));
            O.Spill();
        }
    S += "</p>\n";
    Ln(S, 6, {"</triangles>"});
}

void ColladaGeometries(TTextOut& O, const TDaeDoc& D, const TArV& V, const TArT& T, const TArN& N, const TArF& F,
                       int32_t CountV, int32_t CountT, int32_t CountN) {
    std::string& S = O.Text;
    Ln(S, 0, {"<library_geometries>"});
    Ln(S, 2, {"<geometry id=\"", D.MeshId, "\">"});
    Ln(S, 4, {"<mesh>"});
    ColladaGeometriesPosition(O, D, V, CountV);
    ColladaGeometriesNormal(O, D, N, CountN);
    ColladaGeometriesUVMap(O, D, T, CountT);
    // The VERTEX input of the triangles points at this element, which wraps the positions source.
    Ln(S, 6, {"<vertices id=\"", D.MeshId, "-vertices\">"});
    Ln(S, 8, {"<input semantic=\"POSITION\" source=\"#", D.MeshId, "-positions\"/>"});
    Ln(S, 6, {"</vertices>"});
    ColladaGeometriesFace(O, D, V, T, N, F);
    Ln(S, 4, {"</mesh>"});
    Ln(S, 2, {"</geometry>"});
    Ln(S, 0, {"</library_geometries>"});
}

void ColladaNodes(std::string& S, const TDaeDoc& D) {
    std::string scale;
    // The setting multiplied by 128/255, written for all three axes by F3Scale.
    F3Scale(scale, Settings.ColladaScale * 128 / 255);
    Ln(S, 0, {"<library_visual_scenes>"});
    Ln(S, 2, {"<visual_scene id=\"", SceneId.toStdString(), "\">"});
    Ln(S, 4, {"<node id=\"", D.Id, "\">"});
    Ln(S, 6, {"<scale>", scale, "</scale>"});
    Ln(S, 6, {"<instance_geometry url=\"#", D.MeshId, "\">"});
    Ln(S, 8, {"<bind_material>"});
    Ln(S, 10, {"<technique_common>"});
    Ln(S, 12, {"<instance_material symbol=\"", D.MaterialId, "\" target=\"#", D.MaterialId, "\">"});
    // The semantic must match the texcoord name printed in ColladaEffects.
    if (D.HasTx())
        Ln(S, 14, {"<bind_vertex_input input_semantic=\"TEXCOORD\" input_set=\"1\" semantic=\"", D.ImageId, "-ch\"/>"});
    Ln(S, 12, {"</instance_material>"});
    Ln(S, 10, {"</technique_common>"});
    Ln(S, 8, {"</bind_material>"});
    Ln(S, 6, {"</instance_geometry>"});
    Ln(S, 4, {"</node>"});
    Ln(S, 2, {"</visual_scene>"});
    Ln(S, 0, {"</library_visual_scenes>"});
}

// Entries in use, numbered from First, and the lines of the OBJ mesh.
void ObjGeometries(TTextOut& O, TArV& V, TArT& T, TArN& N, const TArF& F) {
    std::string& S = O.Text;
    // OBJ indices count from 1, so the arrays are renumbered here, overwriting the COLLADA
    // numbering.
    const int32_t countV = NumberInUse(V, 1);
    NumberInUse(T, 1);
    NumberInUse(N, 1);
    Ln(S, 0, {"#", Int(countV), " vertices, ", Int(CountInUse(F)), " faces"});
    for (const TVRec& e : V)
        if (e.isUse) {
            S += "v ";
            F3D(S, e.v);
            S += '\n';
            O.Spill();
        }
    for (const TTRec& e : T)
        if (e.isUse) {
            S += "vt ";
            F2D(S, e.t);
            S += '\n';
            O.Spill();
        }
    for (const TNRec& e : N)
        if (e.isUse) {
            S += "vn ";
            F3D(S, e.n);
            S += '\n';
            O.Spill();
        }
    for (const TFRec& f : F)
        if (f.isUse) {
            // Each face becomes one "f" line of v/vt/vn triples written by CToStr9Obj.
            CToStr9Obj(S, FaceIdx9(f, V, N, T));
            S += '\n';
            O.Spill();
        }
}

// L is the detail level handed to CSToCSColladaLOD, and Suffix goes into the document name.
struct TLevel {
    int L;
    const char* Suffix;
};

// Ordered from level 3 down to level 0, so the full grid is built last, which the companion OBJ
// relies on.
constexpr TLevel LODLevels[] = {{3, "lowest"}, {2, "low"}, {1, "medium"}, {0, "high"}};
// With SaveLOD off, a single level 0 document is written under the plain base name.
constexpr TLevel FullLevel[] = {{0, ""}};
constexpr const char* PhysicsSuffix = "phisics";

std::span<const TLevel> SavedLevels() {
    return Settings.SaveLOD ? std::span<const TLevel>(LODLevels) : std::span<const TLevel>(FullLevel);
}

// A document's name while it is free: Base, "-" + Suffix when there is one, ".dae".
QString DocumentName(const QString& Base, const QString& Suffix) {
    // Example: Base /m/car with Suffix low gives /m/car-low.dae; an empty suffix gives /m/car.dae.
    return (Suffix.isEmpty() ? Base : Base + u'-' + Suffix) + DaeExt;
}

// The companion OBJ's name while it is free.
QString CompanionObjName(const QString& FileName) {
    return ChangeFileExt(FileName, {}) + QStringLiteral("-Collada.obj");
}

}  // namespace

// Each component is preceded by a blank, e.g. {1, 0, -2} gives " 1.00000 0.00000 -2.00000", so
// consecutive values stay apart.
void F3D(std::string& S, const TDbl3D& D) {
    for (double x : D) {
        S += ' ';
        PutFixed(S, x);
    }
}

void F2D(std::string& S, const TDbl2D& D) {
    for (double x : D) {
        S += ' ';
        PutFixed(S, x);
    }
}

// Unlike F3D there is no leading blank: V three times, separated by blanks.
void F3Scale(std::string& S, double V) {
    for (int k = 0; k < 3; ++k) {
        if (k) S += ' ';
        PutFixed(S, V);
    }
}

// Entries 0 to 2 hold the vertex numbers, 3 to 5 the normal numbers and 6 to 8 the texcoord
// numbers of the three corners, each taken from the p that the last NumberInUse set.
TIdx9 FaceIdx9(const TFRec& F, const TArV& V, const TArN& N, const TArT& T) {
    return {V[F.vp[0]].p, V[F.vp[1]].p, V[F.vp[2]].p, N[F.np[0]].p, N[F.np[1]].p,
            N[F.np[2]].p, T[F.tp[0]].p, T[F.tp[1]].p, T[F.tp[2]].p};
}

void CToStr9(std::string& S, const TIdx9& I) {
    // Reorders into corner by corner, each as vertex, normal, texcoord; e.g. I = {1..9} gives " 1
    // 4 7 2 5 8 3 6 9".
    for (int k : {0, 3, 6, 1, 4, 7, 2, 5, 8}) {
        S += ' ';
        PutInt(S, I[k]);
    }
}

void CToStr9Obj(std::string& S, const TIdx9& I) {
    S += 'f';
    // OBJ wants v/vt/vn, so each corner takes I[c], I[c + 6] and I[c + 3]; I = {1..9} gives "f
    // 1/7/4 2/8/5 3/9/6".
    for (int c = 0; c < 3; ++c) {
        S += ' ';
        PutInt(S, I[c]);
        S += '/';
        PutInt(S, I[c + 6]);
        S += '/';
        PutInt(S, I[c + 3]);
    }
}

// The name loses its extension and folder, then is sanitized, e.g. /m/My Tex.png gives My_Tex.
QString FileNameToDAEID(const QString& Name) { return DAEIDOf(StemOf(ChangeFileExt(Name, {}))); }

namespace {

// The document of the mesh arrays, printed when it is written; Build (when
// given) fills the arrays first.
TDeviceWrite DaeWrite(const QString& Base, const QString& FileName, const QString& TxFileName, TArV& V, TArT& T,
                      TArN& N, TArF& F, bool& NoMemory, std::function<void()> Build = {}) {
    // Base, FileName and TxFileName are copied into the printer while the arrays are captured by
    // reference, so the arrays must outlive the write and hold whatever Build leaves in them.
    return TextWrite(
        [=, &V, &T, &N, &F](TTextOut& O) {
            // Build runs at print time, so the arrays are filled only when the set writer reaches
            // this file.
            if (Build) Build();
            TDaeDoc d;
            // The ids come from Base, not from FileName, so documents written with one Base share
            // their node, mesh and material ids.
            d.Id = DAEIDOf(StemOf(Base)).toStdString();
            d.MeshId = d.Id + "-Mesh";
            d.MaterialId = d.Id + "-Material";
            if (!TxFileName.isEmpty()) {
                d.ImageId = FileNameToDAEID(TxFileName).toStdString();
                // init_from is a URI: characters it may not hold are percent-encoded.
                d.TxRef = Esc(QUrl::toPercentEncoding(RelativeRef(FileName, TxFileName), "/").toStdString());
            }
            // The C locale keeps the time format independent of the user's locale.
            d.Now = QLocale::c().toString(QDateTime::currentDateTime(), u"yyyy-MM-dd'T'HH:mm:ss").toStdString();

            // Numbers from 0 as COLLADA indices; this must come before ColladaGeometries, whose
            // face list reads these numbers.
            const int32_t countV = NumberInUse(V, 0);
            const int32_t countN = NumberInUse(N, 0);
            const int32_t countT = NumberInUse(T, 0);

            std::string& s = O.Text;
            s += Utf8Bom;
            Ln(s, 0, {"<?xml version=\"1.0\" encoding=\"utf-8\"?>"});
            Ln(s, 0, {"<COLLADA  xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.0\">"});
            ColladaAsset(s, d);
            ColladaEffects(s, d);
            ColladaImages(s, d);
            ColladaMaterials(s, d);
            // Only the geometries take the TTextOut, because only their value lists are spilled;
            // the other parts go into the buffer whole.
            ColladaGeometries(O, d, V, T, N, F, countV, countT, countN);
            ColladaNodes(s, d);
            Ln(s, 0, {"<scene>"});
            Ln(s, 2, {"<instance_visual_scene url=\"#", SceneId.toStdString(), "\"/>"});
            Ln(s, 0, {"</scene>"});
            Ln(s, 0, {"</COLLADA>"});
        },
        NoMemory);
}

// The material file and the OBJ of the mesh arrays, in that order.
std::vector<TFileWrite> ObjWrites(const QString& ObjName, const QString& MtlName, const QString& TxFileName, TArV& V,
                                  TArT& T, TArN& N, TArF& F, bool& NoMemory) {
    // The material text is printed now, and the first write's printer holds its own copy of it.
    std::string mtl;
    Ln(mtl, 0, {"newmtl vesko"});
    // The texture path is taken relative to the OBJ.
    if (!TxFileName.isEmpty()) Ln(mtl, 0, {"map_Kd ", ObjLineName(RelativeRef(ObjName, TxFileName).toStdString())});
    // mtllib names the material file by its file name alone, without folders.
    const std::string mtlRef = ObjLineName(QFileInfo(MtlName).fileName().toStdString());
    // The material file comes first, then the OBJ, the same order in which CSSaveToDAEFiles
    // returns their names.
    return {{MtlName, TextWrite([mtl](TTextOut& O) { O.Text += mtl; }, NoMemory)},
            {ObjName, TextWrite(
                          [mtlRef, &V, &T, &N, &F](TTextOut& O) {
                              Ln(O.Text, 0, {"# Exported from QUORIN"});
                              Ln(O.Text, 0, {"mtllib ", mtlRef});
                              Ln(O.Text, 0, {"o QUORIN_PELMO"});
                              ObjGeometries(O, V, T, N, F);
                          },
                          NoMemory)}};
}

}  // namespace

// Writes one COLLADA document from arrays that are already built, with no Build step.
TIOResult AVNFToDae(const QString& Base, const QString& FileName, const QString& TxFileName, TArV& V, TArT& T, TArN& N,
                    TArF& F) {
    bool noMemory = false;
    return SaveSet({{FileName, DaeWrite(Base, FileName, TxFileName, V, T, N, F, noMemory)}}, noMemory);
}

TIOResult AVNFToObj(const QString& ObjName, const QString& MtlName, const QString& TxFileName, TArV& V, TArT& T,
                    TArN& N, TArF& F) {
    bool noMemory = false;
    return SaveSet(ObjWrites(ObjName, MtlName, TxFileName, V, T, N, F, noMemory), noMemory);
}

// Only chooses names: one per saved level, then the material file and the OBJ when SaveOBJ2 is
// set, then the physics document; CSSaveToDAE takes Files in this same order and count.
QStringList CSSaveToDAEFiles(const QString& FileName, TNamer Namer) {
    const QString base = ChangeFileExt(FileName, {});
    QStringList names;
    for (const TLevel& level : SavedLevels()) names << Namer(DocumentName(base, QLatin1String(level.Suffix)), DaeExt);
    if (Settings.SaveOBJ2) {
        // The material file takes the OBJ's name, numbered or not.
        const QString obj = Namer(CompanionObjName(FileName), QStringLiteral(".obj"));
        // The material name comes from the OBJ name that Namer returned, passed through Namer
        // again with .mtl.
        names << Namer(obj, QStringLiteral(".mtl")) << obj;
    }
    if (Settings.SaveCubePhisics) names << Namer(DocumentName(base, QLatin1String(PhysicsSuffix)), DaeExt);
    return names;
}

TIOResult CSSaveToDAE(const TCS& CS, const QString& FileName, const QString& TxFileName, const QStringList& Files,
                      std::vector<TFileWrite> With) {
    // The same count CSSaveToDAEFiles returns for these settings, e.g. 4 + 2 + 1 = 7 with SaveLOD,
    // SaveOBJ2 and SaveCubePhisics all on.
    const qsizetype count =
        qsizetype(SavedLevels().size()) + (Settings.SaveOBJ2 ? 2 : 0) + (Settings.SaveCubePhisics ? 1 : 0);
    // If the settings changed between naming and saving, the counts differ and nothing is written.
    if (Files.size() != count)
        return TIOResult::Failed(QStringLiteral("The names do not fit the COLLADA files of these settings."));
    try {
        // One mesh and one grid serve every document, and each Build overwrites them.
        TColladaMesh mesh;
        auto grid = std::make_unique<TCSCollada>();
        const QString base = ChangeFileExt(FileName, {});
        bool noMemory = false;
        // Each file's mesh is built when the set writer comes to it, so that
        // one document at a time is made; the writes run in order, and the
        // companion OBJ prints the mesh of the last level, the full grid.
        std::vector<TFileWrite> set = std::move(With);
        // next walks Files in the order CSSaveToDAEFiles made them; the writes taken over from
        // With stay ahead of the COLLADA files.
        qsizetype next = 0;
        for (const TLevel& level : SavedLevels()) {
            const QString& name = Files[next++];
            set.push_back({name, DaeWrite(base, name, TxFileName, mesh.ArV, mesh.ArT, mesh.ArN, mesh.ArF, noMemory,
                                          [&, L = level.L] {
                                              CSToCSColladaLOD(CS, *grid, L);
                                              mesh.CS2Opt(*grid, Settings.HardAngle);
                                          })});
        }
        if (Settings.SaveOBJ2) {
            const QString& mtl = Files[next++];
            const QString& obj = Files[next++];
            // The OBJ writes read the mesh arrays as the last level's Build left them.
            for (TFileWrite& w : ObjWrites(obj, mtl, TxFileName, mesh.ArV, mesh.ArT, mesh.ArN, mesh.ArF, noMemory))
                set.push_back(std::move(w));
        }
        if (Settings.SaveCubePhisics) {
            const QString& name = Files[next++];
            // The physics document replaces the arrays with the mesh from CSToPhisicsCube, so it
            // must come after the OBJ writes.
            set.push_back({name, DaeWrite(base, name, TxFileName, mesh.ArV, mesh.ArT, mesh.ArN, mesh.ArF, noMemory,
                                          [&] { mesh.CSToPhisicsCube(CS); })});
        }
        // A lack of memory during any write is rethrown by SaveSet and caught below.
        return SaveSet(set, noMemory);
    } catch (const std::bad_alloc&) {
        // Covers allocation failures outside the writes as well as the exception rethrown by
        // SaveSet.
        return TIOResult::Failed(QStringLiteral("Not enough memory to export %1").arg(FileName));
    }
}

}  // namespace quorin
