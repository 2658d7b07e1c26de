#include "features/agenda/widgets/appointment_alerts_dialog.h"

#include "core/theme/app_colors.h"
#include "core/theme/plain_text_labels.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/foundation/icon_registry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

QString alertIconName(AppointmentAlertIcon icon)
{
    switch (icon) {
    case AppointmentAlertIcon::banknotes:
        return QStringLiteral("paid");
    case AppointmentAlertIcon::boat:
        return QStringLiteral("air");
    case AppointmentAlertIcon::pen:
        return QStringLiteral("draw");
    case AppointmentAlertIcon::clipboard:
        return QStringLiteral("assignment");
    case AppointmentAlertIcon::microscope:
        return QStringLiteral("biotech");
    case AppointmentAlertIcon::flag:
        return QStringLiteral("bookmark");
    case AppointmentAlertIcon::calendarCheck:
        return QStringLiteral("event");
    }
    return QStringLiteral("error_outline");
}

} // namespace

void showAppointmentAlertsDialog(QWidget* context, const AppointmentAlerts& alerts, const QString& patientName)
{
    auto* dialog = new AppDialog(dialogParentFor(context));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(dialog);
    auto* title = new AppDialogTitle(patientName, dialog);
    title->setNamedIcon(QStringLiteral("error_outline"), appColors().danger);
    column->addWidget(title);
    for (const AppointmentAlertItem& item : alerts.items()) {
        auto* row = new QHBoxLayout;
        auto* icon = new QLabel(dialog);
        icon->setPixmap(iconPixmap(alertIconName(item.icon), appColors().danger, 20));
        row->addWidget(icon, 0, Qt::AlignTop);
        auto* text = new QLabel(dialog);
        showOwnMarkup(
            text, QStringLiteral("<b>%1</b><br>%2").arg(item.title.toHtmlEscaped(), item.detail.toHtmlEscaped()));
        text->setWordWrap(true);
        row->addWidget(text, 1);
        column->addLayout(row);
    }
    auto* close = makeFilledButton(QStringLiteral("Fechar"), dialog);
    QObject::connect(close, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith({}); });
    column->addWidget(close, 0, Qt::AlignRight);
    dialog->setMinimumWidth(420);
    dialog->open();
}

} // namespace oravela
