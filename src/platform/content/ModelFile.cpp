/*
 * Loads a glTF 2.0 model, text or binary, and flattens its node tree into one vertex list and one
 * triangle index list. LoadModelFile reads the bytes and has tinygltf parse them, with callbacks
 * that confine buffer files to the model's folder and skip images. A Flattener then walks the
 * nodes from the scene's roots, multiplying matrices on the way down, and appends each triangle
 * primitive with its transform and colour applied. AccessorReader turns the raw buffer bytes into
 * numbers for it. The first error ends the load, and the partly filled result is dropped.
 */
#include "platform/content/ModelFile.h"

// The header's own code uses the streams without including them.
#include <fstream>
#include <sstream>

// The loader's code lives in this file alone. Images are never decoded and nothing is written;
// the file system is reached only through the callbacks below.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_FS
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <optional>
#include <tiny_gltf.h>

namespace platform {

namespace {

namespace fs = std::filesystem;

// A buffer a .gltf names by uri is read only from the model's own folder or below it.
struct Folder {
    // Reaches ReadWholeFile as its untyped last argument, so the Folder must live as long as the
    // loader may read files.
    fs::path root;
};

// Compares resolved paths, so ".." and links count by where they lead: with root "/m/a", the file
// "/m/a/../b/x.bin" becomes "/m/b/x.bin" and is refused.
bool Inside(const fs::path& root, const fs::path& file) {
    std::error_code ec;
    const fs::path a = fs::weakly_canonical(root, ec), b = fs::weakly_canonical(file, ec);
    if (ec) return false;
    // Works on whole path elements, not characters, so "/m/ab/x.bin" does not pass as being under
    // "/m/a". The file is inside when every element of the root was matched, which leaves end at
    // a.end().
    const auto [end, rest] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return end == a.end();
}

// Whether it is inside is checked on reading, where the error can say so.
bool FileExists(const std::string& file, void*) {
    // With an error code, a path that cannot be queried counts as missing and does not throw.
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

// Stands in for tinygltf's path expansion: names are used as written, with no home folder or
// environment variables put in.
std::string SamePath(const std::string& path, void*) {
    return path;
}

bool ReadWholeFile(std::vector<unsigned char>* out, std::string* err, const std::string& file,
                   void* folder) {
    // Tested before opening, so a file elsewhere is not even touched.
    if (!Inside(static_cast<Folder*>(folder)->root, file)) {
        if (err) *err += "'" + file + "' is outside the model's folder";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (err) *err += "cannot open '" + file + "'";
        return false;
    }
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool WriteNothing(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err += "models are never written";
    return false;
}

// Textures are not drawn: images are accepted and left empty.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int,
               const unsigned char*, int, void*) {
    // Returning false would make tinygltf reject the whole model over an image.
    return true;
}

// tinygltf's messages run over several lines; a content error is one.
std::string OneLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    // Breaks left inside the text become spaces: "a\nb\n" ends up as "a b".
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

using Mat = std::array<double, 16>;  // column-major, as glTF stores it

Mat Identity() {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

// Gives a * b, which applies b first and then a. The entry at a row and column sits at col * 4 +
// row, so elements 12 to 14 hold the translation.
Mat Multiply(const Mat& a, const Mat& b) {
    Mat r{};
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[col * 4 + k];
            r[col * 4 + row] = sum;
        }
    }
    return r;
}

// A full matrix on the node is taken as it is; otherwise the matrix is built from scale, rotation
// and translation, applied to a point in that order. A missing part keeps its neutral value.
Mat LocalMatrix(const tinygltf::Node& node) {
    if (node.matrix.size() == 16) {
        Mat m;
        std::copy(node.matrix.begin(), node.matrix.end(), m.begin());
        return m;
    }
    Mat m = Identity();
    // glTF stores the quaternion as x, y, z, w, so the default 0, 0, 0, 1 means no rotation.
    const double x = node.rotation.size() == 4 ? node.rotation[0] : 0,
                 y = node.rotation.size() == 4 ? node.rotation[1] : 0,
                 z = node.rotation.size() == 4 ? node.rotation[2] : 0,
                 w = node.rotation.size() == 4 ? node.rotation[3] : 1;
    const double s[3] = {node.scale.size() == 3 ? node.scale[0] : 1,
                         node.scale.size() == 3 ? node.scale[1] : 1,
                         node.scale.size() == 3 ? node.scale[2] : 1};
    // Three columns, one after another, each being where an axis ends up. A quarter turn about y
    // has y = w = 0.7071, which makes the first column 0, 0, -1: the x axis turns to -z. The
    // formula expects a quaternion of length 1.
    const double r[9] = {1 - 2 * (y * y + z * z), 2 * (x * y + z * w),     2 * (x * z - y * w),
                         2 * (x * y - z * w),     1 - 2 * (x * x + z * z), 2 * (y * z + x * w),
                         2 * (x * z + y * w),     2 * (y * z - x * w),     1 - 2 * (x * x + y * y)};
    for (int col = 0; col < 3; ++col) {
        // Scaling a whole column by its axis's factor is the same as scaling before rotating.
        for (int row = 0; row < 3; ++row) m[col * 4 + row] = r[col * 3 + row] * s[col];
    }
    if (node.translation.size() == 3) {
        for (int i = 0; i < 3; ++i) m[12 + i] = node.translation[static_cast<size_t>(i)];
    }
    return m;
}

// One accessor's elements as floats (normalized integers scaled to 0..1), bounds checked.
class AccessorReader {
  public:
    // Failures are kept in error_ and not thrown. The caller must look at error() before using
    // Get, because base_ stays null after a failure.
    AccessorReader(const tinygltf::Model& model, int index, const char* what) {
        if (index < 0 || static_cast<size_t>(index) >= model.accessors.size()) {
            error_ = std::string(what) + " names no accessor";
            return;
        }
        const tinygltf::Accessor& a = model.accessors[static_cast<size_t>(index)];
        count_ = a.count;
        components_ = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
        const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
        type_ = a.componentType;
        normalized_ = a.normalized;
        if (components_ <= 0 || size <= 0) {
            error_ = std::string(what) + " has an unknown element type";
            return;
        }
        // A sparse accessor replaces some elements with values stored elsewhere; reading only its
        // buffer view would miss them.
        if (a.sparse.isSparse) {
            error_ = std::string(what) + " is sparse, which models here may not be";
            return;
        }
        if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= model.bufferViews.size()) {
            error_ = std::string(what) + " has no buffer view";
            return;
        }
        const tinygltf::BufferView& view = model.bufferViews[static_cast<size_t>(a.bufferView)];
        if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= model.buffers.size()) {
            error_ = std::string(what) + "'s buffer view names no buffer";
            return;
        }
        const std::vector<unsigned char>& data =
            model.buffers[static_cast<size_t>(view.buffer)].data;
        element_ = static_cast<size_t>(components_) * static_cast<size_t>(size);
        // A stride of 0 means the elements are packed with no gap. Interleaved data has a larger
        // one, such as 24 for a 12-byte position followed by a 12-byte normal.
        stride_ = view.byteStride ? view.byteStride : element_;
        const size_t start = view.byteOffset + a.byteOffset;
        // The last element needs only its own bytes, not a full stride. Three normals of 12 bytes
        // at offset 12 with stride 24 need 12 + 48 + 12 = 72, just what a view of three
        // interleaved vertices holds.
        const size_t need = count_ == 0 ? 0 : start + stride_ * (count_ - 1) + element_;
        // Two conditions: the view must lie within the buffer, and the elements within the view.
        // Both need and the view's end are counted from the start of the buffer.
        if (view.byteOffset + view.byteLength > data.size() ||
            need > view.byteOffset + view.byteLength) {
            error_ = std::string(what) + " reaches past the end of its buffer";
            return;
        }
        // Points into the model's own buffer, so the reader is usable only while the model lives
        // and that buffer is unchanged.
        base_ = data.data() + start;
    }

