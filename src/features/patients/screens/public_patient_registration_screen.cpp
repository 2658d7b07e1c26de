/*
 * Runs the registration page a patient opens from a link token: it looks the token up, shows the
 * form or the reason the link cannot be used, sends the answers and confirms. State lives in
 * member flags; load(), take(), takeFailure() and a successful finishSending() set them and then
 * call render(), which rebuilds the whole view from them. Flags must therefore be set before
 * render(). A failed send skips render(), because a rebuild would replace the filled-in form with
 * a new one.
 */
#include "features/patients/screens/public_patient_registration_screen.h"

#include "core/api/error_texts.h"
#include "core/api/public/public_api.h"
#include "core/api/request_failure.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/routing/route_location.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/utils/after_next_frame.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"
#include "features/patients/widgets/public_registration_form.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

namespace {

constexpr int publicRegistrationMaxWidth = 560;
// Compared with the width of the screen, not of the form: at 540 the 16 px side margins leave the
// form at most 508.
constexpr int publicRegistrationWideFrom = 540;

QLabel* publicRegistrationText(const QString& text, QWidget* parent, bool heading = false)
{
    auto* label = new QLabel(text, parent);
    // The text can hold a clinic name or a message from the service; plain text shows any markup
    // in it literally, where the QLabel default would try to detect rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter);
    if (heading)
        label->setProperty("textRole", QStringLiteral("title"));
    return label;
}

QLabel* publicRegistrationIcon(AppIconKind kind, const QColor& color, QWidget* parent)
{
    auto* icon = new QLabel(parent);
    icon->setTextFormat(Qt::PlainText);
    icon->setPixmap(appIconPixmap(kind, color, 56));
    icon->setAlignment(Qt::AlignHCenter);
    return icon;
}

// Rethrows to find the error's type, so `error` must not be null. A RequestFailure may supply its
// own message; everything else gets the general text.
QString publicRegistrationSendFailure(std::exception_ptr error)
{
    const QString fallback = QStringLiteral("Não foi possível enviar. Verifique os dados e tente novamente.");
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure& failure) {
        return messageFromRequestError(failure, fallback);
    } catch (...) {
        return fallback;
    }
}

} // namespace

// Renders once at construction and leaves the request for after the next frame, so the page is not
// held back by the lookup.
PublicPatientRegistrationScreen::PublicPatientRegistrationScreen(QString token, QWidget* parent)
    : ClinicPublicPage(parent)
    , m_token(std::move(token))
{
    setObjectName(QStringLiteral("publicPatientRegistrationScreen"));
    render();
    afterNextFrame(this, [this] { load(); });
}

PublicPatientRegistrationScreen::~PublicPatientRegistrationScreen() = default;

PublicRegistrationForm* PublicPatientRegistrationScreen::form() const { return m_form; }

// Clears the previous error before rendering, since a leftover one would be shown in place of the
// form once loading ends.
void PublicPatientRegistrationScreen::load()
{
    m_loading = true;
    m_error.clear();
    render();
    whileAlive(
        this, readProvider(publicApiProvider).getPublicPatientRegistration(m_token),
        [this](const QJsonObject& reply) { take(reply); }, [this](std::exception_ptr error) { takeFailure(error); });
}

// Keeps the whole reply, because buildView() hands it to the form later. The clinic is taken
// before render() so that the header can already name it.
void PublicPatientRegistrationScreen::take(const QJsonObject& reply)
{
    m_reply = reply;
    takeClinic(reply.value(u"clinic").toObject());
    const QJsonObject captcha = reply.value(u"captcha").toObject();
    // Needs a real JSON `true`: a missing field, the number 1 or the string "true" all leave the
    // captcha off.
    m_captchaEnabled = captcha.value(u"enabled") == QJsonValue(true);
    m_captchaSiteKey = m_captchaEnabled ? captcha.value(u"site_key").toString() : QString();
    m_loading = false;
    render();
}

