/*
 * Turns each ad event into a log line followed by one optional callback. An adapter calls these
 * methods on the listener it was handed, and the caller fills in just the callbacks it needs.
 * Nothing is remembered between events, so their order is whatever the adapter makes it.
 */
#include "ads/AdShowListener.h"

#include "engine/Log.h"

namespace TovrelGames::ad {

void AdShowListener::onAdClicked(const std::string& id)
{
    engine::Log::Info("AdShowListener onAdClicked:" + id);
    // Calling an empty std::function throws, so this test is what makes the callback optional.
    if (onAdClickedListener) onAdClickedListener(id);
}
void AdShowListener::onAdShow(const std::string& id)
{
    engine::Log::Info("AdShowListener onAdShow:" + id);
    if (onAdShowListener) onAdShowListener(id);
}
void AdShowListener::onDissmiss(const std::string& id)
{
    engine::Log::Info("AdShowListener onDissmiss:" + id);
    if (onDissmissListener) onDissmissListener(id);
}
void AdShowListener::onError(const std::string& id, const std::string& message)
{
    engine::Log::Info("AdShowListener onError:" + id + ", " + message);
    if (onErrorListener) onErrorListener(id, message);
}
void AdShowListener::onComplete(const std::string& id)
{
    engine::Log::Info("AdShowListener onComplete:" + id);
    if (onCompleteListener) onCompleteListener(id);
}
void AdShowListener::onClose(const std::string& id)
{
    // Logged before forwarding, so events that the callback itself sets off appear after this one
    // in the log.
    engine::Log::Info("AdShowListener onClose:" + id);
    if (onCloseListener) onCloseListener(id);
}

void AdLoadListener::onSuccess(const std::string& id)
{
    engine::Log::Info("AdLoadListener onSuccess:" + id);
    if (onSuccessListener) onSuccessListener(id);
}
void AdLoadListener::onError(const std::string& id, const std::string& message)
{
    engine::Log::Info("AdLoadListener onError:" + id + ", " + message);
    if (onErrorListener) onErrorListener(id, message);
}

}  // namespace TovrelGames::ad
