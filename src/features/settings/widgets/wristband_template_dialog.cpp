/*
 * Asks for a name, has SaveAction run the creation, and hands the service's reply to the awaiting
 * caller. The reply and a failure flag live in shared pointers, which
 * showWristbandTemplateDialog() takes before it awaits, so it can read them without touching the
 * dialog afterwards. What it returns depends on the dialog's answer first and on these two values
 * after that.
 */
#include "features/settings/widgets/wristband_template_dialog.h"

#include "core/api/print_settings/print_settings_api.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/notices/app_notice.h"
#include "features/settings/models/wristband_templates.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace oravela {

namespace {

// The task itself returns nothing, so the reply travels through the shared object, which the
// by-value pointer keeps alive for the whole request. If the call throws, *reply is left as it
// was.
QCoro::Task<> createWristbandTemplate(const PrintSettingsApi* api, QJsonObject body, std::shared_ptr<QJsonObject> reply)
{
    auto awaitedReply = co_await api->createPrintTemplate(body);
    *reply = std::move(awaitedReply);
}

} // namespace

WristbandTemplateDialog::WristbandTemplateDialog(QWidget* context, bool first, bool thenEdit)
    : AppFormDialog(context, QStringLiteral("Novo modelo de pulseira ou etiqueta"))
    , m_first(first)
{
    setObjectName(QStringLiteral("wristbandTemplateDialog"));
    m_name = new QLineEdit(QStringLiteral("Nova etiqueta"));
    m_name->setObjectName(QStringLiteral("wristbandName"));
    // With the suggested name selected, typing replaces it.
    m_name->selectAll();
    fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Nome da pulseira *"), m_name));
    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    auto* confirm = makeFilledButton(thenEdit ? QStringLiteral("Criar e editar") : QStringLiteral("Criar"));
    confirm->setObjectName(QStringLiteral("wristbandCreate"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirm, &QPushButton::clicked, this, &WristbandTemplateDialog::create);
    connect(m_name, &QLineEdit::returnPressed, this, &WristbandTemplateDialog::create);
    setActions({ cancel, confirm });
    m_saveAction = new SaveAction(this, confirm, QStringLiteral("Erro ao criar pulseira"));
    m_saveAction->setFailureNoticeType(AppNoticeType::info);
    m_saveAction->lockWhileSaving({ cancel, m_name });
    // Nothing here lowers the flag again. A later success is unaffected, because the flag is read
    // only when the dialog ends without an answer.
    connect(m_saveAction, &SaveAction::failed, this, [failed = m_failed] { *failed = true; });
    // Focus waits for the next turn of the event loop; with m_name as context, the call is dropped
    // if the field is destroyed first.
    QTimer::singleShot(0, m_name, [name = m_name] { name->setFocus(Qt::OtherFocusReason); });
}

WristbandTemplateDialog::~WristbandTemplateDialog() = default;

void WristbandTemplateDialog::create()
{
    if (const std::optional<QString> error = wristbandNameRequiredError(m_name->text())) {
        AppNotice::show(this, *error);
        return;
    }
    const PrintSettingsApi* api = &readProvider(printSettingsApiProvider);
    const QJsonObject body = newWristbandTemplateBody(m_name->text(), m_first);
    std::shared_ptr<QJsonObject> reply = m_reply;
    // The lambda copies the API pointer, the body and the shared reply rather than `this`, so the
    // request does not reach into the dialog.
    m_saveAction->run([api, body, reply] { return createWristbandTemplate(api, body, reply); });
}

QCoro::Task<std::optional<QJsonObject>> showWristbandTemplateDialog(QWidget* context, bool first, bool thenEdit)
{
    auto* dialog = new WristbandTemplateDialog(context, first, thenEdit);
    const std::shared_ptr<QJsonObject> reply = dialog->savedReply();
    const std::shared_ptr<bool> failed = dialog->triedAndFailed();
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, WristbandTemplateDialog::dialogKey);
    // Without an answer the flag decides: an empty object tells the caller to read the list again,
    // while nullopt means nothing was tried that could have left a template behind.
    if (!answer)
        co_return *failed ? std::optional<QJsonObject>(QJsonObject()) : std::nullopt;
    if (answer->typeId() == QMetaType::QJsonObject)
        co_return answer->toJsonObject();
    // An answer of another type still means the dialog was accepted, so the reply stored by the
    // request is used.
    co_return *reply;
}

} // namespace oravela

#include "moc_wristband_template_dialog.cpp"
