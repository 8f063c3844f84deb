// The export mesh of the COLLADA writer: the shape is sampled into a reduced
// grid (one per level of detail), a face table merges flat runs of cells, and
// an indexed triangle mesh with per-corner normals is built from both. Only one
// export runs at a time, so the face table and the mesh arrays are program-wide.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "uCSType.h"
#include "uSettings.h"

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

// Fixed so that no pass allocates it; each pass re-initialises the cells of its grid.
inline TOptFP OptFP;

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

using TArV = std::vector<TVRec>;
using TArT = std::vector<TTRec>;
using TArN = std::vector<TNRec>;
using TArF = std::vector<TFRec>;

// Entries never shift: unused ones stay in place and the writers skip them.
inline TArV ArV;
inline TArT ArT;
inline TArN ArN;
inline TArF ArF;

// Vertex and texture coordinate k belong to grid point (k mod W, k div W).
inline int32_t ArVFromIJ(int i, int j, int W) { return i + j * W; }

// Mesh building from a filled face table.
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
void ArVNSet();
int FindFromArV(int32_t v, const TFRec& F);
double Dbl3DArea(TDbl3D a, TDbl3D b, TDbl3D c);
// Empties and releases the mesh arrays.
void ArVNFFree() noexcept;

// Levels of detail: 0 is the full grid, 3 the coarsest.
void LODToLv(int L, int MaxI, int MaxJ, int& NI, int& NJ);
void CSToCSColladaLOD(const TCS& CS, TCSCollada& CC, int L);

// Face table and the whole conversion of one reduced grid into the mesh arrays.
void CS2Opt(const TCSCollada& CC);
void OptCreate(const TCSCollada& CC);
void OptFPSet(const TCSCollada& CC);
void OptFPCheck(const TCSCollada& CC);
void OptFPCheck0(const TCSCollada& CC);
void OptFPCheck1(const TCSCollada& CC);
void OptFPCheck2(const TCSCollada& CC);
bool isFitFace1(TDbl3D A, TDbl3D B, TDbl3D C, TDbl3D D, TDbl3D E, TDbl3D F);
bool isFitFace2(TDbl3D A, TDbl3D B, TDbl3D C, TDbl3D D, TDbl3D E, TDbl3D F);
void NAdd(TDbl3D& sum, int i0, int j0, int i1, int j1, double c);
void OptArrSet(const TCSCollada& CC);

// Bounding box of the whole shape as 8 vertices and 12 triangles; run it
// under THardAngleScope(180).
void CSToPhisicsCube(const TCS& CS);

// Sets `HardAngle` for one pass and restores it however the pass ends.
class THardAngleScope {
public:
    explicit THardAngleScope(double angle) : saved_(Settings.HardAngle) { Settings.HardAngle = angle; }
    ~THardAngleScope() { Settings.HardAngle = saved_; }
    THardAngleScope(const THardAngleScope&) = delete;
    THardAngleScope& operator=(const THardAngleScope&) = delete;

private:
    double saved_;
};

// Frees the mesh arrays at the end of an export command, also when it fails.
class TArVNFScope {
public:
    TArVNFScope() = default;
    ~TArVNFScope() { ArVNFFree(); }
    TArVNFScope(const TArVNFScope&) = delete;
    TArVNFScope& operator=(const TArVNFScope&) = delete;
};

}  // namespace quorin
