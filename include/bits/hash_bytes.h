// The hash functions of byte strings behind std::hash (for strings, type
// indexes and the like).
#ifndef _VX_BITS_HASH_BYTES_H
#define _VX_BITS_HASH_BYTES_H

#pragma GCC visibility push(default)

namespace std {
// A well-mixing hash of len bytes at p, started from seed.
__SIZE_TYPE__ _Hash_bytes(const void *p, __SIZE_TYPE__ len, __SIZE_TYPE__ seed);
// The Fowler-Noll-Vo hash (FNV-1a) of len bytes at p, started from seed.
__SIZE_TYPE__ _Fnv_hash_bytes(const void *p, __SIZE_TYPE__ len, __SIZE_TYPE__ seed);
} // namespace std

#pragma GCC visibility pop

#endif
