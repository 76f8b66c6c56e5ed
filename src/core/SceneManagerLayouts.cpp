// Layout loading: the campaign folders, then the daily packs, into the position lists.
#include <filesystem>
#include <set>
#include <vector>

#include "core/Config.h"
#include "core/SceneManager.h"
#include "core/board/BoardFit.h"
#include "core/board/LayoutCheck.h"
#include "core/board/LayoutText.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace fs = std::filesystem;

namespace {

// Resources lists a folder it cannot open as empty and skips a text it cannot read, which would
// silently shift every later level. A folder counts as unreadable when it exists under a root
// but cannot be listed, or when fewer of its texts load than it holds.
bool FolderUnreadable(const std::string& folder, size_t loadedTexts, std::string& why)
{
    static const std::set<std::string> textExtensions = {".txt", ".json", ".csv", ""};
    std::set<std::string> names;
    for (const std::string& root : engine::Resources::Roots()) {
        std::error_code error;
        fs::path path = fs::path(root) / folder;
        if (!fs::is_directory(path, error)) continue;
        fs::directory_iterator it(path, error), end;
        for (; !error && it != end; it.increment(error)) {
            std::error_code typeError;
            std::string stem = it->path().stem().string();
            if (it->is_regular_file(typeError) && !stem.empty() && stem.front() != '.' &&
                textExtensions.contains(it->path().extension().string()))
                names.insert(stem);
        }
        if (error) {
            why = path.string() + " cannot be listed: " + error.message();
            return true;
        }
    }
    if (loadedTexts < names.size()) {
        why = folder + ": " + std::to_string(names.size() - loadedTexts) + " layout text(s) cannot be read";
        return true;
    }
    return false;
}

using FolderTexts = std::vector<std::pair<std::string, std::string>>;

// Appends one folder's texts to `lists`; false (after logging) when it cannot be read.
bool LoadFolder(const std::string& folder, FolderTexts texts, board::LayoutLists& lists)
{
    std::string why;
    if (FolderUnreadable(folder, texts.size(), why)) {
        engine::Log::Error("SceneManager: layout loading stopped: " + why);
        return false;
    }
    for (const std::string& problem : board::AppendLayoutFolder(std::move(texts), lists))
        engine::Log::Warning("SceneManager: " + folder + ": " + problem);
    return true;
}

}  // namespace

void SceneManager::LoadMapData()
{
    board::LayoutLists campaign{.x = std::move(X_Pos), .y = std::move(Y_Pos), .z = std::move(Z_Pos)};
    board::LayoutLists daily{.x = std::move(X_PosDaily), .y = std::move(Y_PosDaily), .z = std::move(Z_PosDaily)};
    std::vector<std::string> folders = board::CampaignFolders(Config::instance ? Config::instance->MaxLevel : 600);
    const size_t campaignFolders = folders.size();
    for (const std::string& folder : board::DailyFolders()) folders.push_back(folder);
    std::vector<FolderTexts> texts = engine::Resources::LoadAllText(folders);
    // In order, stopping at the first folder that cannot be read: later levels must not shift.
    bool readable = true;
    for (size_t i = 0; i < campaignFolders && readable; ++i)
        readable = LoadFolder(folders[i], std::move(texts[i]), campaign);
    for (size_t i = campaignFolders; i < folders.size() && readable; ++i)
        if (!LoadFolder(folders[i], std::move(texts[i]), daily)) break;
    X_Pos = std::move(campaign.x);
    Y_Pos = std::move(campaign.y);
    Z_Pos = std::move(campaign.z);
    X_PosDaily = std::move(daily.x);
    Y_PosDaily = std::move(daily.y);
    Z_PosDaily = std::move(daily.z);

    // A damaged level keeps its place (later levels must not shift); it is refused when played.
    for (int level = 1; level <= static_cast<int>(X_Pos.size()); ++level) {
        std::string why;
        if (!CampaignLayout(level, &why)) engine::Log::Warning("SceneManager: " + why);
    }
}

std::optional<board::Layout> SceneManager::CampaignLayout(int level, std::string* why) const
{
    auto refuse = [&](const std::string& reason) -> std::optional<board::Layout> {
        if (why) *why = "level " + std::to_string(level) + ": " + reason;
        return std::nullopt;
    };
    size_t loaded = std::min({X_Pos.size(), Y_Pos.size(), Z_Pos.size()});
    if (level < 1 || static_cast<size_t>(level) > loaded)
        return refuse("no layout loaded (" + std::to_string(loaded) + " complete layouts)");
    size_t index = static_cast<size_t>(level - 1);
    board::Layout layout{.x = X_Pos[index], .y = Y_Pos[index], .z = Z_Pos[index]};
    if (auto fault = board::CheckStructure(layout, board::BoardGeometry::LayerCount))
        return refuse("layout damaged: " + *fault);
    return layout;
}
