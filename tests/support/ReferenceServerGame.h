#pragma once
#include <string>
#include <vector>

#include "support/GameProcess.h"
#include "support/ServerProcess.h"

namespace testsupport {

// Puts the reference server, on a fresh database with its clock set, beside an end-to-end fixture
// `Base` (a GameProcessTest): the game started with Game() talks to it.
template <class Base>
class WithReferenceServer : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        ASSERT_TRUE(server_.StartFresh({"--clock", "2026-12-23T02:00:00"})) << server_.Error();
    }
    void TearDown() override
    {
        server_.Stop();
        Base::TearDown();
    }
    std::vector<std::string> Game() const { return this->Args({"--server", server_.BaseUrl()}); }

    mahjong::testing::ServerProcess server_;
};

}  // namespace testsupport
