#include <gtest/gtest.h>
#include "engine/math/quaternion.hpp"
TEST(Quaternion, Placeholder) { EXPECT_TRUE(true); }
