#pragma once

namespace tovrel {

// What the game decides for the red-packet client: how a waiting packet gets opened.
class RedPacketListener {
public:
    virtual ~RedPacketListener() = default;
    // The player tapped "open" on a waiting packet and no open request is outstanding; the
    // listener must call OpenRedPacket to actually open it (now, or after a video).
    virtual void onOpen() = 0;
    // The login reply was processed.
    virtual void onInitSuccess() = 0;
};

}  // namespace tovrel
