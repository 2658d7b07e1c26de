#pragma once

#include "core/utils/app_select_option.h"

#include <functional>

class QWidget;

namespace oravela {

// "Gerenciar categorias" under a procedure category select: the categories manager in a dialog, for users
// who may change settings; `afterClose` runs once it closed while `owner` lives (to read the catalogue again).
AppSelectManage procedureCategoriesManage(QWidget* owner, std::function<void()> afterClose);

} // namespace oravela
