#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace oravela {

// Where a pending category id sits in the category tree.
struct PendingCategory
{
    std::optional<QJsonObject> category {};
    std::optional<QJsonObject> subcategory {};
};

PendingCategory locatePendingCategory(const JsonList& categories, const QString& pendingId);
// "Category - Subcategory", the empty names left out.
QString pendingCategoryName(const PendingCategory& found);
// The activities that can be chosen for it, by label.
JsonList pendingActivityOptions(const PendingCategory& found, const JsonList& procedures);
QString activityLabel(const QJsonObject& procedure);

// What the user chose in the define-activity dialog.
struct DefinedActivity
{
    QString service;
    QString procedureId;
    std::optional<int> durationMinutes {};
    std::optional<qint64> valueCents {};
};

DefinedActivity definedActivityFrom(
    const JsonList& procedures, const QString& procedureId, const QString& durationText, const QString& valueText);
// The update that takes the appointment out of its pending state.
QJsonObject definedActivityUpdate(const QJsonObject& appointment, const DefinedActivity& activity);

bool hasPendingActivity(const QJsonObject& appointment);

// The appointments whose activity is defined, in their order, asking `define` for each pending one in turn.
QCoro::Task<JsonList> keepWithDefinedActivity(
    JsonList appointments, std::function<QCoro::Task<bool>(QJsonObject&)> define);

} // namespace oravela
