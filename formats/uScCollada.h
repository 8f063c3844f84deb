// The COLLADA export: the shape is sampled into a reduced grid (one per level
// of detail), a face table merges flat runs of cells, an indexed triangle mesh
// with per-corner normals is built from both, and the writers print that mesh
// as COLLADA documents and a companion OBJ. The face table and the mesh arrays
// are the scratch of one export (TColladaMesh), and the passes take the hard
// angle as a parameter, so an export leaves nothing behind and changes no
// setting.
//
// CSSaveToDAE drives the passes: one TCSCollada and one TColladaMesh on the
// heap for the export, per level CSToCSColladaLOD + CS2Opt and the document's
// print, and the physics box, whose normals always use a hard angle of 180;
// every file of the export is replaced as one set.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "io_result.h"
#include "large_pages.h"
#include "uCSType.h"
#include "uFMXIODialog.h"

namespace quorin {

// Reduced copy of the shape for one pass: 1.6 MB, so allocate it on the heap.
struct TCSCollada {
    TScType ScType;
    int32_t CPMaxI;
    int32_t CPMaxJ;
    TACP256 CP;
};

// One cell of the face table. Cell (i, j) has corners (i, j), (i+1, j),
// (i, j+1), (i+1, j+1); a face starting here covers cells up to (ie, je).
struct TOptFPRec {
    bool isOrigin;
    bool isA;  // first triangle (i, j), (ie+1, j), (ie+1, je+1) is emitted
    bool isB;  // second triangle (ie+1, je+1), (i, je+1), (i, j) is emitted
    int32_t ie;
    int32_t je;
    std::array<TDbl3D, 4> cn;  // corner normals, in corner order
    TDbl3D n;                  // cell normal
};

inline constexpr int OptFPMax = CPGridMax - 1;
using TOptFP = std::array<std::array<TOptFPRec, OptFPMax>, OptFPMax>;

// `p` is the output index, numbered by the writer over the entries in use.
struct TVRec {
    bool isUse;
    TDbl3D v;
    int32_t p;
};

struct TTRec {
    bool isUse;
    TDbl2D t;
    int32_t p;
};

struct TNRec {
    bool isUse;
    TDbl3D n;
    int32_t p;
};

// Triangle: vertex, normal and texture indices of corners 0, 1, 2.
struct TFRec {
    bool isUse;
    std::array<int32_t, 3> vp;
    std::array<int32_t, 3> np;
    std::array<int32_t, 3> tp;
    TDbl3D n;
    double area;
};

// Large pages: the arrays of a 257 x 257 mesh take tens of megabytes, filled
// once per export.
using TArV = std::vector<TVRec, TLargePageAllocator<TVRec>>;
using TArT = std::vector<TTRec, TLargePageAllocator<TTRec>>;
using TArN = std::vector<TNRec, TLargePageAllocator<TNRec>>;
using TArF = std::vector<TFRec, TLargePageAllocator<TFRec>>;

// Vertex and texture coordinate k belong to grid point (k mod W, k div W).
inline int32_t ArVFromIJ(int i, int j, int W) { return i + j * W; }

int FindFromArV(int32_t v, const TFRec& F);
double Dbl3DArea(TDbl3D a, TDbl3D b, TDbl3D c);

// Levels of detail: 0 is the full grid, 3 the coarsest.
void LODToLv(int L, int MaxI, int MaxJ, int& NI, int& NJ);
void CSToCSColladaLOD(const TCS& CS, TCSCollada& CC, int L);

bool isFitFace1(TDbl3D A, TDbl3D B, TDbl3D C, TDbl3D D, TDbl3D E, TDbl3D F);
bool isFitFace2(TDbl3D A, TDbl3D B, TDbl3D C, TDbl3D D, TDbl3D E, TDbl3D F);

// The scratch of one export: the face table and the mesh arrays the passes
// fill, one pass after another, for the writers. Each export makes its own, so
// nothing of it outlives the export. The face table is several megabytes:
// keep the object on the heap or let it own its table, as it does.
class TColladaMesh {
public:
    TColladaMesh();
    TColladaMesh(const TColladaMesh&) = delete;
    TColladaMesh& operator=(const TColladaMesh&) = delete;

private:
    std::unique_ptr<TOptFP, TLargePagesDelete> FOptFP;

public:
    // Each pass re-initialises the cells of its grid.
    TOptFP& OptFP;
    // Entries never shift: unused ones stay in place and the writers skip them.
    TArV ArV;
    TArT ArT;
    TArN ArN;
    TArF ArF;

