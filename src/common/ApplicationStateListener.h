#pragma once

// Game-side implementation of the platform interface
// cn.tovrel.game.android.ApplicationStateListener. The platform calls onForeground on one of its
// own threads each time the application returns to the foreground; implementations hand the
// work to the main thread (MainThreadDispatcher).
class ApplicationStateListener {
public:
    virtual ~ApplicationStateListener() = default;
    // The application came back to the foreground (platform thread).
    virtual void onForeground() = 0;
};
