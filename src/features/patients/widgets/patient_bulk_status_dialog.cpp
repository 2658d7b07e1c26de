/*
 * Asks which status a group of patients should take and hands the answer back as text. The two
 * public questions differ only in the phrase naming the group; both pass it to one coroutine,
 * which builds the dialog, waits for it and turns the closing value into an optional string.
 * Nothing is changed here: applying the status is left to the caller.
 */
#include "features/patients/widgets/patient_bulk_status_dialog.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// One patient needs its own wording, as the plural form carries the number: 3 gives "os 3
// pacientes selecionados".
QString bulkStatusScope(int count)
{
    return count == 1 ? QStringLiteral("o paciente selecionado")
                      : QStringLiteral("os %1 pacientes selecionados").arg(count);
}

// The status buttons close the dialog with the status itself, "Ativo" or "Inativo", not with their
// captions. These strings are what the caller receives, so rewording a button must not touch them.
AppDialog* buildBulkStatusDialog(QWidget* context, const QString& scope)
{
    const QString title = QStringLiteral("Alterar status em massa");
    auto* dialog = new AppDialog(dialogParentFor(context));
    dialog->setObjectName(QStringLiteral("patientBulkStatusDialog"));
    dialog->setWindowTitle(title);
    dialog->setFixedWidth(int(DialogMetrics::dialogWidth(context, 440)));
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);
    column->addWidget(new AppDialogTitle(title));
    auto* text = new QLabel(QStringLiteral("A mudança vale para ") + scope
        + QStringLiteral(". Paciente inativo não aparece na lista de Pacientes."));
    text->setWordWrap(true);
    column->addWidget(text);
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* inactive = makeTextButton(QStringLiteral("Marcar como inativo"));
    QPushButton* active = makeFilledButton(QStringLiteral("Marcar como ativo"));
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->reject(); });
    QObject::connect(
        inactive, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(QStringLiteral("Inativo")); });
    QObject::connect(active, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(QStringLiteral("Ativo")); });
    column->addWidget(new DialogActions({ cancel, inactive, active }));
    return dialog;
}

// Takes the scope by value because callers pass temporaries or locals that are gone once the
// coroutine suspends.
QCoro::Task<std::optional<QString>> askBulkStatusFor(QWidget* context, QString scope)
{
    auto* dialog = buildBulkStatusDialog(context, scope);
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, patientBulkStatusDialogKey);
    // A dismissed dialog and an empty answer both become nullopt, so a returned status is never
    // empty.
    if (!answer || answer->toString().isEmpty())
        co_return std::nullopt;
    co_return answer->toString();
}

} // namespace

QCoro::Task<std::optional<QString>> askPatientBulkStatus(QWidget* context, int count)
{
    return askBulkStatusFor(context, bulkStatusScope(count));
}

QCoro::Task<std::optional<QString>> askPatientFilterBulkStatus(QWidget* context, qint64 total, bool filtered)
{
    const QString scope = filtered ? QStringLiteral("os %1 pacientes do filtro atual").arg(total)
                                   : QStringLiteral("todos os %1 pacientes da clínica").arg(total);
    return askBulkStatusFor(context, scope);
}

} // namespace oravela
