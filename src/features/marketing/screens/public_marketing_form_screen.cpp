/*
 * Shows a clinic's public form and submits its answers. Loading makes two requests in a row, the
 * form and then the captcha settings, and the waiting view stays until both are done. State lives
 * in members, and render() rebuilds the brand bar and the view from them, so a change of state
 * sets the members first and renders afterwards. Sending is the exception: it changes the existing
 * widgets in place, because a rebuild would lose what has been typed. When the captcha is on, the
 * form is offered in the browser instead of being answered here.
 */
#include "features/marketing/screens/public_marketing_form_screen.h"

#include "core/api/public/public_api.h"
#include "core/api/request_failure.h"
#include "core/async/while_alive.h"
#include "core/config/build_config.h"
#include "core/diagnostics/error_message.h"
#include "core/routing/route_location.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/theme/hex_color.h"
#include "core/utils/after_next_frame.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/clinic_brand_bar.h"
#include "features/marketing/models/marketing_form_answers.h"
#include "features/marketing/models/marketing_record_list.h"
#include "features/marketing/widgets/marketing_question_view.h"
#include "features/public_forms/browser_answer_offer.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

namespace {

constexpr int publicFormMaxWidth = 560;

// Uses the service's own text only for a 404 whose JSON body has a message that is not blank. A
// 404 with "  " as its message, or a 500 with any body, gives the general text.
QString publicFormLoadFailure(std::exception_ptr error)
{
    const QString fallback = QStringLiteral("Formulário não encontrado ou indisponível.");
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure& failure) {
        if (failure.status() == 404 && failure.body().isObject()) {
            const QJsonValue message = failure.body().toObject().value(u"message");
            if (message.isString() && !message.toString().trimmed().isEmpty())
                return message.toString();
        }
    } catch (...) {
        // Any other failure reads as the general text.
    }
    return fallback;
}

} // namespace

// The first render() comes before any request, so the page has something to show; load() waits for
// the next frame.
PublicMarketingFormScreen::PublicMarketingFormScreen(QString slug, std::optional<QString> patientToken, QWidget* parent)
    : ClinicPublicPage(parent)
    , m_slug(std::move(slug))
    , m_patientToken(std::move(patientToken))
{
    setObjectName(QStringLiteral("publicMarketingFormScreen"));
    render();
    afterNextFrame(this, [this] { load(); });
}

PublicMarketingFormScreen::~PublicMarketingFormScreen() = default;

// The patient token goes along as "p", so the form opened in the browser still belongs to the same
// patient. It is encoded because a raw "&" or "#" would cut the parameter short.
QString PublicMarketingFormScreen::browserLink() const
{
    QString link = marketingPublicLink(BuildConfig::webOrigin(), QStringLiteral("/f/"), m_slug);
    if (m_patientToken)
        link += QStringLiteral("?p=") + encodeQueryComponent(*m_patientToken);
    return link;
}

// Clears the error of an earlier attempt, as buildView() would otherwise go on showing it after a
// load that worked. A failed form request ends the loading at once, without asking for the captcha
// settings.
void PublicMarketingFormScreen::load()
{
    m_loading = true;
    m_error.clear();
    render();
    whileAlive(
        this, readProvider(publicApiProvider).getPublicMarketingForm(m_slug),
        [this](const QJsonObject& form) {
            takeForm(form);
            loadCaptcha();
        },
        [this](std::exception_ptr error) {
            takeFailure(error);
            finishLoading();
        });
}

void PublicMarketingFormScreen::takeForm(const QJsonObject& form)
{
    // The indexed fields also replace those in m_form, so both members describe the same
    // questions. The index ties a question's view to its answer in submit().
    m_fields = indexedMarketingFields(form.value(u"fields").toArray());
    m_form = form;
    m_form.insert(QStringLiteral("fields"), toJsonArray(m_fields));
    takeClinic(form.value(u"clinic").toObject());
    // Loading is not over yet: this puts the names and the colour into the brand bar while the
    // body still waits for the captcha settings.
    render();
}

void PublicMarketingFormScreen::takeFailure(std::exception_ptr error) { m_error = publicFormLoadFailure(error); }

void PublicMarketingFormScreen::loadCaptcha()
{
    whileAlive(
        this, readProvider(publicApiProvider).getCaptchaConfig(),
        [this](const QJsonObject& config) {
            // Only a JSON true turns the captcha on; a missing value, 1 or "true" leaves it off.
            m_captchaOn = config.value(u"enabled") == QJsonValue(true);
            m_siteKey = m_captchaOn ? readText(config, u"site_key") : QString();
            finishLoading();
        },
        [this](std::exception_ptr) {
            // The captcha's settings are optional: without them the form is answered here.
            finishLoading();
        });
}

