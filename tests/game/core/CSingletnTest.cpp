#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "core/CSingletn.h"
#include "core/SingletonResets.h"
#include "core/StaticConfig.h"
#include "data/DataManager.h"

namespace {

class Counted : public CSingletn<Counted> {
    friend class CSingletn<Counted>;
    Counted() { ++constructed; }

public:
    static inline int constructed = 0;
    int inits = 0;
    Counted* seenInInit = nullptr;

protected:
    // The object is already stored when Init runs.
    void Init() override {
        ++inits;
        seenInInit = &Instance();
    }
};

TEST(CSingletnTest, FirstUseCreatesOnceAndInitRunsOnce) {
    Counted& first = Counted::Instance();
    Counted& second = Counted::Instance();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(Counted::constructed, 1);
    EXPECT_EQ(first.inits, 1);
    EXPECT_EQ(first.seenInInit, &first);
}

// Two services that note their teardown, to see the order the one reset list keeps.
std::vector<std::string>& Dropped() {
    static std::vector<std::string> d;
    return d;
}
class First : public CSingletn<First> {
    friend class CSingletn<First>;
    First() = default;
    ~First() override { Dropped().push_back("First"); }
};
class Second : public CSingletn<Second> {
    friend class CSingletn<Second>;
    Second() = default;
    ~Second() override { Dropped().push_back("Second"); }
};

TEST(CSingletnTest, TheResetListDropsEveryServiceLastBuiltFirst) {
    SingletonResets::ResetAll();
    Dropped().clear();
    First::Instance();
    Second::Instance();
    // Dropped by hand and built again: it moves to the end, and is listed once.
    Second::ResetInstanceForTests();
    Second::Instance();
    EXPECT_EQ(Dropped(), (std::vector<std::string>{"Second"}));
    EXPECT_EQ(SingletonResets::count(), 2);
    SingletonResets::ResetAll();
    EXPECT_EQ(Dropped(), (std::vector<std::string>{"Second", "Second", "First"}));
    EXPECT_EQ(SingletonResets::count(), 0);
}

// Services cannot be made except through Instance(): their parameterless constructor is
// not public (a type with a public one fails to build with "Non-public ctor() not found!").
static_assert(!std::is_default_constructible_v<Counted>);
static_assert(!std::is_default_constructible_v<StaticConfig>);
static_assert(!std::is_default_constructible_v<DataManager>);
static_assert(!std::is_copy_constructible_v<StaticConfig>);

}  // namespace
