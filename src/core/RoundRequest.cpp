/*
 * Builds round requests from default fields, each factory setting just what its kind of round
 * needs.
 */
#include "core/RoundRequest.h"

RoundRequest RoundRequest::Campaign(int level)
{
    RoundRequest request;
    request.level = level;
    return request;
}

RoundRequest RoundRequest::Daily(int year, int dayOfYear)
{
    RoundRequest request;
    request.mode = Mode::Daily;
    request.dailyYear = year;
    request.dailyDay = dayOfYear;
    return request;
}

RoundRequest RoundRequest::Resume(const SavedRound& round)
{
    RoundRequest request;
    // A stored mode other than Daily's 2 becomes Campaign, so an odd number never turns into an
    // unnamed enum value.
    request.mode = round.mode == static_cast<int>(Mode::Daily) ? Mode::Daily : Mode::Campaign;
    request.level = round.level;
    request.shownLevel = round.fakerLevel;
    request.levelForView = round.levelForView;
    request.dailyYear = round.dailyYear;
    request.dailyDay = round.dailyDay;
    request.saved = round;
    return request;
}

RoundRequest RoundRequest::Again() const
{
    RoundRequest again = *this;
    again.saved.reset();
    again.tileSet.reset();
    // A retry stays on the same level, so it must not count as moving on to a next one.
    again.followsOn = false;
    again.reveal = Reveal::Loading;
    return again;
}