    const std::string& error() const { return error_; }
    size_t count() const { return count_; }
    int components() const { return components_; }
    bool IsInteger() const { return type_ != TINYGLTF_COMPONENT_TYPE_FLOAT; }

    // Does not check its arguments: element must be below count() and component below
    // components(). A double holds every 32-bit index exactly, so the same method serves indices
    // and coordinates.
    double Get(size_t element, int component) const {
        const unsigned char* p = base_ + element * stride_;
        const auto c = static_cast<size_t>(component);
        switch (type_) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                float v;
                // Copied bytewise because data in a file buffer need not be aligned for a float.
                std::memcpy(&v, p + c * 4, 4);
                return v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: {
                const double v = p[c];
                // Maps the full range onto 0..1, so 255 gives 1 and 51 gives 0.2.
                return normalized_ ? v / 255.0 : v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t v;
                std::memcpy(&v, p + c * 2, 2);
                return normalized_ ? v / 65535.0 : v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                uint32_t v;
                std::memcpy(&v, p + c * 4, 4);
                return v;
            }
            case TINYGLTF_COMPONENT_TYPE_BYTE: {
                int8_t v;
                std::memcpy(&v, p + c, 1);
                // Signed types have one more negative step than positive: -128 / 127 is a little
                // below -1 and is clamped to it.
                return normalized_ ? std::max(v / 127.0, -1.0) : v;
            }
            case TINYGLTF_COMPONENT_TYPE_SHORT: {
                int16_t v;
                std::memcpy(&v, p + c * 2, 2);
                return normalized_ ? std::max(v / 32767.0, -1.0) : v;
            }
            default:
                return 0;
        }
    }

  private:
    std::string error_;
    size_t count_ = 0, element_ = 0, stride_ = 0;
    int components_ = 0, type_ = 0;
    bool normalized_ = false;
    const unsigned char* base_ = nullptr;
};

