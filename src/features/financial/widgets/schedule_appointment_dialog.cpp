/*
 * Shows the description, time and status of one appointment with a single large button that leads
 * to it, and gives the chosen route back to an awaiting caller. The constructor builds the widgets
 * and wires the two ways out: the large button closes with the route, "Fechar" rejects.
 * showScheduleAppointmentDialog turns either ending into an optional string and leaves the
 * navigation to its caller.
 */
#include "features/financial/widgets/schedule_appointment_dialog.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/icon_registry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

ScheduleAppointmentDialog::ScheduleAppointmentDialog(QWidget* context, const ScheduleAppointmentSheet& sheet)
    : AppDialog(dialogParentFor(context))
{
    setObjectName(QStringLiteral("scheduleAppointmentDialog"));
    // 408 is the upper limit; the width computed for the context counts only when it is smaller.
    setFixedWidth(std::min(408, int(DialogMetrics::dialogWidth(context, 408))));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(10);
    column->addWidget(new AppDialogTitle(QStringLiteral("Agendamento"), this));
    auto* description = new QLabel(sheet.description, this);
    // Without this QLabel guesses the format, and a description containing markup would be
    // rendered instead of shown as typed.
    description->setTextFormat(Qt::PlainText);
    description->setWordWrap(true);
    column->addWidget(description);

    auto* open = new QPushButton(this);
    open->setObjectName(QStringLiteral("scheduleAppointmentOpen"));
    open->setCursor(Qt::PointingHandCursor);
    open->setFlat(true);
    // The button's own text is empty, since its content is made of child labels, so the accessible
    // name has to be given.
    open->setAccessibleName(sheet.hint);
    auto* row = new QHBoxLayout(open);
    row->setContentsMargins(8, 8, 8, 8);
    auto* icon = new QLabel(open);
    icon->setPixmap(iconPixmap(u"calendar_month", appColors().inkSoft, 20));
    row->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* when = new QLabel(sheet.when, open);
    auto* status = new QLabel(sheet.statusLabel, open);
    status->setTextFormat(Qt::PlainText);
    status->setProperty("textRole", QStringLiteral("muted"));
    texts->addWidget(when);
    texts->addWidget(status);
    row->addLayout(texts, 1);
    auto* chevron = new QLabel(open);
    chevron->setPixmap(appIconPixmap(AppIconKind::chevronRight, appColors().inkMuted, 20));
    row->addWidget(chevron);
    // QPushButton sizes itself from its own text and icon, not from a layout placed inside it, so
    // the height for the two text lines is set by hand.
    open->setMinimumHeight(64);
    column->addWidget(open);
    auto* hint = new QLabel(sheet.hint, this);
    hint->setProperty("textRole", QStringLiteral("caption"));
    column->addWidget(hint);

    QPushButton* close = makeTextButton(QStringLiteral("Fechar"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    column->addLayout(buttons);
    // The route is copied, as `sheet` is a reference that need not outlive the constructor.
    connect(open, &QPushButton::clicked, this, [this, route = sheet.route] { closeWith(route); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

QCoro::Task<std::optional<QString>> showScheduleAppointmentDialog(QWidget* context, ScheduleAppointmentSheet sheet)
{
    const std::optional<QVariant> answer
        = co_await runAppDialog(new ScheduleAppointmentDialog(context, sheet), ScheduleAppointmentDialog::dialogKey);
    // A dismissed dialog and an empty route both end as nullopt, so a returned string is never
    // empty.
    if (!answer || answer->toString().isEmpty())
        co_return std::nullopt;
    co_return answer->toString();
}

} // namespace oravela

#include "moc_schedule_appointment_dialog.cpp"
