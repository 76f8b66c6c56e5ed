#pragma once
#include <string>
#include <vector>

#include "common/TovrelSingletonComponent.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// The withdrawal marquee: a one-line bar showing "用户<name>提现<amount>元成功" for every name
// of the packed list "name", once each in random order, 4 s a line with a short pause between,
// after which the bar stays hidden for the rest of the run. On a system in another language the
// names and the line are that language's ("Alex withdrew 100 yuan").
class PaoMaDengManager : public engine::Component {
public:
    static PaoMaDengManager* Instance() { return instance_; }

    engine::Text* tips = nullptr;
    engine::GameObject* obj = nullptr;
    std::string nameAsset;  // comma-separated names: the resource's text, or the language's names
    int cashLimit = 100;
    std::vector<std::string> tipsStack;  // back() is shown next
    float showInterval = 4;
    float downDis = 50;
    float alphaStart = 0.2f;
    engine::Vec3 tipsOldPos{};
    engine::Color tipsOldColor{};
    bool isShowPaMaDeng = false;

    // Replaces an earlier marquee, hides the bar and loads the names.
    void Awake() override;
    void OnDestroy() override;
    // Fills the stack from the names and starts the show loop (once per run).
    void StartShowTips();
    // The decorated, de-duplicated lines of a names text, in list order (before the shuffle).
    std::vector<std::string> Lines(const std::string& names) const;

    // The names the marquee shows on this system, comma-separated: the packed list "name" on a
    // Chinese system, the display names of the language file on any other ("" when none).
    static std::string NamesOfTheSystemLanguage();

private:
    engine::Routine ShowLoop();
    bool started_ = false;
    static inline PaoMaDengManager* instance_ = nullptr;
};
