// The byte-string hashes behind std::hash.  _Hash_bytes mixes four bytes at
// a time (multiply, rotate, multiply; the tail and the length last; then a
// final avalanche), so that strings differing in one bit spread over the
// whole word; _Fnv_hash_bytes is FNV-1a, byte by byte.
#include <bits/hash_bytes.h>
#include <string.h>

namespace {
inline unsigned Rotl(unsigned x, int r) { return (x << r) | (x >> (32 - r)); }
inline unsigned Mix(unsigned k) {
    k *= 0xCC9E2D51u;
    k = Rotl(k, 15);
    return k * 0x1B873593u;
}
} // namespace

namespace std {

size_t _Hash_bytes(const void *p, size_t len, size_t seed) {
    const unsigned char *s = (const unsigned char *)p;
    unsigned h = (unsigned)seed;
    size_t n = len;
    for (; n >= 4; n -= 4, s += 4) {
        unsigned k;
        memcpy(&k, s, 4);
        h ^= Mix(k);
        h = Rotl(h, 13) * 5 + 0xE6546B64u;
    }
    unsigned k = 0;
    switch (n) {
    case 3: k ^= (unsigned)s[2] << 16; [[fallthrough]];
    case 2: k ^= (unsigned)s[1] << 8; [[fallthrough]];
    case 1: k ^= s[0]; h ^= Mix(k);
    }
    h ^= (unsigned)len;
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

size_t _Fnv_hash_bytes(const void *p, size_t len, size_t seed) {
    const unsigned char *s = (const unsigned char *)p;
    unsigned h = (unsigned)seed;
    for (size_t i = 0; i < len; ++i) h = (h ^ s[i]) * 16777619u;
    return h;
}

} // namespace std
