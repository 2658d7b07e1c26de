/*
 * Builds a card that folds open to show the webhook address, and the token if there is one, of
 * each connected account that is not linked by OAuth. The accounts are filtered first, and with
 * none left the result is null, which the caller has to check before using it. The toggled signal
 * of the header drives both the arrow and the body. The config is read only while the card is
 * built, so later changes need a new card.
 */
#include "features/payment_settings/widgets/payment_webhook_card.h"

#include "core/config/build_config.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"
#include "features/payment_settings/models/patient_payments_rules.h"
#include "features/payment_settings/widgets/payment_settings_parts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The handler keeps its own copies of the text and the message, so it needs nothing from the
// config later. The message appears only when copyToClipboard() reports success.
QWidget* copyBox(const QString& text, const QString& message, QWidget* parent)
{
    auto* box = new QFrame(parent);
    box->setObjectName(QStringLiteral("paymentCopyBox"));
    // The rule names the box because a QLabel is a QFrame too: a plain `QFrame` selector would
    // also paint the label inside it.
    box->setStyleSheet(QStringLiteral("QFrame#paymentCopyBox { background: %1; border-radius: 6px; }")
                           .arg(appColors().background.name()));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 12, 12, 12);
    auto* shown = new QLabel(text, box);
    shown->setObjectName(QStringLiteral("paymentCopyText"));
    // As plain text, no character of an address or token is taken for markup, so what is read is
    // what gets copied.
    shown->setTextFormat(Qt::PlainText);
    shown->setWordWrap(true);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    shown->setStyleSheet(QStringLiteral("font-family: monospace; font-size: 12px;"));
    row->addWidget(shown, 1);
    auto* copy = new AppIconButton(AppIconKind::copy, QStringLiteral("Copiar"), box, 18);
    QObject::connect(copy, &QAbstractButton::clicked, copy, [copy, text, message] {
        if (copyToClipboard(text, copy))
            AppNotice::info(copy, message);
    });
    row->addWidget(copy);
    return box;
}

QWidget* unavailableAddress(QWidget* parent)
{
    return mutedPaymentText(QStringLiteral("endereço indisponível"), 12, parent);
}

// Stacks the account's name, its address and its token. An account with both gets two copy boxes
// with a hint between them; one without a path for its provider gets the "endereço indisponível"
// line instead of the first box, and one without a token ends there.
QWidget* accountWebhook(const QJsonObject& account, const QJsonObject& paths, QWidget* parent)
{
    auto* block = new QWidget(parent);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* name
        = new QLabel(readText(account, u"label") + QStringLiteral(" · ") + readText(account, u"provider_label"), block);
    name->setTextFormat(Qt::PlainText);
    name->setObjectName(QStringLiteral("paymentWebhookAccount"));
    name->setProperty("textRole", QStringLiteral("label"));
    column->addWidget(name);
    // Without the provider's path the origin alone would receive nothing: say so rather than show it.
    const std::optional<QString> address
        = webhookAddress(BuildConfig::apiOrigin(), paths, readText(account, u"provider"));
    column->addWidget(address ? copyBox(*address, QStringLiteral("URL copiada."), block) : unavailableAddress(block));
    const QString token = readText(account, u"webhook_token");
    if (!token.isEmpty()) {
        column->addWidget(mutedPaymentText(
            QStringLiteral("Token (opcional) — cole no campo de segurança/token do webhook no provedor:"), 12, block));
        column->addWidget(copyBox(token, QStringLiteral("Token copiado."), block));
    }
    return block;
}

} // namespace