    // Mesh building from a filled face table. HardAngle (degrees): corners of
    // a vertex whose triangles turn by less share their smoothed normal.
    void CSToAVF2(const TCSCollada& CC);
    void ArFNSet(TFRec& F);
    void SwapArF(int32_t a, int32_t b);
    void ArFSetSphere(int W, int H);
    void ArFSetTorus(int W, int H);
    void ArFSetPlane(int W, int H);
    void ArFSetCylinder(int W, int H);
    void ArFCheck();
    void ArVCheck();
    void ArTCheck();
    void ArVNSet(double HardAngle);
    // Empties and releases the mesh arrays.
    void ArVNFFree() noexcept;

    // Face table and the whole conversion of one reduced grid into the mesh
    // arrays; cells whose normals turn by more than HardAngle never merge.
    void CS2Opt(const TCSCollada& CC, double HardAngle);
    void OptCreate(const TCSCollada& CC, double HardAngle);
    void OptFPSet(const TCSCollada& CC, double HardAngle);
    void OptFPCheck(const TCSCollada& CC);
    void OptFPCheck0(const TCSCollada& CC);
    void OptFPCheck1(const TCSCollada& CC);
    void OptFPCheck2(const TCSCollada& CC);
    void NAdd(TDbl3D& sum, int i0, int j0, int i1, int j1, double c);
    void OptArrSet(const TCSCollada& CC);

    // Bounding box of the whole shape as 8 vertices and 12 triangles; every
    // corner of a box vertex gets the average of all its triangles' normals
    // (a hard angle of 180), whatever the setting.
    void CSToPhisicsCube(const TCS& CS);
};

// Writes the shape as COLLADA documents (the four levels of detail or one
// full-detail document, then, as the settings ask, the companion OBJ and the
// physics box) under exactly the names of Files (as CSSaveToDAEFiles gives
// them); the ids come from FileName, and TxFileName (may be empty) is the
// texture the documents refer to. The files of With (the texture) are written
// first, in the same set: when any file cannot be written, none is replaced or
// created, and the result says which and why.
TIOResult CSSaveToDAE(const TCS& CS, const QString& FileName, const QString& TxFileName, const QStringList& Files,
                      std::vector<TFileWrite> With = {});
// The files CSSaveToDAE writes for FileName under the settings now, each named
// by Namer, in the order the question lists them: the documents of the levels,
// the companion's material file and OBJ (the OBJ named first, the material file
// after its name), the physics box (the texture is the caller's).
QStringList CSSaveToDAEFiles(const QString& FileName, TNamer Namer = PlainName);

// Writes the mesh arrays as one document under exactly FileName. The ids come
// from Base (the document set's name without extension) alone, so every level
// and the physics box share them. Numbers the entries in use (`p`, from 0).
TIOResult AVNFToDae(const QString& Base, const QString& FileName, const QString& TxFileName, TArV& V, TArT& T, TArN& N,
                    TArF& F);

// Writes the mesh arrays as ObjName with its material file MtlName, the two
// as one set. Numbers the entries in use (`p`, from 1).
TIOResult AVNFToObj(const QString& ObjName, const QString& MtlName, const QString& TxFileName, TArV& V, TArT& T,
                    TArN& N, TArF& F);

// An XML id made from a file name without folder and extension: "." and every
// character outside [A-Za-z0-9_-] become "_", a name that does not start with a
// letter or "_" gets "_" in front, and the scene's own id "Scene" is avoided.
QString FileNameToDAEID(const QString& Name);

// Number texts, "." decimals with five places whatever the locale: F3D appends
// " x y z", F2D " u v", F3Scale "s s s".
void F3D(std::string& S, const TDbl3D& D);
void F2D(std::string& S, const TDbl2D& D);
void F3Scale(std::string& S, double V);

// Output indices of one triangle: vertices of corners 0, 1, 2, then normals,
// then texture coordinates.
using TIdx9 = std::array<int32_t, 9>;
TIdx9 FaceIdx9(const TFRec& F, const TArV& V, const TArN& N, const TArT& T);
// " v0 n0 t0 v1 n1 t1 v2 n2 t2" of a COLLADA <p> list.
void CToStr9(std::string& S, const TIdx9& I);
// "f v0/t0/n0 v1/t1/n1 v2/t2/n2" of an OBJ face.
void CToStr9Obj(std::string& S, const TIdx9& I);

}  // namespace quorin
