#pragma once
#include "support/EngineFrontendFixture.h"
#include "support/FixtureRoot.h"

// The game's screens drawn over fresh game services too.
using FrontendTest = FrontendOn<FixtureRoot>;
