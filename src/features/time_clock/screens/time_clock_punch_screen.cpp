/*
 * Turns one status answer of the time-clock service into a punch page: a header with badge, a
 * clock card with the punch buttons and a card of today's punches. Every read passes through
 * load(), which stores the answer in m_state, works out the offset between device and service and
 * redraws header and body. Between reads a one-second timer moves the clock and the worked time
 * on, without asking the service. Punches run in m_flow, which reads the status, the corrected
 * time and the refresh from here through callbacks. Because a redraw replaces the cards,
 * m_refocusPunch carries the keyboard focus over to the new ones.
 */
#include "features/time_clock/screens/time_clock_punch_screen.h"

#include "core/api/time_clock/time_clock_api.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/time/app_clock.h"
#include "core/time/clinic_clock.h"
#include "core/utils/after_next_frame.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/notices/app_notice_card.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/time_clock/flows/punch_flow.h"
#include "features/time_clock/models/time_clock_error_text.h"
#include "features/time_clock/models/time_clock_status.h"
#include "features/time_clock/widgets/punch_clock_card.h"
#include "features/time_clock/widgets/punch_location_dialog.h"
#include "features/time_clock/widgets/time_clock_badges.h"
#include "features/time_clock/widgets/today_punches_card.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace oravela {

namespace {

const QString punchScreenFailure = QStringLiteral("Não foi possível completar a operação. Tente novamente.");
// A ceiling, not a fixed width: narrower pages shrink the column, wider ones leave it centred.
constexpr int punchColumnWidth = 560;

AppSurfaceCard* punchSurface(QWidget* content, QWidget* parent)
{
    auto* card = new AppSurfaceCard(parent);
    card->setContent(content);
    return card;
}

} // namespace

