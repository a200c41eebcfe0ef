#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Verifies what the game relies on in its seven tables: files present and shaped as
// tables, car ids equal to row positions, bracketed lists, a value per upgrade level, a
// price per upgrade, the two power-ups, an AI row per race, a reward row per bonus level.
// The game cannot run without sound tables, so the start-up refuses to go on.
class DataTableChecker {
public:
    // Table names, in loading order; the assets are "Data/" + name.
    static const std::vector<std::string>& TableNames();

    // Races and bonus levels the tables must cover (DataManager: maxLevel + 1 races,
    // maxBigLevel / jiangLiTiaoJian bonus levels).
    static constexpr int kRaceCount = 240;
    static constexpr int kBonusLevelCount = 24;

    // Text of a table by name, or nothing when there is no such asset.
    using TextSource = std::function<std::optional<std::string>(const std::string& table)>;
    // One line per problem, each naming the table; empty when every invariant holds.
    static std::vector<std::string> Check(const TextSource& source);
    // The same for the shipped tables, read through the resource loader.
    static std::vector<std::string> CheckShipped();

    // Launch step: checks the shipped tables, then creates DataManager (which stores car 0
    // as owned on a first launch). On a problem logs one error line per problem, creates
    // nothing and returns false: the caller must stop with a non-zero exit.
    static bool CheckAndCreateDataManager();
};
