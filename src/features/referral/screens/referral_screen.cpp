/*
 * Shows the referral programme page and keeps it in step with one loaded record. The constructor
 * builds all widgets first and then starts the load, because redraw writes to them without
 * checking for null. Every later load, from the refresh button, the page's own refresh or a retry,
 * takes the same path: the result goes into m_state and redraw copies that state to the widgets.
 * The code and the link are derived from m_state on each call, so what is copied or sent matches
 * the record held at that moment.
 */
#include "features/referral/screens/referral_screen.h"

#include "core/api/network/network_api.h"
#include "core/api/request_owner.h"
#include "core/async/load_into.h"
#include "core/config/build_config.h"
#include "core/desktop/service_link.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/data/kpi_card.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/referral/models/referral_links.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

ReferralScreen::ReferralScreen(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("referralScreen"));
    build();
    load();
}

void ReferralScreen::build()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    layout->addWidget(m_scaffold);
    auto* header = new PageHeader(QStringLiteral("Indicações"));
    header->setSubtitle(QStringLiteral("Programa de indicações: indique outras clínicas e ganhe recompensas."));
    m_active = new AppBadge(QStringLiteral("Ativo"), BadgeTone::success);
    m_refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"));
    connect(m_refresh, &AppIconButton::clicked, this, &ReferralScreen::load);
    // The badge and the button are kept as members because redraw changes them on each change of
    // state.
    header->setActions({ m_active, m_refresh });
    m_scaffold->setHeader(header);
    m_scaffold->setScrollable(true);
    m_scaffold->setContent(buildContent());
    // The coroutine ends as soon as the load has been started and doesn't wait for the reply.
    // Progress and outcome reach the page through redraw.
    m_scaffold->setOnRefresh([this]() -> QCoro::Task<> {
        load();
        co_return;
    });
    connect(m_scaffold, &PageScaffold::retryRequested, this, &ReferralScreen::load);
}

// Must run before the first redraw, since it creates the two counters and, through linkCard, both
// value labels. The counters start at "0" until a record arrives.
QWidget* ReferralScreen::buildContent()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* stats = new QHBoxLayout;
    stats->setSpacing(12);
    m_signups = new KpiCard(QStringLiteral("Cadastros"), QStringLiteral("0"), AppIconKind::personAdd, content);
    m_signups->setIconName(QStringLiteral("how_to_reg"));
    m_conversions = new KpiCard(QStringLiteral("Conversões"), QStringLiteral("0"), AppIconKind::check, content);
    m_conversions->setIconName(QStringLiteral("check_circle"));
    const QColor accent = appColors().gold600;
    m_conversions->setLook({ accent, withOpacity(accent, 0.12), {}, {} });
    stats->addWidget(m_signups);
    stats->addWidget(m_conversions);
    column->addLayout(stats);
    // The label member is passed by reference and filled in by linkCard, while the last argument
    // is the method its copy button calls.
    column->addWidget(linkCard(QStringLiteral("Código de indicação"), m_code, &ReferralScreen::copyCode));
    column->addWidget(linkCard(QStringLiteral("Link de indicação"), m_link, &ReferralScreen::copyLink));
    QPushButton* whatsApp = makeFilledButton(QStringLiteral("Enviar pelo WhatsApp"), content);
    whatsApp->setIcon(themedIcon(u"send", Qt::white));
    connect(whatsApp, &QPushButton::clicked, this, &ReferralScreen::sendByWhatsApp);
    column->addWidget(whatsApp, 0, Qt::AlignLeft);
    column->addWidget(howItWorks());
    column->addStretch(1);
    return content;
}

// Makes a card with a caption, an empty value label and a copy button. The label is handed back
// through value, so the caller's pointer is set only once this returns. The fixed-width font keeps
// similar characters in a code easier to tell apart.
QWidget* ReferralScreen::linkCard(const QString& title, QLabel*& value, void (ReferralScreen::*copy)())
{
    auto* card = new AppSurfaceCard;
    card->setPadding(QMargins(16, 12, 16, 12));
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    texts->addWidget(makeWrappedLabel(title, content, "caption"));
    value = makeWrappedLabel(QString(), content);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setWeight(QFont::DemiBold);
    value->setFont(mono);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    texts->addWidget(value);
    row->addLayout(texts, 1);
    auto* button = new AppIconButton(AppIconKind::copy, QStringLiteral("Copiar"), content);
    connect(button, &AppIconButton::clicked, this, copy);
    row->addWidget(button, 0, Qt::AlignVCenter);
    card->setContent(content);
    return card;
}

