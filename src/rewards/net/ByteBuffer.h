#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tovrel {

// A growable in-memory byte stream with one read/write position, used to frame request bodies.
class ByteBuffer {
public:
    explicit ByteBuffer(size_t capacity = 0) { bytes_.reserve(capacity); }

    // Writes all of `data` at the position and advances it.
    void Put(const std::vector<uint8_t>& data);
    // Reads from the position into `data`, at most its length; stops at the end of the written
    // bytes and leaves the rest of `data` untouched.
    void Get(std::vector<uint8_t>& data);
    // Writes `value` as two bytes, high byte first.
    void PutShort(uint16_t value);
    // Back to position 0.
    void Flip() { position_ = 0; }

    size_t Position() const { return position_; }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    void PutByte(uint8_t b);
    std::vector<uint8_t> bytes_;
    size_t position_ = 0;
};

}  // namespace tovrel
