#pragma once

#include "core/widgets/dialogs/app_dialog.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

class QCheckBox;

namespace oravela {

// Picks the weekdays a day is copied to: one tick per other day; "Duplicar" closes with the ticked keys.
class WeekdayCopyDialog : public AppDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is a QStringList of the ticked keys.
    static inline const QString dialogKey = QStringLiteral("weekday_copy");
    // Each target as (key, label), in display order.
    using Targets = QList<QPair<QString, QString>>;

    WeekdayCopyDialog(QWidget* context, const QString& dayLabel, const Targets& targets);

    const QList<QCheckBox*>& ticks() const { return m_ticks; }
    QStringList tickedKeys() const;

private:
    Targets m_targets;
    QList<QCheckBox*> m_ticks;
};

// The ticked keys, or nullopt when cancelled or dismissed.
QCoro::Task<std::optional<QStringList>> showWeekdayCopyDialog(
    QWidget* context, QString dayLabel, WeekdayCopyDialog::Targets targets);

} // namespace oravela
