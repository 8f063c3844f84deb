// The settings file "Setup.ini" in the settings folder: loading it into the
// settings variables with their checks, writing them back, and the values
// derived from settings.
#pragma once

#include <cstdint>
#include <string>

namespace quorin {

// Reads every setting, each keeping its present value when its key is missing
// or does not convert, then corrects out-of-range values and derives
// GridRadStep. Creates the settings folder and, when missing, an empty
// settings file. False when an existing file could not be read: the settings
// keep their values and the file is left as it is. Without a settings folder
// (GetApplicationPath empty) nothing is read or written.
bool LoadReg();
// Writes every setting; "Maximized Window" gets Maximized and "3 Panes Display"
// the layout chosen for the next start. Keys the program does not know stay in
// the file. False when the file could not be written (or there is no settings
// folder); the old file then stays and Why, when given, says why, naming the
// file as the document writers do.
bool SaveReg(bool Maximized, std::string* Why = nullptr);

// The settings file's name in the settings folder.
inline constexpr char SetupFileTitle[] = "Setup.ini";

// GridRadStep := 2 pi / GridRad.
void GridRadSet();
// Clamps one "Sp3D" value to 0..5.
void Sp3DCheck(int32_t& Value);
// Keeps XYZSize in 0.01..64 per axis and derives XYZScale, XYZViewScale and XYZViewScaleMax.
void BEXYZSet();

}  // namespace quorin
