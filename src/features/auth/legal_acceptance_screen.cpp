/*
 * Loads the pending legal documents, shows them in one card and sends the user's acceptance or
 * postponement. load() fetches the status, loaded() stores it and picks the view, rebuild()
 * replaces the card's content for that view, and render() only refreshes the widgets that exist.
 * submit() takes the photo if a signature is needed, accept() gathers what is sent, and leave()
 * ends the page. Ticks, message, countdown and camera help live in members, because the widgets
 * that show them are deleted at each rebuild.
 */
#include "features/auth/legal_acceptance_screen.h"

#include "core/api/auth/auth_api.h"
#include "core/api/error_texts.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/geo/geolocation.h"
#include "core/routing/session_landing.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/camera/camera_capture.h"
#include "core/widgets/fields/wrapping_check_box.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/auth/auth_form_parts.h"
#include "features/auth/legal_document_reader.h"
#include "features/auth/models/legal_documents.h"
#include "features/auth/widgets/auth_error_banner.h"
#include "features/auth/widgets/auth_icons.h"
#include "features/auth/widgets/auth_text_link.h"
#include "features/auth/widgets/gold_gradient_button.h"
#include "features/auth/widgets/spinner_view.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace oravela {

namespace {

const QString legalLoadFailure = QStringLiteral("Não foi possível carregar os documentos legais. Tente novamente.");

// Goes one by one and stops at the first refusal: if the second of three ids fails, the third is
// not sent. An empty list counts as success. The list is taken by value because the coroutine goes
// on after the caller's own list is gone.
QCoro::Task<bool> postponeEach(AuthNotifier* auth, QStringList versionIds)
{
    for (const QString& id : versionIds) {
        const bool postponed = co_await auth->postponeLegalDocument(id);
        if (!postponed)
            co_return false;
    }
    co_return true;
}

// After a definite answer the next press is a new action; after a lost one it keeps the keys.
void settleLegalWrites(WriteAction& writes, bool done, const AuthNotifier& auth)
{
    if (done || !tellsOfLostAnswer(auth.error()))
        writes.renew();
}

// The position that goes with a signature; a missing one does not stop it.
QCoro::Task<QJsonObject> legalSignaturePlace()
{
    const std::optional<GeoPosition> position = co_await getCurrentGeoPosition();
    // The same status goes out for each missing position, whatever kept it from being read.
    if (!position)
        co_return QJsonObject { { QStringLiteral("status"), QStringLiteral("denied") } };
    co_return QJsonObject { { QStringLiteral("latitude"), position->latitude },
        { QStringLiteral("longitude"), position->longitude } };
}

QLabel* legalSemiBold(const QString& text)
{
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    return label;
}

QWidget* legalCardFrame(QWidget* content)
{
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("legalDocumentCard"));
    // The selector names the frame, so the border does not spread to the labels and check boxes
    // inside it, as a bare rule would.
    frame->setStyleSheet(QStringLiteral("#legalDocumentCard { border: 1px solid %1; border-radius: 12px; }")
                             .arg(appColors().border.name()));
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->addWidget(content);
    return frame;
}

} // namespace

LegalAcceptanceScreen::LegalAcceptanceScreen(std::function<void(bool)> onResult, QWidget* parent)
    : QWidget(parent)
    , m_auth(readProvider(authProvider))
    , m_onResult(std::move(onResult))
    , m_card(new QWidget)
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("legalAcceptanceScreen"));
    m_cardColumn = authColumn(m_card);
    setAuthPage(this, m_card, 120, 520);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &LegalAcceptanceScreen::tick);
    // A change in the session needs only a refresh of the widgets at hand. A rebuild here would
    // delete them, perhaps while the click that caused the change is still being handled.
    connect(&m_auth, &AuthNotifier::changed, this, &LegalAcceptanceScreen::render);
    rebuild();
    load();
}

LegalAcceptanceScreen::~LegalAcceptanceScreen() = default;

void LegalAcceptanceScreen::load()
{
    // This is also the way of a retry, so the last failure and its message are cleared before the
    // spinner shows.
    m_loading = true;
    m_loadFailed = false;
    m_message.clear();
    rebuild();
    whileAlive(
        this, m_auth.fetchLegalStatus(), [this](QJsonObject status) { loaded(status); },
        [this](std::exception_ptr) {
            m_loading = false;
            m_loadFailed = true;
            m_message = legalLoadFailure;
            rebuild();
        });
}