void PublicPatientRegistrationScreen::takeFailure(std::exception_ptr error)
{
    m_loading = false;
    // Set before the error is examined, so each path out of the `try` has a text to show. A 410
    // reply with an object body replaces it below.
    m_error = QStringLiteral("Link de cadastro inválido ou expirado.");
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure& failure) {
        if (failure.status() == 410 && failure.body().isObject()) {
            const QJsonObject body = failure.body().toObject();
            m_linkUsed = true;
            takeClinic(body.value(u"clinic").toObject());
            m_generalToken = body.value(u"general_token").toString();
            const QString message = body.value(u"message").toString().trimmed();
            // The message is trimmed first, so one made of spaces alone also falls back to the
            // fixed sentence.
            m_error = message.isEmpty() ? QStringLiteral("Este link de cadastro já foi usado.") : message;
        }
    } catch (...) {
        // Any other failure leaves the link unusable with the general text.
    }
    render();
}

QString PublicPatientRegistrationScreen::clinicOr(const QString& fallback) const
{
    return clinicName().isEmpty() ? fallback : clinicName();
}

void PublicPatientRegistrationScreen::render()
{
    const QString page = QStringLiteral("Cadastro de paciente");
    // Without a clinic name the page title moves up into the first place and the second stays
    // empty, so the title is not shown twice.
    showBrand(clinicOr(page), clinicName().isEmpty() ? QString() : page);
    showView(buildView());
}

// The order of the tests decides what is seen: waiting hides everything, an error comes before the
// sent state, and the form is what remains. A used link gets its own view; other errors are a
// single centred text.
QWidget* PublicPatientRegistrationScreen::buildView()
{
    if (m_loading)
        return waitingView(this);
    if (!m_error.isEmpty() && m_linkUsed)
        return buildUnusableLink();
    if (!m_error.isEmpty()) {
        QLabel* text = publicRegistrationText(m_error, this);
        text->setAlignment(Qt::AlignCenter);
        return text;
    }
    if (m_submitted)
        return buildSuccess();
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget(scroll);
    auto* centre = new QHBoxLayout(page);
    centre->setContentsMargins(16, 0, 16, 0);
    m_form = new PublicRegistrationForm(m_reply, brandColor(), m_captchaEnabled && !m_captchaSiteKey.isEmpty(), page);
    m_form->setMaximumWidth(publicRegistrationMaxWidth);
    // Set here as well as in resizeEvent(), because a form built after the last resize would
    // otherwise not learn the current width.
    m_form->setWide(width() >= publicRegistrationWideFrom);
    centre->addWidget(m_form);
    scroll->setWidget(page);
    connect(m_form, &PublicRegistrationForm::sendRequested, this, &PublicPatientRegistrationScreen::submit);
    connect(m_form, &PublicRegistrationForm::postcodeFailed, this,
        [this](const QString& message) { AppNotice::error(this, message); });
    return scroll;
}

// Offers a way on for someone else holding a used link: a button to the general registration when
// the reply carried a general token, otherwise the advice to ask for a new link.
QWidget* PublicPatientRegistrationScreen::buildUnusableLink()
{
    auto* view = new QWidget(this);
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(24, 32, 24, 32);
    column->setSpacing(12);
    view->setMaximumWidth(publicRegistrationMaxWidth);
    column->addStretch(1);
    auto* broken = new QLabel(view);
    broken->setTextFormat(Qt::PlainText);
    broken->setPixmap(iconPixmap(u"link_off", appColors().inkMuted, 56));
    broken->setAlignment(Qt::AlignHCenter);
    column->addWidget(broken);
    column->addWidget(publicRegistrationText(m_error, view, true));
    const QString clinic = clinicOr(QStringLiteral("a clínica"));
    const QString start = QStringLiteral("Se você já preencheu, seu cadastro está com ") + clinic;
    if (m_generalToken.isEmpty()) {
        column->addWidget(publicRegistrationText(
            start + QStringLiteral(". É outra pessoa? Peça um link novo para ") + clinic + u'.', view));
    } else {
        column->addWidget(publicRegistrationText(start
                + QStringLiteral(" e não precisa enviar de novo. É outra pessoa? Faça o seu cadastro pelo botão "
                                 "abaixo."),
            view));
        QPushButton* again = makeFilledButton(QStringLiteral("Fazer meu cadastro"), view);
        column->addWidget(again, 0, Qt::AlignHCenter);
        connect(again, &QPushButton::clicked, this, [this] {
            // The token is encoded so that a character such as a slash stays inside its one path
            // segment.
            Q_EMIT navigationRequested(QStringLiteral("/autocadastro/") + encodePathSegment(m_generalToken));
        });
    }
    // With a stretch of 1 above and 2 below, the block sits a third of the way down the spare
    // height: of 300 spare pixels, 100 go above and 200 below.
    column->addStretch(2);
    return view;
}

