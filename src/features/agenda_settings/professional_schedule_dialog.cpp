#include "features/agenda_settings/professional_schedule_dialog.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "features/agenda_settings/widgets/professional_week_editor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

namespace {

// ModalAnswers key of the dialog.
const QString professionalScheduleKey = QStringLiteral("professional_schedule");

AppDialog* professionalScheduleDialog(QWidget* context, const QString& name, const QString& userId)
{
    auto* dialog = new AppDialog(dialogParentFor(context));
    dialog->setObjectName(QStringLiteral("professionalScheduleDialog"));
    const QString title = QStringLiteral("Horários — ") + name;
    dialog->setWindowTitle(title);
    dialog->resize(int(DialogMetrics::dialogWidth(context, 560)), 620);
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 20);
    auto* header = new QHBoxLayout;
    auto* heading = new QLabel(title, dialog);
    heading->setTextFormat(Qt::PlainText);
    heading->setProperty("textRole", QStringLiteral("subtitle"));
    header->addWidget(heading, 1);
    auto* close = new AppIconButton(AppIconKind::close, QStringLiteral("Fechar"), dialog);
    QObject::connect(close, &AppIconButton::clicked, dialog, &AppDialog::reject);
    header->addWidget(close);
    column->addLayout(header);
    auto* scroll = new QScrollArea(dialog);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(new ProfessionalWeekEditor(WorkIntervalsOwner { name, userId }));
    column->addWidget(scroll, 1);
    auto* done = makeTextButton(QStringLiteral("Fechar"), dialog);
    QObject::connect(done, &QPushButton::clicked, dialog, &AppDialog::reject);
    column->addWidget(done, 0, Qt::AlignRight);
    return dialog;
}

} // namespace

QCoro::Task<> showProfessionalScheduleDialog(QWidget* context, QString professionalName, QString professionalUserId)
{
    auto dialog = runAppDialog(
        professionalScheduleDialog(context, professionalName, professionalUserId), professionalScheduleKey);
    co_await std::move(dialog);
}

} // namespace oravela
