/*
 * Builds the dialog with one professional's hours and waits until it is closed. The hours widget
 * gets the user id, while the name serves the title alone. The caller gets no answer back, and
 * both ways of closing set up here reject the dialog.
 */
#include "features/agenda_settings/professional_schedule_dialog.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "features/agenda_settings/widgets/professional_schedule_days.h"

#include <QPushButton>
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
    dialog->resize(int(DialogMetrics::dialogWidth(context, 420)), 620);
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 20);
    auto* heading = new AppDialogTitle(title, dialog);
    heading->setObjectName(QStringLiteral("professionalScheduleTitle"));
    // The heading is created as a child of the dialog, so the captured pointer is good for as long
    // as the heading exists.
    heading->setCloseAction([dialog] { dialog->reject(); });
    column->addWidget(heading);
    // Stretch 1 gives the days the height that heading and button leave over.
    column->addWidget(new ProfessionalScheduleDays(userId, dialog), 1);
    auto* done = makeTextButton(QStringLiteral("Fechar"), dialog);
    QObject::connect(done, &QPushButton::clicked, dialog, &AppDialog::reject);
    column->addWidget(done, 0, Qt::AlignRight);
    return dialog;
}

} // namespace

// The texts are taken by value because a coroutine's reference parameters could dangle once it is
// suspended.
QCoro::Task<> showProfessionalScheduleDialog(QWidget* context, QString professionalName, QString professionalUserId)
{
    auto dialog = runAppDialog(
        professionalScheduleDialog(context, professionalName, professionalUserId), professionalScheduleKey);
    co_await std::move(dialog);
}

} // namespace oravela