TimeClockPunchScreen::TimeClockPunchScreen(QWidget* parent, Options options)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_page(new PageScaffold(this))
    , m_header(new PageHeader(QStringLiteral("Registrar ponto")))
{
    setObjectName(QStringLiteral("timeClockPunchScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_page);
    // The callbacks ask the screen at the moment of the call, so the flow sees the newest status
    // and offset rather than those of construction. Set before anything is drawn, since
    // buildBody() and refocusPunch() use m_flow unchecked.
    m_flow = new TimeClockPunchFlow(this,
        PunchFlowHost { .status = [this] { return status(); },
            .refresh = [this] { return refreshStatus(); },
            .now = [this] { return now(); } });
    connect(m_flow, &TimeClockPunchFlow::busyChanged, this, [this](bool busy) {
        // The pressed control goes off while the punch runs, and the keyboard with it.
        if (busy)
            m_refocusPunch = m_refocusPunch || keyboardIn(m_body);
        if (m_punchCard)
            m_punchCard->setBusy(busy);
        // Comes after setBusy, so that the card has its controls back on before one of them is
        // given the focus.
        refocusPunch();
    });
    m_page->setHeader(m_header);
    m_page->setScrollable(true);
    m_page->setOnRefresh([this] { return refreshStatus(); });
    connect(m_page, &PageScaffold::retryRequested, this, [this] { load(true); });
    renderHeader();
    render();
    m_clockTimer
        = readProvider(appClockProvider).start(std::chrono::seconds(1), TimerRepeat::periodic, [this] { tick(); });
    // The first read waits for a frame, which lets the loading page set by render() above appear
    // first.
    afterNextFrame(this, [this] { load(true); });
}

// Defined here because the header only forward-declares ClockTimer, and the unique_ptr needs the
// complete type to delete it.
TimeClockPunchScreen::~TimeClockPunchScreen() = default;

QDateTime TimeClockPunchScreen::deviceNow() const { return readProvider(clinicClockProvider).currentInstant(); }

QDateTime TimeClockPunchScreen::now() const { return deviceNow().addSecs(m_offsetSeconds); }

PunchState TimeClockPunchScreen::punchState() const { return timeClockPunchState(timeClockEntriesToday(status())); }

int TimeClockPunchScreen::workedMinutes() const
{
    return timeClockWorkedMinutes(timeClockEntriesToday(status()), now());
}

QCoro::Task<void> TimeClockPunchScreen::load(bool showLoading)
{
    // The screen can be destroyed while the read is awaited, so after the co_await self is tested
    // before any member is touched.
    QPointer<TimeClockPunchScreen> self(this);
    const auto ticket = m_state.begin();
    if (showLoading)
        render();
    try {
        QCoro::Task<QJsonObject> reading = readProvider(timeClockApiProvider).getTimeClockStatus();
        QJsonObject answer = co_await std::move(reading);
        // An answer whose ticket m_state turns down ends here, leaving offset and page as they
        // are.
        if (!self || !m_state.succeed(ticket, std::move(answer)))
            co_return;
        // Kept as it was when the answer has no instant the service's clock can be read from.
        if (const std::optional<QDateTime> server = timeClockServerTime(status()))
            m_offsetSeconds = deviceNow().secsTo(*server);
        applyStatus();
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!self || !m_state.fail(ticket, timeClockErrorText(error, punchScreenFailure)))
            co_return;
        // With an earlier status still held, the failure is a passing notice over the old page;
        // without one, render() shows the error page, whose retry loads again.
        if (m_state.hasValue())
            AppNotice::show(this, m_state.error());
        render();
    }
}

void TimeClockPunchScreen::applyStatus()
{
    renderHeader();
    render();
}

void TimeClockPunchScreen::renderHeader()
{
    m_header->setSubtitle(
        m_options.reminder.isEmpty() ? QStringLiteral("Controle interno de jornada da clínica.") : m_options.reminder);
    const bool showBadge = m_state.hasValue() && timeClockFlag(status(), u"enabled");
    m_header->setTrailing(showBadge ? newPunchStateBadge(punchState(), nullptr) : nullptr);
    // Runs after each successful read, so the check for existing actions keeps the close button
    // from being built again.
    if (m_options.onClose && m_header->actions().isEmpty()) {
        auto* close = new AppIconButton(AppIconKind::close, QStringLiteral("Fechar ponto"));
        close->setObjectName(QStringLiteral("punchScreenClose"));
        connect(close, &QAbstractButton::clicked, this, [run = m_options.onClose] { run(); });
        m_header->setActions({ close });
    }
}

void TimeClockPunchScreen::render()
{
    if (!m_state.hasValue()) {
        m_page->setErrorMessage(m_state.error());
        m_page->setStatus(m_state.status() == LoadStatus::failed ? PageStatus::error : PageStatus::loading);
        return;
    }
    // Asked before the old body is replaced, since its focused control goes with it. The "or"
    // keeps a request still pending from an earlier redraw.
    m_refocusPunch = m_refocusPunch || keyboardIn(m_body);
    // buildBody() sets both only for an enabled member; otherwise they stay null, and tick() and
    // refocusPunch() do nothing.
    m_punchCard = nullptr;
    m_todayCard = nullptr;
    m_body = buildBody();
    m_page->setContent(m_body);
    m_page->setStatus(PageStatus::data);
    // Fills the new cards at once instead of leaving them without a time until the next second.
    tick();
    refocusPunch();
}

bool TimeClockPunchScreen::keyboardIn(const QWidget* area)
{
    const QWidget* focused = QApplication::focusWidget();
    // isAncestorOf is false for the widget itself, so focus on the area as such does not count,
    // only on something inside it.
    return area && focused && area->isAncestorOf(focused);
}

void TimeClockPunchScreen::refocusPunch()
{
    // Returning here keeps the request, which the next busyChanged or redraw takes up again.
    if (!m_refocusPunch || !m_punchCard || m_flow->isBusy())
        return;
    m_refocusPunch = false;
    // Never taken back from wherever the user went meanwhile; the punch's own notice, which the focus falls
    // onto when the pressed control goes, is no such place.
    QWidget* focused = QApplication::focusWidget();
    QWidget* notice = focused;
    while (notice && !qobject_cast<AppNoticeCard*>(notice))
        notice = notice->parentWidget();
    // Moves the focus if nothing holds it, if it lies in a notice card or if it is still within
    // the page; focus anywhere else is left alone.
    if (!focused || notice || keyboardIn(m_page))
        m_punchCard->focusFirstAction();
}

QWidget* TimeClockPunchScreen::buildBody()
{
    const QJsonObject current = status();
    if (!timeClockFlag(current, u"enabled")) {
        auto* empty = new EmptyState(QStringLiteral("Você não participa do controle de ponto"),
            QStringLiteral("Peça ao administrador da clínica para habilitar o seu registro de ponto em Ponto → "
                           "Configurações."));
        empty->setIconName(QStringLiteral("punch_clock"));
        return empty;
    }
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    auto* column = new QWidget(body);
    column->setMaximumWidth(punchColumnWidth);
    auto* cards = new QVBoxLayout(column);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(16);
    const QPointer<TimeClockPunchScreen> self(this);
    m_punchCard = new PunchClockCard(PunchCardActions { .punch =
                                                            [self] {
                                                                if (self)
                                                                    self->m_flow->punch(QStringLiteral("work"));
                                                            },
        .lunch =
            [self] {
                if (self)
                    self->m_flow->punch(QStringLiteral("lunch"));
            },
        .enrollFace =
            [self] {
                if (self)
                    self->m_flow->enrollFace();
            } });
    m_punchCard->setStatus(current);
    // A redraw can fall in the middle of a punch, and the new card has missed the busyChanged that
    // started it.
    m_punchCard->setBusy(m_flow->isBusy());
    cards->addWidget(punchSurface(m_punchCard, column));
    m_todayCard = new TodayPunchesCard([self](const QJsonObject& entry) {
        if (self)
            showTimeClockLocationDialog(self, entry);
    });
    m_todayCard->setEntries(timeClockEntriesToday(current));
    cards->addWidget(punchSurface(m_todayCard, column));
    cards->addStretch(1);
    row->addStretch(1);
    // The 100 against 1 on either side gives the column nearly all the width until it reaches its
    // maximum; the two stretches then share the rest equally.
    row->addWidget(column, 100);
    row->addStretch(1);
    return body;
}

void TimeClockPunchScreen::tick()
{
    if (!m_punchCard || !m_todayCard)
        return;
    const QDateTime instant = now();
    m_punchCard->setNow(readProvider(clinicClockProvider).at(instant), instant);
    // Worked out anew each second from the same entries and the moving now(), so the total can
    // grow without a new read.
    m_todayCard->setMinutes(workedMinutes(), timeClockExpectedMinutes(status()));
}

} // namespace oravela

#include "moc_time_clock_punch_screen.cpp"
