/*
 * Builds the dialog that answers one access request and sends the answer. The constructor reads
 * the request once to choose the wording, the offered levels and durations and their starting
 * values, then ties each of the two buttons to a save action of its own. Both buttons end in
 * decide(), which reads the request and the selects again and hands the matching save action a
 * call to the access profile service. A request whose module key is accessReleaseModuleKey is a
 * release: it is answered with a duration only.
 */
#include "features/access/widgets/access_decision_dialog.h"

#include "core/api/access_profile/access_profile_api.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/select/app_select_field.h"
#include "features/access/models/access_request_options.h"
#include "features/access/models/access_request_rows.h"

#include <QLabel>
#include <QPushButton>

namespace oravela {

namespace {

QList<AppSelectOption> accessDecisionChoices(const AccessRequestOptions& options)
{
    QList<AppSelectOption> choices;
    for (const auto& [key, label] : options)
        choices.append(AppSelectOption { key, label });
    return choices;
}

// The asked key when it is one of the choices, else the default: a key the select cannot show is never sent.
QString accessDecisionStart(const AccessRequestOptions& options, const QString& asked, const QString& fallback)
{
    const bool offered
        = std::any_of(options.begin(), options.end(), [&asked](const auto& option) { return option.first == asked; });
    return offered ? asked : fallback;
}

// Each button has its own SaveAction, so a denial and a grant run and fail separately. The wording
// callback ignores the exception, so both answers report a failure with the same sentence.
SaveAction* accessDecisionSave(AccessDecisionDialog* dialog, QPushButton* button)
{
    auto* save = new SaveAction(dialog, button, QStringLiteral("Não foi possível responder a solicitação"));
    save->setFailureWording(
        [](std::exception_ptr) { return QStringLiteral("Não foi possível responder a solicitação."); });
    return save;
}

} // namespace

// The title is built from request before the next initializer moves it into m_request; the base
// class is always initialized first, so the name is still there to read.
AccessDecisionDialog::AccessDecisionDialog(QWidget* context, QJsonObject request)
    : AppFormDialog(context, QStringLiteral("Responder a ") + accessRequesterName(request))
    , m_request(std::move(request))
    , m_level(new AppSelectField(QStringLiteral("Nível concedido"), this))
    , m_duration(new AppSelectField(QStringLiteral("Duração"), this))
{
    setObjectName(QStringLiteral("accessDecisionDialog"));
    const QString moduleKey = readText(m_request, u"module_key");
    const bool release = moduleKey == accessReleaseModuleKey;
    auto* about = new QLabel(release
            ? QStringLiteral("Libera o uso do sistema fora do horário ou do computador permitido pelo tempo "
                             "escolhido. Para mudar de vez, edite o horário na ficha do membro.")
            : QStringLiteral("Acesso a ") + readText(m_request, u"module_label")
                + QStringLiteral(". Você pode conceder mais ou menos do que foi pedido."),
        this);
    // The module label comes from the request. Without this, QLabel guesses the format and could
    // render markup found in that label.
    about->setTextFormat(Qt::PlainText);
    about->setWordWrap(true);
    fields()->addFullWidthField(about);
    m_level->setOptions(accessDecisionChoices(accessLevelOptions()));
    // Example: a requested level that accessLevelOptions() does not hold starts the select at
    // "ver", and so does a request without a level.
    m_level->setValue(
        accessDecisionStart(accessLevelOptions(), readText(m_request, u"requested_level"), QStringLiteral("ver")));
    // In a release the level field still exists as a hidden child but takes no place in the grid,
    // so decide() and the locks below can use m_level without a null check.
    m_level->setVisible(!release);
    if (!release)
        fields()->addField(m_level);
    // The durations depend on the module, so the starting value must be checked against this same
    // list and not a general one.
    const AccessRequestOptions durations = accessDurationOptionsFor(moduleKey);
    m_duration->setOptions(accessDecisionChoices(durations));
    m_duration->setValue(
        accessDecisionStart(durations, readText(m_request, u"requested_duration"), QStringLiteral("day")));
    fields()->addField(m_duration);
    QPushButton* deny = makeOutlinedButton(QStringLiteral("Negar"), this);
    QPushButton* approve = makeFilledButton(QStringLiteral("Liberar acesso"), this);
    approve->setObjectName(QStringLiteral("accessDecisionApprove"));
    m_deny = accessDecisionSave(this, deny);
    m_approve = accessDecisionSave(this, approve);
    // Each action locks the other button and both fields while it runs, so a second, opposite
    // answer cannot be started and the values cannot change under the first.
    m_deny->lockWhileSaving({ approve, m_level, m_duration });
    m_approve->lockWhileSaving({ deny, m_level, m_duration });
    connect(deny, &QPushButton::clicked, this, [this] { decide(false); });
    connect(approve, &QPushButton::clicked, this, [this] { decide(true); });
    setActions({ deny, approve });
}

// The returned function captures the two shared flags and not the dialog, which is why it can
// still be called once the dialog is destroyed. The flags are read at call time, so it reports the
// state at that moment.
std::function<bool()> AccessDecisionDialog::answerLost() const
{
    return [deny = m_deny->answerLost(), approve = m_approve->answerLost()] { return *deny || *approve; };
}

void AccessDecisionDialog::decide(bool approve)
{
    const QString id = readText(m_request, u"id");
    if (!approve) {
        // A denial carries neither level nor duration. The last argument is the result the dialog
        // closes with: false here, true for the grant below.
        m_deny->run([id]() { return readProvider(accessProfileApiProvider).decideAccessRequest(id, false); }, false);
        return;
    }
    // A release keeps the level it was asked with: its level field is not shown.
    const bool release = readText(m_request, u"module_key") == accessReleaseModuleKey;
    // A select with nothing chosen yields a null value; the same defaults as in the constructor
    // then apply, "ver" here and "day" for the duration.
    const QString chosen = m_level->value().isNull() ? QStringLiteral("ver") : m_level->value().toString();
    const QString level = release ? readText(m_request, u"requested_level", QStringLiteral("ver")) : chosen;
    const QString duration = m_duration->value().isNull() ? QStringLiteral("day") : m_duration->value().toString();
    const std::optional<QString> grantedLevel = level;
    const std::optional<QString> grantedDuration = duration;
    // The callback holds copies of the strings and never touches the dialog or its fields.
    m_approve->run(
        [id, grantedLevel, grantedDuration]() {
            return readProvider(accessProfileApiProvider).decideAccessRequest(id, true, grantedLevel, grantedDuration);
        },
        true);
}

} // namespace oravela

#include "moc_access_decision_dialog.cpp"
