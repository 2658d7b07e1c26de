/*
 * Runs the page where a pharmacist signs in, ticks medicines of the prescription behind the link
 * and records them as dispensed. The frame is built once; the data live in members, and the render
 * functions rebuild the changing parts from them. The session's changed signal leads to
 * sessionChanged, which loads or forgets data and then renders. Requests run as coroutines that
 * check a QPointer before touching the page after a wait, and the two loads also compare a
 * generation counter, so that an overtaken answer is dropped. submit does the checks, then
 * runSubmit sends and reloads.
 */
#include "features/prescriptions/screens/pharmacy_dispense_screen.h"

#include "core/api/auth/auth_api.h"
#include "core/api/public/public_api.h"
#include "core/api/request_failure.h"
#include "core/async/while_alive.h"
#include "core/auth/desktop_browser_login.h"
#include "core/auth/google_auth_config.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/text_area_lines.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/error_state.h"
#include "features/auth/auth_brand.h"
#include "features/prescriptions/models/pharmacist_session.h"
#include "features/prescriptions/widgets/clinic_logo_mark.h"
#include "features/prescriptions/widgets/pharmacist_profile_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

constexpr int dispensePageWidth = 640;
const QString dispenseFailedText = QStringLiteral("Não foi possível registrar a dispensação.");

// Turns a colour and an opacity into text for a style sheet. HexArgb carries the alpha: 1 gives
// #ffrrggbb and 0 gives #00rrggbb. The default form of name() would drop it and the card would be
// opaque.
QString dispenseTint(const QColor& color, double alpha)
{
    QColor copy = color;
    copy.setAlphaF(alpha);
    return copy.name(QColor::HexArgb);
}

// A card of the page: the surface with a soft border, or tinted.
QFrame* dispenseCard(QWidget* parent, const QString& background = {})
{
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("dispenseCard"));
    // The selector names the card itself, so the labels inside do not take the border and
    // background too; it has to match the object name set above. An empty background means the
    // plain surface colour.
    card->setStyleSheet(
        QStringLiteral("#dispenseCard { background: %1; border: 1px solid %2; border-radius: 10px; }")
            .arg(background.isEmpty() ? appColors().surface.name() : background, appColors().borderSoft.name()));
    return card;
}

QVBoxLayout* cardColumn(QFrame* card)
{
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(6);
    return column;
}

// A column at most `width` wide in the middle of a scroll area.
QScrollArea* centredScroll(QWidget* content, int width, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget;
    // The side stretches of 1 against 100 let the content take nearly all the width until it
    // reaches its maximum. With a page 1000 wide, the margins leave 952 and the content's share
    // would be about 933; a maximum of 640 holds it there, and the remaining 312 goes to the
    // sides, about 156 each.
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(24, 16, 24, 24);
    row->addStretch(1);
    content->setMaximumWidth(width);
    // content may come without a parent: page takes it here, and setWidget hands page to the
    // scroll area, so the whole tree is deleted with it.
    content->setParent(page);
    row->addWidget(content, 100);
    row->addStretch(1);
    scroll->setWidget(page);
    return scroll;
}

void clearLayout(QVBoxLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item->layout();
        delete item;
    }
}

// Reads a text that may be missing. An absent key, a null or a value of another type, such as the
// number 12, gives an empty string just as blank text does, so callers need to test isEmpty alone.
QString dispenseValue(const QJsonObject& map, QStringView key)
{
    const QJsonValue value = map.value(key);
    return value.isString() ? value.toString().trimmed() : QString();
}

} // namespace

