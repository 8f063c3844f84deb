/*
 * Keeps the program's settings in step with the settings file through one table, RegKeys, which
 * pairs each section and key with a pointer to its settings field or with a pen-colour slot.
 * LoadReg walks the table in order and reads each key, using the field's present value as the
 * default. It then corrects the values with CheckSettings and derives GridRadStep. SaveReg walks
 * the same table and writes from a copy of the settings. std::visit picks the Read or Write
 * overload from the field's type, so a new setting needs only a table row whose field type already
 * has an overload.
 */
#include "uReg.h"

#include <algorithm>
#include <filesystem>
#include <numbers>
#include <string>
#include <system_error>
#include <variant>

#include "ini_file.h"
#include "settings.h"
#include "uFMXUtils.h"

namespace quorin {

namespace fs = std::filesystem;

namespace {

// One of the four PenColors entries, which no member pointer can name. The defaulted comparison is
// what lets whole TField values be compared, as LoadReg does to find the BkgdFile row.
struct TPenColorSlot {
    int Index;
    bool operator==(const TPenColorSlot&) const = default;
};

using TField = std::variant<int32_t TSettings::*, bool TSettings::*, double TSettings::*, float TSettings::*,
                            TAlphaColor TSettings::*, std::string TSettings::*, TPenColorSlot>;

// One table row: the ini section, the key inside it and the field the value is read into or
// written from.
struct TRegKey {
    const char* Section;
    const char* Key;
    TField Field;
};

// Every key in the order it is written. "Maximized Window" and "3 Panes
// Display" are read into their fields here; SaveReg substitutes what it writes.
const TRegKey RegKeys[] = {
    {"Setup", "View Level", &TSettings::ViewLevel},
    {"Setup", "ZoomBitmap", &TSettings::ZoomBitmap},
    {"Setup", "Pointer Size", &TSettings::PointerSize},
    {"Setup", "Grid", &TSettings::Grid},
    {"Setup", "Maximized Window", &TSettings::MaximizedWindow},
    {"Setup", "File OverWrite", &TSettings::FileOverWrite},
    {"Setup", "PreViewZoom", &TSettings::PreViewZoom},
    {"Setup", "RotateDegreeF", &TSettings::RotateDegreeF},
    {"Setup", "TwistDegreeF", &TSettings::TwistDegreeF},
    {"Setup", "TgaSize", &TSettings::TgaSize},
    {"Setup", "Outline Adjustment", &TSettings::OutlineAdjustment},
    {"Setup", "PalvenMode", &TSettings::PalvenMode},
    {"Setup", "SculptTransparent", &TSettings::SculptTransparent},
    {"Setup", "Fixed To axis", &TSettings::FixedToAxis},
    {"Setup", "GaussRadius", &TSettings::GaussRadius},
    {"Setup", "RearrangeType", &TSettings::RearrangeType},
    {"Setup", "GridRad", &TSettings::GridRad},
    {"Setup", "Divided Horizontal", &TSettings::DividedHorizontal},
    {"Setup", "3 Panes Display", &TSettings::ThreePanesDisplay},
    {"Setup", "Cube of preview", &TSettings::CubeOfPreview},
    {"Setup", "PALVEN Background", &TSettings::PalvenBackground},
    {"Setup", "Auto Split BkImage", &TSettings::AutoSplitBkImage},
    {"Setup", "Edit Level", &TSettings::EditLevel},
    {"Setup", "Auto Maximize", &TSettings::AutoMaximize},
    {"Setup", "Output text for NUVET", &TSettings::OutputTextNUVET},
    {"Setup", "Simplified display", &TSettings::SimplifiedDisplay},
    {"Setup", "useDirect2D", &TSettings::useDirect2D},
    {"Setup", "MaximizeWithSymmetry", &TSettings::MaximizeWithSymmetry},
    {"Setup", "Crystallized", &TSettings::Crystallized},
    {"Setup", "Mesh Size Type", &TSettings::MeshSizeType},
    {"Setup", "EditAreaWide", &TSettings::EditAreaWide},
    {"Setup", "ControllerPosition", &TSettings::ControllerPosition},
    {"TxDraw", "PenWdith", &TSettings::PenWidth},
    {"TxDraw", "EraseWidth", &TSettings::EraseWidth},
    {"TxDraw", "PenColor", &TSettings::PenColor},
    {"TxDraw", "PenColors0", TPenColorSlot{0}},
    {"TxDraw", "PenColors1", TPenColorSlot{1}},
    {"TxDraw", "PenColors2", TPenColorSlot{2}},
    {"TxDraw", "PenColors3", TPenColorSlot{3}},
    {"Objects", "Size", &TSettings::ObjectsSize},
    {"Objects", "Detail", &TSettings::ObjectsDetail},
    {"Objects", "Crystallized", &TSettings::ObjectsCrystallized},
    {"Objects", "Cylinder", &TSettings::ObjectsCylinder},
    {"Sp3D", "FocalLength", &TSettings::FocalLength},
    {"Sp3D", "AroundTargetX", &TSettings::AroundTargetX},
    {"Sp3D", "AroundTargetY", &TSettings::AroundTargetY},
    {"OldFile", "SclpFile", &TSettings::SclpFile},
    {"OldFile", "TxtrFile", &TSettings::TxtrFile},
    {"OldFile", "BkgdFile", &TSettings::BkgdFile},
    {"OldFile", "FilterIndex", &TSettings::FilterIndex},
    // Written after "OldFile", so a new file has them at the end of "Setup".
    {"Setup", "PALVEN Surface", &TSettings::PalvenSurface},
    {"Setup", "PALVEN Line", &TSettings::PalvenLine},
    {"Collada", "Hard Angle", &TSettings::HardAngle},
    {"Collada", "Scale", &TSettings::ColladaScale},
    {"Collada", "Optimize Mesh", &TSettings::OptimizeMesh},
    {"Collada", "Save OBJ2", &TSettings::SaveOBJ2},
    {"Collada", "Save LOD", &TSettings::SaveLOD},
    {"Collada", "Save Cube Phisics", &TSettings::SaveCubePhisics},
};

// The field a row names, reached through its member pointer; the overload below serves the
// pen-colour slots.
template <class T>
T& Field(TSettings& S, T TSettings::*F) {
    return S.*F;
}
TAlphaColor& Field(TSettings& S, TPenColorSlot C) { return S.PenColors[C.Index]; }

// Each reader passes the field's present value as the read's default. The overloads differ only by
// reference type, and std::visit chooses one from the field's declared type.
void Read(const TMemIniFile& Ini, const TRegKey& K, int32_t& V) { V = Ini.ReadInteger(K.Section, K.Key, V); }
void Read(const TMemIniFile& Ini, const TRegKey& K, bool& V) { V = Ini.ReadBool(K.Section, K.Key, V); }
void Read(const TMemIniFile& Ini, const TRegKey& K, double& V) { V = Ini.ReadFloat(K.Section, K.Key, V); }
void Read(const TMemIniFile& Ini, const TRegKey& K, float& V) { V = Ini.ReadFloat(K.Section, K.Key, V); }
void Read(const TMemIniFile& Ini, const TRegKey& K, TAlphaColor& V) { V = Ini.ReadColor(K.Section, K.Key, V); }
void Read(const TMemIniFile& Ini, const TRegKey& K, std::string& V) { V = Ini.ReadString(K.Section, K.Key, V); }

void Write(TMemIniFile& Ini, const TRegKey& K, int32_t V) { Ini.WriteInteger(K.Section, K.Key, V); }
void Write(TMemIniFile& Ini, const TRegKey& K, bool V) { Ini.WriteBool(K.Section, K.Key, V); }
void Write(TMemIniFile& Ini, const TRegKey& K, double V) { Ini.WriteFloat(K.Section, K.Key, V); }
void Write(TMemIniFile& Ini, const TRegKey& K, float V) { Ini.WriteFloat(K.Section, K.Key, V); }
void Write(TMemIniFile& Ini, const TRegKey& K, TAlphaColor V) { Ini.WriteColor(K.Section, K.Key, V); }
void Write(TMemIniFile& Ini, const TRegKey& K, const std::string& V) { Ini.WriteString(K.Section, K.Key, V); }

// SetupFileTitle is appended directly, so Folder must already end in a separator, as
// GetApplicationPath's result does.
std::string SetupFileName(const std::string& Folder) { return Folder + SetupFileTitle; }

// The settings folder, created with its parents when missing; empty when the
// user has no configuration folder.
std::string SettingsFolder() {
    const std::string folder = GetApplicationPath();
    std::error_code ec;
    // A failure to create the folder lands in ec and is not reported here.
    if (!folder.empty()) fs::create_directories(folder, ec);
    return folder;
}

// Lo and Hi must have exactly V's type, hence the 1.0f and 0.0 literals in CheckSettings.
template <class T>
void ClampTo(T& V, T Lo, T Hi) {
    V = std::clamp(V, Lo, Hi);
}

// Angles in degrees: not above 0.125 gives 0.125.
void ClampDegree(double& V) {
    // Example: 0 or 0.1 becomes 0.125, 200 becomes 180 and 45 stays.
    if (V <= 0.125) V = 0.125;
    if (V > 180) V = 180;
}

void CheckSettings(TSettings& S) {
    // ViewLevel ends up as 1, 2 or 4: 0 gives 1, 3 gives 2 and 7 gives 4.
    if (S.ViewLevel < 1) S.ViewLevel = 1;
    if (S.ViewLevel == 3) S.ViewLevel = 2;
    if (S.ViewLevel > 4) S.ViewLevel = 4;
    ClampTo(S.ZoomBitmap, 2, 8);
    ClampTo(S.PointerSize, 1, 20);
    ClampTo(S.Grid, 0, 8);
    ClampDegree(S.RotateDegreeF);
    ClampDegree(S.TwistDegreeF);
    // Only 128 and 64 survive; any other size, 256 included, becomes 64.
    if (S.TgaSize != 128) S.TgaSize = 64;
    ClampTo(S.GaussRadius, 0.0, 2.5);
    ClampTo(S.PalvenMode, 0, 5);
    if (S.RearrangeType < 0 || S.RearrangeType > 3) S.RearrangeType = 0;
    ClampTo(S.PenWidth, 1.0f, 100.0f);
    ClampTo(S.EraseWidth, 1.0f, 100.0f);
    if (S.EditLevel != 1 && S.EditLevel != 2 && S.EditLevel != 4) S.EditLevel = 1;
    ClampTo(S.MeshSizeType, 0, 2);
    // The current pen colour ignores its own key and always starts as the first stored pen colour;
    // OutlineAdjustment always starts off.
    S.PenColor = S.PenColors[0];
    S.OutlineAdjustment = false;
    std::error_code ec;
    // A texture path that does not exist, or whose existence cannot be checked, is dropped; an
    // empty path also counts as missing.
    if (!fs::exists(S.TxtrFile, ec)) S.TxtrFile.clear();
    Sp3DCheck(S.FocalLength);
    Sp3DCheck(S.AroundTargetX);
    Sp3DCheck(S.AroundTargetY);
    ClampTo(S.HardAngle, 0.0, 180.0);
    ClampTo(S.ColladaScale, 1.0, 64.0);
    ClampTo(S.OptimizeMesh, 0, 2);
}

}  // namespace

bool LoadReg() {
    TSettings& S = Settings;
    // GridRad divides the full turn; a value below 1 from the file keeps the present one.
    const int32_t gridRad = S.GridRad;
    // Stays true when there is no settings folder, since nothing failed to read.
    bool readable = true;
    // Without a settings folder the settings keep their values and nothing is written.
    if (const std::string folder = SettingsFolder(); !folder.empty()) {
        const TMemIniFile ini(SetupFileName(folder));
        readable = ini.Readable();
        for (const TRegKey& k : RegKeys) {
            // Without its own key the background picture starts at the last texture.
            if (k.Field == TField(&TSettings::BkgdFile)) S.BkgdFile = S.TxtrFile;
            std::visit([&](auto f) { Read(ini, k, Field(S, f)); }, k.Field);
        }
    }  // Releasing the store writes the file back, so a missing file now exists.
    // The layout for the next start begins as the loaded one, so SaveReg writes the same layout
    // back unless the setup dialog changes it.
    S.ThreePanesDisplayNext = S.ThreePanesDisplay;
    // Must come before GridRadSet, which divides by GridRad.
    if (S.GridRad < 1) S.GridRad = gridRad;
    CheckSettings(S);
    GridRadSet();
    return readable;
}

bool SaveReg(bool Maximized, std::string* Why) {
    // A copy, so the substitutions below never reach the running program's settings.
    TSettings s = Settings;
    s.MaximizedWindow = Maximized;
    // A layout chosen in the setup dialog takes effect at the next start.
    s.ThreePanesDisplay = s.ThreePanesDisplayNext;
    const std::string folder = SettingsFolder();
    if (folder.empty()) {
        if (Why) *Why = "There is no folder for the settings: the user has no home folder.";
        return false;
    }
    TMemIniFile ini(SetupFileName(folder));
    for (const TRegKey& k : RegKeys) std::visit([&](auto f) { Write(ini, k, Field(s, f)); }, k.Field);
    std::string why;
    // UpdateFile leaves its own reason in why, which is then prefixed with the file name for the
    // caller.
    if (ini.UpdateFile(why)) return true;
    if (Why) *Why = "Cannot write " + ini.FileName().string() + ": " + why;
    return false;
}

// Example: GridRad 8 gives a step of pi/4, about 0.785 radians.
void GridRadSet() { Settings.GridRadStep = 2 * std::numbers::pi / Settings.GridRad; }

void Sp3DCheck(int32_t& Value) { Value = std::clamp(Value, 0, 5); }

// XYZScale divides each size by the largest, so the largest axis gets 1; XYZViewScale divides by
// the smallest and stops at 3. Example: sizes 1, 2 and 4 give XYZScale 0.25, 0.5 and 1,
// XYZViewScale 1, 2 and 3 (4 capped), and XYZViewScaleMax 3.
void BEXYZSet() {
    TSettings& S = Settings;
    for (double& v : S.XYZSize) v = v < 0.01 ? 0.01 : (v > 64 ? 64 : v);
    const double m = *std::max_element(S.XYZSize.begin(), S.XYZSize.end());
    const double n = *std::min_element(S.XYZSize.begin(), S.XYZSize.end());
    for (int k = 0; k < 3; ++k) {
        S.XYZScale[k] = m <= 0 ? 1 : S.XYZSize[k] / m;
        S.XYZViewScale[k] = n <= 0 ? 1 : std::min(S.XYZSize[k] / n, 3.0);
    }
    S.XYZViewScaleMax = *std::max_element(S.XYZViewScale.begin(), S.XYZViewScale.end());
}

}  // namespace quorin
