#include "core/json/thread_heap.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace oravela {

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)

void growThreadHeapAhead(qsizetype bytes)
{
    // Under the allocator's least threshold for blocks mapped on their own, so that each one takes a step of
    // the heap; one byte of each is written, which keeps the compiler from leaving the pair out.
    constexpr qsizetype step = 64 * 1024;
    std::vector<char*> blocks;
    blocks.reserve(std::size_t(std::max<qsizetype>(bytes / step, 0) + 1));
    for (qsizetype grown = 0; grown < bytes; grown += step) {
        auto* block = static_cast<char*>(std::malloc(std::size_t(step)));
        if (!block)
            break;
        *static_cast<volatile char*>(block) = 0;
        blocks.push_back(block);
    }
    for (char* block : blocks)
        std::free(block);
}

#else

void growThreadHeapAhead(qsizetype) { }

#endif

} // namespace oravela
