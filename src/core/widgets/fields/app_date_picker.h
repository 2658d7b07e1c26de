#pragma once

#include <QDate>
#include <QTime>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

// ModalAnswers keys of the pickers; answers are a QDate or a QTime.
inline const QString datePickerKey = QStringLiteral("date_picker");
inline const QString timePickerKey = QStringLiteral("time_picker");

// The calendar date picker in pt_BR, limited to first…last; nullopt when cancelled. An initial date
// outside the limits starts the calendar at the nearest limit.
QCoro::Task<std::optional<QDate>> showAppDatePicker(
    QWidget* context, QDate firstDate, QDate initialDate, QDate lastDate);
// The same under a title that says what the date is for ("Agendar o pagamento").
QCoro::Task<std::optional<QDate>> showAppDatePicker(
    QWidget* context, QDate firstDate, QDate initialDate, QDate lastDate, QString title);

// The time picker on a 24-hour clock; nullopt when cancelled.
QCoro::Task<std::optional<QTime>> showAppTimePicker(QWidget* context, QTime initialTime);

} // namespace oravela