// Builds everything before the first render, which reaches into the gate, the form and the
// history. buildTopBar creates m_tabs, so it has to run before the tab connection, and m_tabPages
// has to exist before its two pages, whose builders use it as their parent.
PharmacyDispenseScreen::PharmacyDispenseScreen(QString token, QWidget* parent)
    : QWidget(parent)
    , m_token(std::move(token))
    , m_session(readProvider(pharmacistSessionProvider))
{
    setObjectName(QStringLiteral("pharmacyDispenseScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    buildTopBar(column);
    m_body = new QStackedWidget(this);
    auto* loading = new QWidget(m_body);
    auto* loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addWidget(new BusySpinner(32, currentAccent().primary, loading), 0, Qt::AlignCenter);
    // The order of adding gives the indexes that render uses: 0 for the spinner, 1 for the gate, 2
    // for the tabs.
    m_body->addWidget(loading);
    m_body->addWidget(buildGate());
    m_tabPages = new QStackedWidget(m_body);
    // Added in the order of the tab titles, because the tab's index is passed on unchanged as the
    // page's index.
    m_tabPages->addWidget(buildDispensePage());
    m_tabPages->addWidget(buildHistoryPage());
    m_body->addWidget(m_tabPages);
    column->addWidget(m_body, 1);
    connect(m_tabs, &AppTabBar::currentChanged, m_tabPages, &QStackedWidget::setCurrentIndex);
    connect(&m_session, &Notifier::changed, this, &PharmacyDispenseScreen::sessionChanged);
    // Noted before sessionChanged first runs, which compares against it. A pharmacist who is
    // already signed in brings no sign-in change later, which is why the data are loaded below.
    m_wasSignedIn = signedIn();
    render();
    loadGoogleConfig();
    if (m_wasSignedIn)
        loadAll();
}

PharmacyDispenseScreen::~PharmacyDispenseScreen() = default;

bool PharmacyDispenseScreen::signedIn() const { return m_session.session().isSignedIn(); }

void PharmacyDispenseScreen::buildTopBar(QVBoxLayout* column)
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("dispenseTopBar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(24, 12, 16, 8);
    auto* title = new QLabel(QStringLiteral("Dispensação de receita"), bar);
    title->setTextFormat(Qt::PlainText);
    title->setProperty("textRole", QStringLiteral("title"));
    row->addWidget(title, 1);
    m_topActions = new QWidget(bar);
    auto* actions = new QHBoxLayout(m_topActions);
    actions->setContentsMargins(0, 0, 0, 0);
    auto* settings = new AppIconButton(AppIconKind::settings, QStringLiteral("Meu cadastro"), m_topActions);
    connect(settings, &QAbstractButton::clicked, this, &PharmacyDispenseScreen::openSettings);
    auto* logout = new AppIconButton(AppIconKind::close, QStringLiteral("Sair"), m_topActions);
    logout->setIconName(QStringLiteral("logout"));
    connect(logout, &QAbstractButton::clicked, this, &PharmacyDispenseScreen::signOut);
    actions->addWidget(settings);
    actions->addWidget(logout);
    row->addWidget(m_topActions);
    column->addWidget(bar);
    m_tabs = new AppTabBar(
        { { QStringLiteral("Dispensar receita") }, { QStringLiteral("Histórico de dispensação") } }, this);
    m_tabs->setObjectName(QStringLiteral("dispenseTabs"));
    column->addWidget(m_tabs);
}

QWidget* PharmacyDispenseScreen::buildGate()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 32, 0, 0);
    QFrame* card = dispenseCard(content);
    QVBoxLayout* inside = cardColumn(card);
    inside->setContentsMargins(28, 28, 28, 28);
    inside->setSpacing(14);
    inside->addWidget(makeBrandLogo(96, card), 0, Qt::AlignHCenter);
    QLabel* title = makeWrappedLabel(QStringLiteral("Entre para dispensar"), card, "title");
    title->setAlignment(Qt::AlignCenter);
    inside->addWidget(title);
    QLabel* line = makeWrappedLabel(QStringLiteral("A dispensação fica registrada no seu nome. Entre com sua conta "
                                                   "Google — se for a primeira vez, ela é criada agora."),
        card, "muted");
    line->setAlignment(Qt::AlignCenter);
    inside->addWidget(line);
    m_google = makeGoogleSignInButton(card);
    connect(m_google, &QPushButton::clicked, this, &PharmacyDispenseScreen::signIn);
    inside->addWidget(m_google);
    m_googleOff = makeWrappedLabel(QStringLiteral("Login com Google indisponível no momento."), card);
    m_googleOff->setObjectName(QStringLiteral("dispenseGoogleOff"));
    m_googleOff->setAlignment(Qt::AlignCenter);
    m_googleOff->setStyleSheet(QStringLiteral("color: %1;").arg(appColors().danger.name()));
    m_googleOff->hide();
    inside->addWidget(m_googleOff);
    column->addWidget(card);
    column->addStretch(1);
    return centredScroll(content, 420, m_body);
}

