#pragma once
#include <string>
#include <vector>

#include "tools/cargen/CarModel.h"
#include "tools/cargen/CarTable.h"

class JsonValue;

namespace cargen {

// Writes the car content into an assets folder:
//   Car/Car<id>.json               the template of each car
//   Car/Meshes/car<id>_<piece>.mesh its pieces (cheshen, glass, trim, lights); tyres, rims, the upgrade ring
//   Car/Effects/shengji.controller.json  the upgrade effect's animation
//   CarMaterial/<RRGGBB>.material.json   one paint per colour item of the table
//   Materials/Car/<Name>.material.json   glass, trim, lights, tyres, rims, the upgrade ring
class CarContentWriter {
public:
    explicit CarContentWriter(std::string assetsDir) : dir_(std::move(assetsDir)) {}

    bool WriteShared(const std::vector<CarRow>& rows);
    bool WriteCar(const CarRow& row, const CarModel& model);
    const std::string& error() const { return error_; }

private:
    static JsonValue Template(const CarRow& row, const CarModel& model);
    bool WriteText(const std::string& relativePath, const std::string& text);
    bool WriteBytes(const std::string& relativePath, const std::vector<uint8_t>& bytes);
    bool WriteMesh(const std::string& resourcePath, const Mesh& mesh);

    std::string dir_;
    std::string error_;
};

}  // namespace cargen
