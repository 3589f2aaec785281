#pragma once
// A test world with a journal and a shorthand for adding probes: the fixture
// of the lifecycle and destruction tests.
#include <gtest/gtest.h>

#include <string>

#include "support/Probe.h"
#include "support/TestWorld.h"

namespace testing_support {

class ProbeFixture : public ::testing::Test {
protected:
    Probe& Add(engine::Object& o, const std::string& name) { return o.AddComponent<Probe>(journal, name); }

    Journal journal;
    TestWorld world;
    engine::Scene& scene = world.scene;
};

}  // namespace testing_support
