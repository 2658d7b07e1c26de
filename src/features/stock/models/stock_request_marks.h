#pragma once

#include <QString>

#include <functional>
#include <set>

namespace oravela {

// "Pedido feito": the stock page's mode of ticking items as already ordered; the ticks survive searching,
// paging and tabs.
class StockRequestMarks
{
public:
    // `changed` follows every change.
    explicit StockRequestMarks(std::function<void()> changed);

    bool isOn() const { return m_on; }
    const std::set<QString>& selection() const { return m_selection; }
    // The marks are on their way to the service: a second submission would send them again.
    bool isSending() const { return m_sending; }
    void setOn(bool on);
    void setSending(bool sending);
    void toggle(const QString& itemId);
    // Leaves the mode with no ticks.
    void clear();

private:
    std::function<void()> m_changed;
    bool m_on = false;
    bool m_sending = false;
    std::set<QString> m_selection;
};

} // namespace oravela
