/*
 * Checks two vectors axis by axis, so a failure names the component that differs; the tolerance
 * applies to each axis separately.
 */
#pragma once

#include <gtest/gtest.h>

#include <glm/vec3.hpp>

namespace scene3d::testing {

inline void expectNear(const glm::vec3& actual, const glm::vec3& expected,
                       float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace scene3d::testing
