#pragma once
#include <string>

#include "core/HeldBoosters.h"

// The boosters a player can hold, counted in the preferences "num_boosters_" + value.
enum class BoosterType { prompt = 0, Dynamite = 1 };

// The shown name of a booster reward: "提示" (hint) for 0, "重新排列" (shuffle) for 1, "" otherwise.
inline std::string BoosterRewardName(int type)
{
    switch (type) {
        case 0:
            return "提示";
        case 1:
            return "重新排列";
        default:
            return "";
    }
}

// The preference key counting boosters of `type` (held until a round uses them).
inline std::string BoosterCountKey(int type)
{
    return heldboosters::CountKey(type);
}
