#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A picture resource: its path (without extension), the file it comes from and its pixel size.
struct Sprite {
    std::string name;  // resource path, e.g. "Tiles/0/12"
    std::string file;  // absolute file path of the PNG
    int width = 0;
    int height = 0;
    bool opaque = false;  // the file has no alpha channel: nothing beneath it shows through
};

// A sound resource: path, file and length in seconds (0 when unknown).
struct AudioClip {
    std::string name;
    std::string file;
    float length = 0.0f;
};

// Resources found by path, without file extension, under an ordered list of asset folders
// (the packed assets first, then what the build generated).
class Resources {
public:
    static void SetRoots(const std::vector<std::string>& roots);
    static const std::vector<std::string>& Roots();

    // Finds "<root>/<path>.<ext>" for the first root and extension that exist.
    static std::optional<std::string> FindFile(const std::string& path, const std::vector<std::string>& extensions);
    // Text resources: ".txt", ".json", ".csv" or no extension.
    static std::optional<std::string> LoadText(const std::string& path);
    // Every text resource directly in a folder, as (path without extension, content), sorted by
    // name; a missing folder lists nothing.
    static std::vector<std::pair<std::string, std::string>> LoadAllText(const std::string& folder);
    // The same for each of `folders`, in their order, read side by side on a few threads: for
    // many small files nearly all of the time goes to opening them.
    static std::vector<std::vector<std::pair<std::string, std::string>>> LoadAllText(
        const std::vector<std::string>& folders);
    // Sprites are cached; the PNG header gives the size. Missing: nullptr.
    static std::shared_ptr<const Sprite> LoadSprite(const std::string& path);
    // ".wav" or ".ogg"; the WAV header gives the length. Missing: nullptr.
    static std::shared_ptr<const AudioClip> LoadAudio(const std::string& path);
};

}  // namespace engine
