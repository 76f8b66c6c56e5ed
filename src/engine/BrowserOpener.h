#pragma once
#include <string>

namespace engine {

// Opens web links in the player's browser through the desktop's `xdg-open`.
class BrowserOpener {
public:
    // Starts `xdg-open url` (found on PATH, given the URL as its one argument, never through a
    // shell). False at once when the URL has no scheme or starts with '-' (it would read as an
    // option), or when xdg-open cannot be started. When it starts, a watcher thread waits for it
    // and reports a non-zero exit (no browser, no handler for the scheme) through
    // Application::ReportUrlFailure.
    static bool Open(const std::string& url);
    // True for "scheme:rest" with a scheme of letters, digits, '+', '-' and '.' that starts with
    // a letter, and no control characters anywhere.
    static bool LooksLikeUrl(const std::string& url);
};

}  // namespace engine
