/*
 * Keeps the mode, the ticks and the sending flag, and calls `changed` once after each of them is
 * written, even when a setter repeats the value already held; an empty id changes nothing.
 */
#include "features/stock/models/stock_request_marks.h"

namespace oravela {

StockRequestMarks::StockRequestMarks(std::function<void()> changed)
    : m_changed(std::move(changed))
{
}

void StockRequestMarks::setOn(bool on)
{
    m_on = on;
    m_changed();
}

void StockRequestMarks::setSending(bool sending)
{
    m_sending = sending;
    m_changed();
}

void StockRequestMarks::toggle(const QString& itemId)
{
    if (itemId.isEmpty())
        return;
    if (!m_selection.erase(itemId))
        m_selection.insert(itemId);
    m_changed();
}

void StockRequestMarks::clear()
{
    m_on = false;
    m_sending = false;
    m_selection.clear();
    m_changed();
}

} // namespace oravela
