// libTreadway, plug-in "Stairs" of type 2: a flight of stairs as a
// cylinder-stitched grid whose every row is one closed cross-section (a
// rectangle, or a rectangle with two side walls) at a constant z. Reads its
// settings file ("AR", "Type", "Steps", "SleeveHeight", "SleeveWidth" in
// section "Setup") and never writes it.
#include <algorithm>
#include <string>

#include "ini_file.h"
#include "uPluginDef.h"
#include "utf16_text.h"

namespace quorin::stairs {

constexpr double Lo = -0.9921875;  // the lowest coordinate, -127/128
constexpr double Hi = 1.0;
constexpr double Span = Hi - Lo;

// Columns of each grid size "32x32", "64x16", "128x8", "16x64", "8x128".
constexpr int32_t ARColumns[] = {33, 65, 129, 17, 9};
constexpr int32_t ARMax = 4;
constexpr int32_t TypeMax = 3;
constexpr int32_t StepsMin = 3;
constexpr int32_t SleeveMax = 16;

// The settings of the current run and the grid size they give.
int32_t StairsAR = 0;
int32_t StairsType = 0;
int32_t StairsSteps = 16;
int32_t SleeveHeight = 0;
int32_t SleeveWidth = 2;
int32_t GridI = 33;
int32_t GridJ = 33;

void RegLoad(const std::string& Path) {
    StairsAR = 0;
    StairsType = 0;
    StairsSteps = 16;
    SleeveHeight = 0;
    SleeveWidth = 2;
    const TMemIniFile ini(Path, TIniAccess::ReadOnly);
    StairsAR = ini.ReadInteger("Setup", "AR", StairsAR);
    StairsType = ini.ReadInteger("Setup", "Type", StairsType);
    StairsSteps = ini.ReadInteger("Setup", "Steps", StairsSteps);
    SleeveHeight = ini.ReadInteger("Setup", "SleeveHeight", SleeveHeight);
    SleeveWidth = ini.ReadInteger("Setup", "SleeveWidth", SleeveWidth);
}

void SetupCheck() {
    GridI = ARColumns[std::clamp(StairsAR, 0, ARMax)];
    GridJ = 1024 / (GridI - 1) + 1;
}

// A hand-edited file may hold values the dialog never stores; outside its
// ranges the grid size, the rows or the step height would be undefined.
void SetupClamp() {
    StairsAR = std::clamp(StairsAR, 0, ARMax);
    SetupCheck();
    StairsType = std::clamp(StairsType, 0, TypeMax);
    StairsSteps = std::clamp(StairsSteps, StepsMin, (GridJ - 1) / 2);
    SleeveHeight = std::clamp(SleeveHeight, 0, SleeveMax);
    SleeveWidth = std::clamp(SleeveWidth, 0, SleeveMax);
}

// Row j as the rectangle [x1, x2] x [Lo, Hi] at height z, c intervals on each
// short side.
void PlateSet(TCS& CS, int c, int j, double x1, double x2, double z) {
    const int I = CS.CPMaxI, h = (I - 1) / 2, L = h - c;
    for (int i = 0; i < I - 1; ++i) {
        double x, y;
        if (i <= c) {
            x = ((c - i) * x1 + i * x2) / c;
            y = Lo;
        } else if (i <= h) {
            x = x2;
            y = ((i - c) * Hi + (L - (i - c)) * Lo) / L;
        } else if (i <= h + c) {
            x = ((i - h) * x1 + (c - (i - h)) * x2) / c;
            y = Hi;
        } else {
            x = x1;
            y = ((i - h - c) * Lo + (L - (i - h - c)) * Hi) / L;
        }
        CS.CP[i][j] = {x, y, z};
    }
    CS.CP[I - 1][j] = CS.CP[0][j];
}

// Writes one row run by run; the column counter carries on from run to run.
struct TSleeveRow {
    TCS& CS;
    int j;
    double z;
    int k = 0;

