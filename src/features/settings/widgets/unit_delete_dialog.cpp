/*
 * Asks for the unit's name and, once it matches, deletes the unit through the API and refreshes
 * the signed-in user. The name check gates the button on each text change and is made again in
 * remove(), before anything is sent. The service's reply goes into a shared object that the opener
 * also holds, so runUnitDialog can still tell how things ended after the dialog is left.
 */
#include "features/settings/widgets/unit_delete_dialog.h"

#include "core/api/unit/unit_api.h"
#include "core/auth/auth_notifier.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "features/settings/models/unit_rules.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace oravela {

namespace {

// Both parameters are taken by value: a coroutine outlives the call that starts it, so its frame
// must own the task and a share of the reply.
QCoro::Task<> deleteUnitAndRefresh(QCoro::Task<QJsonObject> removal, std::shared_ptr<QJsonObject> reply)
{
    auto awaitedReply = co_await std::move(removal);
    *reply = std::move(awaitedReply);
    // The reply is stored before this step on purpose: if the refresh throws, the filled reply
    // still shows that the deletion went through.
    co_await readProvider(authProvider).refreshUser();
}

} // namespace

UnitDeleteDialog::UnitDeleteDialog(QWidget* context, QJsonObject unit)
    : AppFormDialog(context, QStringLiteral("Excluir ") + unitNameOf(unit), Sizing { .requestedWidth = 520 })
    , m_unit(std::move(unit))
    , m_name(unitNameOf(m_unit))
{
    setObjectName(QStringLiteral("unitDeleteDialog"));
    auto* warning = new QLabel(QStringLiteral(
        "A clínica sai da conta junto com as salas, os horários e o estoque montado nela. Não dá para desfazer. "
        "Clínica que já tem agendamento, paciente, lançamento ou movimentação não é excluída: para ela, use "
        "Inativar no Editar."));
    warning->setWordWrap(true);
    fields()->addFullWidthField(warning);
    m_confirmation = new QLineEdit;
    m_confirmation->setObjectName(QStringLiteral("unitDeleteConfirmation"));
    m_confirmation->setPlaceholderText(m_name);
    fields()->addFullWidthField(
        new AppFieldFrame(QStringLiteral("Digite o nome da clínica para confirmar"), m_confirmation));

    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    m_deleteButton = makeFilledButton(QStringLiteral("Excluir clínica"));
    m_deleteButton->setProperty("variant", QStringLiteral("danger"));
    m_deleteButton->setObjectName(QStringLiteral("unitDeleteConfirm"));
    m_deleteButton->setEnabled(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_deleteButton, &QPushButton::clicked, this, &UnitDeleteDialog::remove);
    connect(m_confirmation, &QLineEdit::textChanged, this, [this](const QString& text) {
        // While a deletion runs the button's state belongs to m_saveAction, so typing must not
        // enable it again. m_saveAction is created further down; nothing changes the text before
        // then, so it is set by the time this runs.
        if (!m_saveAction->isSaving())
            m_deleteButton->setEnabled(unitDeleteNameMatches(text, m_name));
    });
    setActions({ cancel, m_deleteButton });
    const QString failureContext = QStringLiteral("Erro ao excluir a clínica");
    m_saveAction = new SaveAction(this, m_deleteButton, failureContext);
    m_saveAction->setFailureNoticeType(AppNoticeType::info);
    m_saveAction->setFailureWording(
        [failureContext](std::exception_ptr error) { return unitFailureText(failureContext, error); });
    m_saveAction->lockWhileSaving({ cancel, m_confirmation });
    // Focus is asked for on the next turn of the event loop, after the constructor has finished;
    // with m_confirmation as context, the call is dropped if the field is gone by then.
    QTimer::singleShot(0, m_confirmation, [edit = m_confirmation] { edit->setFocus(Qt::OtherFocusReason); });
}

UnitDeleteDialog::~UnitDeleteDialog() = default;

void UnitDeleteDialog::remove()
{
    const QString typed = m_confirmation->text().trimmed();
    if (!unitDeleteNameMatches(typed, m_name))
        return;
    const UnitApi& units = readProvider(unitApiProvider);
    const QString id = unitIdOf(m_unit);
    std::shared_ptr<QJsonObject> reply = m_reply;
    // The trimmed text the user typed is sent, not m_name, along with the id. The lambda holds its
    // own copies and its own share of the reply, so it does not reach back into the dialog.
    m_saveAction->run([&units, id, typed, reply] { return deleteUnitAndRefresh(units.deleteUnit(id, typed), reply); });
}

std::shared_ptr<const bool> UnitDeleteDialog::answerLost() const { return m_saveAction->answerLost(); }

QCoro::Task<UnitFormEnd> showUnitDeleteDialog(QWidget* context, QJsonObject unit)
{
    // The shared reply and lost flag are taken here, while the dialog surely exists; runUnitDialog
    // reads them after it has been left.
    auto* dialog = new UnitDeleteDialog(context, std::move(unit));
    return runUnitDialog(dialog, UnitDeleteDialog::dialogKey, dialog->savedReply(), dialog->answerLost());
}

} // namespace oravela

#include "moc_unit_delete_dialog.cpp"