void LegalAcceptanceScreen::loaded(const QJsonObject& status)
{
    m_documents = readList(status, u"pending_mandatory");
    m_marketing = readMap(status, u"marketing");
    // Each load starts with nothing ticked. A document without a version id gets no entry here,
    // and accept() leaves it out as well.
    m_accepted.clear();
    for (const QJsonObject& document : m_documents) {
        if (!LegalDocuments::versionId(document).isEmpty())
            m_accepted.insert(LegalDocuments::versionId(document), false);
    }
    m_loading = false;
    m_grace = LegalDocuments::allPostponable(m_documents);
    if (m_grace)
        startCountdown();
    // With nothing pending the page ends at once, and leave() stops the countdown if it was
    // started just above.
    if (m_documents.isEmpty()) {
        leave();
        return;
    }
    rebuild();
}

void LegalAcceptanceScreen::startCountdown()
{
    // A timer left running would shorten the new wait, so it is stopped first. With no seconds to
    // wait it stays stopped and the buttons are free from the start.
    m_timer->stop();
    m_seconds = LegalDocuments::unlockSeconds(m_documents);
    if (m_seconds > 0)
        m_timer->start();
}

void LegalAcceptanceScreen::tick()
{
    // From 3 the ticks give 2, 1 and 0. The tick that reaches 0 stops the timer, and its render()
    // frees the buttons. The clamp keeps the count from falling below zero.
    m_seconds = std::clamp(m_seconds - 1, 0, 9999);
    if (m_seconds == 0)
        m_timer->stop();
    render();
}

// The card's content follows the page's view: loading, grace notice or form.
void LegalAcceptanceScreen::rebuild()
{
    // Deleting the content deletes the widgets in it, so each pointer into it is cleared before
    // render() reads it again. The build step then sets just those its view has, and render()
    // takes null as "not in this view". A new widget kept in a member has to be cleared here too.
    delete m_content;
    m_lockedWhileBusy.clear();
    m_primary = nullptr;
    m_secondary = nullptr;
    m_countdown = nullptr;
    m_content = new QWidget(m_card);
    QVBoxLayout* column = authColumn(m_content);
    m_cardColumn->addWidget(m_content);
    m_banner = nullptr;
    m_logout = nullptr;
    if (m_loading) {
        column->addWidget(new SpinnerView(32), 0, Qt::AlignHCenter);
    } else if (m_loadFailed) {
        buildLoadFailure(column);
    } else if (m_grace) {
        buildGrace(column);
    } else {
        buildForm(column);
    }
    // The new widgets carry no state yet: this gives them the message, the count and their enabled
    // state.
    render();
}

// Without the documents nothing can be accepted: the page says so and offers another try or leaving.
void LegalAcceptanceScreen::buildLoadFailure(QVBoxLayout* column)
{
    column->addWidget(authTitle(QStringLiteral("Termos e privacidade")));
    m_banner = new AuthErrorBanner;
    column->addSpacing(12);
    column->addWidget(m_banner);
    column->addSpacing(16);
    QPushButton* retry = makeOutlinedButton(QStringLiteral("Tentar novamente"));
    retry->setObjectName(QStringLiteral("legalRetryButton"));
    // Queued: loading again rebuilds the card, button included.
    connect(retry, &QPushButton::clicked, this, &LegalAcceptanceScreen::load, Qt::QueuedConnection);
    column->addWidget(retry);
    addLogout(column);
}

void LegalAcceptanceScreen::buildGrace(QVBoxLayout* column)
{
    // Several documents share one notice: their titles are joined, while the message, the deadline
    // and the postpone label come from the single grace that firstGrace() returns.
    const QJsonObject grace = LegalDocuments::firstGrace(m_documents);
    QStringList titles;
    for (const QJsonObject& document : m_documents)
        titles.append(LegalDocuments::title(document));
    column->addWidget(legalSemiBold(titles.join(QStringLiteral(", "))));
    column->addSpacing(12);
    auto* message = new QLabel(LegalDocuments::graceMessage(grace));
    message->setWordWrap(true);
    column->addWidget(message);
    column->addSpacing(8);
    column->addWidget(authNote(LegalDocuments::deadlineLine(grace)));
    m_banner = new AuthErrorBanner;
    column->addSpacing(12);
    column->addWidget(m_banner);
    m_countdown = authNote(QString());
    column->addWidget(m_countdown);
    column->addSpacing(16);
    m_primary = new GoldGradientButton(QStringLiteral("Assinar agora"));
    connect(m_primary, &QAbstractButton::clicked, this, [this] {
        // The wait is checked here too, so an early press does nothing even if the button lets the
        // click through.
        if (isBusy() || m_seconds > 0)
            return;
        m_grace = false;
        rebuild();
    });
    column->addWidget(m_primary);
    column->addSpacing(8);
    QPushButton* later = makeOutlinedButton(LegalDocuments::postponeLabel(grace));
    connect(later, &QPushButton::clicked, this, &LegalAcceptanceScreen::postpone);
    m_secondary = later;
    column->addWidget(later);
    addLogout(column);
}