QWidget* PharmacyDispenseScreen::buildDispensePage()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // The rows drawn again later keep the Tab order of these places, ahead of the notes.
    m_prescriptionPlace = new QWidget(content);
    m_prescriptionHost = new QVBoxLayout(m_prescriptionPlace);
    m_prescriptionHost->setContentsMargins(0, 0, 0, 0);
    m_prescriptionHost->setSpacing(12);
    column->addWidget(m_prescriptionPlace);
    // Holds the pharmacist's card, the notes and the button, so that renderPrescription hides all
    // three in one step while there is no prescription to act on.
    m_dispenseForm = new QWidget(content);
    auto* form = new QVBoxLayout(m_dispenseForm);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(12);
    m_pharmacistPlace = new QWidget(m_dispenseForm);
    m_pharmacistHost = new QVBoxLayout(m_pharmacistPlace);
    m_pharmacistHost->setContentsMargins(0, 0, 0, 0);
    form->addWidget(m_pharmacistPlace);
    // Built once and left out of the redraws, so ticking a row does not lose the typed notes. They
    // are emptied by a stored dispensing or by forget.
    m_notes = new QPlainTextEdit(m_dispenseForm);
    m_notes->setObjectName(QStringLiteral("dispenseNotes"));
    m_notes->setPlaceholderText(QStringLiteral("Quantidade dispensada, lotes, observações…"));
    m_notes->setTabChangesFocus(true);
    // One line at first, growing with what is typed up to three.
    keepTextAreaLines(m_notes, 1, 3);
    form->addWidget(new AppFieldFrame(QStringLiteral("Observações"), m_notes, m_dispenseForm));
    m_confirm = makeFilledButton(QStringLiteral("Confirmar dispensação"), m_dispenseForm);
    m_confirm->setObjectName(QStringLiteral("dispenseConfirm"));
    m_confirm->setMinimumHeight(44);
    m_confirmBusy = new BusyButtonIcon(m_confirm, currentAccent().onSecondary, BusyButtonIcon::Place::label);
    connect(m_confirm, &QPushButton::clicked, this, &PharmacyDispenseScreen::submit);
    form->addWidget(m_confirm);
    column->addWidget(m_dispenseForm);
    column->addStretch(1);
    return centredScroll(content, dispensePageWidth, m_tabPages);
}

QWidget* PharmacyDispenseScreen::buildHistoryPage()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // The desktop's pull-to-refresh.
    auto* refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"), content);
    connect(refresh, &QAbstractButton::clicked, this, [this] { whileAlive(this, loadHistory(), [] {}); });
    column->addWidget(refresh, 0, Qt::AlignRight);
    m_historyHost = new QVBoxLayout;
    m_historyHost->setSpacing(8);
    column->addLayout(m_historyHost);
    column->addStretch(1);
    return centredScroll(content, dispensePageWidth, m_tabPages);
}

// Signing in (again) loads the link at once; signing out forgets everything the page held.
void PharmacyDispenseScreen::sessionChanged()
{
    const bool nowSignedIn = signedIn();
    const bool justSignedIn = nowSignedIn && !m_wasSignedIn;
    const bool justSignedOut = !nowSignedIn && m_wasSignedIn;
    m_wasSignedIn = nowSignedIn;
    if (justSignedOut)
        forget();
    if (justSignedIn) {
        m_error.reset();
        loadAll();
    }
    render();
}

// Nothing of the pharmacist who left stays on the page, and no answer of theirs lands after.
void PharmacyDispenseScreen::forget()
{
    // A load compares the ticket it took with this counter once its answer is in. If it took 3 and
    // the counter is raised to 4 here, the answer is dropped, even if another pharmacist has
    // signed in by then.
    ++m_loadGeneration;
    ++m_historyGeneration;
    m_dispense.reset();
    m_selected.clear();
    m_history.clear();
    m_historyLoaded = false;
    m_historyFailure.reset();
    m_error.reset();
    // Reset here because a dropped load returns before it clears its own flag. Left true,
    // m_loading would make loadAll turn back at the next sign-in and the spinner would stay.
    m_loading = false;
    m_historyLoading = false;
    m_notes->clear();
}

// Whether the service offers Google sign-in at all; an unreadable answer counts as not.
void PharmacyDispenseScreen::loadGoogleConfig()
{
    whileAlive(
        this, GoogleAuthConfig::load([] { return readProvider(authApiProvider).getGoogleConfig(); }),
        [this](GoogleAuthConfig config) {
            m_googleEnabled = config.enabled;
            render();
        },
        [this](std::exception_ptr) {
            m_googleEnabled = false;
            render();
        });
}

// Does nothing once a prescription is held or its first read is under way, so a repeated call
// sends no second request. Later rereads go straight to load or loadHistory.
void PharmacyDispenseScreen::loadAll()
{
    if (m_dispense || m_loading)
        return;
    whileAlive(this, loadBoth(), [] {});
}

