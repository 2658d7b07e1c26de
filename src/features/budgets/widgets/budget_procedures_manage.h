#pragma once

#include "core/json/json_read.h"
#include "core/utils/app_select_option.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace oravela {

// The "Gerenciar procedimentos" entry of an item's procedure select, usable by who may change settings;
// none when the application gave no catalogue to show.
std::optional<AppSelectManage> budgetProceduresManage(std::function<void()> open);

// Opens the procedures catalogue over `context` and, once it closes, reads the catalogue again; none when
// that read failed (the caller keeps what it has).
QCoro::Task<std::optional<JsonList>> manageBudgetProcedures(QWidget* context);

} // namespace oravela
