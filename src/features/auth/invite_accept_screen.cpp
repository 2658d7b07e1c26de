#include "features/auth/invite_accept_screen.h"

#include "core/api/access_member/access_member_api.h"
#include "core/api/error_texts.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/routing/session_landing.h"
#include "core/state/provider_scope.h"
#include "core/widgets/notices/app_notice.h"
#include "features/auth/auth_form_parts.h"
#include "features/auth/widgets/auth_text_field.h"
#include "features/auth/widgets/auth_text_link.h"
#include "features/auth/widgets/busy_push_button.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Accepting answers a session, which the notifier starts; true once the user is signed in.
QCoro::Task<bool> acceptInvitation(
    const AccessMemberApi* api, AuthNotifier* auth, QString name, QString password, QString token)
{
    const QJsonObject reply = co_await api->acceptInvite(name, password, token);
    co_return co_await auth->completeSessionFromAuthResponse(reply);
}

} // namespace

InviteAcceptScreen::InviteAcceptScreen(QString token, QWidget* parent)
    : QWidget(parent)
    , m_token(std::move(token))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    // Centred by a row rather than by alignment: the column then measures the card's height at the width it
    // gets (at most 400), and its wrapped lines do not squeeze the fields.
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(buildCard(), 100);
    row->addStretch(1);
    layout->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);
    render();
}

InviteAcceptScreen::~InviteAcceptScreen() = default;

QWidget* InviteAcceptScreen::buildCard()
{
    auto* card = new QFrame;
    card->setProperty("appCard", true);
    card->setMaximumWidth(400);
    card->setMinimumWidth(320);
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(0);
    QLabel* title = authTitle(QStringLiteral("Aceitar convite"));
    QFont titleFont = title->font();
    titleFont.setPixelSize(26);
    title->setFont(titleFont);
    column->addWidget(title);
    column->addSpacing(8);
    column->addWidget(authLine(QStringLiteral("Defina seu nome e senha para acessar a clínica")));
    column->addSpacing(24);

    m_name = new AuthTextField(QStringLiteral("Nome"));
    m_name->setValidator(
        [](const QString& text) { return text.isEmpty() ? QStringLiteral("Informe seu nome") : QString(); });
    m_password = new AuthTextField(QStringLiteral("Senha"));
    m_password->makePasswordField(false);
    m_password->setValidator(newPasswordError);
    m_confirmation = new AuthTextField(QStringLiteral("Confirmar senha"));
    m_confirmation->makePasswordField(false);
    m_confirmation->setValidator([this](const QString& text) { return confirmationError(text, m_password->text()); });
    for (AuthTextField* field : { m_name, m_password, m_confirmation }) {
        column->addWidget(field);
        column->addSpacing(12);
    }

    m_submit = new BusyPushButton(QStringLiteral("Aceitar convite"), QIcon(), 20);
    m_submit->setProperty("variant", QStringLiteral("primary"));
    m_submit->setHidesTextWhileBusy(true);
    m_submit->setMinimumHeight(44);
    connect(m_submit, &QAbstractButton::clicked, this, &InviteAcceptScreen::submit);
    column->addSpacing(12);
    column->addWidget(m_submit);

    m_login = new AuthTextLink(QStringLiteral("Já tenho conta — entrar"), AuthTextLink::Tone::primary);
    connect(m_login, &QAbstractButton::clicked, this, [this] { Q_EMIT navigationRequested(QStringLiteral("/login")); });
    column->addSpacing(8);
    column->addWidget(m_login, 0, Qt::AlignHCenter);
    return card;
}

void InviteAcceptScreen::render()
{
    m_submit->setBusy(m_busy);
    m_login->setEnabled(!m_busy);
}

void InviteAcceptScreen::submit()
{
    if (m_busy || !validateAndFocusFirstError({ m_name, m_password, m_confirmation }))
        return;
    m_busy = true;
    render();
    AuthNotifier* auth = &readProvider(authProvider);
    // A retry after a lost answer resends the key of the first try: an invitation the service already
    // accepted then answers its session instead of refusing a second use.
    QCoro::Task<bool> accepting = [&] {
        const WriteActionGuard keys(m_writes);
        return acceptInvitation(
            &readProvider(accessMemberApiProvider), auth, m_name->text().trimmed(), m_password->text(), m_token);
    }();
    whileAlive(
        this, std::move(accepting),
        [this, auth](bool signedIn) {
            m_busy = false;
            render();
            if (signedIn) {
                m_writes.renew();
                Q_EMIT navigationRequested(sessionLandingPath(auth->user()));
                return;
            }
            // The invitation was accepted but the session could not start: the page stays for another try,
            // under the same key, which the service answers with that session rather than as a used invitation.
            AppNotice::show(this, auth->error());
        },
        [this](std::exception_ptr error) {
            m_busy = false;
            render();
            // The invitation may be accepted already: said as unknown, and the next press keeps the key.
            if (isOutcomeUnknown(error)) {
                AppNotice::warning(this, unconfirmedSaveText(error));
                return;
            }
            m_writes.renew();
            AppNotice::show(this,
                authFailureText(error, QStringLiteral("Convite inválido ou expirado."),
                    errorNotice(QStringLiteral("Erro ao aceitar convite"), error)));
        });
}

} // namespace oravela

#include "moc_invite_accept_screen.cpp"
