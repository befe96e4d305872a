#include <gtest/gtest.h>

#include "core/CommonUnit.h"

TEST(Smoke, GameObjectStartsZeroed) {
    TCommon common{};
    EXPECT_EQ(common.CurTime, 0u);
    EXPECT_EQ(common.ScreenType, 0);
}