void LegalAcceptanceScreen::buildForm(QVBoxLayout* column)
{
    column->addWidget(authTitle(QStringLiteral("Termos e privacidade")));
    column->addSpacing(4);
    column->addWidget(authLine(QStringLiteral("Para continuar, leia e aceite os documentos abaixo.")));
    m_banner = new AuthErrorBanner;
    column->addSpacing(12);
    column->addWidget(m_banner);
    for (const QJsonObject& document : m_documents)
        addDocumentCard(column, document);
    // The consent is stored against a version, so without a version id there is nothing to offer.
    if (!readText(m_marketing, u"current_version_id").isEmpty()) {
        column->addSpacing(12);
        column->addWidget(authDivider());
        column->addSpacing(8);
        auto* marketing = new WrappingCheckBox(
            QStringLiteral("Quero receber novidades, dicas e comunicações de marketing da Oravela"));
        // The earlier choice is restored before toggled is connected. A rebuild, such as the one
        // after a missing photo, therefore does not pass for a new answer and does not renew the
        // keys.
        marketing->setChecked(m_marketingOptIn);
        connect(marketing, &QCheckBox::toggled, this, [this](bool on) {
            m_marketingOptIn = on;
            m_acceptWrites.renew(); // another answer than the one perhaps stored
        });
        m_lockedWhileBusy.append(marketing);
        column->addWidget(marketing);
        column->addWidget(authNote(QStringLiteral("Opcional — você pode alterar depois em Configurações.")));
    }
    // One document that needs a signature puts the photo step before the whole acceptance.
    // submit() asks the same question, so the label and the step agree.
    const bool signature = LegalDocuments::anyRequiresSignature(m_documents);
    if (signature)
        addSignatureNote(column);
    m_primary
        = new GoldGradientButton(signature ? QStringLiteral("Tirar foto e assinar") : QStringLiteral("Continuar"));
    connect(m_primary, &QAbstractButton::clicked, this, &LegalAcceptanceScreen::submit);
    column->addSpacing(20);
    column->addWidget(m_primary);
    addLogout(column);
}

void LegalAcceptanceScreen::addDocumentCard(QVBoxLayout* column, const QJsonObject& document)
{
    auto* content = new QWidget;
    QVBoxLayout* inner = authColumn(content);
    auto* head = new QHBoxLayout;
    head->addWidget(legalSemiBold(LegalDocuments::titleWithVersion(document)), 1);
    auto* read = new AuthTextLink(QStringLiteral("Ler completo"), AuthTextLink::Tone::primary);
    // The link holds its own copy of the document, because the reference passed in points into
    // m_documents, which the next load replaces.
    connect(read, &QAbstractButton::clicked, this, [this, document] { showDocument(document); });
    head->addWidget(read);
    inner->addLayout(head);
    const QString id = LegalDocuments::versionId(document);
    auto* tick = new WrappingCheckBox(QStringLiteral("Li e aceito ") + LegalDocuments::title(document));
    // Set before the connection below, so restoring a tick does not clear the message.
    tick->setChecked(m_accepted.value(id, false));
    connect(tick, &QCheckBox::toggled, this, [this, id](bool on) {
        m_accepted.insert(id, on);
        // The message may be the very request to tick everything, so it goes with the next tick.
        // render() then decides again whether the main button is available.
        m_message.clear();
        render();
    });
    inner->addWidget(tick);
    m_lockedWhileBusy.append({ read, tick });
    column->addSpacing(12);
    column->addWidget(legalCardFrame(content));
}