// Collects the triangles of all visited nodes into one ModelData. Call Node for each root, then
// Take once, since it moves the result out. The model is held by reference and must outlive the
// Flattener.
class Flattener {
  public:
    explicit Flattener(const tinygltf::Model& model) : model_(model) {}

    // Goes depth first and stops at the first error. Parent is the combined matrix of the nodes
    // above, and depth counts them.
    Status Node(int index, const Mat& parent, int depth) {
        if (index < 0 || static_cast<size_t>(index) >= model_.nodes.size())
            return Fail("a scene names node " + std::to_string(index) + ", which is not there");
        // A root has depth 0, so depth 64 still passes. The limit also ends the recursion when a
        // node is its own descendant.
        if (depth > 64) return Fail("the node tree is deeper than 64 (a node inside itself?)");
        const tinygltf::Node& node = model_.nodes[static_cast<size_t>(index)];
        // The parent goes on the left, so a point passes through the node's own transform first.
        const Mat world = Multiply(parent, LocalMatrix(node));
        if (node.mesh >= 0) {
            if (static_cast<size_t>(node.mesh) >= model_.meshes.size())
                return Fail("node " + std::to_string(index) + " names a mesh that is not there");
            const tinygltf::Mesh& mesh = model_.meshes[static_cast<size_t>(node.mesh)];
            // A mesh used by several nodes is appended once for each, with that node's matrix
            // baked into the vertices.
            for (const tinygltf::Primitive& p : mesh.primitives) {
                if (Status added = Primitive(p, world, "mesh '" + mesh.name + "'"); !added)
                    return added;
            }
        }
        for (int child : node.children) {
            if (Status added = Node(child, world, depth + 1); !added) return added;
        }
        return Ok();
    }

    ModelData Take() { return std::move(out_); }

  private:
    // All checks come before the first write to out_, so a primitive that fails adds nothing.
    // Where starts each error message, to tell which mesh is meant.
    Status Primitive(const tinygltf::Primitive& p, const Mat& m, const std::string& where) {
        // Points and lines are left out; the game draws surfaces.
        if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) return Ok();
        const auto position = p.attributes.find("POSITION");
        if (position == p.attributes.end())
            return Fail(where + " has a primitive without POSITION");
        const AccessorReader pos(model_, position->second, "POSITION");
        if (!pos.error().empty()) return Fail(where + ": " + pos.error());
        if (pos.components() != 3) return Fail(where + ": POSITION is not a VEC3");
        const size_t count = pos.count();

        const auto normalIt = p.attributes.find("NORMAL");
        std::optional<AccessorReader> normal;
        if (normalIt != p.attributes.end()) {
            normal.emplace(model_, normalIt->second, "NORMAL");
            if (!normal->error().empty()) return Fail(where + ": " + normal->error());
            // Normals are optional, but when present there must be one for each position, since
            // both are read with the same vertex number.
            if (normal->components() != 3 || normal->count() != count)
                return Fail(where + ": NORMAL does not match POSITION");
        }
        const auto colorIt = p.attributes.find("COLOR_0");
        std::optional<AccessorReader> color;
        if (colorIt != p.attributes.end()) {
            color.emplace(model_, colorIt->second, "COLOR_0");
            if (!color->error().empty()) return Fail(where + ": " + color->error());
            // Three or four components are accepted; with three, alpha comes from the material
            // alone.
            if (color->components() < 3 || color->count() != count)
                return Fail(where + ": COLOR_0 does not match POSITION");
        }

