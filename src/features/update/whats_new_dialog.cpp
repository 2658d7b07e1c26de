/*
 * Shows unread changelog entries in a dialog and, if it is closed very quickly, asks whether to
 * show them again. maybeShow drives the sequence as one coroutine: claim the run, fetch the
 * entries, show them, perhaps invite and show once more, then report the day through the callback.
 * The dialogs are awaited one after the other, and the owner widget may be destroyed during a
 * wait, so it is checked after each one.
 */
#include "features/update/whats_new_dialog.h"

#include "core/state/provider_scope.h"
#include "core/theme/app_breakpoints.h"
#include "core/time/app_clock.h"
#include "core/time/clinic_time.h"
#include "core/update/changelog_service.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/prompt_turns.h"
#include "core/widgets/foundation/divider_line.h"
#include "features/update/whats_new_entry_section.h"
#include "features/update/whats_new_title.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

using namespace std::chrono_literals;

namespace {

// Closed faster than this, the dialog was probably dismissed by mistake.
constexpr std::chrono::milliseconds whatsNewQuickClose = 4s;

QWidget* whatsNewEntryList(const QList<ChangelogEntry>& entries, bool compact, QWidget* parent)
{
    auto* list = new QWidget(parent);
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(16);
    // Dividers go between entries only: three entries get two. The stretch at the end keeps short
    // lists at the top.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (i > 0)
            column->addWidget(new DividerLine(list));
        column->addWidget(new WhatsNewEntrySection(entries.at(i), compact, list));
    }
    column->addStretch(1);
    return list;
}

// The answer travels as the dialog's result: true asks for the news again, false declines, and
// maybeShow treats a missing answer like false.
AppDialog* whatsNewInviteDialog(QWidget* context)
{
    auto* dialog = new AppDialog(dialogParentFor(context));
    dialog->setWindowTitle(QStringLiteral("Fechou sem querer?"));
    dialog->setFixedWidth(400);
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);
    column->addWidget(new WhatsNewTitle(QStringLiteral("Fechou sem querer?"), dialog));
    auto* text = new QLabel(
        QStringLiteral("Essa versão trouxe novidades para o seu dia a dia. Quer dar uma olhada com calma?"), dialog);
    text->setWordWrap(true);
    column->addWidget(text);
    QPushButton* later = makeTextButton(QStringLiteral("Agora não"));
    QPushButton* again = makeFilledButton(QStringLiteral("Ver novidades"));
    QObject::connect(later, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(false); });
    QObject::connect(again, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(true); });
    column->addWidget(new DialogActions({ later, again }, dialog));
    return dialog;
}

// The answer is dropped, since maybeShow judges the closing by time alone. The entries are taken
// by value so that the coroutine has its own list while it is suspended.
QCoro::Task<void> showWhatsNew(QWidget* context, QList<ChangelogEntry> entries)
{
    QCoro::Task<std::optional<QVariant>> shown
        = runAppDialog(new WhatsNewDialog(entries, dialogParentFor(context)), WhatsNewDialog::dialogKey);
    co_await std::move(shown);
}

} // namespace

WhatsNewDialog::WhatsNewDialog(const QList<ChangelogEntry>& entries, QWidget* parent)
    : AppDialog(parent)
{
    setObjectName(QStringLiteral("whatsNewDialog"));
    setWindowTitle(QStringLiteral("Novidades"));
    const int width = AppBreakpoints::screenWidth(parent) >= AppBreakpoints::wideFrom ? 560 : 400;
    setFixedWidth(width);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);
    column->addWidget(new WhatsNewTitle(QStringLiteral("Novidades"), this));
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    QWidget* list = whatsNewEntryList(entries, AppBreakpoints::isCompact(parent), scroll);
    // The text wraps at the dialog's width, so the list's height is known before it is shown.
    const int listWidth = width - 48 - 12;
    list->setFixedWidth(listWidth);
    scroll->setWidget(list);
    // Polishing applies the style, fonts included, and activating the layout settles its sizes;
    // measured before that, the height could be wrong.
    ensurePolished();
    list->layout()->activate();
    // heightForWidth can be -1 when nothing in the list wraps, and then the minimum size hint
    // decides.
    const int listHeight = qMax(list->heightForWidth(listWidth), list->minimumSizeHint().height());
    // A list 300 high gets an area of 316 and no scroll bar; one 600 high is cut to 520 and
    // scrolls. The limit is a list of 504, which still fits exactly.
    scroll->setFixedHeight(qMin(520, listHeight + 16));
    if (listHeight + 16 <= 520)
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(scroll, 1);
    QPushButton* understood = makeFilledButton(QStringLiteral("Entendi"));
    connect(understood, &QPushButton::clicked, this, [this] { closeWith(true); });
    column->addWidget(new DialogActions({ understood }, this));
}

// The text and the callback are taken by value because the coroutine uses its own copies across
// suspensions. That also keeps the captures of a lambda passed as `seen` alive until its task has
// finished.
QCoro::Task<void> WhatsNewDialog::maybeShow(
    QWidget* context, QString lastSeen, std::function<QCoro::Task<void>(QString)> seen)
{
    ChangelogService& changelog = readProvider(changelogServiceProvider);
    // The claim comes before the entries are looked up, so a call that finds nothing to show has
    // made its claim too.
    if (!changelog.claimRun())
        co_return;
    const QList<ChangelogEntry> entries = changelog.getUnseenEntries(lastSeen, computerNow().date());
    // A plain pointer could dangle after a wait; this one turns null when the widget is destroyed.
    // Leaving early for that reason also skips the report through `seen`.
    QPointer<QWidget> owner(context);
    if (entries.isEmpty() || !owner)
        co_return;
    // The news and the invitation to read them again are one turn: nothing else opens between the two.
    QObject turn;
    readProvider(promptTurnsProvider).hold(&turn);
    AppClock& clock = readProvider(appClockProvider);
    const std::chrono::milliseconds opened = clock.now();
    QCoro::Task<void> first = showWhatsNew(owner, entries);
    co_await std::move(first);
    if (!owner)
        co_return;
    // The comparison is strict: closing after 3.9 seconds brings the invitation, after 4 seconds
    // it does not. The second showing is not timed, so the question comes at most once.
    if (clock.now() - opened < whatsNewQuickClose) {
        QCoro::Task<std::optional<QVariant>> asked = runAppDialog(whatsNewInviteDialog(owner), inviteKey);
        const std::optional<QVariant> again = co_await std::move(asked);
        if (!owner)
            co_return;
        if (again && again->toBool()) {
            QCoro::Task<void> second = showWhatsNew(owner, entries);
            co_await std::move(second);
            if (!owner)
                co_return;
        }
    }
    // The turn ends before the report is awaited, so a slow callback does not keep other prompts
    // waiting.
    readProvider(promptTurnsProvider).release(&turn);
    if (seen) {
        // The list was checked to be non-empty above, which first() requires.
        QCoro::Task<void> reporting = seen(entries.first().date);
        co_await std::move(reporting);
    }
}

} // namespace oravela

#include "moc_whats_new_dialog.cpp"
