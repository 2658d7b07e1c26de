#pragma once

namespace oravela::host {

// Gives back the resident pages of the segments the loaded library that holds `address` never writes (its
// relocation entries, symbol tables, constants and code): the loader has read all of its relocations, which are
// never read again, and ran its static initialisers, and whatever is needed later is read back from the file
// cache when touched.
void releaseReadOnlyPages(const void* address);

} // namespace oravela::host
