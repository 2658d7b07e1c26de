/*
 * Builds a card once, in the constructor, from a fiscal status: a title for readiness, an optional
 * message, a wrapping row of step badges, the certificate holder and a test environment notice.
 * The optional parts are added only when the status has them, so a missing one leaves no gap in
 * the column. Neither the status nor the time is kept, so the card shows how things stood when it
 * was made, and a changed status needs a new card.
 */
#include "features/fiscal/widgets/fiscal_provider_status_card.h"

#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "features/fiscal/widgets/fiscal_certificate_badge.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The one flag picks text, tone and icon together, so they cannot disagree. With `done` false and
// the provider's texts, the badge reads "Provedor pendente" in gold with the clock icon. The icon
// is painted in the tone's own text colour, to match the words beside it.
AppBadge* fiscalReadinessBadge(bool done, const QString& doneText, const QString& pendingText, QWidget* parent)
{
    const BadgeTone tone = done ? BadgeTone::success : BadgeTone::gold;
    const QString icon = done ? QStringLiteral("check_circle") : QStringLiteral("schedule");
    return new AppBadge(done ? doneText : pendingText, tone, themedIcon(icon, badgeColors(tone).text), parent);
}

} // namespace

FiscalProviderStatusCard::FiscalProviderStatusCard(const FiscalStatus& status, QWidget* parent)
    : AppSurfaceCard(parent)
{
    setObjectName(QStringLiteral("fiscalProviderStatusCard"));
    // Readiness depends on the current instant as well as on the status, so the same status may
    // give another title later. The instant comes from the clinic clock's provider.
    const bool ready = status.readyToEmit(readProvider(clinicClockProvider).currentInstant());
    const AppColorsExt& colors = appColors();
    const QColor pendingAccent = colors.gold600;
    // Made without a parent; it reaches the card through setContent(), once the column is filled.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* header = new QWidget(content);
    auto* headerLine = new QHBoxLayout(header);
    headerLine->setContentsMargins(0, 0, 0, 0);
    headerLine->setSpacing(10);
    auto* icon = new QLabel(header);
    const QString iconName = ready ? QStringLiteral("verified") : QStringLiteral("settings_suggest");
    icon->setObjectName(QStringLiteral("fiscalStatusIcon"));
    // A pixmap does not tell which icon it was drawn from, so the name is kept beside it as a
    // property.
    icon->setProperty("iconName", iconName);
    icon->setPixmap(iconPixmap(iconName, ready ? colors.success : pendingAccent, 24));
    headerLine->addWidget(icon);
    auto* title = new QLabel(
        ready ? QStringLiteral("Pronto para emitir NFS-e") : QStringLiteral("Integração fiscal em configuração"),
        header);
    title->setTextFormat(Qt::PlainText);
    title->setObjectName(QStringLiteral("fiscalStatusTitle"));
    title->setProperty("textRole", QStringLiteral("subtitle"));
    headerLine->addWidget(title, 1);
    column->addWidget(header);
    if (status.message && !status.message->isEmpty())
        column->addWidget(makeWrappedLabel(*status.message, content, "caption"));

    auto* badges = new QWidget(content);
    badges->setObjectName(QStringLiteral("fiscalStatusBadges"));
    auto* flow = new FlowLayout(badges, 8, 8);
    flow->addWidget(fiscalReadinessBadge(status.providerConfigured, QStringLiteral("Provedor configurado"),
        QStringLiteral("Provedor pendente"), badges));
    flow->addWidget(fiscalReadinessBadge(
        status.profileConfigured, QStringLiteral("Perfil salvo"), QStringLiteral("Perfil pendente"), badges));
    // The provider changes only the wording of the next badge; `empresaProvisioned` decides its
    // state for both. When false, "nacional" reads "Adesão pendente" and any other provider
    // "Empresa não criada".
    const bool nacional = status.provider == u"nacional";
    flow->addWidget(fiscalReadinessBadge(status.empresaProvisioned,
        nacional ? QStringLiteral("Emissor Nacional habilitado") : QStringLiteral("Empresa no eNotas"),
        nacional ? QStringLiteral("Adesão pendente") : QStringLiteral("Empresa não criada"), badges));
    flow->addWidget(makeFiscalCertificateBadge(status.certificate, FiscalCertificateWording::statusCard, badges));
    column->addWidget(badges);

    // The order of the tests matters: the certificate, then its name, then the text, each checked
    // before the next one reads through it.
    if (status.certificate && status.certificate->cn && !status.certificate->cn->isEmpty())
        column->addWidget(makeWrappedLabel(QStringLiteral("Titular: ") + *status.certificate->cn, content, "caption"));
    // Tested apart from `ready`, since it tells what the issued invoices are worth and not which
    // setup steps are done.
    if (status.inTestEnvironment()) {
        auto* test = new QWidget(content);
        test->setObjectName(QStringLiteral("fiscalTestEnvironment"));
        auto* line = new QHBoxLayout(test);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        auto* flask = new QLabel(test);
        flask->setPixmap(iconPixmap(u"science", pendingAccent, 18));
        line->addWidget(flask, 0, Qt::AlignTop);
        auto* text = makeWrappedLabel(
            QStringLiteral("Ambiente de teste (produção restrita): as notas emitidas agora não têm valor fiscal. "
                           "Avisamos quando a emissão valendo estiver liberada."),
            test);
        text->setStyleSheet(QStringLiteral("color: %1;").arg(pendingAccent.name()));
        line->addWidget(text, 1);
        column->addWidget(test);
    }
    setContent(content);
}

} // namespace oravela

#include "moc_fiscal_provider_status_card.cpp"
