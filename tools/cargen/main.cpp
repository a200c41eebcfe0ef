// cargen: the car content of the game, made from the car table.
// Usage: cargen CAR_TABLE ASSETS_DIR WORK_DIR
//   writes the car templates, meshes and materials into ASSETS_DIR, then loads every
//   template back through the engine and renders the car and power-up pictures from it.
//   WORK_DIR holds the tool engine's own user folder.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/backends/StandardModules.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Resources.h"
#include "tools/cargen/CarContentWriter.h"
#include "tools/cargen/CarDesigns.h"
#include "tools/cargen/CarTable.h"
#include "tools/cargen/PictureStudio.h"
#include "tools/cargen/PropModels.h"

namespace {

constexpr int kCarWidth = 384, kCarHeight = 256;  // Car2D and Car2DYinYing pictures
constexpr int kPropSize = 256;                    // Prop pictures
const Vector3 kCarView{-0.53f, -0.37f, -0.76f};   // from the front right, a little above
const Vector3 kPropView{0, -0.1f, -1};           // face on, a little above

int Fail(const std::string& message) {
    std::fprintf(stderr, "cargen: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: cargen CAR_TABLE ASSETS_DIR WORK_DIR\n");
        return 2;
    }
    const std::string table = argv[1], assets = argv[2], work = argv[3];
    auto start = std::chrono::steady_clock::now();

    std::vector<cargen::CarRow> rows;
    std::string error;
    if (!cargen::CarTable::Read(table, rows, error)) return Fail(error);
    // The folders are the generator's own: clearing them drops what an older table made.
    std::error_code ec;
    for (const char* folder : {"Car", "CarMaterial", "Car2D", "Car2DYinYing", "Materials/Car"})
        std::filesystem::remove_all(std::filesystem::path(assets) / folder, ec);
    cargen::CarContentWriter writer(assets);
    if (!writer.WriteShared(rows)) return Fail(writer.error());
    for (const auto& row : rows)
        if (!writer.WriteCar(row, cargen::CarDesigns::Build(row.id))) return Fail(writer.error());

    std::filesystem::create_directories(work, ec);
    EngineConfig config;
    config.assetsRoot = assets;
    config.userDir = work;
    config.configDir = work;
    config.seed = 1;
    config.logToFile = false;
    config.installModules = InstallStandardModules;
    Engine engine(config);
    int contentErrors = 0;
    // Only problems are worth a line in the build output.
    Debug::SetQuiet(true);
    Debug::SetCapture([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) {
            ++contentErrors;
            std::fprintf(stderr, "cargen: %s\n", line.c_str());
        }
    });

    cargen::PictureStudio studio(engine);
    std::string why;
    if (!studio.Open(kCarWidth, kCarHeight, why))
        std::fprintf(stderr, "cargen: no OpenGL (%s); drawing the pictures in software\n", why.c_str());

    for (const auto& row : rows) {
        const std::string path = "Car/Car" + std::to_string(row.id);
        studio.NewScene();
        auto* prefab = Resources::Load<Prefab>(path);
        if (!prefab) return Fail(path + " does not load; see the lines above");
        GameObject* car = Object::Instantiate(prefab);
        // The picture shows the car alone: no smoke, no upgrade glow.
        car->transform()->Find("carweiqi")->gameObject()->SetActive(false);
        car->transform()->Find("body/shengji")->gameObject()->SetActive(false);
        engine.Frame(1.0f / 60.0f);
        studio.Frame(*car, kCarView, 0.94f, kCarWidth, kCarHeight);
        cargen::Picture picture = studio.Shoot(kCarWidth, kCarHeight);
        const std::string name = "/car_" + std::to_string(row.id) + ".png";
        if (!cargen::PictureStudio::WritePng(assets + "/Car2D" + name, picture) ||
            !cargen::PictureStudio::WritePng(assets + "/Car2DYinYing" + name,
                                             cargen::PictureStudio::Silhouette(picture, 0x26, 0x28, 0x30)))
            return Fail("cannot write the pictures of car " + std::to_string(row.id));
    }

    using PropBuilder = GameObject* (*)();
    const PropBuilder props[] = {cargen::PropModels::Shield, cargen::PropModels::Charge};
    for (int i = 0; i < 2; ++i) {
        studio.NewScene();
        GameObject* prop = props[i]();
        engine.Frame(1.0f / 60.0f);
        studio.Frame(*prop, kPropView, 0.9f, kPropSize, kPropSize);
        if (!cargen::PictureStudio::WritePng(assets + "/Prop/prop_" + std::to_string(i) + ".png",
                                             studio.Shoot(kPropSize, kPropSize)))
            return Fail("cannot write the picture of power-up " + std::to_string(i));
    }
    if (contentErrors > 0) return Fail(std::to_string(contentErrors) + " content errors");

    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("cargen: %zu cars, pictures drawn with %s, %.2f s\n", rows.size(), studio.usesGl() ? "OpenGL" : "software",
                seconds);
    return 0;
}
