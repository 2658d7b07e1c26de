#pragma once

namespace oravela::host {

// Gives back the resident pages of the read-only data of the loaded library that holds `address` (its relocation
// entries, symbol tables, constants): the loader has read all of its relocations, which are never read again, and
// whatever else is needed later is read back from the file cache when touched.
void releaseReadOnlyPages(const void* address);

} // namespace oravela::host
