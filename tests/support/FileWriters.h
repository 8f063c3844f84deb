// The file writers called with the names as paths, for tests that build their
// names with std::filesystem.
#pragma once

#include <filesystem>

#include "file_bytes.h"
#include "file_formats.h"
#include "uFileIO.h"

namespace quorin::test {

// The OBJ save with File returning the name written, as a path.
inline TIOResult SaveOBJ(const TCS& CS, std::filesystem::path& File, bool Triangles) {
    QString name = ToQString(File);
    const TIOResult r = SaveShape(SaveFormat(Triangles ? sfOBJTriangles : sfOBJQuadrangles), CS, name);
    File = ToPath(name);
    return r;
}

}  // namespace quorin::test
