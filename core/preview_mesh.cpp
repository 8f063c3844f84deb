#include "preview_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "rounding.h"
#include "sculpt_color.h"
#include "settings.h"

namespace quorin {

namespace {

constexpr int QuadsPerMap = 1024;

// Preview frame: shape axis a goes to output slot OutSlot[a] with sign OutSign[a]
// (shape z is up, the preview's second axis points down).
constexpr int OutSlot[3] = {0, 2, 1};
constexpr double OutSign[3] = {1, 1, -1};

float Out(int a, double q) { return static_cast<float>(OutSign[a] * q * Settings.XYZScale[a]); }

// The 8-bit quantisation of one axis of one sculpt-map block. Its 256 output
// values are computed once, so a vertex costs one division per coordinate.
struct TAxisQuant {
    double mn = 0, w = 0, scale = 0;
    std::array<float, 256> Level{};

    void Set(int a, double Max, double Min) {
        mn = Min;
        w = Max - Min;
        scale = w == 0 ? 0 : 255 / w;
        for (int k = 0; k < 256; ++k) Level[k] = Out(a, w == 0 ? mn : k / 255.0 * w + mn);
    }

    // RoundEven((v - mn) / w * 255), the level FDbl picks. A multiplication by
    // 255 / w lands within a few ulps of it; only a value that close to a half
    // could round the other way, and that rare case takes the exact division.
    double LevelOf(double v) const {
        const double t = (v - mn) * scale;
        const double k = RoundEven(t);
        if (std::fabs(std::fabs(t - k) - 0.5) < 1e-6) return RoundEven((v - mn) / w * 255);
        return k;
    }

    float Map(int a, double v) const {
        if (w == 0) return Level[0];
        const double k = LevelOf(v);
        // Points past the last whole block fall outside its range.
        if (k >= 0 && k <= 255) return Level[static_cast<int>(k)];
        return Out(a, k / 255 * w + mn);
    }
};

using TBlockQuant = std::array<TAxisQuant, 3>;

// Grid index of vertex column c of n; the last vertex always reaches the grid's
// last line, also when the grid size is not a multiple of the step.
int GridIndex(int c, int n, int step, int max) { return c == n - 1 ? max - 1 : c * step; }

}  // namespace

void VTsSet(int nI, int nJ, const TCS& CS, TMesh& Mesh) {
    const int stepI = (CS.CPMaxI - 1) / (nI - 1);
    const int stepJ = (CS.CPMaxJ - 1) / (nJ - 1);
    Mesh.Vertices.resize(static_cast<size_t>(nI) * nJ);

    const bool blocks = Settings.AutoMaximize && (CS.CPMaxI - 1) * (CS.CPMaxJ - 1) > QuadsPerMap;
    const bool byRows = Settings.DividedHorizontal;
    int per = 1, nb = 1;
    std::vector<TBlockQuant> quants;
    if (blocks) {
        per = QuadsPerMap / (byRows ? CS.CPMaxI - 1 : CS.CPMaxJ - 1);
        nb = (byRows ? CS.CPMaxJ - 1 : CS.CPMaxI - 1) / per;
        quants.resize(nb);
        for (int b = 0; b < nb; ++b) {
            TDbl3D Max, Min;
            if (byRows)
                CPMaxMin(CS.CP, 0, b * per, CS.CPMaxI, per + 1, Max, Min);
            else
                CPMaxMin(CS.CP, b * per, 0, per + 1, CS.CPMaxJ, Max, Min);
            for (int a = 0; a < 3; ++a) quants[b][a].Set(a, Max[a], Min[a]);
        }
    }
    // The block of every grid row (or column), looked up rather than divided per vertex.
    std::vector<const TBlockQuant*> blockOf;
    if (blocks) {
        blockOf.resize(byRows ? CS.CPMaxJ : CS.CPMaxI);
        for (size_t line = 0; line < blockOf.size(); ++line)
            blockOf[line] = &quants[std::min(static_cast<int>(line) / per, nb - 1)];
    }

    // Vertex k = (nJ - 1 - r) * nI + c. Columns are contiguous in the grid, so
    // walk each column down its rows and scatter into the vertex rows.
    for (int c = 0; c < nI; ++c) {
        const int i = GridIndex(c, nI, stepI, CS.CPMaxI);
        const float u = static_cast<float>(static_cast<double>(c) / (nI - 1));
        const auto& column = CS.CP[i];
        for (int r = 0; r < nJ; ++r) {
            const int j = GridIndex(r, nJ, stepJ, CS.CPMaxJ);
            const TDbl3D& p = column[j];
            float out[3];
            if (blocks) {
                const TBlockQuant& bq = *blockOf[byRows ? j : i];
                out[0] = bq[0].Map(0, p[0]);
                out[2] = bq[1].Map(1, p[1]);
                out[1] = bq[2].Map(2, p[2]);
            } else {
                for (int a = 0; a < 3; ++a) out[OutSlot[a]] = Out(a, RoundEven(p[a] * 128) / 128);
            }
            const float v = static_cast<float>(static_cast<double>(nJ - 1 - r) / (nJ - 1));
            Mesh.Vertices[static_cast<size_t>(nJ - 1 - r) * nI + c] = {out[0], out[1], out[2], u, v};
        }
    }
}

void CSToMesh(const TCS& CS, TMesh& Mesh) {
    const int level = std::max(1, Settings.ViewLevel);
    const int nI = std::max(5, (CS.CPMaxI - 1) / level + 1);
    const int nJ = std::max(5, (CS.CPMaxJ - 1) / level + 1);
    VTsSet(nI, nJ, CS, Mesh);
    Mesh.Indices.resize(static_cast<size_t>(nI - 1) * (nJ - 1) * 6);
    uint32_t* out = Mesh.Indices.data();
    for (int r = 0; r < nJ - 1; ++r)
        for (int c = 0; c < nI - 1; ++c) {
            const uint32_t t = static_cast<uint32_t>(r * nI + c), n = static_cast<uint32_t>(nI);
            *out++ = t;
            *out++ = t + 1;
            *out++ = t + n;
            *out++ = t + 1;
            *out++ = t + n + 1;
            *out++ = t + n;
        }
}

}  // namespace quorin
