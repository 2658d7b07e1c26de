#pragma once

#include <QDate>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

namespace oravela {

// "Relatório de envios": the reminder coverage of `day` and the days the user moves to, without sending;
// `initialData`, that day's coverage already read, is shown without asking again.
QCoro::Task<> showReminderCoverageDialog(
    QPointer<QWidget> context, QDate day, std::optional<QJsonObject> initialData = std::nullopt);

} // namespace oravela
