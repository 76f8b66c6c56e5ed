#include "core/MatchFlight.h"

#include "core/BoardView.h"
#include "core/CardTemplateController.h"
#include "core/PlayGameController.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "ui/PlaySound.h"
#include "ui/SoundManager.h"

using engine::GameObject;
using engine::Tweens;
using engine::Vec3;

namespace {

// Flights: apart to the targets, together at the centres, a pause, then into the tray.
constexpr float kApartSeconds = 0.2f, kTogetherSeconds = 0.1f, kPauseSeconds = 0.2f, kTraySeconds = 0.2f;
constexpr float kTrayShowSeconds = 0.18f, kTrayStaySeconds = 0.5f, kTrayReturnSeconds = 0.2f;
constexpr float kPutBackSeconds = 0.2f;
// How far apart the pair flies (world units) and the gap left between them when they meet.
constexpr float kApart = 1.08f, kGap = 0.07f;

Vec3 WorldOf(const GameObject* obj)
{
    return obj ? obj->position() : Vec3{};
}

}  // namespace

void MatchFlight::FlyPair(int first, int second)
{
    GameObject* a = first >= 0 && static_cast<size_t>(first) < play_.AllCard.size() ? play_.AllCard[first] : nullptr;
    GameObject* b = second >= 0 && static_cast<size_t>(second) < play_.AllCard.size() ? play_.AllCard[second] : nullptr;
    Vec3 p1 = WorldOf(a), p2 = WorldOf(b);
    Vec3 mid{(p1.x + p2.x) / 2, (p1.y + p2.y) / 2, 0};
    Vec3 left{mid.x - kApart, mid.y, 0}, right{mid.x + kApart, mid.y, 0};
    float distance = WorldOf(play_.Dis1).x - WorldOf(play_.Dis2).x;
    Vec3 leftCentre{mid.x - distance / 2 - kGap, mid.y, 0}, rightCentre{mid.x + distance / 2 + kGap, mid.y, 0};
    bool firstOnLeft = p1.x <= p2.x;
    int leftTile = firstOnLeft ? first : second, rightTile = firstOnLeft ? second : first;
    DisappearCard(leftTile, left, leftCentre, play_.blastparticle1, leftTile == first);
    DisappearCard(rightTile, right, rightCentre, play_.blastparticle2, rightTile == first);
}

void MatchFlight::DisappearCard(int id, Vec3 target, Vec3 centre, GameObject* blast, bool isFirst)
{
    play_.canClick = false;
    CardTemplateController* view = play_.CardView(id);
    if (view) view->IgnoreClick(true);
    play_.MutableBoard().Remove(id);
    returning_.erase(id);
    play_.canClick = true;

    Tweens::Kill(tweenId1_);
    Tweens::Kill(tweenId3_);
    stopTween_ = true;

    if (view) {
        GameObject* tile = view->gameObject();
        StopTile(tile);
        if (play_.AnimTemp) {
            Vec3 world = tile->position();
            tile->SetParent(play_.AnimTemp);
            tile->SetPosition(world);
            tile->SetLocalScale(play_.boardScale);
        }
        GameObject* anim = isFirst ? play_.Anim1 : play_.Anim2;
        GameObject* rest = isFirst ? play_.Pos1 : play_.Pos2;
        Tweens::Move(tile, target, kApartSeconds)->OnComplete([this, tile, centre, blast, isFirst, anim, rest] {
            if (blast) {
                blast->SetPosition(tile->position());
                blast->SetActive(true);
            }
            Tweens::Move(tile, centre, kTogetherSeconds)
                ->SetEase(engine::Ease::InOutQuad)
                .OnComplete([this, tile, blast, isFirst, anim, rest] {
                    if (isFirst) PlaySound(SoundManager::MatchCard);
                    Tweens::DelayedCall(kPauseSeconds, [this, tile, blast, anim, rest] {
                        Tweens::Scale(tile, 1.0f, kTraySeconds);
                        Tweens::Move(tile, WorldOf(anim), kTraySeconds)->OnComplete([this, tile, blast, rest] {
                            if (blast) blast->SetActive(false);
                            if (play_.AnimHolder) tile->SetParent(play_.AnimHolder);
                            if (rest) tile->SetLocalPosition(rest->localPosition());
                            tweenId1_ = Tweens::DelayedCall(kTrayStaySeconds,
                                                            [this] {
                                                                if (stopTween_ || !play_.AnimHolder) return;
                                                                tweenId3_ = Tweens::Move(play_.AnimHolder,
                                                                                         WorldOf(play_.AnimStart),
                                                                                         kTrayReturnSeconds)
                                                                                ->id();
                                                            })
                                            ->SetTarget(tile)
                                            .id();
                        });
                    })->SetTarget(tile);
                });
        });
    }

    Tweens::Kill(tweenId2_);
    if (play_.AnimHolder)
        tweenId2_ = Tweens::Move(play_.AnimHolder, WorldOf(play_.AnimTarget), kTrayShowSeconds)
                        ->OnComplete([this] { stopTween_ = false; })
                        .id();
}

void MatchFlight::AppearCard(int id, bool react)
{
    play_.canClick = false;
    play_.MutableBoard().PutBack(id);
    if (react) {
        play_.CheckBlockPerCard();
    } else {
        play_.MutableBoard().UpdateFree();
        play_.boardView_->ApplyFree();
    }
    CardTemplateController* view = play_.CardView(id);
    if (!view) {
        play_.canClick = true;
        return;
    }
    GameObject* tile = view->gameObject();
    StopTile(tile);
    const board::CardBase& card = play_.Board().Card(id);
    if (card.CardLayer >= 0 && static_cast<size_t>(card.CardLayer) < play_.TemplateGroup.size()) {
        Vec3 world = tile->position();
        tile->SetParent(play_.TemplateGroup[card.CardLayer]);
        tile->SetPosition(world);
        play_.boardView_->RestoreDrawOrder(id);
    }
    tile->SetLocalScale(1);
    view->IgnoreClick(false);
    returning_.insert(id);
    Tweens::LocalMove(tile, play_.boardView_->CellPosition(card.Position), kPutBackSeconds)->OnComplete([this, id] {
        returning_.erase(id);
        play_.canClick = true;
    });
}

bool MatchFlight::SettleCancelled()
{
    if (returning_.empty()) return false;
    for (int id : returning_) {
        play_.boardView_->PlaceAtCell(id);
        play_.boardView_->RestoreDrawOrder(id);
    }
    returning_.clear();
    play_.canClick = true;
    return true;
}

void MatchFlight::Reset()
{
    stopTween_ = false;
    tweenId1_ = tweenId2_ = tweenId3_ = 0;
    returning_.clear();
    for (GameObject* blast : {play_.blastparticle1, play_.blastparticle2})
        if (blast) blast->SetActive(false);
    if (play_.AnimHolder && play_.AnimStart) play_.AnimHolder->SetPosition(play_.AnimStart->position());
}

void MatchFlight::StopTile(GameObject* tile)
{
    Tweens::KillTarget(tile);
}