// Reads the prescription first and asks for the history once that is done. A failed prescription
// request is caught inside load, so the history still follows.
QCoro::Task<> PharmacyDispenseScreen::loadBoth()
{
    // The coroutine can outlast the page. A QPointer turns null when the page is deleted, so it is
    // tested before a member is touched after a wait.
    QPointer<PharmacyDispenseScreen> self(this);
    QCoro::Task<> loading = load();
    co_await std::move(loading);
    if (!self)
        co_return;
    QCoro::Task<> history = loadHistory();
    co_await std::move(history);
}

// Reads the prescription behind the link. With keepChoices the present ticks are passed through
// selectionKeeping of the new reply; without it the reply's initial selection replaces them. A
// failed request becomes m_error, which renderPrescription shows in place of the prescription.
QCoro::Task<> PharmacyDispenseScreen::load(bool keepChoices)
{
    QPointer<PharmacyDispenseScreen> self(this);
    const std::optional<QString> pharmacistToken = m_session.session().token;
    if (!pharmacistToken)
        co_return;
    // A token that is empty or only spaces cannot name a prescription, so the error is shown
    // without sending a request.
    if (m_token.trimmed().isEmpty()) {
        m_loading = false;
        m_error = QStringLiteral("Link de dispensação inválido.");
        render();
        co_return;
    }
    // Taken before the wait: a later load or forget raises the counter, and this one then drops
    // its answer at the check below. So the newest request decides what is shown, whatever order
    // the answers come in.
    const quint64 ticket = ++m_loadGeneration;
    // The spinner is for the first read. A prescription already held stays visible until the
    // answer, so the reload after a submission does not blank the page.
    m_loading = !m_dispense;
    m_error.reset();
    render();
    std::optional<QJsonObject> reply;
    try {
        QCoro::Task<QJsonObject> reading
            = readProvider(publicApiProvider).getPublicPrescriptionDispense(m_token, *pharmacistToken);
        auto awaitedReply = co_await std::move(reading);
        reply = std::move(awaitedReply);
    } catch (...) {
    }
    // Comes before m_loading is cleared: an overtaken load must leave the flag to the newer one,
    // which now depends on it.
    if (!self || ticket != m_loadGeneration)
        co_return;
    if (reply) {
        m_dispense = DispenseState::fromReply(*reply);
        m_selected = keepChoices ? m_dispense->selectionKeeping(m_selected) : m_dispense->initialSelection();
    } else {
        m_error = QStringLiteral("Receita não encontrada ou link inválido.");
    }
    m_loading = false;
    render();
}

QCoro::Task<> PharmacyDispenseScreen::loadHistory()
{
    QPointer<PharmacyDispenseScreen> self(this);
    const std::optional<QString> pharmacistToken = m_session.session().token;
    if (!pharmacistToken)
        co_return;
    const quint64 ticket = ++m_historyGeneration;
    m_historyLoading = m_history.isEmpty();
    renderHistory();
    std::optional<JsonList> rows;
    std::exception_ptr failure;
    try {
        QCoro::Task<JsonList> reading = readProvider(publicApiProvider).getPharmacistDispensations(*pharmacistToken);
        auto awaitedRows = co_await std::move(reading);
        rows = std::move(awaitedRows);
    } catch (...) {
        // The rows already on screen stay.
        failure = std::current_exception();
    }
    if (!self || ticket != m_historyGeneration)
        co_return;
    if (rows) {
        m_history = *rows;
        // Stays true until forget, so a later failure changes nothing on the page, even when the
        // list was read as empty.
        m_historyLoaded = true;
        m_historyFailure.reset();
    } else if (!m_historyLoaded) {
        // Never read: an empty list would say the pharmacist has dispensed nothing.
        m_historyFailure
            = requestFailureNotice(QStringLiteral("Não foi possível carregar o histórico de dispensação"), failure);
    }
    m_historyLoading = false;
    renderHistory();
}

// Records a tick by the medicine's name and redraws. The call comes through the event queue, so
// the prescription may have been reread since the click; a name dispensed by then is ignored. Rows
// with the same name share one entry.
void PharmacyDispenseScreen::setSelected(const QString& name, bool ticked)
{
    if (m_dispense && m_dispense->dispensed.contains(name))
        return;
    m_selected.insert(name, ticked);
    renderPrescription();
}

// Checks the session, a running submission, the profile and the choice, in that order. An
// incomplete profile opens the dialog and ends the attempt, so the button has to be pressed again
// afterwards.
void PharmacyDispenseScreen::submit()
{
    const PharmacistSession& session = m_session.session();
    if (!session.token || m_submitting)
        return;
    if (!session.profileComplete()) {
        AppNotice::error(this, QStringLiteral("Complete seu cadastro antes de dispensar."));
        openSettings();
        return;
    }
    const QStringList names = m_dispense ? m_dispense->toDispense(m_selected) : QStringList {};
    if (names.isEmpty()) {
        AppNotice::error(this, QStringLiteral("Selecione ao menos um medicamento ainda não dispensado."));
        return;
    }
    whileAlive(this, runSubmit(names), [] {});
}

