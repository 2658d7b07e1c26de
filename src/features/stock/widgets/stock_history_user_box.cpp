/*
 * Fills the user menu lazily: refill marks the list stale, and fill, called from each way of
 * reaching the menu, rebuilds it once and clears the mark.
 */
#include "features/stock/widgets/stock_history_user_box.h"

#include <algorithm>

namespace oravela {

StockHistoryUserBox::StockHistoryUserBox(Users users, QWidget* parent)
    : QComboBox(parent)
    , m_users(std::move(users))
{
    addItem(QStringLiteral("Todos"));
}

void StockHistoryUserBox::refill(std::optional<qint64> chosen)
{
    m_chosen = chosen;
    m_stale = true;
    // A focused box gets no new focus event, so it is filled now.
    if (chosen || hasFocus()) {
        fill();
        return;
    }
    // Only "Todos" until the menu is reached; the others are made then.
    while (count() > 1)
        removeItem(count() - 1);
    setCurrentIndex(0);
}

void StockHistoryUserBox::fill()
{
    if (!m_stale)
        return;
    m_stale = false;
    clear();
    addItem(QStringLiteral("Todos"));
    for (const auto& [id, name] : m_users())
        addItem(name, QVariant::fromValue(id));
    if (m_chosen)
        setCurrentIndex(std::max(0, findData(QVariant::fromValue(*m_chosen))));
}

void StockHistoryUserBox::showPopup()
{
    fill();
    QComboBox::showPopup();
}

void StockHistoryUserBox::focusInEvent(QFocusEvent* event)
{
    fill();
    QComboBox::focusInEvent(event);
}

void StockHistoryUserBox::wheelEvent(QWheelEvent* event)
{
    fill();
    QComboBox::wheelEvent(event);
}

} // namespace oravela

#include "moc_stock_history_user_box.cpp"