void LegalAcceptanceScreen::addSignatureNote(QVBoxLayout* column)
{
    column->addSpacing(12);
    // An attempt that brought no photo sets m_cameraHelp: the advance notice gives way to the ways
    // of going on. A later photo clears it.
    if (!m_cameraHelp) {
        auto* notice = new QHBoxLayout;
        notice->setSpacing(8);
        auto* camera = new QLabel;
        camera->setObjectName(QStringLiteral("legalPhotoNoticeIcon"));
        camera->setPixmap(iconPixmap(u"photo_camera", appColors().inkMuted, 18));
        notice->addWidget(camera, 0, Qt::AlignTop);
        notice->addWidget(authNote(QStringLiteral("Para assinar, tiramos uma foto do seu rosto pela câmera. Quando o "
                                                  "navegador perguntar, clique em Permitir.")),
            1);
        column->addLayout(notice);
        return;
    }
    column->addWidget(legalSemiBold(QStringLiteral("A foto não foi tirada. Escolha um jeito de seguir:")));
    column->addSpacing(6);
    column->addWidget(legalSemiBold(QStringLiteral("Liberar a câmera deste computador")));
    column->addWidget(authNote(QStringLiteral("Clique no cadeado ao lado do endereço do site, em Câmera escolha "
                                              "Permitir e clique em Tirar foto e assinar de novo.")));
    column->addSpacing(6);
    column->addWidget(legalSemiBold(QStringLiteral("Sem câmera aqui? Assine pelo celular")));
    column->addWidget(
        authNote(QStringLiteral("Entre no sistema pelo celular com o mesmo e-mail e senha e assine por lá.")));
}

// Used by each view except the spinner. The countdown does not hold this link back, so the user
// can leave while the other buttons are still locked.
void LegalAcceptanceScreen::addLogout(QVBoxLayout* column)
{
    m_logout = new AuthTextLink(QStringLiteral("Sair"), AuthTextLink::Tone::muted);
    m_logout->setIcon(AuthIcons::icon(AuthIconKind::logout, appColors().inkMuted, 18));
    m_logout->setIconSize(QSize(18, 18));
    connect(m_logout, &QAbstractButton::clicked, this, &LegalAcceptanceScreen::logout);
    column->addSpacing(8);
    column->addWidget(m_logout, 0, Qt::AlignHCenter);
}

// Covers the status fetch, the page's own steps (camera, position, logout) and a request of the
// session. The last one changes outside this page, which is why the constructor connects
// AuthNotifier::changed to render().
bool LegalAcceptanceScreen::isBusy() const { return m_loading || m_working || m_auth.isLoading(); }

void LegalAcceptanceScreen::render()
{
    const bool busy = isBusy();
    if (m_banner) {
        m_banner->setMessage(m_message);
        m_banner->setVisible(!m_message.isEmpty());
    }
    // Holds the answers still while they are being sent, so what is stored matches what the page
    // shows.
    for (QWidget* widget : std::as_const(m_lockedWhileBusy))
        widget->setEnabled(!busy);
    if (m_logout)
        m_logout->setEnabled(!busy);
    if (m_countdown) {
        m_countdown->setText(QStringLiteral("Os botões liberam em %1 s").arg(m_seconds));
        m_countdown->setVisible(m_seconds > 0);
    }
    // The spinner and the load failure have no main button, so nothing is left to set.
    if (!m_primary)
        return;
    // buildGrace() sets both buttons, so m_secondary exists whenever this branch is reached. The
    // form sets only the first, hence the early return.
    if (m_grace) {
        m_primary->setAvailable(!busy && m_seconds == 0);
        m_secondary->setEnabled(!busy && m_seconds == 0);
        return;
    }
    // Follows the session's request alone: while the camera or the position is awaited, the button
    // is merely unavailable.
    m_primary->setBusy(m_auth.isLoading());
    m_primary->setAvailable(!busy && LegalDocuments::allAccepted(m_documents, m_accepted));
}

void LegalAcceptanceScreen::submit()
{
    if (isBusy())
        return;
    // A press with a tick missing is answered with the reason instead of being ignored.
    if (!LegalDocuments::allAccepted(m_documents, m_accepted)) {
        setMessage(QStringLiteral("Aceite todos os documentos obrigatórios para continuar."));
        return;
    }
    if (!LegalDocuments::anyRequiresSignature(m_documents)) {
        accept(std::nullopt);
        return;
    }
    // The session is not loading while the camera is open, so the page marks itself busy to hold
    // off a second press.
    m_working = true;
    render();
    // An empty photo and a failed capture end alike: the page is freed and rebuilt with the camera
    // help, and the ticks come back from m_accepted.
    const auto noPhoto = [this] {
        m_working = false;
        m_cameraHelp = true;
        m_message.clear();
        rebuild();
    };
    whileAlive(
        this, captureCameraPhoto(this),
        [this, noPhoto](CameraPhoto photo) {
            if (!photo.hasPhoto()) {
                noPhoto();
                return;
            }
            // The help text is replaced only by a rebuild, which is spared when it was not
            // showing.
            if (m_cameraHelp) {
                m_cameraHelp = false;
                rebuild();
            }
            // m_working is still set, so the page stays locked between the photo and the request
            // for the position.
            accept(photo.jpeg);
        },
        [noPhoto](std::exception_ptr) { noPhoto(); });
}

