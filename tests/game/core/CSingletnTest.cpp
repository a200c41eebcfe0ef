#include <gtest/gtest.h>

#include <type_traits>

#include "core/CSingletn.h"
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

// Services cannot be made except through Instance(): their parameterless constructor is
// not public (a type with a public one fails to build with "Non-public ctor() not found!").
static_assert(!std::is_default_constructible_v<Counted>);
static_assert(!std::is_default_constructible_v<StaticConfig>);
static_assert(!std::is_default_constructible_v<DataManager>);
static_assert(!std::is_copy_constructible_v<StaticConfig>);

}  // namespace
