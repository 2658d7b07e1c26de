#pragma once

#include "core/json/json_read.h"

#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace oravela {

// The "Gerenciar categorias" entry of a dialog's category select. `open` shows the category manager over
// `over` and answers the clinic's categories of both types as the service holds them once it has closed
// (it throws when they could not be read again: the dialog then keeps what it offered).
struct FinancialCategoryManage
{
    std::function<QCoro::Task<JsonList>(QWidget* over)> open;
    bool enabled = true;
};

} // namespace oravela
