// The picture model reader and writer: every way a model file can be unusable gives one clear
// error naming the file, and what the writer writes the reader reads back unchanged.
#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/model/PictureModel.h"
#include "engine/model/PictureModelWriter.h"
#include "engine/res/Resources.h"

namespace fs = std::filesystem;
using engine::PictureModel;
using engine::PictureModelWriter;
using engine::PictureTriangle;
using Json = nlohmann::ordered_json;

namespace {

// Base model for every test in this group, either used directly or turned into text and then
// edited. It holds two triangles, so six corners, and both the count edits and the bounds test
// below depend on these numbers.
PictureModel TwoTriangles() {
    PictureModel model;
    model.name = "kite";
    PictureTriangle a;
    a.positions = {glm::vec3(-2.0f, -1.0f, 0.0f), glm::vec3(2.0f, -1.0f, 0.0f), glm::vec3(0.0f, 1.0f, 0.0f)};
    a.colors = {glm::vec4(1, 0, 0, 1), glm::vec4(1, 0, 0, 1), glm::vec4(1, 0, 0, 1)};
    PictureTriangle b;
    // Two corners repeat those of the first triangle but are stored again, because the format has
    // no index list and each triangle keeps its own three corners.
    b.positions = {glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(2.0f, -1.0f, 0.0f), glm::vec3(0.25f, 0.75f, 0.0f)};
    // Values such as 0.1f have no exact binary form, so comparing them with == after a round trip
    // shows that the colours keep every bit. One corner has alpha 0.5, so a reader that filled in
    // alpha as 1 would be caught.
    b.colors = {glm::vec4(0.1f, 0.2f, 0.3f, 1), glm::vec4(0.4f, 0.5f, 0.6f, 0.5f), glm::vec4(0.7f, 0.8f, 0.9f, 1)};
    model.triangles = {a, b};
    model.angleX = 37.5f;
    model.angleY = -42.25f;
    model.angleZ = 180.0f;
    model.frontToBackSpace = 0.35f;
    return model;
}

class PictureModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        // The error list is shared by the whole process. It has to start empty because tests check
        // that it is empty or count its lines.
        engine::Log::ClearErrors();
        // The process id keeps test processes that run at the same time out of each other's
        // folder. Tests within one process share the path, and TearDown empties it between them.
        m_Dir = fs::temp_directory_path() / ("picture_model_test_" + std::to_string(::getpid()));
        fs::create_directories(m_Dir);
    }
    void TearDown() override {
        fs::remove_all(m_Dir);
        // One test adds m_Dir as a resource root. That folder has just been deleted, so the root
        // must not reach the next test.
        engine::Resources::Main().Reset();
        engine::Log::ClearErrors();
    }
    // The name may contain subfolders, which are created first. An existing file of the same name
    // is replaced.
    fs::path WriteText(const std::string& name, const std::string& text) {
        const fs::path file = m_Dir / name;
        fs::create_directories(file.parent_path());
        // The temporary stream is closed at the end of this statement, so the text is completely
        // on disk before the path is returned. Binary mode stops line ends being changed on
        // Windows.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    fs::path m_Dir;
};

TEST_F(PictureModelTest, WriterOutputReadsBackUnchanged) {
    const PictureModel written = TwoTriangles();
    const fs::path file = m_Dir / "kite.gltf";
    ASSERT_TRUE(PictureModelWriter::WriteFile(written, file));

    std::string error;
    const std::optional<PictureModel> read = PictureModel::LoadFile(file, &error);
    // Stops the test here on failure, since the lines below dereference the optional.
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->name, "kite");
    EXPECT_EQ(read->angleX, 37.5f);
    EXPECT_EQ(read->angleY, -42.25f);
    EXPECT_EQ(read->angleZ, 180.0f);
    EXPECT_EQ(read->frontToBackSpace, 0.35f);
    // The sizes must match before the loop, which indexes both lists by the written model's count.
    ASSERT_EQ(read->triangles.size(), written.triangles.size());
    for (std::size_t t = 0; t < written.triangles.size(); ++t)
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(read->triangles[t].positions[c], written.triangles[t].positions[c]) << t << "/" << c;
            EXPECT_EQ(read->triangles[t].colors[c], written.triangles[t].colors[c]) << t << "/" << c;
        }
    EXPECT_TRUE(engine::Log::ErrorLines().empty());
    // Comparing the full text also catches a difference in written data that the checks above
    // don't look at, and shows that writing has no varying part.
    EXPECT_EQ(PictureModelWriter::ToText(written), PictureModelWriter::ToText(*read)) << "same model, same bytes";
}