        // White by default, so without a material the vertex colours pass through unchanged.
        std::array<double, 4> base{1, 1, 1, 1};
        if (p.material >= 0) {
            if (static_cast<size_t>(p.material) >= model_.materials.size())
                return Fail(where + " names a material that is not there");
            const std::vector<double>& f = model_.materials[static_cast<size_t>(p.material)]
                                               .pbrMetallicRoughness.baseColorFactor;
            for (size_t i = 0; i < 4 && i < f.size(); ++i) base[i] = f[i];
        }

        std::vector<uint32_t> indices;
        if (p.indices >= 0) {
            const AccessorReader idx(model_, p.indices, "indices");
            if (!idx.error().empty()) return Fail(where + ": " + idx.error());
            if (idx.components() != 1 || !idx.IsInteger())
                return Fail(where + ": indices are not whole numbers");
            indices.reserve(idx.count());
            for (size_t i = 0; i < idx.count(); ++i) {
                const double v = idx.Get(i, 0);
                // FlatNormals reads positions and adds to its sums by these numbers, so each must
                // name a vertex: with 24 vertices, 0 to 23.
                if (v < 0 || v >= static_cast<double>(count))
                    return Fail(where + ": index " + std::to_string(static_cast<long long>(v)) +
                                " is past the " + std::to_string(count) + " vertices");
                indices.push_back(static_cast<uint32_t>(v));
            }
        } else {
            // Without an index list the vertices are used in order, each three forming a triangle.
            for (size_t i = 0; i < count; ++i) indices.push_back(static_cast<uint32_t>(i));
        }
        if (indices.size() % 3 != 0)
            return Fail(where + ": the triangle list is not whole triangles");

        // Normals go through the inverse transpose; for the rigid and uniformly scaled nodes the
        // models use, the matrix itself with the result normalized does the same.
        const size_t first = out_.vertexCount();
        std::vector<std::array<float, 3>> flat;
        // Needs the checked indices, so it cannot move above them. When the file has normals, flat
        // stays empty.
        if (!normal) flat = FlatNormals(pos, indices, m);
        for (size_t v = 0; v < count; ++v) {
            const double x = pos.Get(v, 0), y = pos.Get(v, 1), z = pos.Get(v, 2);
            const float px = static_cast<float>(m[0] * x + m[4] * y + m[8] * z + m[12]);
            const float py = static_cast<float>(m[1] * x + m[5] * y + m[9] * z + m[13]);
            const float pz = static_cast<float>(m[2] * x + m[6] * y + m[10] * z + m[14]);
            std::array<float, 3> n{0, 1, 0};
            if (normal) {
                const double a = normal->Get(v, 0), b = normal->Get(v, 1), c = normal->Get(v, 2);
                // A normal is a direction, so the translation in m[12] to m[14] is left out,
                // unlike for the position above.
                n = Normalized(m[0] * a + m[4] * b + m[8] * c, m[1] * a + m[5] * b + m[9] * c,
                               m[2] * a + m[6] * b + m[10] * c);
            } else if (!flat.empty()) {
                n = flat[v];
            }
            std::array<double, 4> c = base;
            if (color) {
                for (int i = 0; i < color->components() && i < 4; ++i)
                    c[static_cast<size_t>(i)] *= color->Get(v, i);
            }
            // Ten floats for each vertex: position, normal, then colour with alpha. Code that
            // reads the vertices depends on this order.
            out_.vertices.insert(
                out_.vertices.end(),
                {px, py, pz, n[0], n[1], n[2], static_cast<float>(c[0]), static_cast<float>(c[1]),
                 static_cast<float>(c[2]), static_cast<float>(c[3])});
        }
        for (uint32_t i : indices) out_.indices.push_back(static_cast<uint32_t>(first) + i);
        return Ok();
    }

    // A vector with next to no length has no direction to keep, and dividing by it would give
    // useless numbers, so it becomes straight up.
    static std::array<float, 3> Normalized(double x, double y, double z) {
        const double length = std::sqrt(x * x + y * y + z * z);
        if (length < 1e-12) return {0, 1, 0};
        return {static_cast<float>(x / length), static_cast<float>(y / length),
                static_cast<float>(z / length)};
    }

    // Without normals in the file each vertex takes the sum of its triangles' normals.
    static std::vector<std::array<float, 3>> FlatNormals(const AccessorReader& pos,
                                                         const std::vector<uint32_t>& indices,
                                                         const Mat& m) {
        // Summed in the mesh's own space and transformed at the end. A vertex no triangle uses
        // keeps a zero sum, which Normalized turns into 0, 1, 0.
        std::vector<std::array<double, 3>> sum(pos.count(), {0, 0, 0});
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            double p[3][3];
            for (int k = 0; k < 3; ++k) {
                for (int c = 0; c < 3; ++c)
                    p[k][c] = pos.Get(indices[i + static_cast<size_t>(k)], c);
            }
            const double u[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
            const double w[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
            // The cross product of two edges from the first corner. Corners 0,0,0 then 1,0,0 then
            // 0,1,0 give 0,0,1, facing the side where they run counter-clockwise. Its length is
            // twice the triangle's area, and as it is not normalized here, larger triangles weigh
            // more in a shared vertex.
            const double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2],
                                 u[0] * w[1] - u[1] * w[0]};
            for (int k = 0; k < 3; ++k) {
                for (int c = 0; c < 3; ++c)
                    sum[indices[i + static_cast<size_t>(k)]][static_cast<size_t>(c)] += n[c];
            }
        }
        std::vector<std::array<float, 3>> out;
        out.reserve(sum.size());
        for (const auto& n : sum) {
            out.push_back(Normalized(m[0] * n[0] + m[4] * n[1] + m[8] * n[2],
                                     m[1] * n[0] + m[5] * n[1] + m[9] * n[2],
                                     m[2] * n[0] + m[6] * n[1] + m[10] * n[2]));
        }
        return out;
    }

    const tinygltf::Model& model_;
    ModelData out_;
};

}  // namespace

