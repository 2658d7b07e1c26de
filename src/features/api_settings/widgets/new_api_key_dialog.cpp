/*
 * Asks for a name, has the service create an access key for it, and returns the key together with
 * how the dialog ended. create starts the save, makeKey puts the answer into the dialog, and the
 * accepted handler in showNewApiKeyDialog copies it to the caller's result.
 */
#include "features/api_settings/widgets/new_api_key_dialog.h"

#include "core/api/integration/integration_api.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace oravela {

NewApiKeyDialog::NewApiKeyDialog(QWidget* context)
    : AppFormDialog(context, QStringLiteral("Nova chave de acesso"))
    , m_name(new QLineEdit)
{
    setObjectName(QStringLiteral("newApiKeyDialog"));
    m_name->setObjectName(QStringLiteral("newApiKeyName"));
    m_name->setPlaceholderText(QString::fromUtf8("Ex.: CRM da clínica"));
    fields()->addFullWidthField(new AppFieldFrame(QString::fromUtf8("Para qual sistema é esta chave"), m_name));
    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    auto* generate = makeFilledButton(QStringLiteral("Gerar chave"));
    generate->setObjectName(QStringLiteral("newApiKeyGenerate"));
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(generate, &QPushButton::clicked, this, &NewApiKeyDialog::create);
    connect(m_name, &QLineEdit::returnPressed, this, &NewApiKeyDialog::create);
    setActions({ cancel, generate });
    m_save = new SaveAction(this, generate, QStringLiteral("Erro ao criar chave"));
    m_save->setFailureNoticeType(AppNoticeType::info);
    m_save->lockWhileSaving({ cancel, m_name });
    m_name->setFocus();
}

// Shared ownership lets the flag be read even after the dialog has been deleted.
std::shared_ptr<const bool> NewApiKeyDialog::answerLost() const { return m_save->answerLost(); }

void NewApiKeyDialog::create()
{
    if (m_save->isSaving())
        return;
    const QString name = m_name->text().trimmed();
    // A blank name sends nothing and shows no notice; the focus just returns to the field. This
    // also guarantees that a created key has a non-empty name, which showNewApiKeyDialog relies
    // on.
    if (name.isEmpty()) {
        m_name->setFocus();
        return;
    }
    QPointer<NewApiKeyDialog> self(this);
    m_save->runInPlace([self, name] { return makeKey(self, name); }, [this] { closeWith(true); });
}

QCoro::Task<> NewApiKeyDialog::makeKey(QPointer<NewApiKeyDialog> self, QString name)
{
    QCoro::Task<QJsonObject> creating = readProvider(integrationApiProvider).createApiKey(name);
    const QJsonObject reply = co_await std::move(creating);
    // The name is set even when the answer has no plain_key, in which case plainKey is empty.
    if (self)
        self->m_created = CreatedApiKey { name, reply.value(u"plain_key").toString() };
}

QCoro::Task<NewApiKeyEnd> showNewApiKeyDialog(QWidget* context)
{
    auto* dialog = new NewApiKeyDialog(context);
    NewApiKeyEnd ended;
    // The key is taken from the dialog once it closed, before it is deleted.
    QObject::connect(dialog, &QDialog::accepted, dialog, [dialog, &ended] { ended.key = dialog->created(); });
    QCoro::Task<FormDialogEnd> running = runFormDialog(dialog, "new_api_key", dialog->answerLost());
    const FormDialogEnd end = co_await std::move(running);
    // An empty name means no key was copied out, so an end of saved is then reported as left. The
    // test uses the name rather than plainKey, because a key can be made while the answer lacks
    // its text. Other ends pass through unchanged.
    ended.end = end == FormDialogEnd::saved && ended.key.name.isEmpty() ? FormDialogEnd::left : end;
    co_return ended;
}

} // namespace oravela

#include "moc_new_api_key_dialog.cpp"