TEST_F(PictureModelTest, LoadsByResourcePathFromModel2D) {
    // The file sits under the root as Model2D/kite.gltf, while the path given to Load leaves out
    // the root and the extension.
    ASSERT_TRUE(PictureModelWriter::WriteFile(TwoTriangles(), m_Dir / "Model2D" / "kite.gltf"));
    engine::Resources::Main().Reset();
    engine::Resources::Main().AddRoot(m_Dir);

    const std::optional<PictureModel> model = PictureModel::Load("Model2D/kite");
    ASSERT_TRUE(model);
    EXPECT_EQ(model->triangles.size(), 2u);

    std::string error;
    EXPECT_FALSE(PictureModel::Load("Model2D/nothing", &error));
    // With no file found, the message names the resource path as the caller gave it.
    EXPECT_EQ(error, "Picture model Model2D/nothing: no such resource (looked for a .gltf file)");
}

TEST_F(PictureModelTest, MissingExtrasGiveDefaults) {
    // Starting from the writer's own output means the edit below is the only difference from a
    // model known to load.
    Json doc = Json::parse(PictureModelWriter::ToText(TwoTriangles()));
    doc["nodes"][0].erase("extras");
    const std::optional<PictureModel> model = PictureModel::LoadFile(WriteText("plain.gltf", doc.dump()));
    ASSERT_TRUE(model);
    EXPECT_EQ(model->angleX, 0.0f);
    EXPECT_EQ(model->angleY, 0.0f);
    EXPECT_EQ(model->angleZ, 0.0f);
    EXPECT_EQ(model->frontToBackSpace, PictureModel::kDefaultFrontToBackSpace);

    // nlohmann::json turns a braced list of string and value pairs into an object, so this is
    // {"angleY": 12} and not an array.
    doc["nodes"][0]["extras"] = {{"angleY", 12}};   // an integer is a number too; the rest stay default
    const std::optional<PictureModel> partial = PictureModel::LoadFile(WriteText("partial.gltf", doc.dump()));
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->angleY, 12.0f);
    EXPECT_EQ(partial->frontToBackSpace, PictureModel::kDefaultFrontToBackSpace);
}

TEST_F(PictureModelTest, NameFallsBackToMeshThenFileName) {
    Json doc = Json::parse(PictureModelWriter::ToText(TwoTriangles()));
    // The file is called a.gltf, so the name "kite" can only come from the mesh.
    doc["nodes"][0].erase("name");
    EXPECT_EQ(PictureModel::LoadFile(WriteText("a.gltf", doc.dump()))->name, "kite");
    // The edits add up: the node name is already gone, so with the mesh name removed too, only the
    // file name without its extension is left.
    doc["meshes"][0].erase("name");
    EXPECT_EQ(PictureModel::LoadFile(WriteText("lantern.gltf", doc.dump()))->name, "lantern");
}