QWidget* PublicPatientRegistrationScreen::buildSuccess()
{
    auto* view = new QWidget(this);
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(24, 32, 24, 32);
    column->setSpacing(12);
    column->addStretch(1);
    column->addWidget(publicRegistrationIcon(AppIconKind::check, appColors().success, view));
    column->addWidget(publicRegistrationText(QStringLiteral("Cadastro enviado!"), view, true));
    column->addWidget(publicRegistrationText(
        clinicOr(QStringLiteral("A clínica")) + QStringLiteral(" entrará em contato. Você já pode fechar esta página."),
        view));
    column->addStretch(2);
    return view;
}

void PublicPatientRegistrationScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Resizes also arrive while waiting or showing an error, before a form has been built.
    if (m_form)
        m_form->setWide(width() >= publicRegistrationWideFrom);
}

void PublicPatientRegistrationScreen::submit()
{
    // `m_sending` is tested first, so a second click during a send neither validates again nor
    // starts another request.
    if (m_sending || !m_form || !validateAndScrollToFirstError(m_form))
        return;
    if (!m_form->consented()) {
        AppNotice::info(this, QStringLiteral("É necessário aceitar o tratamento dos dados (LGPD)."));
        return;
    }
    // The desktop captcha never yields a token: a link that asks for one cannot be sent from here.
    if (m_captchaEnabled && m_captchaToken.value_or(QString()).isEmpty()) {
        AppNotice::info(this, QStringLiteral("Complete a verificação anti-spam."));
        return;
    }
    m_sending = true;
    m_form->setSending(true);
    // The lambda limits the guard to starting the call: it ends when the task is returned, before
    // the reply is awaited. Declared directly in submit(), it would last until the end of the
    // function.
    QCoro::Task<QJsonObject> sending = [&] {
        const WriteActionGuard keys(m_writes);
        return readProvider(publicApiProvider)
            .submitPublicPatientRegistrationFiles(m_token, m_form->payload(m_captchaToken), m_form->files());
    }();
    whileAlive(
        this, std::move(sending), [this](const QJsonObject&) { finishSending(true, nullptr); },
        [this](std::exception_ptr error) { finishSending(false, error); });
}

// Ends both outcomes of submit(). `error` is null when `sent` is true, so the success branch must
// return before the code that reads it.
void PublicPatientRegistrationScreen::finishSending(bool sent, std::exception_ptr error)
{
    m_sending = false;
    if (sent) {
        m_writes.renew();
        m_submitted = true;
        render();
        return;
    }
    if (m_form)
        m_form->setSending(false);
    // When it is unknown whether the service received the registration, `m_writes` stays as it
    // was, so a resend goes out under the same one as the first attempt. A definite refusal renews
    // it, and the next send counts as a new write.
    if (!isOutcomeUnknown(error))
        m_writes.renew();
    AppNotice::error(this, refusedOrUnconfirmed(error, publicRegistrationSendFailure(error)));
}

} // namespace oravela

#include "moc_public_patient_registration_screen.cpp"
