#pragma once

#include <QtGlobal>

namespace oravela {

// Makes room for about `bytes` of allocations in the calling thread's own heap before it fills it. The C
// library's allocator grows a thread's heap only by what each allocation needs, and each step into address
// space that heap has never used changes the space's protection, which holds up the page faults of every other
// thread of the program: the threads reading one long answer spent a third of their time there, the first
// time they read one. Grown here in large steps and freed at once, the heap's later steps stay where it may
// already write. Nothing is done elsewhere than on that allocator.
void growThreadHeapAhead(qsizetype bytes);

} // namespace oravela
