#include "core/ShuffleRoutine.h"

#include "core/BoardView.h"
#include "core/PlayGameController.h"
#include "engine/Button.h"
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
    if (play_.ShuffleBtn) play_.ShuffleBtn->interactable = false;
    play_.canClick = false;
    play_.MutableBoard().ClearHistory();
    inProgress_ = true;
    // The history is gone: a round read back later must not undo across the shuffle.
    play_.SaveRound();
    if (!play_.TableCard) {
        play_.StartRoutine(Run(), kRoutineName);
        return;
    }
    play_.tweenId = Tweens::Scale(play_.TableCard, 0.0f, kShrinkSeconds)
                        ->OnComplete([this] { play_.StartRoutine(Run(), kRoutineName); })
                        .id();
}

void ShuffleRoutine::Reset()
{
    play_.StopRoutine(kRoutineName);
    Tweens::Kill(play_.tweenId);
    play_.tweenId = 0;
    play_.isCheckShuffle = false;
    inProgress_ = false;
    routineRunning_ = false;
    if (play_.TableCard) play_.TableCard->SetLocalScale(1);
}

void ShuffleRoutine::SettleCancelled()
{
    // A routine between its frames still reaches its own finish.
    if (!inProgress_ || routineRunning_) return;
    if (play_.TableCard) play_.TableCard->SetLocalScale(1);
    play_.boardView_->HightLightAll();
    Unlock();
}

engine::Routine ShuffleRoutine::Run()
{
    play_.OffHint();
    if (play_.isCheckShuffle) co_return;
    play_.isCheckShuffle = true;
    routineRunning_ = true;
    // Faces are about to change, so the selection no longer means anything.
    play_.ClearSelection();
    play_.CheckBlockPerCard();

    board::Board& model = play_.MutableBoard();
    int layerCount = static_cast<int>(play_.TemplateGroup.size());
    if (model.TilesOnBoard() == 2 && model.TwoTileLayout()) {
        for (const auto& layer : model.CardPerLayer())
            for (int id : layer) {
                play_.boardView_->PlaceAtCell(id);
                play_.boardView_->ShowFace(id);
            }
        play_.boardView_->ApplyFree();
    } else if (model.ListCardCanClick().size() < 2) {
        board::Board::Reaction reaction = model.RandomRemainCard(play_.Random(), layerCount);
        for (const auto& layer : model.CardPerLayer())
            for (int id : layer) play_.boardView_->PlaceAtCell(id);
        play_.boardView_->ApplyFree();
        play_.React(reaction);
        play_.boardView_->ResetLayerScale();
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
    for (int id : play_.MutableBoard().PairFaces(play_.Random())) play_.boardView_->ShowFace(id);
}

bool ShuffleRoutine::CheckShuffle()
{
    play_.MutableBoard().UpdateFree();
    play_.boardView_->ApplyFree();
    return !play_.Board().OnCheckLose();
}

void ShuffleRoutine::Finish()
{
    Tweens::DelayedCall(kFinishDelay, [this] {
        Tweens::Kill(play_.tweenId);
        auto grow = [this] {
            play_.boardView_->HightLightAll();
            Tweens::DelayedCall(kUnlockDelay, [this] { Unlock(); });
        };
        if (!play_.TableCard) {
            grow();
            return;
        }
        Tweens::Scale(play_.TableCard, 1.0f, kGrowSeconds)->OnComplete(grow);
    });
}

void ShuffleRoutine::Unlock()
{
    play_.canClick = true;
    play_.CheckShuffleBtn();  // back on, unless the settings switched the button off
    play_.isCheckShuffle = false;
    inProgress_ = false;
    // A shrink started by the update inside the routine is cancelled by the finish; without
    // another look the board could stay without a free pair and without its automatic shuffle.
    const board::Board& model = play_.Board();
    if (model.TilesOnBoard() > 0 && model.OnCheckLose()) {
        play_.OnShuffleLose();
        return;
    }
    play_.SaveRound();
}
