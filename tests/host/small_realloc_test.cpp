// The programs' own realloc: it is the one the libraries call, and a block grown, moved, shrunk or let go of
// keeps what it held.

#include <QByteArray>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <thread>
#include <vector>

namespace {

// The sanitizer's runtime brings its own realloc, which the programs keep.
bool underAddressSanitizer() { return dlsym(RTLD_DEFAULT, "__asan_init") != nullptr; }

void fill(unsigned char* block, std::size_t from, std::size_t to)
{
    for (std::size_t at = from; at < to; ++at)
        block[at] = static_cast<unsigned char>(at * 7 + 3);
}

bool holds(const unsigned char* block, std::size_t size)
{
    for (std::size_t at = 0; at < size; ++at) {
        if (block[at] != static_cast<unsigned char>(at * 7 + 3))
            return false;
    }
    return true;
}

} // namespace

TEST(SmallRealloc, IsTheOneLibrariesCall)
{
    if (underAddressSanitizer())
        GTEST_SKIP() << "the address sanitizer's realloc is kept";
    void* const library = dlopen("libc.so.6", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr);
    const void* const libraries = dlsym(library, "realloc");
    dlclose(library);
    ASSERT_NE(libraries, nullptr);
    EXPECT_NE(dlsym(RTLD_DEFAULT, "realloc"), libraries);
}

TEST(SmallRealloc, BlocksKeepWhatTheyHeldThroughEverySize)
{
    // Steps within the small blocks, across their bound both ways and within a large one, each size's new
    // bytes written after the step.
    const std::vector<std::vector<std::size_t>> walks {
        { 1, 2, 3, 8, 16, 24, 25, 40, 64, 100, 128, 256, 512, 1000, 1024 },
        { 16, 1024, 1025, 4096, 200000 },
        { 200000, 1024, 900, 16 },
        { 1024, 8, 1024 },
        { 600, 500, 400, 1 },
    };
    for (const std::vector<std::size_t>& walk : walks) {
        auto* block = static_cast<unsigned char*>(std::realloc(nullptr, walk.front()));
        ASSERT_NE(block, nullptr);
        fill(block, 0, walk.front());
        std::size_t held = walk.front();
        for (std::size_t step = 1; step < walk.size(); ++step) {
            const std::size_t size = walk[step];
            block = static_cast<unsigned char*>(std::realloc(block, size));
            ASSERT_NE(block, nullptr) << size;
            EXPECT_TRUE(holds(block, std::min(held, size))) << "from " << held << " to " << size;
            EXPECT_GE(malloc_usable_size(block), size);
            fill(block, std::min(held, size), size);
            held = size;
        }
        std::free(block);
    }
}

TEST(SmallRealloc, ShrinkingGivesBackAndZeroLetsGo)
{
    auto* large = static_cast<unsigned char*>(std::malloc(100000));
    ASSERT_NE(large, nullptr);
    fill(large, 0, 100000);
    auto* small = static_cast<unsigned char*>(std::realloc(large, 16));
    ASSERT_NE(small, nullptr);
    EXPECT_TRUE(holds(small, 16));
    EXPECT_LT(malloc_usable_size(small), std::size_t(1024));
    auto* eighth = static_cast<unsigned char*>(std::malloc(800));
    ASSERT_NE(eighth, nullptr);
    fill(eighth, 0, 800);
    eighth = static_cast<unsigned char*>(std::realloc(eighth, 50));
    ASSERT_NE(eighth, nullptr);
    EXPECT_TRUE(holds(eighth, 50));
    EXPECT_LT(malloc_usable_size(eighth), std::size_t(400));
    std::free(eighth);
    // The C library frees a block asked to hold nothing and answers null.
    EXPECT_EQ(std::realloc(small, 0), nullptr);
}

TEST(SmallRealloc, TextGrownByteByByteOnManyThreadsReadsBack)
{
    // As a JSON reader grows its records' storage: many small steps, several threads at once.
    std::vector<std::thread> threads;
    std::vector<int> intact(4, 0);
    for (std::size_t index = 0; index < intact.size(); ++index) {
        threads.emplace_back([&intact, index] {
            bool all = true;
            for (int round = 0; round < 200; ++round) {
                QByteArray text;
                for (int at = 0; at < 3000; ++at)
                    text.append(char('a' + (at + round + int(index)) % 26));
                for (int at = 0; at < text.size() && all; ++at)
                    all = text.at(at) == char('a' + (at + round + int(index)) % 26);
            }
            intact[index] = all ? 1 : 0;
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(intact, std::vector<int>(4, 1));
}