// Sends the names, then brings the page in line with the service. m_submitting is true from before
// the first wait until after the last reload, and for that time it turns submit away, disables the
// boxes and makes the notes read-only.
QCoro::Task<> PharmacyDispenseScreen::runSubmit(QStringList names)
{
    QPointer<PharmacyDispenseScreen> self(this);
    const QString pharmacistToken = m_session.session().token.value_or(QString());
    m_submitting = true;
    render();
    // Built once and kept: m_writes is given this same body when the write begins and again if it
    // fails.
    const QJsonObject body = dispenseBody(names, m_notes->toPlainText());
    std::exception_ptr failure;
    try {
        QCoro::Task<QJsonObject> sending = [&] {
            // The guard lives until this lambda returns, which is before the wait. It covers the
            // start of this request and not others started while the answer is pending.
            const WriteActionGuard keys(m_writes.begin(body));
            return readProvider(publicApiProvider).submitPrescriptionDispense(m_token, body, pharmacistToken);
        }();
        co_await std::move(sending);
    } catch (...) {
        // Kept for after the handler, because co_await is not allowed inside a catch block and a
        // failure may need a reload.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (!failure) {
        AppNotice::success(this, QStringLiteral("Dispensação registrada com sucesso!"));
        m_notes->clear();
        QCoro::Task<> reloading = load();
        co_await std::move(reloading);
        if (!self)
            co_return;
        QCoro::Task<> history = loadHistory();
        co_await std::move(history);
    } else {
        bool requestFailed = false;
        // Thrown again just to learn its type. A RequestFailure is worded by messageFromError and
        // leads to a reload; anything else is told with the general text, and the prescription is
        // not read again.
        try {
            std::rethrow_exception(failure);
        } catch (const RequestFailure&) {
            requestFailed = true;
        } catch (...) {
        }
        m_writes.failed(body, failure);
        AppNotice::error(this,
            refusedOrUnconfirmed(
                failure, requestFailed ? messageFromError(failure, dispenseFailedText) : dispenseFailedText));
        // The page shows what the service holds now.
        if (requestFailed) {
            // The choices are kept, so the pharmacist can try again without ticking everything
            // anew.
            QCoro::Task<> reloading = load(true);
            co_await std::move(reloading);
        }
    }
    if (!self)
        co_return;
    // Cleared after the reloads and not right after the answer, so a press in between cannot send
    // choices made against the old list.
    m_submitting = false;
    render();
}

void PharmacyDispenseScreen::openSettings()
{
    if (!signedIn())
        return;
    whileAlive(this, showPharmacistProfileDialog(this, m_session), [](bool) {});
}

void PharmacyDispenseScreen::signIn()
{
    if (m_signingIn)
        return;
    whileAlive(this, runSignIn(), [] {});
}

// The pharmacist signs in on the dashboard's page in the system browser, which hands the pharmacist's
// token back to this program (as the clinic login does); the session then reads the pharmacist with it.
QCoro::Task<> PharmacyDispenseScreen::runSignIn()
{
    QPointer<PharmacyDispenseScreen> self(this);
    PharmacistSessionNotifier* session = &m_session;
    m_signingIn = true;
    render();
    std::optional<DesktopBrowserLoginResult> result;
    try {
        QCoro::Task<std::optional<DesktopBrowserLoginResult>> browsing
            = readProvider(desktopBrowserLoginProvider).signIn(QStringLiteral("/farmacia/entrar"));
        auto awaitedResult = co_await std::move(browsing);
        result = std::move(awaitedResult);
    } catch (const std::exception&) {
        // No local port to receive the answer on: told below as a sign-in that did not finish.
    }
    bool signedInNow = false;
    // Loading the page's data is left to sessionChanged, which runs on the session's changed
    // signal.
    if (self && result) {
        QCoro::Task<bool> opening = session->signInWithToken(result->token);
        signedInNow = co_await std::move(opening);
    }
    if (!self)
        co_return;
    m_signingIn = false;
    if (!signedInNow) {
        // result tells the two failures apart: with one, the browser login finished but the
        // session did not open with its token; without one, the browser login itself did not
        // finish.
        AppNotice::error(this,
            result ? QStringLiteral("Não foi possível entrar com esta conta. Tente de novo.")
                   : QStringLiteral("O login no navegador não foi concluído. Tente de novo."));
    }
    render();
}

