#pragma once

#include "core/rich_text/html_reading_work.h"

#include <QStringView>

namespace oravela {

// Finds the first place at or after a position where a needle starts, remembering the last answer: readers
// that try many starts in a row ask again from a little further on, and a failed or distant find would
// otherwise be searched again for each of them (quadratic on hostile input).
template <typename Needle> class ForwardSearch
{
public:
    ForwardSearch(QStringView text, Needle needle, HtmlReadingWork* work = nullptr)
        : m_text(text)
        , m_needle(needle)
        , m_work(work)
    {
    }

    qsizetype from(qsizetype start)
    {
        // The remembered answer still holds for any start between the remembered start and it.
        if (m_asked >= 0 && start >= m_asked && (m_found < 0 || start <= m_found))
            return m_found;
        m_asked = start;
        m_found = start >= m_text.size() ? -1 : m_text.indexOf(m_needle, start);
        countHtmlSteps(m_work, (m_found < 0 ? m_text.size() : m_found) - start);
        return m_found;
    }

private:
    QStringView m_text;
    Needle m_needle;
    HtmlReadingWork* m_work;
    qsizetype m_asked = -1;
    qsizetype m_found = -1;
};

} // namespace oravela
