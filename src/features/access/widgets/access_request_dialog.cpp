/*
 * Asks one of the given approvers for access to a module, or for a release when the module key is
 * accessReleaseModuleKey. The constructor chooses between two layouts by whether there are
 * approvers, and only the form layout creates the fields and m_save. send() reads those fields and
 * runs the request through m_save, which also locks the inputs meanwhile. Without approvers the
 * dialog only explains what to do, and may close with openManagement as its answer.
 */
#include "features/access/widgets/access_request_dialog.h"

#include "core/api/access_profile/access_profile_api.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/text_area_lines.h"
#include "core/widgets/select/app_select_field.h"
#include "features/access/models/access_request_options.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <utility>

namespace oravela {

namespace {

constexpr int accessRequestMessageLimit = 500;

// The missing approver is tested first, so an empty list gives the plain title even for a release.
QString accessRequestTitle(const QString& moduleKey, const QString& moduleLabel, bool hasApprovers)
{
    if (!hasApprovers)
        return QStringLiteral("Solicitar acesso");
    return moduleKey == accessReleaseModuleKey ? QStringLiteral("Pedir liberação")
                                               : QStringLiteral("Solicitar acesso a ") + moduleLabel;
}

QList<AppSelectOption> accessRequestChoices(const AccessRequestOptions& options)
{
    QList<AppSelectOption> choices;
    for (const auto& [key, label] : options)
        choices.append(AppSelectOption { key, label });
    return choices;
}

} // namespace

// The base class is initialised before the members, so the title is made from moduleKey and
// moduleLabel before they are moved from.
AccessRequestDialog::AccessRequestDialog(
    QWidget* context, QString moduleKey, QString moduleLabel, JsonList approvers, bool canManage)
    : AppFormDialog(context, accessRequestTitle(moduleKey, moduleLabel, !approvers.isEmpty()))
    , m_moduleKey(std::move(moduleKey))
    , m_moduleLabel(std::move(moduleLabel))
{
    setObjectName(QStringLiteral("accessRequestDialog"));
    if (approvers.isEmpty())
        buildEmpty(canManage);
    else
        buildForm(approvers);
}

// Leaves the field pointers and m_save null, which send() relies on. A manager gets "Fechar" as
// the lesser text button beside a filled "Abrir Gestão de acesso"; for others "Fechar" is the
// single, filled button.
void AccessRequestDialog::buildEmpty(bool canManage)
{
    const QString text = canManage
        ? QStringLiteral("Você mesmo gerencia os acessos desta clínica: pode liberar ") + m_moduleLabel
            + QStringLiteral(" em Gestão de acesso, sem pedir a ninguém.")
        : QStringLiteral("Nenhum colaborador com gestão de equipe foi encontrado para aprovar sua solicitação. "
                         "Fale com o responsável pela clínica.");
    auto* label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("accessRequestNoApprover"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    fields()->addFullWidthField(label);
    QPushButton* close
        = canManage ? makeTextButton(QStringLiteral("Fechar"), this) : makeFilledButton(QStringLiteral("Fechar"), this);
    connect(close, &QPushButton::clicked, this, &AccessRequestDialog::reject);
    QList<QPushButton*> buttons { close };
    if (canManage) {
        QPushButton* manage = makeFilledButton(QStringLiteral("Abrir Gestão de acesso"), this);
        connect(manage, &QPushButton::clicked, this, [this] { closeWith(openManagement); });
        buttons.append(manage);
    }
    setActions(buttons);
}

// Needs at least one approver, since the first is preselected; the constructor calls it only with
// a non-empty list.
void AccessRequestDialog::buildForm(const JsonList& approvers)
{
    const bool release = m_moduleKey == accessReleaseModuleKey;
    m_approver = new AppSelectField(QStringLiteral("Solicitar para"), this);
    QList<AppSelectOption> people;
    for (const QJsonObject& approver : approvers) {
        // The id is kept as a variant, and send() turns it into a 64-bit number.
        AppSelectOption option { approver.value(u"id").toVariant(),
            readText(approver, u"name", QStringLiteral("Colaborador")) };
        option.avatarUrl = readText(approver, u"avatar_url");
        option.showAvatar = true;
        people.append(option);
    }
    m_approver->setOptions(people);
    m_approver->setValue(people.first().value);
    fields()->addField(m_approver);
    m_level = new AppSelectField(QStringLiteral("Nível de acesso"), this);
    m_level->setOptions(accessRequestChoices(accessLevelOptions()));
    // A release still has a level field, hidden and left out of the layout, so its request carries
    // "ver". Hiding matters because the field is already a child of the dialog and would otherwise
    // show outside the layout.
    m_level->setValue(QStringLiteral("ver"));
    m_level->setVisible(!release);
    if (!release)
        fields()->addField(m_level);
    m_duration = new AppSelectField(QStringLiteral("Por quanto tempo"), this);
    m_duration->setOptions(accessRequestChoices(accessDurationOptionsFor(m_moduleKey)));
    m_duration->setValue(release ? QStringLiteral("hour") : QStringLiteral("day"));
    fields()->addField(m_duration);
    m_message = new QPlainTextEdit(this);
    m_message->setObjectName(QStringLiteral("accessRequestMessage"));
    m_message->setPlaceholderText(release ? QStringLiteral("Ex.: vou terminar as evoluções de hoje")
                                          : QStringLiteral("Explique por que precisa deste acesso"));
    keepTextAreaLines(m_message, 2, 2);
    connect(m_message, &QPlainTextEdit::textChanged, this, [this] {
        // The limit counts UTF-16 units. Pasting 520 into an empty field keeps the first 500.
        if (m_message->toPlainText().size() > accessRequestMessageLimit) {
            // setPlainText() emits textChanged itself; blocking the signal keeps this handler from
            // being entered again.
            const QSignalBlocker quiet(m_message);
            m_message->setPlainText(m_message->toPlainText().left(accessRequestMessageLimit));
            // Replacing the text puts the cursor back at the start, so it is moved to the end,
            // where typing can go on.
            m_message->moveCursor(QTextCursor::End);
        }
    });
    fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Mensagem (opcional)"), m_message, this));
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"), this);
    connect(cancel, &QPushButton::clicked, this, &AccessRequestDialog::reject);
    QPushButton* submit = makeFilledButton(QStringLiteral("Enviar solicitação"), this);
    submit->setObjectName(QStringLiteral("accessRequestSend"));
    m_save = new SaveAction(this, submit, QStringLiteral("Não foi possível enviar a solicitação"));
    m_save->setFailureWording(
        [](std::exception_ptr) { return QStringLiteral("Não foi possível enviar a solicitação."); });
    m_save->lockWhileSaving({ cancel, m_approver, m_level, m_duration, m_message });
    connect(submit, &QPushButton::clicked, this, &AccessRequestDialog::send);
    setActions({ cancel, submit });
}

// Public, so it can be called on either layout: without approvers m_save is null, and testing it
// first keeps the null m_approver from being read.
void AccessRequestDialog::send()
{
    if (!m_save || m_approver->value().isNull())
        return;
    const qint64 approverId = m_approver->value().toLongLong();
    // The exchange stores the new approver and compares the previous one in a single step. Sending
    // to 7, again to 7, then to 9 starts a new action the first time, as nothing was stored yet,
    // not the second time, and again for 9.
    if (std::exchange(m_sentApprover, approverId) != approverId)
        m_save->startNewAction();
    const QString level = m_level->value().isNull() ? QStringLiteral("ver") : m_level->value().toString();
    const QString duration = m_duration->value().isNull() ? QStringLiteral("day") : m_duration->value().toString();
    const QString message = m_message->toPlainText().trimmed();
    const QString moduleKey = m_moduleKey;
    // The values are copied into the lambda, so the request is made from what the fields held when
    // it was sent.
    m_save->run([moduleKey, approverId, level, duration, message]() -> QCoro::Task<> {
        return readProvider(accessProfileApiProvider).requestAccess(moduleKey, approverId, level, duration, message);
    });
}

} // namespace oravela

#include "moc_access_request_dialog.cpp"
