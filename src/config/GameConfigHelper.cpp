#include "config/GameConfigHelper.h"

namespace TovrelGames::Config {

namespace {
std::mutex& Lock()
{
    static std::mutex mutex;
    return mutex;
}
std::shared_ptr<IGameConfig>& Slot()
{
    static std::shared_ptr<IGameConfig> holder;
    return holder;
}
}  // namespace

void GameConfigHelper::SetGameConfig(std::shared_ptr<IGameConfig> config)
{
    std::lock_guard lock(Lock());
    Slot() = std::move(config);
}

std::shared_ptr<IGameConfig> GameConfigHelper::Holder()
{
    std::lock_guard lock(Lock());
    return Slot();
}

}  // namespace TovrelGames::Config
