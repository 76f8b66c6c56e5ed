#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "rewards/rob/RobRecords.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace engine

class RobWindow;

namespace TR::Rob {

// One target row: the name, the amount and either the rob button or the outcome.
class RobItem : public engine::Cloneable<RobItem> {
public:
    static inline const std::string kRobbed = "抢夺成功";
    static inline const std::string kFailed = "抢夺失败";
    engine::Text* PlayerName = nullptr;
    engine::Text* RobMoney = nullptr;
    engine::Text* Result = nullptr;
    engine::Button* Rob = nullptr;
    RobModule userData;

    void Start() override;
    // Shows `data`: state 3 the rob button, 2 and 1 the outcome; other states leave both as they were.
    void UpdateShow(const RobModule& data);
    // Asks for the outcome of robbing this target, when attempts are left.
    void RobHandler();
};

// One history row.
class RobRecordItem : public engine::Cloneable<RobRecordItem> {
public:
    engine::Text* PlayerName = nullptr;
    engine::Text* RobMoney = nullptr;
    engine::Text* Time = nullptr;

    void RemapReferences(const engine::CloneMap& map) override;
    void UpdateUpdateShow(const RobRecordEntity& _data);
};

// A row of the "robbed by others" tab: who took how much, and when.
class PassiveRobRecordItem : public engine::Cloneable<PassiveRobRecordItem> {
public:
    engine::Text* PlayerName = nullptr;
    engine::Text* RobMoney = nullptr;
    engine::Text* Time = nullptr;  // may be absent

    void RemapReferences(const engine::CloneMap& map) override;
    // The robber's name, "-{0}元" with the amount taken, and the time without seconds.
    void UpdateShow(const RobRecordEntity& _data);
};

// A vertical list that shows any number of rows with a small pool of row objects: the pool is
// the rows the view holds plus one, moved and filled again as the content scrolls.
class UIScrollControl : public engine::Cloneable<UIScrollControl> {
public:
    struct ScrollChild {
        engine::GameObject* obj = nullptr;
        std::function<void(int, engine::GameObject*)> action;
    };
    engine::GameObject* scroll_bar = nullptr;  // optional; not used by the game's lists
    std::vector<ScrollChild> all_child_list;
    int total_count = 0;
    int cur_index = 0;
    float rect_high = 0;
    engine::Vec2 contentStartSize{};
    bool is_start = false;
    bool is_scroll_rect = false;
    bool is_scroll_bar = false;

    // Shows `_total_count` rows of `_rect_high` from the template `_temp_obj`; `_action` fills row
    // object of index i. The visible height is the content's first size.
    void OpenControl(engine::GameObject* _temp_obj, int _total_count, float _rect_high,
                     std::function<void(int, engine::GameObject*)> _action);
    // As above with the visible height and the first row's position given.
    void OpenControl(engine::GameObject* _temp_obj, int _total_count, float _rect_high, float visibleHigh,
                     engine::Vec2 firstPos, std::function<void(int, engine::GameObject*)> _action);

private:
    void OnScroll();
    void Place();
    engine::GameObject* Content() const;
    engine::Vec2 firstPos_{};
};

// The rob popup: the target rows with the attempts left, the buttons that buy an attempt or new
// targets, and the history page with its two tabs. Its buttons are bound when it first shows.
class RobPopup : public engine::Cloneable<RobPopup> {
public:
    static RobPopup* Instance() { return instance_; }
    static inline const std::string kSurplus = "今日剩余抢夺次数：";
    static inline const std::string kSuccess = "抢夺成功次数：";
    static constexpr float kRecordRowHigh = 200;
    // The history's `type`: the player's own attempts, and the robs the player suffered.
    static constexpr int kRecordOwn = 1, kRecordRobbedBy = 2;

