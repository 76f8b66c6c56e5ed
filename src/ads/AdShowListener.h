#pragma once
#include <functional>
#include <string>

namespace TovrelGames::ad {

using TTListenerParams1 = std::function<void(const std::string& id)>;
using TTListenerParams2 = std::function<void(const std::string& id, const std::string& message)>;

// The callbacks of one ad show, filled in by the caller; every callback is optional. An adapter
// calls the methods, which log the event and forward it. onClose ends the ad: a rewarded
// video's reward is granted there.
class AdShowListener {
public:
    TTListenerParams1 onAdClickedListener;
    TTListenerParams1 onAdShowListener;
    TTListenerParams1 onDissmissListener;
    TTListenerParams2 onErrorListener;
    TTListenerParams1 onCompleteListener;
    TTListenerParams1 onCloseListener;

    void onAdClicked(const std::string& id);
    void onAdShow(const std::string& id);
    void onDissmiss(const std::string& id);
    void onError(const std::string& id, const std::string& message);
    void onComplete(const std::string& id);
    void onClose(const std::string& id);
};

// The callbacks of one ad load; both optional.
class AdLoadListener {
public:
    TTListenerParams1 onSuccessListener;
    TTListenerParams2 onErrorListener;

    void onSuccess(const std::string& id);
    void onError(const std::string& id, const std::string& message);
};

}  // namespace TovrelGames::ad
