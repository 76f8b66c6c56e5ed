/*
 * Loads pop-ups in a routine and keeps two stacks, one of pop-ups and one of their background
 * panels, which grow and shrink together. Opening pushes the panel first and the pop-up last;
 * closing pops both and fades the panel out. Both stacks hold weak pointers, so an object
 * destroyed elsewhere leaves a stale entry that the closing methods clear.
 */
#include "ui/BaseScene.h"

#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "ui/Popup.h"
#include "ui/PopupRegistry.h"

void BaseScene::OpenPopup(const std::string& popupName, std::function<void(Popup*)> onOpened, bool darkenBackground)
{
    if (popupName == currPopName) return;
    currPopName = popupName;
    if (StartRoutine(OpenPopupAsync(popupName, std::move(onOpened), darkenBackground), "OpenPopupAsync") == 0) {
        // The host is inactive: nothing will load, so the name must not stay blocked.
        engine::Log::Warning("BaseScene: cannot open " + popupName + " while the scene host is inactive");
        if (currPopName == popupName) currPopName = "";
    }
}

// The arguments are taken by value because the routine outlives the OpenPopup call that started
// it.
engine::Routine BaseScene::OpenPopupAsync(std::string popupName, std::function<void(Popup*)> onOpened,
                                          bool darkenBackground)
{
    auto load = PopupRegistry::LoadAsync(popupName);
    while (!load->isDone()) co_await engine::NextFrame();

    // A missing template or canvas would leave the name blocked for good; report and free it.
    if (!load->found() || !canvas) {
        engine::Log::Error("BaseScene: cannot open " + popupName + (canvas ? ": no such pop-up" : ": no canvas"));
        // Another pop-up may have been requested during the load: if B was asked for while A was
        // loading, currPopName is now "B" and A's end must not clear it.
        if (currPopName == popupName) currPopName = "";
        co_return;
    }

    engine::GameObject* panel = engine::GameObject::CreateUI("Panel", canvas, {0, 0});
    panel->rect().anchorMin = {0, 0};
    panel->rect().anchorMax = {1, 1};
    panel->rect().pivot = {0.5f, 0.5f};
    // The image starts fully transparent and stays so when no darkening was asked for.
    auto* image =
        panel->AddComponentWith<engine::Image>([](engine::Image& img) { img.color = engine::Color(0, 0, 0, 0); });
    currentPanels.push_back(panel->Weak());
    if (darkenBackground) engine::Tweens::Fade(image, 0.7f, 0.2f);

    Popup* popup = PopupRegistry::Create(popupName, canvas);
    // Freed before `onOpened` runs, so the callback can open the same pop-up again.
    if (currPopName == popupName) currPopName = "";
    if (!popup || !popup->gameObject()) {
        engine::Log::Error("BaseScene: the template " + popupName + " made no pop-up");
        // Only the panel has been pushed so far, so only the panel is taken back.
        ClosePopupPanelOnly();
        co_return;
    }
    popup->parentScene = this;
    popup->gameObject()->SetName(popupName);
    if (onOpened) engine::GuardedCall("BaseScene.OpenPopup " + popupName, [&] { onOpened(popup); });
    currentPopups.push_back(popup->gameObject()->Weak());
}

void BaseScene::ClosePopup()
{
    if (currentPopups.empty()) return;
    // This drops the entry only; the pop-up object itself is not destroyed here.
    currentPopups.pop_back();
    ClosePopupPanelOnly();
}

void BaseScene::ClosePopupPanelOnly()
{
    if (currentPanels.empty()) return;
    auto panel = currentPanels.back().lock();
    // Popped before the null check, so a panel that is already gone does not stay on top of the
    // stack.
    currentPanels.pop_back();
    if (!panel) return;
    auto* image = panel->GetComponent<engine::Image>();
    if (!image) {
        engine::GameObject::Destroy(panel.get());
        return;
    }
    engine::Tweens::KillTarget(image);  // a darkening still running would fight the fade
    // A weak pointer lets the panel be destroyed by other code during the 0.2-second fade; the
    // callback then finds nothing to do.
    std::weak_ptr<engine::GameObject> weak = panel;
    engine::Tweens::Fade(image, 0.0f, 0.2f)->OnComplete([weak] {
        if (auto p = weak.lock()) engine::GameObject::Destroy(p.get());
    });
}

void BaseScene::CloseCurrentPopup()
{
    if (currentPopups.empty()) return;
    auto top = currentPopups.back().lock();
    // A destroyed object can still be locked while something owns it, hence the second test.
    Popup* popup = top && !top->IsDestroyed() ? top->GetComponent<Popup>() : nullptr;
    if (popup) {
        popup->Close();
        return;
    }
    // The top pop-up is already gone: drop its entry and its panel.
    ClosePopup();
}

bool BaseScene::BackOnTopPopup()
{
    if (currentPopups.empty()) return false;
    auto top = currentPopups.back().lock();
    Popup* popup = top && !top->IsDestroyed() ? top->GetComponent<Popup>() : nullptr;
    if (popup)
        popup->OnBackAction();
    else
        ClosePopup();  // already gone: drop its entry and its panel
    // True even when the top entry was stale: the back action is used up by clearing it.
    return true;
}

bool BaseScene::IsOpen(const std::string& popupName) const
{
    if (currPopName == popupName) return true;
    // Matches on the object name, which OpenPopupAsync sets to the template path.
    for (const auto& weak : currentPopups)
        if (auto popup = weak.lock(); popup && !popup->IsDestroyed() && popup->name() == popupName) return true;
    return false;
}
