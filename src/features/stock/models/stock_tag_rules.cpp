/*
 * Serves fixed tag options from construction on, then replaces them once with the fetched ones.
 */
#include "features/stock/models/stock_tag_rules.h"

#include "core/async/while_alive.h"

#include <QJsonObject>

namespace oravela {

StockTagRules::StockTagRules(QObject* owner, std::function<void()> changed)
    : m_owner(owner)
    , m_changed(std::move(changed))
    , m_options(stockTagOptionsFromRules({}))
{
}

void StockTagRules::askOnce()
{
    if (m_asked)
        return;
    // Set before the fetch starts, so calls made while it is pending ask nothing.
    m_asked = true;
    whileAlive(m_owner, fetchStockTagOptions(), [this](StockTagOptions options) {
        m_options = std::move(options);
        m_changed();
    });
}

} // namespace oravela
