#pragma once
#include <functional>
#include <utility>
#include <vector>

// The star store: the best star count of every level and their total, kept in the preferences
// ("level_stars_" + level, "num_stars"). Subscribers hear the new total after every raise.
class StarsSystem {
public:
    static inline const char* TotalKey = "num_stars";
    static inline const char* LevelKeyPrefix = "level_stars_";

    // Subscribers in subscription order, each with the token Subscribe gave it.
    std::vector<std::pair<int, std::function<void(int)>>> onCoinsUpdated;

    // Stores `num` stars for `level` when it beats the stored count (stars never decrease), raises
    // the total by the difference and calls every subscriber with the new total; otherwise nothing.
    void AddStar(int level, int num);
    // Adds `callback`; answers the token that removes it again.
    int Subscribe(std::function<void(int)> callback);
    // Removes the subscriber of `token`; an unknown token does nothing.
    void Unsubscribe(int token);

private:
    int nextToken_ = 1;
};
