// What every fuzz target shares: the entry point libFuzzer calls (the replay
// program calls it too), a private folder for readers that take a file name,
// and the check that a reader left a shape the editor can work on.
#pragma once

#include <malloc.h>
#include <sys/types.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "grid.h"
#include "shape_size.h"
#include "uCSType.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size);

namespace quorin::fuzz {

// The pictures and shape copies a reader makes and drops for every input come
// from memory the heap keeps and reuses, not from fresh mappings: the first
// touch of every fresh page costs a fault, which took most of the time of a
// reader that resets the texture bitmaps.
inline const bool HeapReusesLargeBlocks = [] {
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    return true;
}();

// A folder of this process's own, removed when the process ends normally.
class TFuzzFolder {
public:
    TFuzzFolder() : Path_(std::filesystem::temp_directory_path() / ("quorin-fuzz-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(Path_);
    }
    ~TFuzzFolder() {
        std::error_code ec;
        std::filesystem::remove_all(Path_, ec);
    }
    const std::filesystem::path& Path() const { return Path_; }

private:
    std::filesystem::path Path_;
};
inline TFuzzFolder Folder;

// Writes Bytes to Name in the private folder and answers its path.
inline std::filesystem::path PutFile(const std::string& Name, std::string_view Bytes) {
    const std::filesystem::path file = Folder.Path() / Name;
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(Bytes.data(), std::streamsize(Bytes.size()));
    return file;
}

inline std::string_view AsText(const uint8_t* Data, size_t Size) { return {reinterpret_cast<const char*>(Data), Size}; }

// Stops the run (a crash to libFuzzer, a failure to the replay) with a reason.
[[noreturn]] inline void Fail(const char* Why) {
    std::fprintf(stderr, "fuzz check failed: %s\n", Why);
    std::abort();
}

// Whatever a reader answered, the shape must be usable: a grid of 2..257
// columns and rows, a known stitching type, and only finite points.
inline void CheckShape(const TCS& CS) {
    if (CS.CPMaxI < 2 || CS.CPMaxI > CPGridMax || CS.CPMaxJ < 2 || CS.CPMaxJ > CPGridMax) Fail("grid size");
    if (CS.ScType > SCTYPE_CYLINDER) Fail("stitching type");
    for (int i = 0; i < CS.CPMaxI; ++i)
        for (int j = 0; j < CS.CPMaxJ; ++j)
            for (double v : CS.CP[i][j])
                if (!std::isfinite(v)) Fail("a point that is not finite");
}

// The grid values ARSet derives from a shape's size (grid.h), taken and put
// back as they are. ARSet itself would also resize the texture bitmaps, which
// no reader looks at: resizing them back to the default for every input that
// read another grid size took much of the time left.
struct TGridValues {
    int32_t HalfI = CPHalfI, HalfJ = CPHalfJ, CapRows = PoleCapRows, CapTopRow = PoleCapTopRow,
            SplitStep = MapSplitStep, Width = TxWidth, Height = TxHeight;
    void Restore() const {
        CPHalfI = HalfI;
        CPHalfJ = HalfJ;
        PoleCapRows = CapRows;
        PoleCapTopRow = CapTopRow;
        MapSplitStep = SplitStep;
        TxWidth = Width;
        TxHeight = Height;
    }
};

// The shape every input is read into: a valid default shape, as a reader would
// find the editor's. One shape serves the whole process (allocating and zeroing
// 3.5 MB for each input took most of the fuzzing time); before each input it is
// put back byte for byte into the state a fresh one had, with the grid values
// derived from it, so an input reads the same whatever ran before.
inline TCS& Shape() {
    static TGridValues freshValues;
    static const std::unique_ptr<TCS> fresh = [] {
        auto cs = std::make_unique<TCS>();
        CSInit32(*cs);
        freshValues = TGridValues();
        return cs;
    }();
    static const std::unique_ptr<TCS> shape = std::make_unique<TCS>();
    std::memcpy(static_cast<void*>(shape.get()), fresh.get(), sizeof(TCS));
    freshValues.Restore();
    return *shape;
}

}  // namespace quorin::fuzz
