#include "app/tactile/nlerp.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

namespace velmora {
namespace {

TEST(Nlerp, BlendsAlongTheShorterArc) {
    const glm::quat q = glm::angleAxis(0.7f, glm::normalize(glm::vec3(1.0f, 2.0f, -0.5f)));
    // An orientation and its negation are the same turn: no zero quaternion.
    const glm::quat same = nlerp(q, -q, 0.5f);
    EXPECT_NEAR(std::fabs(glm::dot(same, q)), 1.0f, 1e-6f);
    EXPECT_NEAR(glm::length(same), 1.0f, 1e-6f);

    // From a yaw of 170 degrees to -170 goes the 20 degrees through 180, also
    // when the target is written with the opposite sign.
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    const glm::quat from = glm::angleAxis(glm::radians(170.0f), up);
    const glm::quat to = -glm::angleAxis(glm::radians(-170.0f), up);
    const glm::quat middle = nlerp(from, to, 0.5f);
    EXPECT_NEAR(std::fabs(glm::dot(middle, glm::angleAxis(glm::pi<float>(), up))), 1.0f, 1e-6f);

    EXPECT_NEAR(std::fabs(glm::dot(nlerp(from, to, 0.0f), from)), 1.0f, 1e-6f);
    EXPECT_NEAR(std::fabs(glm::dot(nlerp(from, to, 1.0f), to)), 1.0f, 1e-6f);
}

TEST(Nlerp, WorksInDoublePrecision) {
    const glm::dquat from(1.0, 0.0, 0.0, 0.0);
    const glm::dquat to = glm::angleAxis(glm::radians(90.0), glm::dvec3(0.0, 0.0, 1.0));
    const glm::dquat half = nlerp(from, to, 0.5);
    EXPECT_NEAR(glm::angle(half), glm::radians(45.0), 1e-12);
}

} // namespace
} // namespace velmora