void PharmacyDispenseScreen::signOut()
{
    whileAlive(this, runSignOut(), [] {});
}

QCoro::Task<> PharmacyDispenseScreen::runSignOut()
{
    QPointer<PharmacyDispenseScreen> self(this);
    QCoro::Task<> leaving = m_session.signOut();
    co_await std::move(leaving);
    if (!self)
        co_return;
    // Repeats what sessionChanged does on a sign-out. A second run empties what is already empty
    // and raises the counters again, so it does not matter which of the two comes first.
    forget();
    render();
}

void PharmacyDispenseScreen::render()
{
    const PharmacistSession& session = m_session.session();
    const bool inside = session.isSignedIn();
    m_topActions->setVisible(inside);
    m_tabs->setVisible(inside);
    // session.loading is tested first, so a session still being read shows the spinner and not the
    // gate for a moment.
    m_body->setCurrentIndex(session.loading ? 0 : (inside ? 2 : 1));
    setGoogleSignInBusy(m_google, m_signingIn);
    // While the answer is awaited the button stands.
    m_google->setVisible(m_googleEnabled != false);
    // The exact opposite of the condition above, so the gate shows either the button or this text,
    // not both and not neither.
    m_googleOff->setVisible(m_googleEnabled == false);
    if (!inside)
        return;
    renderPrescription();
    renderPharmacist();
    renderHistory();
}

