// The program-wide settings variables with their initial values. They are
// loaded from and saved to "Setup.ini" at start-up and shutdown; every other
// module reads them here.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "uCSType.h"
#include "uFMXUtils.h"

namespace quorin {

struct TSettings {
    // "Setup"
    int32_t ViewLevel = 1;
    int32_t ZoomBitmap = 2;
    int32_t PointerSize = 3;
    int32_t Grid = 0;
    bool MaximizedWindow = false;
    bool FileOverWrite = true;
    double PreViewZoom = 1.02;
    double RotateDegreeF = 30;
    double TwistDegreeF = 60;
    int32_t TgaSize = 64;
    bool OutlineAdjustment = false;
    int32_t PalvenMode = 0;
    bool SculptTransparent = false;
    bool FixedToAxis = true;
    double GaussRadius = 1.5;
    int32_t RearrangeType = 1;
    int32_t GridRad = 36;
    bool DividedHorizontal = true;
    bool ThreePanesDisplay = false;
    bool ThreePanesDisplayNext = false;
    bool CubeOfPreview = true;
    bool PalvenBackground = false;
    bool AutoSplitBkImage = true;
    int32_t EditLevel = 1;
    bool AutoMaximize = true;
    bool OutputTextNUVET = true;
    bool SimplifiedDisplay = false;
    bool useDirect2D = true;
    bool MaximizeWithSymmetry = true;
    bool Crystallized = false;
    int32_t MeshSizeType = 0;
    bool EditAreaWide = false;
    bool ControllerPosition = false;
    bool PalvenSurface = true;
    bool PalvenLine = false;

    // "TxDraw"
    float PenWidth = 3.0f;
    float EraseWidth = 10.0f;
    TAlphaColor PenColor = 0xFF000000;
    std::array<TAlphaColor, 4> PenColors{0xFF000000, 0xFFFF0000, 0xFF0000FF, 0xFFFFFFFF};

    // "Objects"
    int32_t ObjectsSize = 1;
    int32_t ObjectsDetail = 1;
    bool ObjectsCrystallized = false;
    int32_t ObjectsCylinder = 1;

    // "Sp3D"
    int32_t FocalLength = 1;
    int32_t AroundTargetX = 3;
    int32_t AroundTargetY = 4;

    // "OldFile"
    std::string SclpFile;
    std::string TxtrFile;
    std::string BkgdFile;
    int32_t FilterIndex = 3;

    // "Collada"
    double HardAngle = 75;
    double ColladaScale = 1;
    int32_t OptimizeMesh = 0;
    bool SaveOBJ2 = false;
    bool SaveLOD = true;
    bool SaveCubePhisics = true;

    // Chosen at run time (View > Symmetry), never stored in the file: which
    // partners a page repeats a moved point on, 0 none, 1 mirror, 2 rotation,
    // 3 four-way mirror, 4 four-way rotation.
    int32_t SymmetryMode = 0;

    // Derived, never stored in the file.
    double GridRadStep = 0.17453292519943295;  // 2*pi / 36
    TDbl3D XYZSize{1, 1, 1};
    TDbl3D XYZScale{1, 1, 1};
    TDbl3D XYZViewScale{1, 1, 1};
    double XYZViewScaleMax = 1;

    bool operator==(const TSettings&) const = default;
};

inline TSettings Settings;

}  // namespace quorin
