#include "read_only_pages.h"

#include <cstdint>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

namespace oravela::host {

namespace {

struct Search
{
    std::uintptr_t address;
};

bool holds(const dl_phdr_info& library, std::uintptr_t address)
{
    for (int i = 0; i < library.dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = library.dlpi_phdr[i];
        const std::uintptr_t start = library.dlpi_addr + segment.p_vaddr;
        if (segment.p_type == PT_LOAD && address >= start && address < start + segment.p_memsz)
            return true;
    }
    return false;
}

// Only a segment of data mapped read-only and never relocated: its pages are the file's own, so dropping them
// loses nothing. The segment that RELRO makes read-only after relocation holds written pages, and a debugger's
// breakpoints live in written copies of code pages: both are left alone.
void releaseReadOnlySegments(const dl_phdr_info& library)
{
    const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    for (int i = 0; i < library.dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = library.dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || segment.p_flags != PF_R || segment.p_filesz != segment.p_memsz)
            continue;
        const std::uintptr_t start = library.dlpi_addr + segment.p_vaddr;
        // Whole pages inside the segment only: a page shared with the next segment stays.
        const std::uintptr_t first = (start + pageSize - 1) & ~(pageSize - 1);
        const std::uintptr_t end = (start + segment.p_memsz) & ~(pageSize - 1);
        if (end > first)
            madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
    }
}

int releaseIfHolding(dl_phdr_info* library, size_t, void* data)
{
    if (!holds(*library, static_cast<const Search*>(data)->address))
        return 0;
    releaseReadOnlySegments(*library);
    return 1;
}

} // namespace

void releaseReadOnlyPages(const void* address)
{
    Search search { reinterpret_cast<std::uintptr_t>(address) };
    dl_iterate_phdr(&releaseIfHolding, &search);
}

} // namespace oravela::host
