/*
 * Shows the address whose mail becomes conversations, or why there is none. The constructor lays
 * out the dialog around a spinner and starts load(), which asks the server once; showAnswer() then
 * replaces the spinner with the address, a "not configured" text or an error text. Closing works
 * throughout, so load() checks that the dialog still exists before it shows anything.
 */
#include "features/marketing/social/social_inbound_email_dialog.h"

#include "core/api/inbox/inbox_api.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/busy_spinner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

SocialInboundEmailDialog::SocialInboundEmailDialog(QWidget* context)
    : AppDialog(dialogParentFor(context))
    , m_body(new QWidget(this))
{
    setObjectName(QStringLiteral("socialInboundEmail"));
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 440)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);
    auto* title = new AppDialogTitle(QStringLiteral("E-mail de entrada"), this);
    title->setShowCloseButton(true);
    title->setCloseAction([this] { reject(); });
    column->addWidget(title);
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(new BusySpinner(24, appColors().sage700, m_body), 0, Qt::AlignCenter);
    column->addWidget(m_body);
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    auto* close = makeTextButton(QStringLiteral("Fechar"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    actions->addWidget(close);
    column->addLayout(actions);
    // Last, because load() runs at once up to its first wait and showAnswer() needs the layout of
    // m_body to be there.
    load();
}

QCoro::Task<> SocialInboundEmailDialog::load()
{
    QPointer<SocialInboundEmailDialog> self(this);
    // Stays empty when the request throws: the empty catch below swallows the error, and
    // showAnswer() turns the missing answer into the error text. No exception from the request
    // leaves this coroutine.
    std::optional<QJsonObject> answer;
    try {
        QCoro::Task<QJsonObject> fetching = readProvider(inboxApiProvider).getComunicacaoInboundEmail();
        auto awaitedAnswer = co_await std::move(fetching);
        answer = std::move(awaitedAnswer);
    } catch (...) {
    }
    if (self)
        showAnswer(answer);
}

void SocialInboundEmailDialog::showAnswer(const std::optional<QJsonObject>& answer)
{
    QLayout* body = m_body->layout();
    while (QLayoutItem* item = body->takeAt(0)) {
        // Deleted on the spot rather than later: this runs from load(), not from a signal of the
        // widgets being removed.
        delete item->widget();
        delete item;
    }
    // Plain text, because the address comes from the server and mustn't be read as markup. The
    // label is returned so that the caller can add to it, as the address does with its name and
    // text selection.
    const auto addText = [this, body](const QString& text, bool muted) {
        auto* label = new QLabel(text, m_body);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        if (muted)
            label->setProperty("textRole", QStringLiteral("muted"));
        body->addWidget(label);
        return label;
    };
    if (!answer) {
        addText(QStringLiteral("Não foi possível carregar o endereço."), false);
        return;
    }
    addText(QStringLiteral("E-mails enviados para o endereço abaixo viram conversas nesta caixa de entrada."), false);
    const QString address = readText(*answer, u"address");
    // Both are needed: an address with "configured" missing or false isn't shown, nor is an empty
    // address marked as configured. Either one falls through to the support text.
    if (answer->value(u"configured") == QJsonValue(true) && !address.isEmpty()) {
        QLabel* shown = addText(address, false);
        shown->setObjectName(QStringLiteral("socialInboundAddress"));
        // Lets the user select and copy the address, by keyboard as well as by mouse.
        shown->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        return;
    }
    addText(QStringLiteral("O domínio de recebimento ainda não foi configurado. Fale com o suporte para ativar o "
                           "canal de e-mail."),
        true);
}

QCoro::Task<> showSocialInboundEmail(QWidget* context)
{
    // The request is already under way when runAppDialog() gets the dialog, since the constructor
    // starts it.
    auto* dialog = new SocialInboundEmailDialog(context);
    co_await runAppDialog(dialog, SocialInboundEmailDialog::dialogKey);
}

} // namespace oravela

#include "moc_social_inbound_email_dialog.cpp"