QWidget* buildPaymentWebhookCard(const QJsonObject& config, QWidget* parent)
{
    JsonList shown;
    for (const QJsonObject& account : configAccounts(config)) {
        // A missing `is_oauth` counts as false, so such an account is listed as long as it is
        // connected.
        if (!account.value(u"is_oauth").toBool(false) && isConnectedAccount(account))
            shown.append(account);
    }
    if (shown.isEmpty())
        return nullptr;
    auto* card = new AppSurfaceCard(parent);
    card->setObjectName(QStringLiteral("patientPaymentsWebhooks"));
    // The card has no padding of its own, so the header's shade can reach the card's edges; the
    // header and the body each bring their own 16 px side margins.
    card->setPadding({ 0, 0, 0, 0 });
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The whole header is the toggle: an icon, the title over its line, and the arrow that says open or shut.
    auto* header = new QToolButton(content);
    header->setObjectName(QStringLiteral("paymentWebhooksToggle"));
    header->setCheckable(true);
    header->setAutoRaise(true);
    header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    header->setCursor(Qt::PointingHandCursor);
    // Open or shut, the header keeps the card's surface; only the pointer over it shades it.
    header->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; border-radius: 10px; }"
                                         "QToolButton:hover { background: %1; }")
                              .arg(appColors().sage50.name()));
    // The button has no text of its own, only labels laid over it, so assistive tools need this
    // name to announce it.
    header->setAccessibleName(QStringLiteral("Webhooks de confirmação"));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 12, 16, 12);
    headerRow->setSpacing(12);
    headerRow->addWidget(paymentIcon(QStringLiteral("webhook"), appColors().ink, 20, header), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new QLabel(QStringLiteral("Webhooks de confirmação"), header);
    title->setProperty("textRole", QStringLiteral("titleSmall"));
    texts->addWidget(title);
    texts->addWidget(
        mutedPaymentText(QStringLiteral("Avançado — a conta aberta por aqui já vem configurada."), 12, header));
    headerRow->addLayout(texts, 1);
    QLabel* arrow = paymentIcon(QStringLiteral("expand_more"), appColors().inkSoft, 20, header);
    headerRow->addWidget(arrow, 0, Qt::AlignVCenter);
    // The labels lie over the button and would be the first to get the mouse; this lets clicks and
    // hovering go straight to the toggle. It has to come after the last label is made, since
    // findChildren() finds only those that exist by then.
    for (QLabel* label : header->findChildren<QLabel*>())
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A QToolButton works out its size from its own text and icon, not from a layout placed in it.
    // Without this minimum the header could be too low for its two lines of text.
    header->setMinimumHeight(headerRow->sizeHint().height());
    // The arrow is the connection's context, so the handler goes away with it. Each toggle draws
    // the icon anew, with the theme colour and pixel ratio of that moment.
    QObject::connect(header, &QToolButton::toggled, arrow, [arrow](bool open) {
        arrow->setPixmap(
            iconPixmap(open ? u"expand_less" : u"expand_more", appColors().inkSoft, 20, arrow->devicePixelRatioF()));
    });
    column->addWidget(header);
    auto* body = new QWidget(content);
    body->setObjectName(QStringLiteral("paymentWebhooksBody"));
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(16, 0, 16, 16);
    bodyColumn->setSpacing(12);
    bodyColumn->addWidget(mutedPaymentText(
        QStringLiteral("Conectou sua própria conta Asaas pela chave de API? cole esta URL no painel do provedor, em "
                       "Configurações > Integrações > Webhooks. Sem isso o pagamento do paciente não baixa sozinho "
                       "aqui dentro."),
        13, body));
    // One map of paths serves all the accounts; each looks up its own by its `provider`.
    const QJsonObject paths = readMap(config, u"webhook_paths");
    for (const QJsonObject& account : shown)
        bodyColumn->addWidget(accountWebhook(account, paths, body));
    // Matches the header, which starts unchecked. The body is hidden explicitly, so showing the
    // card does not bring it up; from then on the connection below keeps the two in step.
    body->setVisible(false);
    column->addWidget(body);
    QObject::connect(header, &QToolButton::toggled, body, &QWidget::setVisible);
    card->setContent(content);
    return card;
}

} // namespace oravela
