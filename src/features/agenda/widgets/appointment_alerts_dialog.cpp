/*
 * Builds a dialog headed by the patient's name, with one row per alert: an icon beside a title and
 * a detail. Two helpers choose the icon's name and make the wrapped labels; the dialog is then
 * opened and left to run on its own.
 */
#include "features/agenda/widgets/appointment_alerts_dialog.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/foundation/icon_registry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// An enumerator without a case here falls out of the switch to the plain warning icon. There is no
// default label, so a compiler that checks enum switches can still point out a missing case.
QString alertIconName(AppointmentAlertIcon icon)
{
    switch (icon) {
    case AppointmentAlertIcon::banknotes:
        return QStringLiteral("payments");
    case AppointmentAlertIcon::boat:
        return QStringLiteral("sailing");
    case AppointmentAlertIcon::pen:
        return QStringLiteral("draw");
    case AppointmentAlertIcon::clipboard:
        return QStringLiteral("assignment_late");
    case AppointmentAlertIcon::microscope:
        return QStringLiteral("biotech");
    case AppointmentAlertIcon::flag:
        return QStringLiteral("flag");
    case AppointmentAlertIcon::calendarCheck:
        return QStringLiteral("event_available");
    }
    return QStringLiteral("warning_amber");
}

// Plain text format shows an alert's wording as it stands, where a label left to detect the format
// could read parts of it as markup.
QLabel* alertText(const QString& text, const char* role, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setProperty("textRole", role);
    return label;
}

} // namespace

void showAppointmentAlertsDialog(QWidget* context, const AppointmentAlerts& alerts, const QString& patientName)
{
    auto* dialog = new AppDialog(dialogParentFor(context));
    dialog->setObjectName(QStringLiteral("appointmentAlertsDialog"));
    // Nothing keeps the pointer after this function returns, so closing has to free the dialog,
    // and its child widgets with it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(dialog);
    auto* title = new AppDialogTitle(patientName, dialog);
    title->setNamedIcon(QStringLiteral("warning_amber"), appColors().danger);
    column->addWidget(title);
    auto* rows = new QVBoxLayout;
    rows->setSpacing(12);
    for (const AppointmentAlertItem& item : alerts.items()) {
        auto* row = new QHBoxLayout;
        auto* icon = new QLabel(dialog);
        icon->setObjectName(QStringLiteral("appointmentAlertIcon"));
        icon->setPixmap(iconPixmap(alertIconName(item.icon), appColors().danger, 20));
        // Top alignment keeps the icon beside the title when a long detail wraps onto more lines.
        row->addWidget(icon, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(alertText(item.title, "titleSmall", dialog));
        texts->addWidget(alertText(item.detail, "small", dialog));
        row->addLayout(texts, 1);
        rows->addLayout(row);
    }
    column->addLayout(rows);
    QPushButton* ok = makeFilledButton(QStringLiteral("Entendi"), dialog);
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith({}); });
    column->addWidget(new DialogActions({ ok }, dialog));
    dialog->setMinimumWidth(420);
    dialog->open();
}

} // namespace oravela
