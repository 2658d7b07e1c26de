#pragma once

#include "core/json/json_read.h"
#include "features/agenda/batch/batch_item.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

struct BatchCounts
{
    int done = 0;
    int failed = 0;
    int total = 0;

    bool finished() const { return done + failed == total; }
};

// Patient name and service, those present, joined by " · ".
QString batchItemLabel(const QJsonObject& appointment);
// The appointments with an id that are not completed, cancelled or marked as no-show, in their order.
JsonList batchExecutableAppointments(const JsonList& appointments);
// The one patient id all of them share; nothing when any lacks one or two differ.
std::optional<QString> batchSharedPatientId(const JsonList& appointments);
QList<BatchItem> batchItemsFor(const JsonList& appointments);
BatchCounts batchCounts(const QList<BatchItem>& items);
// What the walk ends with when the bar does not stay.
QString batchFinishedNotice(const BatchCounts& counts);
QStringList batchFailedIds(const QList<BatchItem>& items);
// Those of `appointments` whose id is in `ids`, in the order of `appointments`.
JsonList batchAppointmentsWithIds(const JsonList& appointments, const QStringList& ids);
// The ids of `ids` no appointment of `appointments` carries, in their order.
QStringList batchIdsMissingFrom(const JsonList& appointments, const QStringList& ids);

} // namespace oravela
