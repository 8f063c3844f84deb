// The target: a reference model shown beside the shape in the 3D preview to
// model against. An ASE, COLLADA or OBJ file is read by assimp into plain
// triangle arrays that the preview uploads as they are. Nothing here needs a
// window or OpenGL.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace quorin {

using TTargetVec = std::array<float, 3>;

// An axis-aligned box, Min <= Max on every axis.
struct TTargetBox {
    TTargetVec Min{0, 0, 0};
    TTargetVec Max{0, 0, 0};
};

// The triangles of the whole model in model coordinates: the transform of
// every node of the file's scene is applied. ASE files and COLLADA documents
// whose up axis is Z arrive turned so that Y is up, as the importer gives them.
struct TTargetModel {
    // Three corners per triangle in the file's winding order; every one finite.
    std::vector<TTargetVec> Positions;
    // One unit normal per corner; empty when the file has no normals. A part
    // of the model without normals of its own takes its triangles' facing.
    std::vector<TTargetVec> Normals;
    // The smallest box around Positions.
    TTargetBox Box;

    size_t TriangleCount() const { return Positions.size() / 3; }
};

// Whether FileName has one of the extensions a target is read from (".ase",
// ".dae", ".obj", in any case).
bool TargetModelExt(const std::filesystem::path& FileName);

// Reads FileName into Model. False, with the reason in Why and Model as it
// was, when the extension is not a target's, the file cannot be read or
// parsed, or it holds no triangle. Points and lines are left out.
bool TargetModelLoad(const std::filesystem::path& FileName, TTargetModel& Model, std::string& Why);

}  // namespace quorin
