/*
 * Asks where a new connector will be installed, has the service create it, and hands back its name
 * with the activation code. showNewConnectorDialog runs the dialog and copies created() when it is
 * accepted. In between, create() validates the name and starts makeConnector through SaveAction,
 * and the dialog closes as accepted only after that coroutine has stored its result in m_created.
 */
#include "features/device_connectors/widgets/new_connector_dialog.h"

#include "core/api/integration/integration_api.h"
#include "core/api/result_readers.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"

#include <QLineEdit>
#include <QPushButton>

namespace oravela {

NewConnectorDialog::NewConnectorDialog(QWidget* context)
    : AppFormDialog(context, QStringLiteral("Novo conector"))
    , m_name(new QLineEdit(QString::fromUtf8("Computador da recepção")))
{
    setObjectName(QStringLiteral("newConnectorDialog"));
    m_name->setObjectName(QStringLiteral("newConnectorName"));
    m_name->setPlaceholderText(QString::fromUtf8("Ex.: Sala de endoscopia, Computador da nutrição"));
    auto* frame = new AppFieldFrame(QStringLiteral("Onde ele vai ficar instalado"), m_name);
    // Spaces alone count as empty, in line with create(), which sends the trimmed text.
    frame->setValidator([this]() -> std::optional<QString> {
        if (m_name->text().trimmed().isEmpty())
            return QStringLiteral("Diga onde o conector vai ficar");
        return std::nullopt;
    });
    fields()->addFullWidthField(frame);
    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    auto* confirm = makeFilledButton(QStringLiteral("Criar"));
    confirm->setObjectName(QStringLiteral("newConnectorCreate"));
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(confirm, &QPushButton::clicked, this, &NewConnectorDialog::create);
    connect(m_name, &QLineEdit::returnPressed, this, &NewConnectorDialog::create);
    setActions({ cancel, confirm });
    m_save = new SaveAction(this, confirm, QString::fromUtf8("Não foi possível criar o conector"));
    m_save->setFailureWording(
        [](std::exception_ptr) { return QString::fromUtf8("Não foi possível criar o conector."); });
    m_save->lockWhileSaving({ cancel, m_name });
    // The suggested name is focused and selected, so typing replaces it and Enter accepts it as it
    // stands.
    m_name->setFocus();
    m_name->selectAll();
}

void NewConnectorDialog::create()
{
    // Enter in the name field lands here without passing through the button, so a running save has
    // to be checked for here too.
    if (m_save->isSaving() || !validateAndScrollToFirstError(this))
        return;
    const QString name = m_name->text().trimmed();
    QPointer<NewConnectorDialog> self(this);
    // The work gets a guarded pointer and its own copy of the name because it may outlast the
    // dialog. Closing is left to the second callback, which comes after m_created is filled.
    m_save->runInPlace([self, name] { return makeConnector(self, name); }, [this] { closeWith(true); });
}

std::shared_ptr<const bool> NewConnectorDialog::answerLost() const { return m_save->answerLost(); }

// Static, with parameters taken by value: they live in the coroutine's frame, so resuming after
// the request touches no member of a dialog that may be gone. In that case the reply is dropped.
QCoro::Task<> NewConnectorDialog::makeConnector(QPointer<NewConnectorDialog> self, QString name)
{
    QCoro::Task<QJsonObject> creating = readProvider(integrationApiProvider).createDeviceConnector(name);
    const QJsonObject reply = co_await std::move(creating);
    // Without its code the new connector cannot be installed: an empty code is never shown.
    QString code = requireTextUnder(reply, QStringLiteral("activation_code"));
    if (self)
        self->m_created = CreatedConnector { name, std::move(code) };
}

QCoro::Task<std::optional<CreatedConnector>> showNewConnectorDialog(QWidget* context, std::shared_ptr<bool> lost)
{
    auto* dialog = new NewConnectorDialog(context);
    std::optional<CreatedConnector> created;
    // Taken once it closed, before it is deleted.
    QObject::connect(dialog, &QDialog::accepted, dialog, [dialog, &created] { created = dialog->created(); });
    // The answer-lost flag is fetched while the dialog still exists; being shared, it stays
    // readable after the dialog is deleted.
    QCoro::Task<FormDialogEnd> running
        = runFormDialog(dialog, QStringLiteral("new_device_connector"), dialog->answerLost());
    const FormDialogEnd end = co_await std::move(running);
    if (lost)
        *lost = end == FormDialogEnd::unconfirmed;
    // An unconfirmed creation also yields nullopt, as there is no code to show; only `lost` tells
    // it apart from a cancelled one.
    if (end != FormDialogEnd::saved)
        co_return std::nullopt;
    co_return created;
}

} // namespace oravela

#include "moc_new_connector_dialog.cpp"
