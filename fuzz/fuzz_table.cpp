// The seven data tables: the first byte picks the table, the rest is its text; the others
// are the shipped ones, so cross-table checks run too.
#include <optional>

#include "data/DataTableChecker.h"
#include "fuzz/FuzzSupport.h"
#include "platform/core/Asset.h"
#include "platform/core/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    FuzzSupport::SharedEngine();
    const auto& names = DataTableChecker::TableNames();
    const std::string& fuzzed = names[data[0] % names.size()];
    const std::string text(FuzzSupport::Text(data + 1, size - 1));
    DataTableChecker::Check([&](const std::string& table) -> std::optional<std::string> {
        if (table == fuzzed) return text;
        auto* shipped = Resources::Load<TextAsset>("Data/" + table);
        if (!shipped) return std::nullopt;
        return shipped->text;
    });
    return 0;
}
