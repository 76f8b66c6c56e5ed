#include "core/ShuffleRoutine.h"

#include "core/BoardView.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"

using engine::Tweens;

namespace {

constexpr float kShrinkSeconds = 0.5f, kFinishDelay = 0.2f, kGrowSeconds = 0.1f, kUnlockDelay = 0.2f;
constexpr int kMaxPasses = 3;
const char* const kRoutineName = "reShuffle";

}  // namespace

void ShuffleRoutine::Begin()
{
    host_.EnableShuffleButton(false);
    host_.AcceptTaps(false);
    host_.MutableBoard().ClearHistory();
    inProgress_ = true;
    // The history is gone: a round read back later must not undo across the shuffle.
    host_.SaveRound();
    engine::GameObject* root = host_.BoardRoot();
    if (!root) {
        host_.Runner().StartRoutine(Run(), kRoutineName);
        return;
    }
    tweenId_ = Tweens::Scale(root, 0.0f, kShrinkSeconds)
                   ->OnComplete([this] { host_.Runner().StartRoutine(Run(), kRoutineName); })
                   .id();
}

void ShuffleRoutine::Reset()
{
    host_.Runner().StopRoutine(kRoutineName);
    Tweens::Kill(tweenId_);
    tweenId_ = 0;
    isCheckShuffle_ = false;
    inProgress_ = false;
    routineRunning_ = false;
    if (engine::GameObject* root = host_.BoardRoot()) root->SetLocalScale(1);
}

void ShuffleRoutine::SettleCancelled()
{
    // A routine between its frames still reaches its own finish.
    if (!inProgress_ || routineRunning_) return;
    if (engine::GameObject* root = host_.BoardRoot()) root->SetLocalScale(1);
    view_.HightLightAll();
    Unlock();
}

engine::Routine ShuffleRoutine::Run()
{
    host_.OffHint();
    if (isCheckShuffle_) co_return;
    isCheckShuffle_ = true;
    routineRunning_ = true;
    // Faces are about to change, so the selection no longer means anything.
    host_.ClearSelection();
    host_.CheckBlockPerCard();

    board::Board& model = host_.MutableBoard();
    if (model.TilesOnBoard() == 2 && model.TwoTileLayout()) {
        for (const auto& layer : model.CardPerLayer())
            for (int id : layer) {
                view_.PlaceAtCell(id);
                view_.ShowFace(id);
            }
        view_.ApplyFree();
    } else if (model.ListCardCanClick().size() < 2) {
        board::Board::Reaction reaction = model.RandomRemainCard(host_.Random(), view_.LayerCount());
        for (const auto& layer : model.CardPerLayer())
            for (int id : layer) view_.PlaceAtCell(id);
        view_.ApplyFree();
        host_.React(reaction);
        view_.ResetLayerScale();
    } else {
        int passes = 0;
        Pass();
        co_await engine::NextFrame();
        while (true) {
            ++passes;
            if (CheckShuffle() || passes >= kMaxPasses) break;
            Pass();
            co_await engine::NextFrame();
        }
    }
    routineRunning_ = false;
    Finish();
}

void ShuffleRoutine::Pass()
{
    for (int id : host_.MutableBoard().PairFaces(host_.Random())) view_.ShowFace(id);
}

bool ShuffleRoutine::CheckShuffle()
{
    board::Board& model = host_.MutableBoard();
    model.UpdateFree();
    view_.ApplyFree();
    return !model.OnCheckLose();
}

void ShuffleRoutine::Finish()
{
    Tweens::DelayedCall(kFinishDelay, [this] {
        Tweens::Kill(tweenId_);
        auto grow = [this] {
            view_.HightLightAll();
            Tweens::DelayedCall(kUnlockDelay, [this] { Unlock(); });
        };
        engine::GameObject* root = host_.BoardRoot();
        if (!root) {
            grow();
            return;
        }
        Tweens::Scale(root, 1.0f, kGrowSeconds)->OnComplete(grow);
    });
}

void ShuffleRoutine::Unlock()
{
    host_.AcceptTaps(true);
    host_.EnableShuffleButton(true);  // back on, unless the settings switched the button off
    isCheckShuffle_ = false;
    inProgress_ = false;
    // A shrink started by the update inside the routine is cancelled by the finish; without
    // another look the board could stay without a free pair and without its automatic shuffle.
    const board::Board& model = host_.MutableBoard();
    if (model.TilesOnBoard() > 0 && model.OnCheckLose()) {
        host_.ShuffleAgain();
        return;
    }
    host_.SaveRound();
}