    void Put(double x, double y) {
        if (k < CS.CPMaxI - 1) CS.CP[k++][j] = {x, y, z};
    }
    // n points from (xs, y) towards (xe, y), the end point not written.
    void MoveX(int n, double xs, double xe, double y) {
        for (int m = 0; m < n; ++m) Put(((n - m) * xs + m * xe) / n, y);
    }
    void MoveY(int n, double x, double ys, double ye) {
        for (int m = 0; m < n; ++m) Put(x, ((n - m) * ys + m * ye) / n);
    }
};

// Row j as the rectangle [Lo, x2] x [Lo, Hi] with the notch [Lo, x1] x
// [w + Lo, 1 - w] cut out: the body between x1 and x2 and two side walls of
// width w = SleeveWidth / 64.
void SleeveSet(TCS& CS, int c, int j, double x1, double x2, double z, int32_t SleeveWidth) {
    const double w = SleeveWidth / 64.0;
    const int I = CS.CPMaxI;
    TSleeveRow row{CS, j, z};
    row.MoveX(c, Lo, x2, Lo);
    row.MoveY(c, x2, Lo, Hi);
    row.MoveX(c, x2, Lo, Hi);
    row.MoveY(c, Lo, Hi, 1 - w);
    row.MoveX(c, Lo, x1, 1 - w);
    row.MoveY(I - 1 - 7 * c, x1, 1 - w, w + Lo);
    row.MoveX(c, x1, Lo, w + Lo);
    row.MoveY(c, Lo, w + Lo, Lo);
    CS.CP[I - 1][j] = CS.CP[0][j];
}

void Execute(TCS& CS) {
    SetupClamp();
    CS.CPMaxI = GridI;
    CS.CPMaxJ = GridJ;
    CS.ScType = SCTYPE_CYLINDER;

    const double d = Span / (2.0 * StairsSteps);
    const int c = std::min((GridI - 1) / 8, 4);
    const bool sleeves = StairsType == 2 || StairsType == 3;
    const bool open = StairsType == 1 || StairsType == 3;
    const double b = sleeves ? SleeveHeight * (Span - 2 * d) / 32 + Lo : Lo;
    const auto rowSet = [&](int j, double x1, double x2, double z) {
        sleeves ? SleeveSet(CS, c, j, x1, x2, z, SleeveWidth) : PlateSet(CS, c, j, x1, x2, z);
    };

    rowSet(0, b + d, b + d, Lo);
    int k = 1;
    for (int j = 1; j <= GridJ - 2; ++j) {
        const double t = (j * Hi + (GridJ - 1 - j) * Lo) / (GridJ - 1);
        const double zk = k * d + Lo;
        if (t < zk) {
            for (int i = 0; i < GridI; ++i) CS.CP[i][j] = CS.CP[i][j - 1];
            continue;
        }
        const double nearX = k % 2 != 0 ? b : b + d;
        const double farX = open ? b + 2 * d : k <= StairsSteps ? b + (k + 1) * d : b + (2 * StairsSteps - k + 1) * d;
        rowSet(j, nearX, farX, zk);
        ++k;
    }
    rowSet(GridJ - 1, b + d, b + d, Hi);
}

}  // namespace quorin::stairs

namespace {
constexpr char16_t StairsName[] = u"Stairs,2";
}

QU7_EXPORT const char16_t* PluginNameQU7() noexcept { return StairsName; }

QU7_EXPORT void PluginExecQU7(quorin::TPluginPathRef PathRef, quorin::TCS* CS) noexcept {
    if (!CS) return;
    try {
        const std::u16string path = PathRef && *PathRef ? std::u16string(*PathRef) : std::u16string();
        quorin::stairs::RegLoad(quorin::Utf16ToUtf8(path));
        quorin::stairs::Execute(*CS);
    } catch (...) {
        // Nothing may cross the boundary; the host checks the shape it gets back.
    }
}
