/*
 * Checks a link's form, starts xdg-open on it and watches the process from a separate thread.
 * Open's result only tells whether the program started; a later failure is reported from the
 * watcher thread, not the caller's.
 */
#include "engine/BrowserOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/Engine.h"
#include "engine/Log.h"

// Declared by hand as POSIX asks; it hands the game's environment on to the child.
extern char** environ;

namespace engine {

bool BrowserOpener::LooksLikeUrl(const std::string& url)
{
    size_t colon = url.find(':');
    // Something must stand on both sides of the colon, so ":x" and "http:" fail.
    if (colon == std::string::npos || colon == 0 || colon + 1 >= url.size()) return false;
    if (!std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    for (size_t i = 0; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

bool BrowserOpener::Open(const std::string& url)
{
    if (!LooksLikeUrl(url)) {
        Log::Warning("Not a link that a browser can open: '" + url + "'");
        return false;
    }
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so the message uses rc and not errno.
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Warning(std::string("Cannot start xdg-open: ") + std::strerror(rc));
        return false;
    }
    // xdg-open may stay until the browser it started ends; the game does not wait for it.
    std::thread([pid, url] {
        // The thread holds copies because it outlives this call. Waiting also reaps the child, and
        // an end by signal counts as failure.
        int status = 0;
        pid_t r;
        do r = waitpid(pid, &status, 0);
        while (r < 0 && errno == EINTR);
        if (r == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) Application::ReportUrlFailure(url);
    }).detach();
    return true;
}

}  // namespace engine
