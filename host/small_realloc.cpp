// The host, the benches' programs and the test programs link this file in: defined in the program, this
// `realloc` is the one every library calls.

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <malloc.h>

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)

extern "C" void* __libc_realloc(void* block, std::size_t size) noexcept;

namespace {

// The C library hands out blocks up to about this size from each thread's own cache, without a lock.
constexpr std::size_t smallBlock = 1024;

} // namespace

// The C library grows a small block under its heap's lock and seldom where it lies, and then searches its free
// lists for the new one: reading a long JSON answer, whose records' storage grows a string at a time, spent
// a fifth of its time there. A small block that must move is given a new one from the thread's cache instead.
extern "C" __attribute__((visibility("default"))) void* realloc(void* block, std::size_t size) noexcept
{
    if (!block || size == 0 || size > smallBlock)
        return __libc_realloc(block, size);
    const std::size_t held = malloc_usable_size(block);
    // Kept where it is when it still fits and would not give back much; a real shrink is the library's.
    if (size <= held)
        return size >= held / 2 ? block : __libc_realloc(block, size);
    void* grown = std::malloc(size);
    if (!grown)
        return nullptr;
    std::memcpy(grown, block, held);
    std::free(block);
    return grown;
}

#endif
