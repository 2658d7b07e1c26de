#pragma once

#include <QtGlobal>

namespace oravela {

// The steps a reading of HTML took: characters looked at and elements walked. Tests bound how it grows
// with the input, which a clock cannot do reliably.
struct HtmlReadingWork
{
    qint64 steps = 0;
};

inline void countHtmlSteps(HtmlReadingWork* work, qint64 steps)
{
    if (work)
        work->steps += steps;
}

} // namespace oravela