// Goes by the ending alone, and case counts: "crate.glb" passes, "crate.GLB" does not. The length
// test keeps substr from starting before the text.
bool IsModelFile(std::string_view path) {
    const auto ends = [&](std::string_view tail) {
        return path.size() >= tail.size() && path.substr(path.size() - tail.size()) == tail;
    };
    return ends(".gltf") || ends(".glb");
}

Result<ModelData> LoadModelFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Fail(std::string("cannot open the model file"));
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    // Exactly 64 MiB still passes. The limit also keeps the size within the unsigned length handed
    // to tinygltf below.
    if (bytes.size() > size_t{64} * 1024 * 1024)
        return Fail(std::string("the model file is over 64 MiB"));

    // A bare file name has no parent path; "." then stands for the current folder, so Inside has a
    // root to compare with.
    Folder folder{file.parent_path().empty() ? fs::path(".") : file.parent_path()};
    tinygltf::TinyGLTF loader;
    loader.SetFsCallbacks({&FileExists, &SamePath, &ReadWholeFile, &WriteNothing, &folder});
    loader.SetImageLoader(&SkipImage, nullptr);
    tinygltf::Model model;
    std::string err, warn;
    // The format is told by the first four bytes, not by the file's ending, so a binary model
    // named .gltf loads too. The size test comes first because memcmp reads all four.
    const bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
    const std::string base = folder.root.string();
    const bool ok = binary ? loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(),
                                                         static_cast<unsigned>(bytes.size()), base)
                           : loader.LoadASCIIFromString(&model, &err, &warn,
                                                        reinterpret_cast<const char*>(bytes.data()),
                                                        static_cast<unsigned>(bytes.size()), base);
    if (!ok) {
        // The warnings stand in when tinygltf failed without an error text.
        return Fail("not a readable glTF 2.0 model: " + OneLine(err.empty() ? warn : err));
    }

    Flattener flat(model);
    std::vector<int> roots;
    // The file's default scene is used when it names one that exists, else the first scene.
    if (model.defaultScene >= 0 && static_cast<size_t>(model.defaultScene) < model.scenes.size()) {
        roots = model.scenes[static_cast<size_t>(model.defaultScene)].nodes;
    } else if (!model.scenes.empty()) {
        roots = model.scenes.front().nodes;
    } else {
        for (size_t i = 0; i < model.nodes.size(); ++i) roots.push_back(static_cast<int>(i));
    }
    for (int root : roots) {
        if (Status added = flat.Node(root, Identity(), 0); !added) return Fail(added.error());
    }
    ModelData data = flat.Take();
    // Also reached when the model has only points or lines, which Primitive passes over without an
    // error.
    if (data.indices.empty()) return Fail(std::string("the model has no triangles"));
    return data;
}

}  // namespace platform