QWidget* ReferralScreen::howItWorks()
{
    auto* card = new AppSurfaceCard;
    card->setPadding(QMargins(16, 16, 16, 16));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    auto* icon = new QLabel(content);
    icon->setObjectName(QStringLiteral("referralHowItWorksIcon"));
    icon->setPixmap(iconPixmap(u"info", currentAccent().primary, 20));
    heading->addWidget(icon, 0, Qt::AlignVCenter);
    heading->addWidget(makeWrappedLabel(QStringLiteral("Como funciona"), content, "title"), 1);
    column->addLayout(heading);
    const QString steps[] = {
        QStringLiteral("Compartilhe seu código ou link com outra clínica."),
        QStringLiteral("A clínica indicada se cadastra usando seu link e assina um plano."),
        QStringLiteral("Você e a clínica indicada recebem recompensas (aprovadas pela equipe Oravela)."),
    };
    // Counts up as the rows are made, so the circles follow the order of the texts: reordering or
    // adding a step needs no renumbering.
    int number = 1;
    for (const QString& step : steps) {
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        auto* circle = new QLabel(QString::number(number++), content);
        // The 12 px radius in the style is half of this fixed 24 px side, which is what makes the
        // square label a circle. Change both together.
        circle->setFixedSize(24, 24);
        circle->setAlignment(Qt::AlignCenter);
        circle->setObjectName(QStringLiteral("referralStepNumber"));
        circle->setStyleSheet(
            QStringLiteral("#referralStepNumber { background: #2F6B5E; color: white; border-radius: 12px; }"));
        row->addWidget(circle, 0, Qt::AlignTop);
        row->addWidget(makeWrappedLabel(step, content), 1);
        column->addLayout(row);
    }
    card->setContent(content);
    return card;
}

// Starts the request and returns without waiting for it. The callback redraws when the load ends
// and ignores the exception it is given, because redraw reads the failure from m_state.
void ReferralScreen::load()
{
    const RequestOwnerGuard owner(this);
    loadInto(this, m_state, readProvider(networkApiProvider).getReferral(), [this](std::exception_ptr) { redraw(); });
    // Redraws once right away, so that the loading state shows before the reply comes.
    redraw();
}

PageStatus ReferralScreen::pageStatus() const { return m_scaffold->status(); }

// Empty until a record is held. The link is still formed then, with nothing after "ref=".
QString ReferralScreen::code() const { return m_state.hasValue() ? readText(*m_state.value(), u"code") : QString(); }

QString ReferralScreen::signupLink() const { return referralSignupLink(BuildConfig::webOrigin(), code()); }

void ReferralScreen::redraw()
{
    // Without a record an empty object stands in, so the lines below need no separate case: the
    // counts read 0 and the badge reads active.
    const QJsonObject record = m_state.value().value_or(QJsonObject());
    // A record that lacks the flag, or holds something other than a boolean there, counts as
    // active.
    const bool active = record.value(u"is_active").toBool(true);
    m_active->setLabel(active ? QStringLiteral("Ativo") : QStringLiteral("Inativo"));
    m_active->setTone(active ? BadgeTone::success : BadgeTone::neutral);
    // Only the first load holds it back: a reload keeps the record shown and the button usable.
    m_refresh->setEnabled(!(m_state.isLoading() && !m_state.hasValue()));
    m_signups->setValue(QString::number(readInt(record, u"signup_count", 0)));
    m_conversions->setValue(QString::number(readInt(record, u"conversion_count", 0)));
    m_code->setText(code());
    m_link->setText(signupLink());
    // Failure is tested before the value, so a failed reload shows the error page even if an
    // earlier record is still held. The widgets were already filled above, and a retry goes
    // through load again.
    if (m_state.status() == LoadStatus::failed) {
        m_scaffold->setErrorMessage(QStringLiteral("Não foi possível carregar. Tente novamente."));
        m_scaffold->setStatus(PageStatus::error);
        return;
    }
    // While a reload runs with a record held, the page stays on its data; the loading view appears
    // only when there is nothing to show yet.
    m_scaffold->setStatus(m_state.hasValue() ? PageStatus::data : PageStatus::loading);
}

void ReferralScreen::copyCode()
{
    // The notice depends on the clipboard call's result, so nothing is announced when it reports
    // failure. copyLink follows the same rule.
    if (copyToClipboard(code(), this))
        AppNotice::info(this, QStringLiteral("Código copiado!"));
}

void ReferralScreen::copyLink()
{
    if (copyToClipboard(signupLink(), this))
        AppNotice::info(this, QStringLiteral("Link copiado!"));
}

// Wraps the sign-up link in the invitation text and opens the resulting address as a service link;
// the message is sent from WhatsApp, not from here.
void ReferralScreen::sendByWhatsApp() { openServiceLink(referralWhatsAppLink(signupLink())); }

} // namespace oravela

#include "moc_referral_screen.cpp"
