/*
 * Moves matched tiles off the board and undone tiles back onto it. The board model changes at
 * once, while the tiles follow in chained tweens: apart, together, a pause, into the tray. The
 * tray runs on timers of its own, shared by successive pairs, so a new match cancels the return
 * the last one had planned. A tile gliding back is listed in returning_ until it lands, which lets
 * SettleCancelled finish the job when the tweens are cancelled from outside.
 */
#include "core/MatchFlight.h"

#include "core/BoardView.h"
#include "core/CardTemplateController.h"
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
// The tray is up after 0.18 s, well before the tiles reach it at 0.2 + 0.1 + 0.2 + 0.2 = 0.7 s; it
// then stays 0.5 s and takes 0.2 s to go back.
constexpr float kTrayShowSeconds = 0.18f, kTrayStaySeconds = 0.5f, kTrayReturnSeconds = 0.2f;
constexpr float kPutBackSeconds = 0.2f;
// How far apart the pair flies (world units) and the gap left between them when they meet.
constexpr float kApart = 1.08f, kGap = 0.07f;

// A missing object counts as the world origin, so a scene without some markers still gives the
// flight a place to go.
Vec3 WorldOf(const GameObject* obj)
{
    return obj ? obj->position() : Vec3{};
}

}  // namespace

void MatchFlight::FlyPair(int first, int second)
{
    Parts parts = host_.FlightParts();
    Vec3 p1 = WorldOf(view_.Tile(first)), p2 = WorldOf(view_.Tile(second));
    Vec3 mid{(p1.x + p2.x) / 2, (p1.y + p2.y) / 2, 0};
    Vec3 left{mid.x - kApart, mid.y, 0}, right{mid.x + kApart, mid.y, 0};
    // dis1 has to lie right of dis2 for a positive distance. Tiles at x 1 and 3 have their middle
    // at 2 and fly out to 0.92 and 3.08; with a distance of 0.8 they then meet at 1.53 and 2.47.
    float distance = WorldOf(parts.dis1).x - WorldOf(parts.dis2).x;
    Vec3 leftCentre{mid.x - distance / 2 - kGap, mid.y, 0}, rightCentre{mid.x + distance / 2 + kGap, mid.y, 0};
    bool firstOnLeft = p1.x <= p2.x;
    int leftTile = firstOnLeft ? first : second, rightTile = firstOnLeft ? second : first;
    // The burst goes by side, but the place in the tray goes by the order of selection, hence the
    // separate flag.
    DisappearCard(leftTile, left, leftCentre, parts.blast1, leftTile == first);
    DisappearCard(rightTile, right, rightCentre, parts.blast2, rightTile == first);
}

void MatchFlight::DisappearCard(int id, Vec3 target, Vec3 centre, GameObject* blast, bool isFirst)
{
    Parts parts = host_.FlightParts();
    host_.AcceptTaps(false);
    CardTemplateController* view = view_.View(id);
    if (view) view->IgnoreClick(true);
    host_.MutableBoard().Remove(id);
    // A tile matched while it still glides back must leave the list, or SettleCancelled would put
    // it back in its cell.
    returning_.erase(id);
    host_.AcceptTaps(true);

    Tweens::Kill(tweenId1_);
    Tweens::Kill(tweenId3_);
    // Holds back a tray return that comes due while the tray is being brought up for this pair;
    // cleared when the show ends.
    stopTween_ = true;

    if (view) {
        GameObject* tile = view->gameObject();
        StopTile(tile);
        if (parts.flying) {
            // The world position is read before the parent changes and set again after it, so the
            // tile does not jump.
            Vec3 world = tile->position();
            tile->SetParent(parts.flying);
            tile->SetPosition(world);
            tile->SetLocalScale(view_.Scale());
        }
        GameObject* anim = isFirst ? parts.anim1 : parts.anim2;
        GameObject* rest = isFirst ? parts.rest1 : parts.rest2;
        Tweens::Move(tile, target, kApartSeconds)->OnComplete([this, tile, centre, blast, isFirst, anim, rest] {
            if (blast) {
                blast->SetPosition(tile->position());
                blast->SetActive(true);
            }
            Tweens::Move(tile, centre, kTogetherSeconds)
                ->SetEase(engine::Ease::InOutQuad)
                .OnComplete([this, tile, blast, isFirst, anim, rest] {
                    // Both tiles run this chain, so the sound is tied to the first one and plays
                    // once per pair.
                    if (isFirst) PlaySound(SoundManager::MatchCard);
                    // Tagged with the tile as its target, so StopTile also stops a flight that is
                    // in its pause.
                    Tweens::DelayedCall(kPauseSeconds, [this, tile, blast, anim, rest] {
                        Tweens::Scale(tile, 1.0f, kTraySeconds);
                        Tweens::Move(tile, WorldOf(anim), kTraySeconds)->OnComplete([this, tile, blast, rest] {
                            if (blast) blast->SetActive(false);
                            Parts parts = host_.FlightParts();
                            if (parts.tray) tile->SetParent(parts.tray);
                            if (rest) tile->SetLocalPosition(rest->localPosition());
                            tweenId1_ = Tweens::DelayedCall(kTrayStaySeconds,
                                                            [this] {
                                                                Parts parts = host_.FlightParts();
                                                                if (stopTween_ || !parts.tray) return;
                                                                tweenId3_ =
                                                                    Tweens::Move(parts.tray, WorldOf(parts.trayStart),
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
    if (parts.tray)
        tweenId2_ = Tweens::Move(parts.tray, WorldOf(parts.trayTarget), kTrayShowSeconds)
                        ->OnComplete([this] { stopTween_ = false; })
                        .id();
}

void MatchFlight::AppearCard(int id, bool react)
{
    // Taps stay off until the glide ends; the paths that leave early must turn them on again.
    host_.AcceptTaps(false);
    board::Board& model = host_.MutableBoard();
    model.PutBack(id);
    if (react) {
        host_.CheckBlockPerCard();
    } else {
        model.UpdateFree();
        view_.ApplyFree();
    }
    CardTemplateController* view = view_.View(id);
    if (!view) {
        host_.AcceptTaps(true);
        return;
    }
    GameObject* tile = view->gameObject();
    // Undo can catch the tile in mid-flight; the old chain would otherwise go on pulling it to the
    // tray.
    StopTile(tile);
    view_.ReturnToLayer(id);
    tile->SetLocalScale(1);
    view->IgnoreClick(false);
    returning_.insert(id);
    Tweens::LocalMove(tile, view_.CellPosition(model.Card(id).Position), kPutBackSeconds)->OnComplete([this, id] {
        returning_.erase(id);
        host_.AcceptTaps(true);
    });
}

bool MatchFlight::SettleCancelled()
{
    // With no glide cut short the tap state is left as it is.
    if (returning_.empty()) return false;
    for (int id : returning_) {
        view_.PlaceAtCell(id);
        view_.RestoreDrawOrder(id);
    }
    returning_.clear();
    host_.AcceptTaps(true);
    return true;
}

void MatchFlight::Reset()
{
    stopTween_ = false;
    // The ids are forgotten, not killed, so callers cancel the tweens first, as ClearCache and
    // WinGame do.
    tweenId1_ = tweenId2_ = tweenId3_ = 0;
    returning_.clear();
    Parts parts = host_.FlightParts();
    for (GameObject* blast : {parts.blast1, parts.blast2})
        if (blast) blast->SetActive(false);
    if (parts.tray && parts.trayStart) parts.tray->SetPosition(parts.trayStart->position());
}

void MatchFlight::StopTile(GameObject* tile)
{
    Tweens::KillTarget(tile);
}
