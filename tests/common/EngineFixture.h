#pragma once
#include <string>

#include "support/FixtureRoot.h"

// A fresh engine, preferences in a temporary folder, a seeded generator, a set clock and empty
// dispatcher queues for every test.
class EngineFixture : public FixtureRoot {
protected:
    void SetUp() override
    {
        FixtureRoot::SetUp();
        dir_ = root_.string();
    }

    std::string dir_;
};
