#include "ui/Popup.h"

#include "engine/GameObject.h"
#include "ui/BaseScene.h"

void Popup::Awake()
{
    if (!animator) animator = GetComponent<engine::Animator>();
}

void Popup::Start()
{
    onOpen.Invoke();
}

void Popup::Close()
{
    // A second tap on close during the animation would otherwise close the pop-up below too.
    if (closing_) return;
    closing_ = true;
    onClose.Invoke();
    if (parentScene) parentScene->ClosePopup();
    if (!animator) animator = GetComponent<engine::Animator>();
    if (animator) {
        animator->Play("Close");
        engine::GameObject::Destroy(gameObject(), 0.5f);
    } else {
        engine::GameObject::Destroy(gameObject());
    }
}

void Popup::OnBackAction()
{
    Close();
}
