/*
 * Keeps the punch button in step with the member's status and runs the punch dialog behind it. A
 * periodic timer, the program's return to view and the end of a dialog lead to refresh(), which
 * stores the status, lets renderButton() add or remove the button and may pass a due reminder to
 * show(). The two coroutines hold each other off through m_refreshing and m_dialogOpen, and check
 * a QPointer after each wait before touching members.
 */
#include "features/time_clock/time_clock_shortcut.h"

#include "core/api/time_clock/time_clock_api.h"
#include "core/state/app_lifecycle.h"
#include "core/state/provider_scope.h"
#include "core/storage/preferences.h"
#include "core/theme/app_colors.h"
#include "core/time/app_clock.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/prompt_turns.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/time_clock/models/punch_reminder.h"
#include "features/time_clock/models/time_clock_status.h"
#include "features/time_clock/screens/time_clock_punch_screen.h"

#include <QHBoxLayout>
#include <QPushButton>

#include <algorithm>

namespace oravela {

namespace {

constexpr int shortcutDialogMargin = 12;
constexpr QSize shortcutDialogMax { 760, 740 };

// The window's size less a margin on both sides, capped at the maximum. An 800 by 600 window
// leaves 776 by 576, so the dialog gets 760 by 576; with no window the maximum itself is used.
QSize shortcutDialogSize(const QWidget* parent)
{
    const QWidget* window = parent ? parent->window() : nullptr;
    const QSize room
        = window ? window->size() - QSize(2 * shortcutDialogMargin, 2 * shortcutDialogMargin) : shortcutDialogMax;
    return { std::min(room.width(), shortcutDialogMax.width()), std::min(room.height(), shortcutDialogMax.height()) };
}

} // namespace

TimeClockShortcut::TimeClockShortcut(QString accountKey, std::function<bool()> canRemind, bool compact, QWidget* parent)
    : QWidget(parent)
    , m_accountKey(std::move(accountKey))
    , m_canRemind(std::move(canRemind))
    , m_compact(compact)
    , m_row(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("timeClockShortcut"));
    m_row->setContentsMargins(0, 0, 0, 0);
    // No status has been read yet, so this makes the button at once. Its signals go out before a
    // caller can connect; the state at the start is read with offersButton().
    renderButton();
    AppLifecycle& lifecycle = readProvider(appLifecycleProvider);
    // Ticks in the background are skipped, and the shownAgain connection below makes up for them
    // with one read on return.
    m_timer = readProvider(appClockProvider).start(refreshInterval, TimerRepeat::periodic, [this, &lifecycle] {
        if (!lifecycle.inBackground())
            refresh();
    });
    connect(&lifecycle, &AppLifecycle::shownAgain, this, [this] { refresh(); });
    refresh();
}

// Defined here because the header only forward-declares ClockTimer, and the unique_ptr needs the
// whole type to delete it.
TimeClockShortcut::~TimeClockShortcut() = default;

void TimeClockShortcut::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    renderButton();
}

AppDialog* TimeClockShortcut::dialog() const { return m_dialog; }

void TimeClockShortcut::renderButton()
{
    // Taken before the button is touched, so offerChanged goes out only when the offer really
    // changes, not when one form of the button replaces the other.
    const bool offered = m_button != nullptr;
    if (m_hasStatus && !timeClockFlag(m_status, u"enabled")) {
        delete m_button;
        m_button = nullptr;
        setVisible(false);
        if (offered)
            Q_EMIT offerChanged(false);
        return;
    }
    // Every minute's status read keeps the button it finds: made again, it would take the keyboard's focus
    // away from someone on it.
    if (m_button && (qobject_cast<AppIconButton*>(m_button) != nullptr) == m_compact)
        return;
    delete m_button;
    if (m_compact) {
        auto* icon = new AppIconButton(AppIconKind::clock, QStringLiteral("Ponto"), this);
        icon->setIconName(QStringLiteral("punch_clock"));
        m_button = icon;
    } else {
        auto* text = makeTextButton(QStringLiteral("Ponto"), this);
        text->setIcon(themedIcon(QStringLiteral("punch_clock"), appColors().ink));
        text->setStyleSheet(QStringLiteral("color: %1;").arg(appColors().ink.name(QColor::HexArgb)));
        m_button = text;
    }
    m_button->setObjectName(QStringLiteral("timeClockShortcutButton"));
    connect(m_button, &QAbstractButton::clicked, this, [this] { show(); });
    m_row->addWidget(m_button);
    setVisible(true);
    Q_EMIT buttonMade();
    if (!offered)
        Q_EMIT offerChanged(true);
}

