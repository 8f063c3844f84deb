/*
 * Reads a model file through assimp and flattens it into triangle arrays in model coordinates.
 * TargetModelLoad checks the extension and that the file exists, then asks the importer to
 * triangulate, split meshes by primitive type and drop points and lines. TGather walks the node
 * tree, multiplying each node's transform onto its parent's, and appends three positions and three
 * normals for every triangle it keeps. When no kept triangle came from a mesh with normals, the
 * normal list is cleared, and the box is computed last from the positions. Model is assigned only
 * at the end, so a failure leaves it as it was.
 */
#include "target_model.h"

#include <assimp/config.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <assimp/Importer.hpp>
#include <cctype>
#include <cmath>
#include <string_view>
#include <system_error>
#include <utility>

namespace quorin {

namespace {

// Lower case with the dot, because TargetModelExt lowers the extension before comparing.
constexpr std::array<std::string_view, 3> TargetExts{".ase", ".dae", ".obj"};

bool Finite(const aiVector3D& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// V scaled to unit length; nothing when it has none.
bool Unit(aiVector3D& V) {
    const float l = V.Length();
    // The negated test also rejects a NaN length, since NaN > 0 is false.
    if (!(l > 0) || !std::isfinite(l)) return false;
    V /= l;
    return true;
}

TTargetVec Vec(const aiVector3D& v) { return {v.x, v.y, v.z}; }

// Gathers the triangles of every node with the node's whole transform.
class TGather {
public:
    explicit TGather(const aiScene& Scene) : scene(Scene) {}

    // Each open entry pairs a node with its parent's accumulated transform. Mesh indices past
    // mNumMeshes and null children are skipped.
    void Run(TTargetModel& Model) {
        // Nodes are walked with a list rather than by recursion: a file may nest them deeply.
        std::vector<std::pair<const aiNode*, aiMatrix4x4>> open{{scene.mRootNode, aiMatrix4x4()}};
        while (!open.empty()) {
            auto [node, parent] = open.back();
            open.pop_back();
            const aiMatrix4x4 m = parent * node->mTransformation;
            for (unsigned k = 0; k < node->mNumMeshes; ++k)
                if (node->mMeshes[k] < scene.mNumMeshes) AddMesh(*scene.mMeshes[node->mMeshes[k]], m, Model);
            for (unsigned k = 0; k < node->mNumChildren; ++k)
                if (node->mChildren[k]) open.emplace_back(node->mChildren[k], m);
        }
    }

    bool FileNormals() const { return fileNormals; }

private:
    void AddMesh(const aiMesh& Mesh, const aiMatrix4x4& M, TTargetModel& Model) {
        // A mesh without triangles or vertices adds nothing; faces that are not triangles are
        // skipped one by one below.
        if (!(Mesh.mPrimitiveTypes & aiPrimitiveType_TRIANGLE) || !Mesh.mVertices) return;
        // Normals go through the inverse transpose, so that a scaled node keeps them upright.
        aiMatrix3x3 nm(M);
        // Both calls change nm in place. A normal that comes out non-finite falls back to the
        // facing below.
        nm.Inverse().Transpose();
        const bool hasNormals = Mesh.HasNormals();
        for (unsigned f = 0; f < Mesh.mNumFaces; ++f) {
            const aiFace& face = Mesh.mFaces[f];
            if (face.mNumIndices != 3 || !face.mIndices) continue;
            aiVector3D p[3], n[3];
            bool ok = true;
            // The first index past the vertex count or the first non-finite corner drops the whole
            // triangle.
            for (int c = 0; c < 3 && ok; ++c) {
                const unsigned i = face.mIndices[c];
                ok = i < Mesh.mNumVertices;
                if (!ok) break;
                p[c] = M * Mesh.mVertices[i];
                ok = Finite(p[c]);
                n[c] = hasNormals ? nm * Mesh.mNormals[i] : aiVector3D();
            }
            if (!ok) continue;
            // The facing follows the winding: corners (0,0,0), (1,0,0) and (0,1,0) give (0,0,1). A
            // degenerate triangle gets the zero vector.
            aiVector3D facing = (p[1] - p[0]) ^ (p[2] - p[0]);
            if (!Unit(facing)) facing = aiVector3D();
            for (int c = 0; c < 3; ++c) {
                // Each corner falls back on its own, so one triangle can mix file normals and the
                // facing.
                if (!hasNormals || !Finite(n[c]) || !Unit(n[c])) n[c] = facing;
                Model.Positions.push_back(Vec(p[c]));
                Model.Normals.push_back(Vec(n[c]));
            }
            // Once set, the flag keeps Normals for the whole model, including triangles whose
            // normals are only facings.
            fileNormals = fileNormals || hasNormals;
        }
    }

    const aiScene& scene;
    bool fileNormals = false;
};

TTargetBox BoxOf(const std::vector<TTargetVec>& Points) {
    TTargetBox b;
    if (Points.empty()) return b;
    // Seeding with the first point keeps the box tight; an empty list leaves the zero box.
    b.Min = b.Max = Points.front();
    for (const TTargetVec& p : Points)
        for (int a = 0; a < 3; ++a) {
            b.Min[a] = std::min(b.Min[a], p[a]);
            b.Max[a] = std::max(b.Max[a], p[a]);
        }
    return b;
}

}  // namespace

bool TargetModelExt(const std::filesystem::path& FileName) {
    std::string ext = FileName.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return std::find(TargetExts.begin(), TargetExts.end(), ext) != TargetExts.end();
}

bool TargetModelLoad(const std::filesystem::path& FileName, TTargetModel& Model, std::string& Why) {
    const std::string name = FileName.filename().string();
    if (!TargetModelExt(FileName)) {
        Why = name + ": not an ASE, COLLADA or OBJ file.";
        return false;
    }
    std::error_code ec;
    // The error_code overload returns false instead of throwing for a path that cannot be
    // examined.
    if (!std::filesystem::is_regular_file(FileName, ec)) {
        Why = name + ": no such file.";
        return false;
    }
    Assimp::Importer importer;
    // Points and lines are not part of a surface to model against.
    importer.SetPropertyInteger(AI_CONFIG_PP_SBP_REMOVE, aiPrimitiveType_POINT | aiPrimitiveType_LINE);
    const aiScene* scene = importer.ReadFile(
        FileName.string(), aiProcess_Triangulate | aiProcess_SortByPType | aiProcess_ValidateDataStructure);
    // A scene the importer marks incomplete is refused like a failed read.
    if (!scene || !scene->mRootNode || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE)) {
        const char* error = importer.GetErrorString();
        Why = name + ": " + (error && *error ? error : "the file could not be read.");
        return false;
    }
    TTargetModel model;
    TGather gather(*scene);
    gather.Run(model);
    if (model.Positions.empty()) {
        Why = name + ": the file holds no triangles.";
        return false;
    }
    // Clearing lets the preview tell that the file had no normals; otherwise Normals stays
    // parallel to Positions.
    if (!gather.FileNormals()) model.Normals.clear();
    model.Box = BoxOf(model.Positions);
    Model = std::move(model);
    return true;
}

}  // namespace quorin
