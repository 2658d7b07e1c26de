/*
 * Asks for an e-mail, requests the reset link and then shows a confirmation naming that address.
 * Both views are built once, and render() picks the visible one from m_sentAddress and reflects
 * m_busy and m_error in the widgets. Code that changes one of these three must call render()
 * afterwards, as submit() does before the request and in both of its outcomes. An error leaves the
 * form in place, ready for another try.
 */
#include "features/auth/forgot_password_screen.h"

#include "core/api/auth/auth_api.h"
#include "core/api/write_action.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/theme/plain_text_labels.h"
#include "core/widgets/fields/email_typo_hint.h"
#include "features/auth/auth_form_parts.h"
#include "features/auth/widgets/auth_error_banner.h"
#include "features/auth/widgets/auth_text_field.h"
#include "features/auth/widgets/auth_text_link.h"
#include "features/auth/widgets/gold_gradient_button.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace oravela {

ForgotPasswordScreen::ForgotPasswordScreen(QWidget* parent)
    : QWidget(parent)
{
    // Both views must be built before render(), which writes to widgets of each.
    m_formView = buildForm();
    m_sentView = buildSent();
    setAuthPage(this, authViews({ m_formView, m_sentView }));
    render();
}

ForgotPasswordScreen::~ForgotPasswordScreen() = default;

QWidget* ForgotPasswordScreen::buildForm()
{
    auto* view = new QWidget;
    auto* column = authColumn(view);
    m_banner = addAuthFormHeading(column, QStringLiteral("Recuperar senha"),
        QStringLiteral("Informe seu e-mail para receber o link de redefinição"));

    m_email = new AuthTextField(QStringLiteral("E-mail"), AuthIconKind::email);
    m_email->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    // Only an empty or blank field is refused here; the form of the address is not checked.
    m_email->setValidator(
        [](const QString& text) { return text.trimmed().isEmpty() ? QStringLiteral("Informe o e-mail") : QString(); });
    connect(m_email, &AuthTextField::textEdited, this, [this] { setError({}); });
    // Enter and the button lead to the same submit(), whose busy test keeps the two from sending
    // twice.
    connect(m_email, &AuthTextField::submitted, this, &ForgotPasswordScreen::submit);
    column->addWidget(new EmailTypoHint(m_email->edit(), m_email));

    m_submit = new GoldGradientButton(QStringLiteral("Enviar link"));
    connect(m_submit, &QAbstractButton::clicked, this, &ForgotPasswordScreen::submit);
    m_login = addAuthFormEnd(column, m_submit, [this] { Q_EMIT navigationRequested(QStringLiteral("/login")); });
    return view;
}

QWidget* ForgotPasswordScreen::buildSent()
{
    auto* view = new QWidget;
    auto* column = authColumn(view);
    column->addWidget(authTitle(QStringLiteral("Confira seu e-mail")));
    m_sentText = authLine(QString());
    column->addSpacing(12);
    column->addWidget(m_sentText);
    column->addSpacing(12);
    column->addWidget(authNote(QStringLiteral(
        "Não chegou? O e-mail do seu acesso pode ser outro — quem administra os acessos na sua clínica consegue "
        "conferir e corrigir. E se a pessoa ainda não tem acesso, esta tela não cria: quem administra cadastra em "
        "Configurações → Equipe → Profissionais, no botão Adicionar.")));

    auto* back = new GoldGradientButton(QStringLiteral("Voltar ao login"));
    connect(back, &QAbstractButton::clicked, this, [this] { Q_EMIT navigationRequested(QStringLiteral("/login")); });
    column->addSpacing(24);
    column->addWidget(back);

    auto* retry = new AuthTextLink(QStringLiteral("Tentar com outro e-mail"), AuthTextLink::Tone::primary);
    // Forgetting the address is enough to bring the form back. The field still holds what was
    // typed, ready to be corrected.
    connect(retry, &QAbstractButton::clicked, this, [this] {
        m_sentAddress.reset();
        render();
    });
    column->addSpacing(8);
    column->addWidget(retry, 0, Qt::AlignHCenter);
    return view;
}

void ForgotPasswordScreen::render()
{
    m_formView->setVisible(!m_sentAddress);
    m_sentView->setVisible(m_sentAddress.has_value());
    m_banner->setMessage(m_error);
    m_banner->setVisible(!m_error.isEmpty());
    m_submit->setBusy(m_busy);
    // The way back to the login is closed while a request runs.
    m_login->setEnabled(!m_busy);
    if (m_sentAddress) {
        // The address is typed text placed inside markup, so it is escaped: "a<b" goes in as
        // "a&lt;b" and shows as typed. Both values are filled in by one arg() call, so a "%1"
        // within the address is not replaced in turn.
        showOwnMarkup(m_sentText,
            QStringLiteral("Se <span style=\"font-weight:600; color:%1\">%2</span> for o e-mail "
                           "cadastrado no seu acesso, o link de redefinição chega em alguns minutos. "
                           "Vale conferir a caixa de spam.")
                .arg(appColors().ink.name(), m_sentAddress->toHtmlEscaped()));
    }
}

// Runs at each keystroke in the field, so an unchanged text returns early and nothing is rendered
// again.
void ForgotPasswordScreen::setError(const QString& text)
{
    if (m_error == text)
        return;
    m_error = text;
    render();
}

void ForgotPasswordScreen::submit()
{
    // The busy test comes first, so a second submit during a request neither validates nor moves
    // the focus.
    if (m_busy || !validateAndFocusFirstError({ m_email }))
        return;
    // The trimmed text is both what is sent and what a retry is matched by, so stray spaces do not
    // turn the same address into a new request.
    const QString email = m_email->text().trimmed();
    m_busy = true;
    m_error.clear();
    render();
    // The lambda runs at once and bounds the guard's life: it stands while forgotPassword() is
    // called and is gone before the wait, so writes started elsewhere meanwhile do not fall under
    // this request's keys.
    QCoro::Task<QJsonObject> requesting = [&] {
        const WriteActionGuard keys(m_request.begin(email));
        return readProvider(authApiProvider).forgotPassword(email);
    }();
    // The handlers carry the address by value because the field stays editable during the wait;
    // the confirmation must name the address that was sent, not what the field holds by then.
    whileAlive(
        this, std::move(requesting),
        [this, email](QJsonObject) {
            m_busy = false;
            m_sentAddress = email;
            render();
        },
        [this, email](std::exception_ptr error) {
            m_busy = false;
            // The address goes along with the error, so that the outcome is recorded for this
            // address and not for whatever is typed next.
            m_request.failed(email, error);
            // The link may well be on its way: a lost answer is not told as a refusal.
            m_error = isOutcomeUnknown(error)
                ? unconfirmedSaveText(error)
                : authFailureText(error, QStringLiteral("Não foi possível enviar o e-mail. Tente novamente."));
            render();
        });
}

} // namespace oravela

#include "moc_forgot_password_screen.cpp"