// Asks whether a reminder may open by itself; a button press does not go through here. An empty
// m_canRemind counts as consent, and isVisible() is also false while a parent is hidden.
bool TimeClockShortcut::mayPopUp() const
{
    return offersButton() && isVisible() && !m_dialogOpen && (!m_canRemind || m_canRemind())
        && readProvider(promptTurnsProvider).isFree();
}

// One read runs at a time. When a reminder is due, m_refreshing stays set until its dialog has
// closed, since show() is awaited here, so the timer's ticks meanwhile return at once.
QCoro::Task<void> TimeClockShortcut::refresh()
{
    if (m_refreshing || m_dialogOpen)
        co_return;
    QPointer<TimeClockShortcut> self(this);
    m_refreshing = true;
    try {
        QCoro::Task<QJsonObject> reading = readProvider(timeClockApiProvider).getTimeClockStatus();
        QJsonObject status = co_await std::move(reading);
        if (!self)
            co_return;
        m_status = std::move(status);
        m_hasStatus = true;
        // Drawn before the reminder is considered: a status that switches the member off removes
        // the button, and mayPopUp() then refuses.
        renderButton();
        const std::optional<PunchReminder> reminder = pendingPunchReminder(m_status, readProvider(clinicClockProvider));
        // A reminder that may not open now is not marked as shown, so a later read can still open
        // it while it is pending. The preference holds only the last id: once B is written over A,
        // m_shown is what keeps A from opening again in this run.
        if (reminder && !m_shown.contains(reminder->id) && mayPopUp()) {
            Preferences& preferences = readProvider(preferencesProvider);
            const QString key = punchReminderPreferenceKey(m_accountKey);
            if (preferences.text(key) != reminder->id) {
                m_shown.insert(reminder->id);
                // Written before the dialog opens: a restart while it shows does not announce it again.
                (void)preferences.setValue(key, reminder->id);
                QCoro::Task<void> showing = show(reminder->message);
                co_await std::move(showing);
                if (!self)
                    co_return;
            }
        }
    } catch (...) {
        // Silent by design: the button keeps what it showed and the next minute tries again.
        if (!self)
            co_return;
    }
    m_refreshing = false;
}

QCoro::Task<void> TimeClockShortcut::show(QString reminder)
{
    if (m_dialogOpen)
        co_return;
    QPointer<TimeClockShortcut> self(this);
    // Set before the first wait, so a second press while the dialog is open finds it and returns.
    m_dialogOpen = true;
    auto* dialog = new AppDialog(dialogParentFor(this));
    dialog->setObjectName(QStringLiteral("timeClockPunchDialog"));
    m_dialog = dialog;
    // The other prompts that open by themselves wait while the punch is on screen, even while it is briefly hidden.
    readProvider(promptTurnsProvider).hold(dialog);
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(shortcutDialogMargin, shortcutDialogMargin, shortcutDialogMargin, shortcutDialogMargin);
    TimeClockPunchScreen::Options options;
    options.reminder = reminder;
    options.onClose = [dialog] { dialog->closeWith(true); };
    column->addWidget(new TimeClockPunchScreen(dialog, options));
    dialog->resize(shortcutDialogSize(this));
    try {
        QCoro::Task<std::optional<QVariant>> running = runAppDialog(dialog, dialogKey);
        co_await std::move(running);
    } catch (...) {
        // The flag is cleared on failure too; left set, it would block later calls of both show()
        // and refresh().
        if (self)
            m_dialogOpen = false;
        throw;
    }
    if (!self)
        co_return;
    // Cleared before the read, because refresh() returns at once while a dialog counts as open.
    m_dialogOpen = false;
    refresh();
}

} // namespace oravela

#include "moc_time_clock_shortcut.cpp"