// Rebuilds the rows above the form and sets the form's state. One case is shown at a time:
// spinner, error, nothing, or the prescription. The button is brought up to date in the last case
// alone, since the form is hidden in the others.
void PharmacyDispenseScreen::renderPrescription()
{
    // A row ticked from the keyboard is drawn again: the focus goes on to its new box.
    const QWidget* focused = QApplication::focusWidget();
    // The name is read before clearLayout deletes the box, and serves to find the new box, which
    // is a different object.
    const QString focusedItem
        = focused && m_prescriptionPlace->isAncestorOf(focused) && focused->objectName() == u"dispenseItemCheck"
        ? focused->accessibleName()
        : QString();
    clearLayout(m_prescriptionHost);
    // A scope guard, because the function returns from several places, and the Tab order and focus
    // can be put right only once the new rows exist.
    const auto ordered = qScopeGuard([this, focusedItem] {
        keepTabStopsInPlace(m_prescriptionPlace);
        if (focusedItem.isEmpty())
            return;
        for (QCheckBox* box : m_prescriptionPlace->findChildren<QCheckBox*>(QStringLiteral("dispenseItemCheck"))) {
            // A disabled box cannot take the focus, so a medicine that is dispensed or being sent
            // by now is passed over.
            if (box->accessibleName() == focusedItem && box->isEnabled()) {
                box->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    });
    // A first parent for the new widgets. Adding them to m_prescriptionHost moves them under
    // m_prescriptionPlace, where the guard above looks for the boxes.
    QWidget* host = m_dispenseForm->parentWidget();
    m_dispenseForm->setVisible(!m_loading && !m_error && m_dispense.has_value());
    // The notes are emptied once the dispensing is stored, which would take along what was typed meanwhile.
    m_notes->setReadOnly(m_submitting);
    if (m_loading) {
        m_prescriptionHost->addWidget(new BusySpinner(28, currentAccent().primary, host), 0, Qt::AlignCenter);
        return;
    }
    if (m_error) {
        QFrame* card = dispenseCard(host);
        QLabel* text = makeWrappedLabel(*m_error, card);
        text->setObjectName(QStringLiteral("dispenseError"));
        text->setAlignment(Qt::AlignCenter);
        cardColumn(card)->addWidget(text);
        m_prescriptionHost->addWidget(card);
        return;
    }
    if (!m_dispense)
        return;
    m_prescriptionHost->addWidget(prescriptionCard(host));
    const bool all = m_dispense->allDispensed();
    if (all) {
        QFrame* card = dispenseCard(host, dispenseTint(appColors().danger, 0.12));
        cardColumn(card)->addWidget(
            makeWrappedLabel(QStringLiteral("Todos os medicamentos desta receita já foram dispensados."), card));
        m_prescriptionHost->addWidget(card);
    }
    m_prescriptionHost->addWidget(
        makeWrappedLabel(QStringLiteral("Selecione os medicamentos a dispensar"), host, "subtitle"));
    for (const DispenseItem& item : m_dispense->items)
        m_prescriptionHost->addWidget(itemCard(item, host));
    if (m_dispense->items.isEmpty()) {
        QFrame* card = dispenseCard(host);
        cardColumn(card)->addWidget(makeWrappedLabel(
            QStringLiteral("Não foi possível reconhecer os medicamentos desta receita. Confira a prescrição no papel "
                           "e descreva a dispensação nas observações."),
            card));
        m_prescriptionHost->addWidget(card);
    }
    m_confirm->setEnabled(!m_submitting && !all);
    // While it is sent the arc stands in place of the label.
    m_confirmBusy->setBusy(m_submitting);
    if (!m_submitting)
        m_confirm->setText(all ? QStringLiteral("Receita já dispensada") : QStringLiteral("Confirmar dispensação"));
}

QWidget* PharmacyDispenseScreen::prescriptionCard(QWidget* parent)
{
    const QJsonObject& p = m_dispense->prescription;
    QFrame* card = dispenseCard(parent);
    QVBoxLayout* column = cardColumn(card);
    auto* clinic = new QHBoxLayout;
    clinic->setSpacing(12);
    clinic->addWidget(new ClinicLogoMark(dispenseValue(p, u"clinic_logo_url"), 44, card));
    auto* clinicTexts = new QVBoxLayout;
    clinicTexts->setSpacing(0);
    const QString clinicName = dispenseValue(p, u"clinic_name");
    clinicTexts->addWidget(
        makeWrappedLabel(clinicName.isEmpty() ? QStringLiteral("Clínica") : clinicName, card, "subtitle"));
    clinicTexts->addWidget(makeWrappedLabel(QStringLiteral("Emitiu esta receita"), card, "caption"));
    clinic->addLayout(clinicTexts, 1);
    column->addLayout(clinic);
    column->addWidget(new DividerLine(card));
    // Patient and prescriber keep their lines when the text is missing, with a dash in its place;
    // the document and council lines are left out instead.
    const auto orDash = [](const QString& text) { return text.isEmpty() ? QStringLiteral("—") : text; };
    column->addWidget(makeWrappedLabel(QStringLiteral("Paciente"), card, "caption"));
    column->addWidget(makeWrappedLabel(orDash(dispenseValue(p, u"patient_name")), card, "subtitle"));
    if (const QString cpf = dispenseValue(p, u"patient_document"); !cpf.isEmpty())
        column->addWidget(makeWrappedLabel(QStringLiteral("CPF: ") + cpf, card));
    column->addWidget(makeWrappedLabel(QStringLiteral("Prescritor"), card, "caption"));
    column->addWidget(makeWrappedLabel(orDash(dispenseValue(p, u"professional_name")), card, "subtitle"));
    if (const QString council = dispenseValue(p, u"professional_council"); !council.isEmpty())
        column->addWidget(makeWrappedLabel(QStringLiteral("CRM: ") + council, card, "caption"));
    // The day written in the prescription, never moved by a zone; an unreadable one is left out.
    if (const std::optional<QDate> day = parseServiceDate(p.value(u"prescription_date")))
        column->addWidget(makeWrappedLabel(
            QStringLiteral("Receita de ") + day->toString(QStringLiteral("dd/MM/yyyy")), card, "caption"));
    return card;
}

// Builds the row of one medicine. Dispensed wins over ticked: the box is then checked and
// disabled, the name is struck out, and the details give way to "Já dispensado".
QWidget* PharmacyDispenseScreen::itemCard(const DispenseItem& item, QWidget* parent)
{
    const bool done = m_dispense->dispensed.contains(item.name);
    QFrame* card = dispenseCard(parent);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    auto* box = new QCheckBox(card);
    box->setObjectName(QStringLiteral("dispenseItemCheck"));
    // Doubles as the key by which renderPrescription finds the row again for the focus, so it has
    // to stay the same from one redraw to the next.
    box->setAccessibleName(item.name);
    // Set before toggled is connected, so drawing a ticked row is not taken for a click; otherwise
    // each redraw would queue the next.
    box->setChecked(done || m_selected.value(item.name, false));
    box->setEnabled(!done && !m_submitting);
    row->addWidget(box, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* name = makeWrappedLabel(item.name, card, done ? "muted" : nullptr);
    QFont font = name->font();
    font.setStrikeOut(done);
    name->setFont(font);
    texts->addWidget(name);
    const QString subtitle = done ? QStringLiteral("Já dispensado") : item.details;
    if (!subtitle.isEmpty())
        texts->addWidget(makeWrappedLabel(subtitle, card, "caption"));
    row->addLayout(texts, 1);
    if (!done) {
        connect(box, &QCheckBox::toggled, this, [this, name = item.name](bool ticked) {
            // Queued: the row is drawn again, box included.
            QMetaObject::invokeMethod(
                this, [this, name, ticked] { setSelected(name, ticked); }, Qt::QueuedConnection);
        });
    }
    return card;
}

// Redraws the card in a place of its own, so the notes below are not touched. While the profile is
// incomplete the card is tinted and asks for the details, but a name already known is shown even
// then.
void PharmacyDispenseScreen::renderPharmacist()
{
    clearLayout(m_pharmacistHost);
    const PharmacistSession& session = m_session.session();
    const bool complete = session.profileComplete();
    QFrame* card = dispenseCard(m_dispenseForm, complete ? QString() : dispenseTint(appColors().gold200, 0.45));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 12, 12, 12);
    row->setSpacing(12);
    auto* icon = new QLabel(card);
    icon->setObjectName(QStringLiteral("pharmacistCardMark"));
    icon->setProperty("iconName", QStringLiteral("badge"));
    icon->setPixmap(themedIcon(QStringLiteral("badge"), appColors().inkSoft).pixmap(22, 22));
    row->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    const QString name = session.name().trimmed();
    texts->addWidget(
        makeWrappedLabel(name.isEmpty() ? QStringLiteral("Complete seu cadastro") : name, card, "subtitle"));
    QString subtitle = QStringLiteral("Informe nome e farmácia para poder dispensar.");
    if (complete) {
        QStringList parts;
        // Blank parts are dropped before joining, so no separator stands alone: a registration
        // "123" without a pharmacy gives "123", with "Farmácia A" it gives "123 · Farmácia A", and
        // with neither the line is left out.
        for (QStringView key : { u"council_registration", u"pharmacy_name" }) {
            const QString part = dispenseValue(session.pharmacist.value_or(QJsonObject {}), key);
            if (!part.isEmpty())
                parts.append(part);
        }
        subtitle = parts.join(QStringLiteral(" · "));
    }
    if (!subtitle.isEmpty())
        texts->addWidget(makeWrappedLabel(subtitle, card, "caption"));
    row->addLayout(texts, 1);
    QPushButton* edit = makeTextButton(QStringLiteral("Editar"), card);
    connect(edit, &QPushButton::clicked, this, &PharmacyDispenseScreen::openSettings);
    row->addWidget(edit);
    m_pharmacistHost->addWidget(card);
    keepTabStopsInPlace(m_pharmacistPlace);
}

// Shows the first case that holds: loading, failed without rows, empty, or rows. The failure comes
// before the empty text, so a history that could not be read is not told as one without entries.
void PharmacyDispenseScreen::renderHistory()
{
    clearLayout(m_historyHost);
    QWidget* host = m_tabPages;
    if (m_historyLoading) {
        m_historyHost->addWidget(new BusySpinner(28, currentAccent().primary, host), 0, Qt::AlignCenter);
        return;
    }
    if (m_history.isEmpty() && m_historyFailure) {
        auto* failed = new ErrorState(*m_historyFailure, host);
        failed->setObjectName(QStringLiteral("dispenseHistoryFailed"));
        connect(failed, &ErrorState::retryRequested, this, [this] { whileAlive(this, loadHistory(), [] {}); });
        m_historyHost->addWidget(failed);
        return;
    }
    if (m_history.isEmpty()) {
        QLabel* empty
            = makeWrappedLabel(QStringLiteral("Você ainda não registrou nenhuma dispensação.\nAs confirmações "
                                              "feitas na sua conta aparecem nesta lista."),
                host, "muted");
        empty->setAlignment(Qt::AlignCenter);
        m_historyHost->addWidget(empty);
        return;
    }
    const ClinicClock& clock = readProvider(clinicClockProvider);
    // as_const keeps the loop from detaching the list, which would copy it if it is shared.
    for (const QJsonObject& entry : std::as_const(m_history)) {
        QFrame* card = dispenseCard(host);
        QVBoxLayout* column = cardColumn(card);
        const QString patient = dispenseValue(entry, u"patient_name");
        column->addWidget(makeWrappedLabel(patient.isEmpty() ? QStringLiteral("Paciente") : patient, card, "subtitle"));
        if (const QString medications = dispensationMedicationsLine(entry); !medications.isEmpty())
            column->addWidget(makeWrappedLabel(medications, card));
        if (const QString foot = dispensationFootLine(entry, clock); !foot.isEmpty())
            column->addWidget(makeWrappedLabel(foot, card, "caption"));
        m_historyHost->addWidget(card);
    }
}

} // namespace oravela

#include "moc_pharmacy_dispense_screen.cpp"