void PublicMarketingFormScreen::finishLoading()
{
    m_loading = false;
    render();
}

void PublicMarketingFormScreen::render()
{
    const QString formName = readText(m_form, u"name");
    // The title falls back from the clinic's name to the form's name and then to "Formulário".
    // Clinic "Sorriso" with form "Avaliação" gives that title and that subtitle; without a clinic
    // name "Avaliação" becomes the title and the subtitle stays empty.
    QString title = clinicName().isEmpty() ? formName : clinicName();
    if (title.isEmpty())
        title = QStringLiteral("Formulário");
    QPushButton* login = makeTextButton(QStringLiteral("Entrar"));
    login->setObjectName(QStringLiteral("publicFormLogin"));
    // The bar takes the clinic's colour, so the login text needs a foreground that suits it, or
    // one that suits the default when the clinic has none.
    const QColor ink = brandForeground(brandColor().value_or(QColor::fromRgba(ClinicBrandBar::defaultColor)));
    login->setStyleSheet(QStringLiteral("QPushButton { color: %1; }").arg(ink.name(QColor::HexArgb)));
    connect(login, &QPushButton::clicked, this, [this] { Q_EMIT navigationRequested(QStringLiteral("/login")); });
    showBrand(title, clinicName().isEmpty() ? QString() : formName, login);
    showView(buildView());
}

// Picks one view by precedence: waiting, then error, then the thanks, then the form. The earlier
// checks have to win, as m_error may be set while there is no form to draw.
QWidget* PublicMarketingFormScreen::buildView()
{
    // These views belong to the page being replaced; buildForm() fills the list again if the new
    // page has questions.
    m_questions.clear();
    if (m_loading)
        return waitingView(this);
    if (!m_error.isEmpty()) {
        QLabel* text = makeWrappedLabel(m_error, this);
        text->setObjectName(QStringLiteral("publicFormError"));
        text->setAlignment(Qt::AlignCenter);
        return text;
    }
    if (m_sent)
        return buildSent();
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("publicFormScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget(scroll);
    auto* centre = new QHBoxLayout(page);
    centre->setContentsMargins(16, 24, 16, 24);
    QWidget* form = buildForm();
    form->setParent(page);
    form->setMaximumWidth(publicFormMaxWidth);
    centre->addWidget(form);
    scroll->setWidget(page);
    return scroll;
}

QWidget* PublicMarketingFormScreen::buildForm()
{
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("publicFormColumn"));
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    const QString welcome = readText(m_form, u"welcome_message");
    if (!welcome.isEmpty())
        column->addWidget(makeWrappedLabel(welcome, form, "subtitle"));
    const QString description = readText(m_form, u"description");
    if (!description.isEmpty())
        column->addWidget(makeWrappedLabel(description, form));
    // Returns before any question or send button is made, since nothing is answered here with the
    // captcha on.
    if (m_captchaOn) {
        column->addWidget(new BrowserAnswerOffer(browserLink(), form));
        column->addStretch(1);
        return form;
    }
    auto* questions = new QWidget(form);
    questions->setObjectName(QStringLiteral("publicFormQuestions"));
    auto* list = new QVBoxLayout(questions);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(16);
    for (const QJsonObject& question : std::as_const(m_fields)) {
        auto* view = new MarketingQuestionView(question, MarketingQuestionView::Mode::answer, questions);
        // Keeps the field's index on its view, so submit() matches an answer to its field by index
        // and not by its position on the page.
        view->setProperty("fieldIndex", int(readInt(question, u"field_index", -1)));
        list->addWidget(view);
        m_questions.append(view);
    }
    // submit() validates this box and does nothing without it.
    m_questionsBox = questions;
    column->addWidget(questions);
    m_send = makeFilledButton(QStringLiteral("Enviar"), form);
    m_send->setObjectName(QStringLiteral("publicFormSend"));
    m_send->setMinimumHeight(44);
    // The layout inside the button centres the spinner where the text stands; setSending() blanks
    // the text while the spinner shows.
    auto* inside = new QHBoxLayout(m_send);
    inside->setContentsMargins(0, 0, 0, 0);
    m_sendSpinner = new BusySpinner(18, Qt::white, m_send);
    m_sendSpinner->hide();
    inside->addWidget(m_sendSpinner, 0, Qt::AlignCenter);
    connect(m_send, &QPushButton::clicked, this, &PublicMarketingFormScreen::submit);
    column->addWidget(m_send);
    column->addStretch(1);
    return form;
}

