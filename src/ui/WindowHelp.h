#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "ui/TypeRegistry.h"

// Open and close animations for windows, local date text for time stamps, and type lookup by
// name, shared by the screens that pop windows up.
class WindowHelp {
public:
    // Unix milliseconds of the first use of these helpers (kept, not read).
    static inline int64_t st = 0;

    // Shows `window` popping in: scale 0 -> 1 over 0.2 s (out-back), alpha to 1 over 0.1 s when
    // it has a canvas group. Animations still running on the window are stopped first.
    static void OpenWindow(engine::GameObject* window);
    // Shrinks `window` to 0 over 0.2 s (out-back), alpha to 0 over 0.1 s with a canvas group;
    // then hides it, sets its scale back to 1 and runs `action` when given.
    static void CloseWindow(engine::GameObject* window, std::function<void()> action = nullptr);
    // Local date and time of `timeStamp` (Unix milliseconds), whole minutes: the date in the one form
    // of the system language ("12/28/2026", "2026年12月28日"), then "HH:mm".
    static std::string GetDate(int64_t timeStamp);
    // A registered type by full name, else by short name; null when none matches.
    static const TypeRegistry::Entry* GetClassByName(const std::string& typeName);

private:
    static void MarkFirstUse();
};
