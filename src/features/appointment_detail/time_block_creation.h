#pragma once

#include "core/api/write_action.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace oravela {

// The new blocks of one open block dialog, across its tries: a block stored is not sent again when the dialog
// tries once more after a failure, and a block whose answer was lost goes again under its first keys. A block
// is known by a name its opener gives (whom it blocks, or its place in the dialog), which a retouched time or
// reason leaves alone.
struct TimeBlockCreation
{
    QList<QJsonObject> created;
    QHash<QString, WriteAction> actions;

    // `payloads` without those already stored, in order.
    QList<QJsonObject> missing(const QList<QJsonObject>& payloads) const;
};

// Creates one block (its conflicts already seen by the user) under the keys of `name`.
QCoro::Task<> createTimeBlock(std::shared_ptr<TimeBlockCreation> creation, QString name, QJsonObject payload);

// "N de M bloqueios criados; erro ao bloquear o seguinte", with the reason of `error`.
QString partialTimeBlocksMessage(qsizetype created, qsizetype asked, std::exception_ptr error);

} // namespace oravela
