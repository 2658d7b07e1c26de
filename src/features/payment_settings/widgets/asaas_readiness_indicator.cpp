/*
 * Draws the account's review state once, in the constructor, from the readiness JSON: a badge row
 * with a button for the documents, the service's message and, in three of the states, a checklist.
 * The JSON is not kept and nothing here updates the widget, so a changed state needs a new one.
 * The account's state and the status of a document are separate vocabularies, each with its own
 * mapping and its own fallback for an unknown value. The button only emits a signal; opening the
 * documents is left to whoever connects to it.
 */
#include "features/payment_settings/widgets/asaas_readiness_indicator.h"

#include "core/json/json_read.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/payment_settings/widgets/payment_settings_parts.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The match is exact, so an empty or unknown state takes the neutral look at the end instead of
// passing for one of the known states.
std::pair<BadgeTone, QString> readinessLook(const QString& state)
{
    if (state == u"approved")
        return { BadgeTone::success, QStringLiteral("check_circle") };
    if (state == u"action_required")
        return { BadgeTone::gold, QStringLiteral("upload_file") };
    if (state == u"rejected")
        return { BadgeTone::danger, QStringLiteral("error") };
    if (state == u"pending")
        return { BadgeTone::info, QStringLiteral("schedule") };
    return { BadgeTone::neutral, QStringLiteral("sync_problem") };
}

// The look is fixed when the row is built: done picks the icon and its colour together. The icon
// is aligned to the top so that it stays by the first line if the text takes several.
QWidget* readinessStep(const QString& text, bool done, QWidget* parent)
{
    auto* step = new QWidget(parent);
    step->setObjectName(QStringLiteral("readinessStep"));
    step->setProperty("done", done);
    auto* row = new QHBoxLayout(step);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(paymentIcon(done ? QStringLiteral("check_circle") : QStringLiteral("radio_button_unchecked"),
                       done ? appColors().success : appColors().inkMuted, 16, step),
        0, Qt::AlignTop);
    row->addWidget(mutedPaymentText(text, 12, step), 1);
    return step;
}

} // namespace

// An unknown or empty status reads as under review. documentStatusTone tests the same values and
// must change along with this, or the words and the colour would disagree.
QString documentStatusLabel(const QString& status)
{
    if (status == u"approved")
        return QStringLiteral("Aprovado");
    if (status == u"rejected")
        return QStringLiteral("Recusado");
    if (status == u"not_sent")
        return QStringLiteral("Não enviado");
    if (status == u"ignored")
        return QStringLiteral("Dispensado");
    return QStringLiteral("Em análise");
}

BadgeTone documentStatusTone(const QString& status)
{
    if (status == u"approved")
        return BadgeTone::success;
    if (status == u"rejected")
        return BadgeTone::danger;
    if (status == u"not_sent")
        return BadgeTone::gold;
    if (status == u"ignored")
        return BadgeTone::neutral;
    return BadgeTone::info;
}

AsaasReadinessIndicator::AsaasReadinessIndicator(const QJsonObject& readiness, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("asaasReadinessIndicator"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 6, 0, 0);
    column->setSpacing(6);
    auto* top = new QWidget(this);
    auto* flow = new FlowLayout(top, 8, 6);
    const QString state = readText(readiness, u"state");
    const auto [tone, icon] = readinessLook(state);
    const QString label = readText(readiness, u"label");
    flow->addWidget(new StatusBadge(label.isEmpty() ? QStringLiteral("Status indisponível") : label, tone,
        themedIcon(icon, badgeColors(tone).text), top));
    // This list serves the checklist below; the button's test reads the raw array instead.
    const JsonList groups = readList(readiness, u"documents");
    // Offered for whatever the list holds: the dialog tells when none of it is a document to send.
    if (!readiness.value(u"documents").toArray().isEmpty()) {
        auto* manage = makeTextButton(QStringLiteral("Gerenciar documentos"), top);
        manage->setIcon(themedIcon(u"folder", appColors().ink));
        connect(manage, &QPushButton::clicked, this, &AsaasReadinessIndicator::manageRequested);
        flow->addWidget(manage);
    }
    column->addWidget(top);
    const QString message = readText(readiness, u"message").trimmed();
    if (!message.isEmpty())
        column->addWidget(mutedPaymentText(message, 12, this));
    // An approved, empty or unknown state ends here, with the badge and the message alone.
    if (state != u"pending" && state != u"action_required" && state != u"rejected")
        return;
    auto* heading = new QLabel(QStringLiteral("Para começar a receber"), this);
    heading->setProperty("textRole", QStringLiteral("caption"));
    column->addWidget(heading);
    // One group not sent or rejected leaves the step open: approved with pending gives true,
    // approved with rejected gives false. With no groups none_of is true, so the step shows as
    // done.
    const bool documentsSent = std::none_of(groups.cbegin(), groups.cend(), [](const QJsonObject& group) {
        const QString status = readText(group, u"status");
        return status == u"not_sent" || status == u"rejected";
    });
    column->addWidget(readinessStep(QStringLiteral("Conta aberta."), true, this));
    column->addWidget(
        readinessStep(QStringLiteral("Enviar identidade e selfie do titular, pelo Asaas — o acesso chegou "
                                     "no e-mail e no SMS de quem abriu a conta."),
            documentsSent, this));
    // Never ticked, since an approved account has already returned above.
    column->addWidget(
        readinessStep(QStringLiteral("Análise do Asaas: até 48h. Avisamos por e-mail ao aprovar."), false, this));
    auto* note = mutedPaymentText(
        QStringLiteral("Durante a análise a conta já cobra o paciente e transfere o saldo."), 12, this);
    // font() gives a copy's worth of settings, so the change shows only once it is set back.
    QFont italic = note->font();
    italic.setItalic(true);
    note->setFont(italic);
    column->addWidget(note);
}

} // namespace oravela

#include "moc_asaas_readiness_indicator.cpp"
