#pragma once

namespace tovrel {

// A plain single object of class T, made with T's default constructor on first use and kept
// for the rest of the run.
template <class T>
class Singleton {
public:
    // The one T.
    static T& Instance()
    {
        static T instance;
        return instance;
    }

protected:
    Singleton() = default;
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;
};

// A service that is set up once by an explicit call.
class IManager {
public:
    virtual ~IManager() = default;
    // Sets the service up.
    virtual void Init() = 0;
};

// A plain singleton service with an Init step (empty by default).
template <class T>
class Manager : public Singleton<T>, public IManager {
public:
    // Sets the service up; nothing by default.
    void Init() override {}
};

}  // namespace tovrel
