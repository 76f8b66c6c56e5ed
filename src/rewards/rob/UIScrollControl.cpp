/*
 * Turns a scroll offset into a range of row indexes and refills a fixed set of row objects to
 * match. `OpenControl` sizes the content for all rows and creates the pool, `OnScroll` derives the
 * first index from the content's position, and `Place` gives pool slot k the row `cur_index + k`.
 * The row height, total and first position must be set before `Place` runs, since positions and
 * indexes are computed from them.
 */
#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ScrollRect.h"
#include "rewards/rob/RobScreens.h"

namespace TR::Rob {

engine::GameObject* UIScrollControl::Content() const
{
    auto* scroll = gameObject()->GetComponent<engine::ScrollRect>();
    return scroll ? scroll->content : nullptr;
}

void UIScrollControl::OpenControl(engine::GameObject* _temp_obj, int _total_count, float _rect_high,
                                  std::function<void(int, engine::GameObject*)> _action)
{
    engine::GameObject* content = Content();
    // After the first opening the content may have been stretched to hold all rows, so its current
    // height no longer tells what is visible; the saved first size does.
    const float visible = is_start ? contentStartSize.y : (content ? content->size().y : 0);
    OpenControl(_temp_obj, _total_count, _rect_high, visible, {0, -_rect_high / 2}, std::move(_action));
}

void UIScrollControl::OpenControl(engine::GameObject* _temp_obj, int _total_count, float _rect_high, float visibleHigh,
                                  engine::Vec2 firstPos, std::function<void(int, engine::GameObject*)> _action)
{
    auto* scroll = gameObject()->GetComponent<engine::ScrollRect>();
    if (!scroll || !scroll->content) {
        engine::Log::Error("ScrollRect组件错误");
        return;
    }
    engine::GameObject* content = scroll->content;
    // Runs once per control: the original size has to be saved before `SetSize` below changes it,
    // and the scroll listener must not be added again on each opening.
    if (!is_start) {
        is_start = true;
        is_scroll_rect = true;
        is_scroll_bar = scroll_bar != nullptr;
        contentStartSize = content->size();
        scroll->onValueChanged.AddListener("UIScrollControl.OnScroll", [this](engine::Vec2) { OnScroll(); });
    }
    for (auto& child : all_child_list)
        if (child.obj) engine::GameObject::Destroy(child.obj);
    all_child_list.clear();

    total_count = std::max(0, _total_count);
    // The height is a divisor for both the pool size and the scroll index, so zero or less becomes
    // 1.
    rect_high = _rect_high > 0 ? _rect_high : 1;
    firstPos_ = firstPos;
    cur_index = 0;
    content->rect().anchorMin = content->rect().anchorMax = {0.5f, 1};
    content->rect().pivot = {0.5f, 1};
    content->SetSize({content->size().x, std::max(total_count * rect_high, contentStartSize.y)});
    content->SetLocalPosition({0, 0, 0});
    scroll->StopMovement();
    if (!_temp_obj || total_count == 0) return;

    // For a visible height of 900 and rows of 200, 4.5 rounds up to 5 and the spare makes 6; a
    // list of 4 rows gets only 4 objects.
    const int pool = std::min(static_cast<int>(std::ceil(visibleHigh / rect_high)) + 1, total_count);
    for (int k = 0; k < pool; ++k) {
        engine::GameObject* row = engine::GameObject::Instantiate(_temp_obj, content);
        row->SetName("cell_" + std::to_string(k + 1));
        row->SetLocalRotation(0);
        row->SetLocalScale(1.0f);
        row->rect().anchorMin = row->rect().anchorMax = {0.5f, 1};
        row->SetActive(true);
        all_child_list.push_back({row, _action});
    }
    Place();
}

void UIScrollControl::Place()
{
    for (size_t k = 0; k < all_child_list.size(); ++k) {
        const int i = cur_index + static_cast<int>(k);
        ScrollChild& child = all_child_list[k];
        if (!child.obj) continue;
        child.obj->SetLocalPosition({firstPos_.x, firstPos_.y - i * rect_high, 0});
        // The same object serves different rows over time, so the action must set everything that
        // differs between rows.
        if (child.action) child.action(i, child.obj);
    }
}

void UIScrollControl::OnScroll()
{
    engine::GameObject* content = Content();
    if (!content || all_child_list.empty()) return;
    const float offset = content->localPosition().y;
    // Caps the first index so that the last slot stays within the list: 10 rows with 6 objects
    // give at most 4. An offset of 650 with rows of 200 gives index 3, and a negative offset from
    // pulling past the top gives 0.
    const int last = std::max(0, total_count - static_cast<int>(all_child_list.size()));
    const int index = std::clamp(static_cast<int>(offset / rect_high), 0, last);
    if (index == cur_index) return;
    cur_index = index;
    Place();
}

}  // namespace TR::Rob
