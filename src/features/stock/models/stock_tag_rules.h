#pragma once

#include "features/stock/models/stock_screen_fetch.h"

#include <functional>

class QObject;

namespace oravela {

// The stock page's tag menus: their fixed options at first, then the clinic's thresholds, asked once per
// page life and apart from the rows, which never wait for them.
class StockTagRules
{
public:
    // The ask is dropped with `owner`; `changed` follows the answer.
    StockTagRules(QObject* owner, std::function<void()> changed);

    const StockTagOptions& options() const { return m_options; }
    // Asks the first time only; a failed ask keeps the fixed options.
    void askOnce();

private:
    QObject* m_owner;
    std::function<void()> m_changed;
    StockTagOptions m_options;
    bool m_asked = false;
};

} // namespace oravela
