#pragma once

#include "core/json/json_read.h"

#include <QList>
#include <QSet>
#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

// A material picked for the execution, with the quantity chosen in the picker.
struct PickedExecutionMaterial
{
    QJsonObject supply;
    double quantity = 0;
};

// Opens the stock picker over `catalogue` (the items of `locked` shown as already in the list) and
// answers the new materials, each with its lots or kit components loaded; nothing when cancelled.
QCoro::Task<QList<PickedExecutionMaterial>> pickExecutionMaterials(
    QWidget* context, JsonList catalogue, QSet<QString> locked);

} // namespace oravela