TEST_F(PictureModelTest, UnreadableFilesGiveOneErrorNamingTheFile) {
    struct Case {
        const char* what;
        // Takes the document by value, so each case changes its own copy and the good one stays
        // whole for the next.
        std::function<std::string(Json)> text;   // the file text, made from a good model's document
        std::string error;                       // the error after "Picture model <file>: "
    };
    // Wraps a small change into a function that applies it to the copied document and returns the
    // text. The change is captured by value because the returned function outlives this call.
    const auto edit = [](std::function<void(Json&)> change) {
        return [change](Json doc) { change(doc); return doc.dump(); };
    };
    // Each case breaks one thing, so one message is expected. The broken JSON has 29 characters
    // and the parser reports byte 30, where the text ends too early. Accessor 0 holds POSITION and
    // accessor 1 COLOR_0, so pointing one attribute at the other's accessor gives the wrong vector
    // size. The model has six corners: a count of 7 asks for more than is stored, 5 fits but
    // leaves part of a triangle, and 3 for the colours alone is a whole triangle but differs from
    // 6.
    const Case cases[] = {
        {"broken JSON", [](Json) { return std::string("{\"asset\": {\"version\": \"2.0\"},"); }, "not valid JSON (at byte 30)"},
        {"JSON that is no object", [](Json) { return std::string("[1, 2]"); }, "not a glTF document (the JSON is not an object)"},
        {"no node with a mesh", edit([](Json& d) { d["nodes"][0].erase("mesh"); }), "no node with a mesh"},
        {"mesh index out of range", edit([](Json& d) { d["nodes"][0]["mesh"] = 3; }), "the node names a missing mesh"},
        {"node with a transform", edit([](Json& d) { d["nodes"][0]["translation"] = {1, 0, 0}; }),
         "the picture node has a transform; positions must be stored as they are shown"},
        {"lines instead of triangles", edit([](Json& d) { d["meshes"][0]["primitives"][0]["mode"] = 1; }),
         "the mesh is not made of triangles"},
        {"indexed mesh", edit([](Json& d) { d["meshes"][0]["primitives"][0]["indices"] = 0; }),
         "the mesh is indexed; every triangle must have its own corners"},
        {"no POSITION", edit([](Json& d) { d["meshes"][0]["primitives"][0]["attributes"].erase("POSITION"); }),
         "the mesh has no POSITION"},
        {"no COLOR_0", edit([](Json& d) { d["meshes"][0]["primitives"][0]["attributes"].erase("COLOR_0"); }),
         "the mesh has no COLOR_0"},
        {"POSITION as VEC4", edit([](Json& d) { d["meshes"][0]["primitives"][0]["attributes"]["POSITION"] = 1; }),
         "POSITION must be a VEC3 float accessor"},
        {"COLOR_0 as VEC3", edit([](Json& d) { d["meshes"][0]["primitives"][0]["attributes"]["COLOR_0"] = 0; }),
         "COLOR_0 must be a VEC4 float accessor"},
        {"COLOR_0 as bytes", edit([](Json& d) { d["accessors"][1]["componentType"] = 5121; }),
         "COLOR_0 must be a VEC4 float accessor"},
        {"count past the buffer", edit([](Json& d) { d["accessors"][0]["count"] = 7; d["accessors"][1]["count"] = 7; }),
         "POSITION reaches past the end of its buffer"},
        {"counts differ", edit([](Json& d) { d["accessors"][1]["count"] = 3; }),
         "POSITION and COLOR_0 have different counts"},
        {"not whole triangles", edit([](Json& d) { d["accessors"][0]["count"] = 5; d["accessors"][1]["count"] = 5; }),
         "the vertex count is not a multiple of three"},
        {"external buffer", edit([](Json& d) { d["buffers"][0]["uri"] = "../secrets.bin"; }),
         "buffer 0 is not embedded as a data URI"},
        {"angle as text", edit([](Json& d) { d["nodes"][0]["extras"]["angleX"] = "forty"; }),
         "extras.angleX is not a number"},
        {"depth as text", edit([](Json& d) { d["nodes"][0]["extras"]["frontToBackSpace"] = true; }),
         "extras.frontToBackSpace is not a number"},
    };
    const Json good = Json::parse(PictureModelWriter::ToText(TwoTriangles()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so the count of one below covers this load only.
        engine::Log::ClearErrors();
        const fs::path file = WriteText("bad.gltf", c.text(good));
        std::string error;
        EXPECT_FALSE(PictureModel::LoadFile(file, &error));
        const std::string expected = "Picture model " + file.string() + ": " + c.error;
        EXPECT_EQ(error, expected);
        // Exactly one line means the failure is not logged again on its way up. This has to be an
        // ASSERT, since the next line reads element 0.
        ASSERT_EQ(engine::Log::ErrorLines().size(), 1u);
        EXPECT_EQ(engine::Log::ErrorLines()[0], expected);
    }
}

TEST_F(PictureModelTest, MissingFileAndBrokenGltfAreReported) {
    std::string error;
    const fs::path missing = m_Dir / "nowhere.gltf";
    EXPECT_FALSE(PictureModel::LoadFile(missing, &error));
    EXPECT_EQ(error, "Picture model " + missing.string() + ": file not found");

    // Valid JSON that glTF rejects (no asset version): the reader's own words follow ours.
    const fs::path noAsset = WriteText("noasset.gltf", "{\"nodes\": []}");
    EXPECT_FALSE(PictureModel::LoadFile(noAsset, &error));
    // rfind with start position 0 can match only at the beginning, so a result of 0 means the
    // error starts with this text. The rest comes from the glTF reader and is left open.
    EXPECT_EQ(error.rfind("Picture model " + noAsset.string() + ": not a readable glTF 2.0 file (", 0), 0u) << error;
}

TEST_F(PictureModelTest, BoundsCoverEveryCorner) {
    const PictureModel model = TwoTriangles();
    EXPECT_EQ(model.BoundsMin(), glm::vec3(-2.0f, -1.0f, 0.0f));
    // Each axis is taken on its own: x = 2 and y = 1 come from different corners, and (2, 1, 0) is
    // itself no corner of the model.
    EXPECT_EQ(model.BoundsMax(), glm::vec3(2.0f, 1.0f, 0.0f));
    // A model without triangles gives zero, not the extreme start values of a minimum search.
    EXPECT_EQ(PictureModel().BoundsMin(), glm::vec3(0.0f));
}

}  // namespace