QWidget* PublicMarketingFormScreen::buildSent()
{
    auto* view = new QWidget(this);
    view->setObjectName(QStringLiteral("publicFormSent"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(24, 32, 24, 32);
    column->setSpacing(12);
    // The free height is shared 1 to 2 between this stretch and the last one, so the thanks stand
    // above the middle.
    column->addStretch(1);
    auto* icon = new QLabel(view);
    icon->setObjectName(QStringLiteral("publicFormSentIcon"));
    icon->setProperty("iconName", QStringLiteral("check_circle_outline"));
    icon->setPixmap(iconPixmap(u"check_circle_outline", appColors().success, 64, devicePixelRatioF()));
    icon->setAlignment(Qt::AlignHCenter);
    column->addWidget(icon);
    QLabel* thanks = makeWrappedLabel(m_thankYou.isEmpty() ? QStringLiteral("Obrigado!") : m_thankYou, view, "title");
    thanks->setAlignment(Qt::AlignHCenter);
    column->addWidget(thanks);
    column->addStretch(2);
    return view;
}

// Checks come first, cheapest to dearest, and the screen is marked as sending only after the last
// of them. Returning later than that without finishSending() would leave the form locked.
void PublicMarketingFormScreen::submit()
{
    if (m_sending || m_form.isEmpty() || !m_questionsBox)
        return;
    if (!validateAndScrollToFirstError(m_questionsBox))
        return;
    QHash<int, std::optional<QString>> answers;
    for (const QPointer<MarketingQuestionView>& view : std::as_const(m_questions)) {
        if (view)
            answers.insert(view->property("fieldIndex").toInt(), view->answer());
    }
    // A field without an entry in the hash is passed on as nullopt, which stays distinct from an
    // answer with empty text.
    const QJsonArray collected = collectMarketingAnswers(
        m_fields, [&answers](int fieldIndex) { return answers.value(fieldIndex, std::nullopt); });
    if (m_captchaOn && m_captchaToken.value_or(QString()).isEmpty()) {
        AppNotice::show(this, QStringLiteral("Complete a verificação anti-spam."));
        return;
    }
    setSending(true);
    // Answers whose submission was lost go again under their first key: the form stores them once.
    const QByteArray content
        = unansweredSendContent({ m_slug, QString::fromUtf8(QJsonDocument(collected).toJson(QJsonDocument::Compact)) });
    // The content above holds just the slug and the answers, while the tokens go only into this
    // body. A new captcha token therefore does not turn the same answers into a new submission.
    const QJsonObject body = marketingSubmitBody(collected, m_captchaToken, m_patientToken);
    whileAlive(
        this,
        m_sends.send<QJsonObject>(
            content, [&] { return readProvider(publicApiProvider).submitPublicMarketingForm(m_slug, body); }),
        [this](const QJsonObject& reply) { finishSending(reply, nullptr); },
        [this](std::exception_ptr error) { finishSending(std::nullopt, error); });
}

// Takes both outcomes of submit(): a reply with a null error, or no reply with the error. After a
// failure nothing is rendered, so the typed answers stay in place for another try.
void PublicMarketingFormScreen::finishSending(std::optional<QJsonObject> reply, std::exception_ptr error)
{
    // Unlocks the widgets before render() replaces them, and resets m_sending on both paths.
    setSending(false);
    if (reply) {
        m_sent = true;
        // The service's own text, or none: the form's stored message is only the builder's.
        m_thankYou = readText(*reply, u"message");
        m_form.insert(QStringLiteral("thank_you_message"), m_thankYou);
        render();
        return;
    }
    AppNotice::show(this, errorNotice(QStringLiteral("Erro ao enviar"), error));
}

// Locks or unlocks the form in place. The flag itself stops a second submit(), and the widgets
// show it.
void PublicMarketingFormScreen::setSending(bool sending)
{
    m_sending = sending;
    for (const QPointer<MarketingQuestionView>& view : std::as_const(m_questions)) {
        if (view)
            view->setSending(sending);
    }
    // No send button exists when the captcha is on. The spinner is the button's child, so this one
    // check covers both.
    if (m_send) {
        m_send->setEnabled(!sending);
        m_send->setText(sending ? QString() : QStringLiteral("Enviar"));
        m_sendSpinner->setVisible(sending);
    }
}

} // namespace oravela

#include "moc_public_marketing_form_screen.cpp"
