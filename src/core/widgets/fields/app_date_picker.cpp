/*
 * Asks the user for a date or a time in a small dialog and hands the answer back from a coroutine.
 * Each picker builds its Qt widget, wraps it in the shared dialog together with a function that
 * reads the widget, then awaits the dialog under its key. The answer travels as a QVariant and is
 * turned back into a QDate or QTime, or into nullopt when there is none.
 */
#include "core/widgets/fields/app_date_picker.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"

#include <QCalendarWidget>
#include <QLocale>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

QLocale brazil() { return QLocale(QLocale::Portuguese, QLocale::Brazil); }

// A small dialog: title, the picker and Cancelar / OK.
AppDialog* pickerDialog(QWidget* context, const QString& title, QWidget* picker, const std::function<QVariant()>& value)
{
    auto* dialog = new AppDialog(dialogParentFor(context));
    dialog->setWindowTitle(title);
    dialog->setFixedWidth(int(DialogMetrics::dialogWidth(context, 360)));
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);
    column->addWidget(new AppDialogTitle(title));
    column->addWidget(picker);
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* ok = makeFilledButton(QStringLiteral("OK"));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &AppDialog::reject);
    // The reader is captured by copy, as the caller's function object is gone by the time of the
    // click. It runs only then, so OK answers with what the picker holds at that moment.
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog, value] { dialog->closeWith(value()); });
    column->addWidget(new DialogActions({ cancel, ok }));
    return dialog;
}

} // namespace

QCoro::Task<std::optional<QDate>> showAppDatePicker(
    QWidget* context, QDate firstDate, QDate initialDate, QDate lastDate)
{
    // Not a coroutine itself: it passes on the task of the titled overload, whose by-value title
    // is kept in the coroutine's own frame.
    return showAppDatePicker(context, firstDate, initialDate, lastDate, QStringLiteral("Selecionar data"));
}

QCoro::Task<std::optional<QDate>> showAppDatePicker(
    QWidget* context, QDate firstDate, QDate initialDate, QDate lastDate, QString title)
{
    auto* calendar = new QCalendarWidget;
    calendar->setObjectName(QStringLiteral("appDatePickerCalendar"));
    calendar->setLocale(brazil());
    calendar->setFirstDayOfWeek(Qt::Sunday);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setDateRange(firstDate, lastDate);
    // With limits 01/01/2020 to 01/01/2100, an initial 15/06/2019 becomes 01/01/2020. std::clamp
    // needs firstDate to be no later than lastDate.
    calendar->setSelectedDate(std::clamp(initialDate, firstDate, lastDate));
    AppDialog* dialog
        = pickerDialog(context, title, calendar, [calendar] { return QVariant(calendar->selectedDate()); });
    // Double-clicking a day, or pressing Enter on it, answers at once without OK.
    QObject::connect(calendar, &QCalendarWidget::activated, dialog, [dialog](QDate date) { dialog->closeWith(date); });
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, datePickerKey);
    // The optional is tested before it is read; a variant that gives no valid date counts as no
    // answer too.
    if (!answer || !answer->toDate().isValid())
        co_return std::nullopt;
    co_return answer->toDate();
}

QCoro::Task<std::optional<QTime>> showAppTimePicker(QWidget* context, QTime initialTime)
{
    return showAppTimePicker(context, initialTime, QStringLiteral("Selecionar horário"));
}

QCoro::Task<std::optional<QTime>> showAppTimePicker(QWidget* context, QTime initialTime, QString title)
{
    auto* edit = new QTimeEdit(initialTime);
    edit->setObjectName(QStringLiteral("appTimePickerEdit"));
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    edit->setLocale(brazil());
    edit->setAlignment(Qt::AlignCenter);
    // Its large size is in the style sheet, which would override one set here.
    edit->setMinimumHeight(56);
    AppDialog* dialog = pickerDialog(context, title, edit, [edit] { return QVariant(edit->time()); });
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, timePickerKey);
    // Midnight is a valid QTime, so 00:00 comes back as an answer and not as a cancel.
    if (!answer || !answer->toTime().isValid())
        co_return std::nullopt;
    co_return answer->toTime();
}

} // namespace oravela
