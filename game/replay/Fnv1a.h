#pragma once
// 64-bit FNV-1a: small, well known and the same on every machine. A replay names its level
// file and the state of its match every second by such hashes.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace Korvane::Replays {

class Fnv1a {
public:
    void Add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            _value ^= bytes[i];
            _value *= 1099511628211ull;
        }
    }
    // Numbers go in as their four little-endian bytes, so the hash does not depend on the machine.
    void AddU32(std::uint32_t v) {
        const unsigned char bytes[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                        static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        Add(bytes, 4);
    }
    void AddI32(std::int32_t v) { AddU32(static_cast<std::uint32_t>(v)); }
    void AddFloat(float v) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        AddU32(bits);
    }
    std::uint64_t Value() const { return _value; }

    static std::uint64_t Of(std::string_view bytes) {
        Fnv1a h;
        h.Add(bytes.data(), bytes.size());
        return h.Value();
    }
    // Sixteen lower-case hex digits, as replays write hashes.
    static std::string Hex(std::uint64_t v);
    // False unless `text` is one to sixteen hex digits.
    static bool ParseHex(std::string_view text, std::uint64_t& out);

private:
    std::uint64_t _value = 14695981039346656037ull;
};

inline std::string Fnv1a::Hex(std::uint64_t v) {
    static const char* digits = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 15; i >= 0; --i, v >>= 4) out[static_cast<std::size_t>(i)] = digits[v & 15];
    return out;
}

inline bool Fnv1a::ParseHex(std::string_view text, std::uint64_t& out) {
    if (text.empty() || text.size() > 16) return false;
    out = 0;
    for (char c : text) {
        int d = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
        if (d < 0) return false;
        out = (out << 4) | static_cast<std::uint64_t>(d);
    }
    return true;
}

}  // namespace Korvane::Replays
