#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/EngineFixture.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/WallClock.h"
#include "progression/DailyController.h"
#include "progression/DayController.h"
#include "progression/TrophyController.h"
#include "scene/DailyBuilders.h"
#include "scene/SceneKit.h"

// The daily screen and the trophy screen as the scene builds them, created on a chosen day over
// chosen stored preferences; the log lines are kept.
class DailyTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        engine::Log::SetEcho(false);
        token_ = engine::Log::Subscribe(
            [this](const std::string& condition, const std::string&, engine::LogType) { log_ += condition + "\n"; });
    }
    void TearDown() override
    {
        engine::Log::Unsubscribe(token_);
        engine::Log::SetEcho(true);
        EngineFixture::TearDown();
    }

    static void SetClock(int year, int month, int day)
    {
        engine::WallClock::SetLocal(engine::DateTime::FromParts(year, month, day, 10, 0, 0));
    }
    // A calendar of `days` entries with the days of year in `solved` solved ("1-90-2").
    static std::string CalendarText(int days, std::initializer_list<int> solved)
    {
        std::string text;
        for (int day = 1; day <= days; ++day) {
            bool done = std::find(solved.begin(), solved.end(), day) != solved.end();
            text += (day > 1 ? "*" : "") + std::string(done ? "1-90-2" : "0-0-0");
        }
        return text;
    }
    // Builds the screens today (as set) and runs their first frame.
    DailyController* Create()
    {
        engine::GameObject* canvas = scene::kit::Canvas("MainCanvas");
        daily_ = scene::BuildDailyScreen(canvas);
        trophy_ = scene::BuildTrophyScreen(canvas);
        daily_->TrophyController = trophy_;
        trophy_->daily = daily_;
        engine::Engine::StepFrames(1);
        return daily_;
    }
    DayController* CellOfDay(int dayOfMonth) const
    {
        for (DayController* cell : daily_->AllDay)
            if (cell->gameObject()->localScale().x > 0 && cell->day == dayOfMonth) return cell;
        return nullptr;
    }
    int ShownCells() const
    {
        int shown = 0;
        for (DayController* cell : daily_->AllDay) shown += cell->gameObject()->localScale().x > 0 ? 1 : 0;
        return shown;
    }
    static std::string Stored() { return engine::Preferences::GetString(DailyController::KEY_CALENDAR, ""); }
    static int Entries(const std::string& text) { return int(std::count(text.begin(), text.end(), '*')) + 1; }
    // The stored entry of day of year `day`.
    static std::string StoredEntry(int day)
    {
        std::string text = Stored();
        size_t at = 0;
        for (int k = 1; k < day; ++k) at = text.find('*', at) + 1;
        return text.substr(at, text.find('*', at) - at);
    }

    DailyController* daily_ = nullptr;
    TrophyController* trophy_ = nullptr;
    std::string log_;

private:
    int token_ = 0;
};
