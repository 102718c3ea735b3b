#pragma once
// A small raw deflate stream that unpacks to much: a literal, then copies of 258
// bytes from one byte back, in one block of deflate's fixed codes (13 bits a copy).
#include <cstddef>
#include <cstdint>
#include <string>

namespace zolm::test {

class BitWriter {
public:
    // `count` bits of `value`, lowest first: how deflate writes its header fields.
    void bits(std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) bit((value >> i) & 1U);
    }
    // A Huffman code of `count` bits, highest first.
    void code(std::uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i) bit((value >> i) & 1U);
    }
    const std::string& bytes() const { return bytes_; }

private:
    void bit(std::uint32_t b) {
        if (used_ == 0) bytes_ += '\0';
        bytes_.back() = static_cast<char>(static_cast<std::uint8_t>(bytes_.back()) | (b << used_));
        used_ = (used_ + 1) % 8;
    }
    std::string bytes_;
    int used_ = 0;
};

// Unpacks to 1 + 258 * copies bytes of 'k'.
inline std::string deflate_bomb(std::size_t copies) {
    BitWriter w;
    w.bits(1, 1);          // the last block
    w.bits(1, 2);          // of fixed codes
    w.code(0x30 + 'k', 8); // the literal 'k'
    for (std::size_t i = 0; i < copies; ++i) {
        w.code(0xC5, 8);  // length 258 (code 285)
        w.code(0, 5);     // distance 1
    }
    w.code(0, 7);  // the end of the block
    return w.bytes();
}

}  // namespace zolm::test