// With a photo the position goes too; the marketing consent only when ticked.
void LegalAcceptanceScreen::accept(std::optional<QByteArray> photo)
{
    LegalAcceptance acceptance;
    for (const QJsonObject& document : m_documents) {
        if (!LegalDocuments::versionId(document).isEmpty())
            acceptance.versionIds.append(LegalDocuments::versionId(document));
    }
    const QString marketingVersion = readText(m_marketing, u"current_version_id");
    if (m_marketingOptIn && !marketingVersion.isEmpty()) {
        acceptance.marketingOptedIn = true;
        acceptance.marketingVersionId = marketingVersion;
    }
    // Shared by both ways below: at once without a photo, or later when the position has arrived.
    // It captures nothing but this, so it can be copied into a callback that runs after accept()
    // has returned.
    const auto send = [this](LegalAcceptance filled) {
        // From here the busy state is the session's own, so the page gives up its flag.
        m_working = false;
        // The guard lasts for the start of the call, not for the wait: it is gone once the inner
        // lambda has returned the task.
        QCoro::Task<bool> accepting = [&] {
            const WriteActionGuard keys(m_acceptWrites);
            return m_auth.acceptLegalDocuments(std::move(filled));
        }();
        whileAlive(this, std::move(accepting), [this](bool accepted) {
            // The keys are settled first, because leave() may be the end of this page.
            settleLegalWrites(m_acceptWrites, accepted, m_auth);
            if (accepted)
                leave();
            else
                setMessage(m_auth.error());
        });
    };
    if (!photo) {
        send(acceptance);
        return;
    }
    acceptance.contractSelfieBase64 = QString::fromLatin1(photo->toBase64());
    m_working = true;
    render();
    // Both are captured by value, as accept() has returned by then. The callback is mutable so
    // that it can write the position into its own copy.
    whileAlive(this, legalSignaturePlace(), [send, acceptance](QJsonObject place) mutable {
        acceptance.contractGeo = place;
        send(acceptance);
    });
}

void LegalAcceptanceScreen::postpone()
{
    if (isBusy() || m_seconds > 0)
        return;
    QStringList ids;
    for (const QJsonObject& document : m_documents) {
        // A document without a grace, or without a true can_postpone in it, reads as false and is
        // left out.
        if (readMap(document, u"grace").value(u"can_postpone").toBool(false))
            ids.append(LegalDocuments::versionId(document));
    }
    QCoro::Task<bool> postponing = [&] {
        const WriteActionGuard keys(m_postponeWrites);
        return postponeEach(&m_auth, ids);
    }();
    whileAlive(
        this, std::move(postponing),
        [this](bool postponed) {
            settleLegalWrites(m_postponeWrites, postponed, m_auth);
            if (postponed)
                leave();
            else
                setMessage(m_auth.error());
        },
        [this](std::exception_ptr error) {
            m_postponeWrites.renew();
            setMessage(messageFromError(error));
        });
}

void LegalAcceptanceScreen::leave()
{
    m_timer->stop();
    // With a callback the host decides what follows, as the prompt does by closing its dialog;
    // otherwise the page asks for navigation. Postponing reports true as well, since the user may
    // go on either way.
    if (m_onResult) {
        m_onResult(true);
        return;
    }
    Q_EMIT navigationRequested(sessionLandingPath(m_auth.user()));
}

void LegalAcceptanceScreen::logout()
{
    if (isBusy())
        return;
    // The logout changes no busy state of the session: the page holds still until it ends, so a second
    // press does not log out again (in a support session, out of the staff session it just returned to).
    m_working = true;
    render();
    whileAlive(
        this, m_auth.logout(),
        [this] {
            m_working = false;
            // The countdown runs on until the logout has succeeded, so after a failure the page
            // continues with the right count.
            m_timer->stop();
            if (m_onResult)
                m_onResult(false);
            else
                Q_EMIT navigationRequested(QStringLiteral("/login"));
        },
        [this](std::exception_ptr error) {
            m_working = false;
            setMessage(messageFromError(error));
        });
}

void LegalAcceptanceScreen::showDocument(const QJsonObject& document)
{
    showLegalDocumentReader(
        this, LegalDocuments::title(document), LegalDocuments::plainText(readText(document, u"content_html")));
}

void LegalAcceptanceScreen::setMessage(const QString& message)
{
    // The text is kept in the member, so a rebuild brings it back. An empty one hides the banner,
    // and a view without a banner shows nothing.
    m_message = message;
    render();
}

} // namespace oravela

#include "moc_legal_acceptance_screen.cpp"