    engine::GameObject* RobContent = nullptr;
    std::vector<RobItem*> RobItems;
    engine::Text* RobSurplusRobNum = nullptr;
    engine::Button* AddTime = nullptr;
    engine::Text* AddTimeCountDown = nullptr;
    engine::Button* ChangeButton = nullptr;
    engine::Button* RobRecordButton = nullptr;
    engine::GameObject* RobRecordContent = nullptr;
    engine::Text* RobSuccess = nullptr;
    engine::GameObject* RobRecordItem = nullptr;  // the history row template
    UIScrollControl* shopSv = nullptr;
    engine::Button* StartRob = nullptr;
    engine::Button* PassiveRobRecord = nullptr;
    engine::GameObject* RobObj = nullptr;
    engine::GameObject* PassiveRobRecordObj = nullptr;
    engine::Image* switchImage = nullptr;
    std::vector<std::shared_ptr<const engine::Sprite>> switchSprites;
    std::vector<PassiveRobRecordItem*> PassiveRobRecordItems;  // the rows on screen (pooled)
    UIScrollControl* passiveSv = nullptr;                      // the second tab's list
    engine::GameObject* PassiveRobRecordTemplate = nullptr;    // its row template
    engine::GameObject* PassiveEmpty = nullptr;                // shown while it has no rows
    std::vector<RobRecordEntity> PassiveRobRecordEntitys;      // the robs suffered last received
    engine::Button* CloseButton = nullptr;
    RobWindow* RobWindo = nullptr;
    int winType = 1;
    std::vector<RobRecordEntity> RobRecordEntitys;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    std::string DescribeJson() const override;

    // Asks for the status (the rows and counters come with the reply).
    void Show();
    void ShowRob();
    void UpdateRobItems(const std::vector<RobModule>& _RobItems);
    void UpdateRobNumb(int _surplusRobNum);
    // The player's own robs: the history page opens on its first tab.
    void UpdateRobRecordItems(int _totalSuccessNum, const std::vector<RobRecordEntity>& _RobRecordItems);
    // The robs the player suffered, from the server, on the second tab.
    void UpdatePassiveRobRecordItems(const std::vector<RobRecordEntity>& _records);
    void OpenRobRecord();
    void OpenRobWindow(const RobModule& otherName);
    // The trigger reply: fresh rows, and the amount for the rob window.
    void StopRobHandler(const GCData_Rob_Trigger& _data);
    void AddTimesHandler();
    void ChangeHandler();
    // 0 shows the player's own robs, 1 the robs of others (asked of the server each time); the
    // switch picture sits behind the selected tab.
    void SwitchRobAndPassiveRobRecord(int state);
    // The history page goes back to the rob page; the rob page closes the popup.
    void Close();

private:
    // Shows tab `state` (0 or 1) and marks it as the selected one.
    void ShowTab(int state);
    bool bound_ = false;
    static inline RobPopup* instance_ = nullptr;
};

}  // namespace TR::Rob

// The stop-the-arrow window: the arrow sweeps the field until the player stops it; it parks in
// the zone of the outcome the server fixed, then the amount shows and the window closes.
class RobWindow : public engine::Cloneable<RobWindow> {
public:
    static inline const std::string kWait = "网络延迟请稍后";
    static constexpr float kEdge = 250;

    engine::Text* PlayerName = nullptr;
    engine::Text* OtherName = nullptr;
    engine::GameObject* arrow = nullptr;
    engine::Button* Stop = nullptr;
    engine::Button* Close = nullptr;
    engine::GameObject* bg = nullptr;
    engine::Image* result = nullptr;
    std::shared_ptr<const engine::Sprite> success;
    std::shared_ptr<const engine::Sprite> fail;
    engine::Text* resultMoney = nullptr;
    engine::Vec3 offset{70, 0, 0};
    bool isStart = false;
    bool come = false;
    bool robState = false;
    bool StopInteractable = false;
    bool robResult = false;
    float stopX = 0;
    TR::Rob::RobModule data;
    double redMoney = 0;

    void Start() override;
    void Update() override;
    std::string DescribeJson() const override;

    void Show(const std::string& playerName, const TR::Rob::RobModule& other);
    // The stop button: parks the arrow in the outcome's zone and reports the attempt; once only.
    void StopRob();
    // The trigger reply's amount: the result shows after 0.5 s and the window closes 1 s later.
    void StopRobHandler(double _redMoney);
    void CLoseWindow();

private:
    engine::Routine ShowResult();
    bool bound_ = false;
};
