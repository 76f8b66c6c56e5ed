/*
 * Writes overwrite existing bytes at the shared position and append once it reaches the end.
 */
#include "rewards/net/ByteBuffer.h"

namespace tovrel {

void ByteBuffer::PutByte(uint8_t b)
{
    if (position_ < bytes_.size())
        bytes_[position_] = b;
    else
        bytes_.push_back(b);
    ++position_;
}

void ByteBuffer::Put(const std::vector<uint8_t>& data)
{
    for (uint8_t b : data) PutByte(b);
}

void ByteBuffer::Get(std::vector<uint8_t>& data)
{
    for (size_t i = 0; i < data.size() && position_ < bytes_.size(); ++i) data[i] = bytes_[position_++];
}

void ByteBuffer::PutShort(uint16_t value)
{
    PutByte(static_cast<uint8_t>(value >> 8));
    // The high byte goes first: 0x1234 is stored as 0x12, 0x34.
    PutByte(static_cast<uint8_t>(value & 0xFF));
}

}  // namespace tovrel
