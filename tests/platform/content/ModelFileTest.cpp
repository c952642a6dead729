// glTF models as mesh assets: what a small file gives the renderer, and the one-line errors for
// a model that is missing or broken.

#include "platform/content/AssetDatabase.h"
#include "platform/content/AssetTypes.h"
#include "platform/content/ModelFile.h"
#include "support/RunBinary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using platform::AssetDatabase;
using platform::Mesh;
using platform::ModelData;
using testing_support::TempFolder;

namespace {

// Packs three bytes into a 24-bit number and writes it as four 6-bit digits, so that a binary
// buffer can sit in the JSON as a data URI. In a last group of one or two bytes the missing ones
// count as zero and the unused digits become '='. The single byte 255 gives n = 0xFF0000, digits
// 63 and 48, and so "/w==". Empty input gives an empty string.
std::string Base64(const std::vector<unsigned char>& bytes) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // The bounds tests keep a short last group from reading past the end of bytes.
        const unsigned n = bytes[i] << 16 | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) |
                           (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        // Shifting binds tighter than &, so each digit is shifted down first and then masked to
        // six bits.
        out += digits[n >> 18 & 63];
        out += digits[n >> 12 & 63];
        out += i + 1 < bytes.size() ? digits[n >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? digits[n & 63] : '=';
    }
    return out;
}

// Writes the values one after another as raw bytes in the machine's own order. glTF buffers are
// little-endian, so this relies on a little-endian machine. Callers name T, because plain literals
// would be deduced as int and take four bytes each.
template <class T>
void Append(std::vector<unsigned char>& out, std::initializer_list<T> values) {
    for (T v : values) {
        unsigned char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        out.insert(out.end(), b, b + sizeof(T));
    }
}

// One triangle in the x-y plane (so its normal is along z), its vertices red, green and blue
// as normalized bytes, under a node moved up by 2 and a material of half-transparent grey.
nlohmann::json Triangle() {
    std::vector<unsigned char> bin;
    Append<float>(bin, {0, 0, 0, 1, 0, 0, 0, 1, 0});                         // POSITION, 36 bytes
    Append<uint8_t>(bin, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255});  // COLOR_0, 12
    // The fourth value only fills the buffer up to 56 bytes. The index view below covers 6 of
    // these 8 bytes, so it is not read as an index.
    Append<uint16_t>(bin, {0, 1, 2, 0});  // indices and padding, 8
    // Accessors and views refer to each other by position: 0 is positions, 1 colours, 2 indices.
    // The view offsets 0, 36 and 48 follow the order and sizes of the Append calls, so a change
    // there must be repeated here.
    return {
        {"asset", {{"version", "2.0"}}},
        {"scene", 0},
        {"scenes", {{{"nodes", {0}}}}},
        {"nodes", {{{"mesh", 0}, {"translation", {0, 2, 0}}}}},
        {"meshes",
         {{{"name", "Tri"},
           {"primitives",
            {{{"attributes", {{"POSITION", 0}, {"COLOR_0", 1}}},
              {"indices", 2},
              {"material", 0}}}}}}},
        {"materials", {{{"pbrMetallicRoughness", {{"baseColorFactor", {0.5, 0.5, 0.5, 0.5}}}}}}},
        {"accessors",
         {{{"bufferView", 0},
           {"componentType", 5126},
           {"count", 3},
           {"type", "VEC3"},
           {"min", {0, 0, 0}},
           {"max", {1, 1, 0}}},
          {{"bufferView", 1},
           {"componentType", 5121},
           {"normalized", true},
           {"count", 3},
           {"type", "VEC4"}},
          {{"bufferView", 2}, {"componentType", 5123}, {"count", 3}, {"type", "SCALAR"}}}},
        {"bufferViews",
         {{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", 36}},
          {{"buffer", 0}, {"byteOffset", 36}, {"byteLength", 12}},
          {{"buffer", 0}, {"byteOffset", 48}, {"byteLength", 6}}}},
        {"buffers",
         {{{"byteLength", bin.size()},
           {"uri", "data:application/octet-stream;base64," + Base64(bin)}}}},
    };
}

void Write(const TempFolder& dir, const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the file is complete when Write
    // returns. Binary mode keeps line ends as they are.
    std::ofstream(dir.File(name), std::ios::binary) << text;
}

}  // namespace

TEST(ModelFile, ASmallModelGivesItsPlacedColouredTriangle) {
    TempFolder dir;
    Write(dir, "Tri.gltf", Triangle().dump());
    AssetDatabase db(dir.path(), {});
    auto mesh = db.Get<Mesh>("Tri.gltf");
    ASSERT_TRUE(mesh) << mesh.error().ToString();
    ASSERT_TRUE((*mesh)->model());
    EXPECT_FALSE((*mesh)->builtin());
    const ModelData& m = *(*mesh)->model();
    ASSERT_EQ(m.vertexCount(), 3u);
    EXPECT_EQ(m.indices, (std::vector<uint32_t>{0, 1, 2}));
    // Vertex 1: moved up by the node, its normal made from the triangle (+z or -z), its colour
    // green times the material's grey.
    const float* v = &m.vertices[ModelData::kFloatsPerVertex];
    // The position (1, 0, 0) plus the node's translation (0, 2, 0).
    EXPECT_FLOAT_EQ(v[0], 1);
    EXPECT_FLOAT_EQ(v[1], 2);
    EXPECT_FLOAT_EQ(v[2], 0);
    EXPECT_FLOAT_EQ(std::abs(v[5]), 1);
    // Floats 6 to 9 are the colour. The bytes (0, 255, 0, 255) normalize to (0, 1, 0, 1), and the
    // factor 0.5 in every channel makes that (0, 0.5, 0, 0.5).
    EXPECT_FLOAT_EQ(v[6], 0);
    EXPECT_FLOAT_EQ(v[7], 0.5f);
    EXPECT_FLOAT_EQ(v[8], 0);
    EXPECT_FLOAT_EQ(v[9], 0.5f);
}

TEST(ModelFile, AMissingOrBrokenModelFailsAtLoadInOneLineNamingTheFile) {
    struct Case {
        const char* name;
        std::string text;  // empty: the file is not written
        const char* says;
    };
    nlohmann::json pastIndex = Triangle();
    // Three 16-bit indices need 6 bytes and this view has 12, so the range is fine and only the
    // index values are wrong.
    pastIndex["accessors"][2]["bufferView"] = 1;  // the colour bytes read as indices: 255, ...
    nlohmann::json pastBuffer = Triangle();
    // 300 positions of 12 bytes ask for 3600 bytes of a 36-byte view.
    pastBuffer["accessors"][0]["count"] = 300;
    pastBuffer["accessors"][0].erase("min");
    pastBuffer["accessors"][0].erase("max");
    nlohmann::json outside = Triangle();
    outside["buffers"][0]["uri"] = "../outside.bin";
    nlohmann::json noVersion = Triangle();
    noVersion.erase("asset");
    const Case cases[] = {
        {"Missing.gltf", "", "no asset file"},
        {"NotJson.gltf", "{ \"asset\": ", "not a readable glTF 2.0 model"},
        {"NoVersion.gltf", noVersion.dump(), "not a readable glTF 2.0 model"},
        {"PastIndex.gltf", pastIndex.dump(), "past the 3 vertices"},
        {"PastBuffer.gltf", pastBuffer.dump(), "past the end of its buffer"},
        {"Outside.gltf", outside.dump(), "outside the model's folder"},
        {"Cube.obj", "v 0 0 0", "glTF 2.0 model (.gltf or .glb)"},
    };
    // The models sit in models/; a buffer beside that folder is outside it.
    TempFolder dir;
    std::filesystem::create_directory(dir.File("models"));
    // The file is there and its 64 bytes exceed the 56 the model asks for, so the refusal can't be
    // put down to a missing or short buffer.
    Write(dir, "outside.bin", std::string(64, '\0'));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.text.empty()) Write(dir, std::string("models/") + c.name, c.text);
        // Each case opens its own database once its file is in place, so none depends on what an
        // earlier case loaded.
        AssetDatabase db(dir.path(), {});
        auto mesh = db.Get<Mesh>(std::string("models/") + c.name);
        // Ends the whole test if a model loads, since the lines below need an error to read.
        ASSERT_FALSE(mesh);
        const std::string line = mesh.error().ToString();
        EXPECT_NE(line.find(c.name), std::string::npos) << line;
        EXPECT_NE(line.find(c.says), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }
}
