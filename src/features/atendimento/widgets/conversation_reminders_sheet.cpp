/*
 * Keeps one conversation's reminders as JSON objects and rebuilds the list rows from them whenever
 * something changes. Loading, adding, ticking and deleting share one path: mark the work as under
 * way, redraw, wait for the service, stop if the sheet has gone, then update the state and redraw.
 * The waits run on the GUI thread's event loop, so other presses and answers can arrive between
 * any two steps; the busy flag, the two id sets and the load ticket keep them apart. A write whose
 * outcome is unknown ends in a fresh load instead of a guess about what was stored.
 */
#include "features/atendimento/widgets/conversation_reminders_sheet.h"

#include "core/api/inbox/inbox_api.h"
#include "core/api/retried_write.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/pressable_widget.h"
#include "core/widgets/notices/app_notice.h"
#include "features/atendimento/models/inbox_rules.h"
#include "features/atendimento/models/reminder_rules.h"
#include "features/atendimento/widgets/inbox_sheet_parts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The values are page indexes of m_body, so the constructor has to insert the pages in this order:
// QStackedWidget appends a page whose index is past the end, and a different order would shift the
// numbers.
enum ReminderFace { remindersList, remindersEmpty, remindersFailed };

const QString reminderFormat = QStringLiteral("dd/MM/yyyy HH:mm");

QLabel* reminderText(const QString& text, QWidget* parent, const QString& role = QStringLiteral("muted"))
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setProperty("textRole", role);
    return label;
}

QLabel* reminderAlarmIcon(int size, QWidget* parent)
{
    auto* icon = new QLabel(parent);
    icon->setPixmap(iconPixmap(u"alarm", appColors().inkMuted, size));
    return icon;
}

// A row is ticked by a tap anywhere on it, as on its check box.
class ReminderRow : public PressableWidget
{
public:
    using PressableWidget::PressableWidget;
};

} // namespace

// The sheet is usable before any answer arrives: the constructor builds all three pages and starts
// the first load itself. The title field is created before the frame that wraps it, which relies
// on the order of the members in the class.
ConversationRemindersSheet::ConversationRemindersSheet(QString conversationId, QWidget* parent)
    : AppDialog(parent)
    , m_conversationId(std::move(conversationId))
    , m_body(new QStackedWidget(this))
    , m_rows(nullptr)
    , m_rowsBox(new QWidget)
    , m_title(new QLineEdit(this))
    , m_titleFrame(new AppFieldFrame(QStringLiteral("O que lembrar (ex.: ligar para confirmar)"), m_title, this))
    , m_dueButton(makeOutlinedButton(QStringLiteral("Data e hora"), this))
    , m_add(makeFilledButton(QStringLiteral("Adicionar"), this))
{
    setObjectName(QStringLiteral("conversationRemindersSheet"));
    // Without a parent window the sizes come from 1024 by 700: 560 wide (the smaller of 560 and
    // 992), 385 high (55% of 700, above the floor of 380) and at most 630 high. In a window 400
    // high the floor gives 380, and the maximum set afterwards cuts that to 360.
    const QRect window = parent && parent->window() ? parent->window()->geometry() : QRect(0, 0, 1024, 700);
    resize(qMin(560, window.width() - 32), qMax(380, int(window.height() * 0.55)));
    setMaximumHeight(int(window.height() * 0.9));
    QVBoxLayout* layout = inboxSheetColumn(this, QStringLiteral("Lembretes"));
    // When the column does not start with a horizontal layout there is no place for the spinner
    // and m_loadSpinner stays null, which is why redraw() tests it.
    if (auto* header = qobject_cast<QHBoxLayout*>(layout->itemAt(0)->layout())) {
        header->insertWidget(0, reminderAlarmIcon(20, this));
        m_loadSpinner = new BusySpinner(16, appColors().inkMuted, this);
        m_loadSpinner->setObjectName(QStringLiteral("remindersLoading"));
        // The icon now holds index 0 and the header's former first item index 1, so index 2 puts
        // the spinner right after that item.
        header->insertWidget(2, m_loadSpinner);
    }
    // m_rows is null until this call sets it, and redraw() uses it without a test, so this has to
    // come before the first redraw.
    m_body->insertWidget(remindersList, inboxRowsScroll(m_rowsBox, m_rows, m_body));
    auto* empty = new QWidget(m_body);
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addStretch();
    emptyColumn->addWidget(reminderAlarmIcon(40, empty), 0, Qt::AlignHCenter);
    emptyColumn->addWidget(reminderText(QStringLiteral("Nenhum lembrete ainda"), empty, QStringLiteral("title")));
    emptyColumn->addWidget(reminderText(
        QStringLiteral("Anote o que fazer com este contato e quando. Fica guardado aqui na conversa e fica vermelho "
                       "quando passar da hora. O sistema não manda aviso."),
        empty));
    emptyColumn->addStretch();
    m_body->insertWidget(remindersEmpty, empty);
    auto* failed = new QWidget(m_body);
    auto* failedColumn = new QVBoxLayout(failed);
    failedColumn->addStretch();
    failedColumn->addWidget(reminderText(QStringLiteral("Não foi possível carregar os lembretes."), failed));
    QPushButton* retry = makeOutlinedButton(QStringLiteral("Tentar novamente"), failed);
    // The returned task is dropped on purpose here and in the other connections: a QCoro task
    // starts at once and runs to its end without being awaited. Nothing cancels it when the sheet
    // closes, so the coroutines check a QPointer after each wait.
    connect(retry, &QPushButton::clicked, this, [this] { load(); });
    failedColumn->addWidget(retry, 0, Qt::AlignCenter);
    failedColumn->addStretch();
    m_body->insertWidget(remindersFailed, failed);
    layout->addWidget(m_body, 1);
    m_title->setObjectName(QStringLiteral("reminderTitle"));
    layout->addWidget(m_titleFrame);
    auto* actions = new QHBoxLayout;
    m_dueButton->setObjectName(QStringLiteral("reminderDue"));
    m_dueButton->setIcon(themedIcon(u"calendar_today", appColors().inkMuted));
    actions->addWidget(m_dueButton, 1);
    m_add->setObjectName(QStringLiteral("reminderAdd"));
    // The spinner stands in for the label while saving; the button keeps its width.
    m_add->setMinimumWidth(m_add->sizeHint().width());
    m_addSpinner = BusySpinner::inside(m_add);
    actions->addWidget(m_add);
    layout->addLayout(actions);
    connect(m_dueButton, &QPushButton::clicked, this, [this] { pickDueAt(); });
    connect(m_add, &QPushButton::clicked, this, [this] { add(); });
    connect(m_title, &QLineEdit::returnPressed, this, [this] { add(); });
    redraw();
    load();
}

// Reads the whole list again. Any error ends as an empty `loaded`; the reminders already held are
// then kept, so a failed reread does not clear the rows on screen.
QCoro::Task<> ConversationRemindersSheet::load()
{
    QPointer<ConversationRemindersSheet> self(this);
    const quint64 ticket = ++m_loadTicket;
    m_loading = true;
    m_loadFailed = false;
    redraw();
    std::optional<JsonList> loaded;
    try {
        QCoro::Task<JsonList> loading = readProvider(inboxApiProvider).getConversationReminders(m_conversationId);
        auto awaitedLoaded = co_await std::move(loading);
        loaded = std::move(awaitedLoaded);
    } catch (...) {
    }
    // If read 1 is still travelling when read 2 starts, m_loadTicket is 2 and the answer to read 1
    // is dropped whenever it comes. It also leaves m_loading alone, because that flag now belongs
    // to read 2.
    if (!self || ticket != m_loadTicket)
        co_return;
    if (loaded)
        m_reminders = *loaded;
    m_loadFailed = !loaded;
    m_loading = false;
    redraw();
}

// Asks for the day, then the time. True means both were chosen and m_dueAt is set; cancelling
// either step returns false and leaves an earlier choice as it was.
QCoro::Task<bool> ConversationRemindersSheet::pickDueAt()
{
    QPointer<ConversationRemindersSheet> self(this);
    const QDateTime now = readProvider(clinicClockProvider).now();
    QCoro::Task<std::optional<QDate>> pickingDay
        = showAppDatePicker(this, now.date(), now.date(), now.date().addDays(730));
    const std::optional<QDate> day = co_await std::move(pickingDay);
    if (!self || !day)
        co_return false;
    QCoro::Task<std::optional<QTime>> pickingTime = showAppTimePicker(this, now.time());
    const std::optional<QTime> time = co_await std::move(pickingTime);
    if (!self || !time)
        co_return false;
    // Seconds are cut off, so 14:30:45 becomes 14:30:00. The value only carries a date and a time
    // as read on the clinic's clock; add() takes the two apart again and applies the clinic's
    // offset, so it must not be used as an instant itself.
    m_dueAt = QDateTime(*day, QTime(time->hour(), time->minute()));
    redraw();
    co_return true;
}

// Reached from the button and from Enter in the title field. The m_saving test is needed for
// Enter, since a read-only field can still report it while the button is disabled.
QCoro::Task<> ConversationRemindersSheet::add()
{
    if (m_saving)
        co_return;
    const QString text = m_title->text().trimmed();
    // Set on each attempt, so a valid text also clears the message left by an earlier empty one.
    m_titleFrame->setErrorText(text.isEmpty() ? QStringLiteral("Escreva o que você quer lembrar.") : QString());
    if (text.isEmpty())
        co_return;
    QPointer<ConversationRemindersSheet> self(this);
    // Without a date the picker opens as part of adding, and the save goes on once both parts are
    // chosen. Cancelling it stops here with the typed text still in the field.
    if (!m_dueAt) {
        QCoro::Task<bool> picking = pickDueAt();
        const bool picked = co_await std::move(picking);
        if (!self || !picked)
            co_return;
    }
    const QDateTime due
        = reminderDueInstant(m_dueAt->date(), m_dueAt->time(), readProvider(clinicClockProvider).offsetMinutes());
    // Text and due time together identify the attempt, through the defaulted comparison. Changing
    // either makes it a different reminder for m_addWrites.
    const NewReminder attempt { text, due };
    m_saving = true;
    redraw();
    std::optional<QJsonObject> created;
    std::exception_ptr failure;
    try {
        // The task sits in an optional so that it outlives the inner block. The guard covers only
        // the call that starts the request and is gone before the wait; held across it, it would
        // still be in force while unrelated code runs.
        std::optional<QCoro::Task<QJsonObject>> creating;
        {
            const WriteActionGuard keys(m_addWrites.begin(attempt));
            creating.emplace(readProvider(inboxApiProvider).createConversationReminder(m_conversationId, text, due));
        }
        auto awaitedCreated = co_await std::move(*creating);
        created = std::move(awaitedCreated);
    } catch (...) {
        // The error is only stored here, because nothing of the sheet may be touched until `self`
        // has been checked.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_saving = false;
    if (created) {
        m_title->clear();
        m_dueAt.reset();
        // A retry answered with the first result may find it listed already by the read after the loss.
        replaceReminder(inboxIdOf(*created), std::nullopt);
        // replaceReminder() has already redrawn without the new entry. It is appended and sorted
        // into place here, and the redraw at the end of the method makes it visible.
        m_reminders.append(*created);
        m_reminders = sortedReminders(m_reminders);
    } else {
        // The text and the date stay in their fields after a failure, so pressing the button again
        // produces an equal attempt.
        m_addWrites.failed(attempt, failure);
        tellFailure(failure, QStringLiteral("Não foi possível criar o lembrete. Tente de novo."));
    }
    redraw();
}

// After a definite refusal the held list still stands and only the notice appears. The reload is
// started without being waited for, so callers carry on at once with the old list.
void ConversationRemindersSheet::tellFailure(std::exception_ptr error, const QString& refusal)
{
    AppNotice::error(this, refusedOrUnconfirmed(error, refusal));
    // A change whose answer was lost may be stored: the list is read again to show where it stands.
    if (isOutcomeUnknown(error))
        load();
}

// Sends the opposite of the state in the given copy: a reminder with `completed` true is sent as
// false. The reminder is taken by value because the redraw below discards the row whose click
// handler holds the original, while the coroutine still needs its own copy after that.
QCoro::Task<> ConversationRemindersSheet::toggle(QJsonObject reminder)
{
    QPointer<ConversationRemindersSheet> self(this);
    const QString id = inboxIdOf(reminder);
    if (m_ticking.contains(id))
        co_return;
    m_ticking.insert(id);
    // A click has already flipped the check box by itself. The rebuilt one shows the stored state
    // again, disabled, until the service answers.
    redraw();
    std::optional<QJsonObject> updated;
    std::exception_ptr failure;
    try {
        QCoro::Task<QJsonObject> updating
            = readProvider(inboxApiProvider)
                  .updateConversationReminder(m_conversationId, id, !readBool(reminder, u"completed"));
        auto awaitedUpdated = co_await std::move(updating);
        updated = std::move(awaitedUpdated);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // Taken out before any redraw that follows, since redraw() disables the box and holds back the
    // keyboard focus while the id is in the set.
    m_ticking.remove(id);
    if (!updated) {
        tellFailure(failure, QStringLiteral("Não foi possível atualizar o lembrete. Tente de novo."));
        redraw();
        co_return;
    }
    // This redraws as well. If a reload has meanwhile removed the reminder from the list, nothing
    // matches and the answer does not bring it back.
    replaceReminder(id, updated);
}

// The row stays in place with its delete button disabled until the service confirms. The answer
// carries no value, so `removed` is what tells success from failure.
QCoro::Task<> ConversationRemindersSheet::remove(QJsonObject reminder)
{
    QPointer<ConversationRemindersSheet> self(this);
    const QString id = inboxIdOf(reminder);
    if (m_removing.contains(id))
        co_return;
    m_removing.insert(id);
    redraw();
    bool removed = false;
    std::exception_ptr failure;
    try {
        QCoro::Task<> deleting = readProvider(inboxApiProvider).deleteConversationReminder(m_conversationId, id);
        co_await std::move(deleting);
        removed = true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_removing.remove(id);
    if (!removed) {
        redraw();
        tellFailure(failure, QStringLiteral("Não foi possível excluir o lembrete. Tente de novo."));
        co_return;
    }
    replaceReminder(id, std::nullopt);
}

// Swaps the entry with this id for the new one in the same position, or drops it when none is
// given: a, b, c with b and no value becomes a, c. An unknown id leaves the list as it was. The
// order is not computed again, so a caller that adds an entry has to sort.
void ConversationRemindersSheet::replaceReminder(const QString& id, const std::optional<QJsonObject>& reminder)
{
    JsonList kept;
    for (const QJsonObject& held : m_reminders) {
        if (inboxIdOf(held) != id)
            kept.append(held);
        else if (reminder)
            kept.append(*reminder);
    }
    m_reminders = kept;
    redraw();
}

// Builds a row from a copy of the reminder, which its click handlers keep. Rows are never updated
// in place; a changed reminder gets a new row and with it a new copy.
QWidget* ConversationRemindersSheet::buildRow(const QJsonObject& reminder, const QDateTime& now)
{
    const bool completed = readBool(reminder, u"completed");
    const bool overdue = reminderIsOverdue(reminder, now);
    auto* row = new ReminderRow(m_rowsBox);
    row->setObjectName(QStringLiteral("reminderRow"));
    row->setCursor(Qt::PointingHandCursor);
    connect(row, &PressableWidget::clicked, this, [this, reminder] { toggle(reminder); });
    row->setProperty("overdue", overdue);
    // Without this attribute a plain QWidget subclass does not paint the background given by its
    // style sheet.
    row->setAttribute(Qt::WA_StyledBackground);
    QColor background = Qt::transparent;
    // Overdue is tested first and so wins over completed. The alpha of 40 out of 255 leaves a
    // light tint of about 16%.
    if (overdue)
        background = QColor(appColors().danger.red(), appColors().danger.green(), appColors().danger.blue(), 40);
    else if (completed)
        background = appColors().borderSoft;
    // HexArgb keeps the alpha, 40 becoming the leading 28 of the colour; the default name() would
    // drop it and paint solid red. The object name in the selector keeps the rule off the labels
    // and buttons inside the row.
    row->setStyleSheet(
        QStringLiteral("#reminderRow { background: %1; border-radius: 8px; }").arg(background.name(QColor::HexArgb)));
    auto* line = new QHBoxLayout(row);
    auto* check = new QCheckBox(row);
    check->setObjectName(QStringLiteral("reminderCheck"));
    // The check box and the delete button both carry the reminder's id, so that m_focus can tell
    // which row a control belonged to after the rows are replaced.
    check->setProperty(RowFocusMemo::rowKeyProperty, inboxIdOf(reminder));
    check->setChecked(completed);
    check->setEnabled(!m_ticking.contains(inboxIdOf(reminder)));
    connect(check, &QCheckBox::clicked, this, [this, reminder] { toggle(reminder); });
    line->addWidget(check);
    auto* texts = new QVBoxLayout;
    auto* title = new QLabel(readText(reminder, u"title"), row);
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    if (completed) {
        QFont struck = title->font();
        struck.setStrikeOut(true);
        title->setFont(struck);
        title->setProperty("textRole", QStringLiteral("muted"));
    }
    texts->addWidget(title);
    // A due time that cannot be read leaves the label empty, and the row stays usable.
    const std::optional<QDateTime> due = serviceClinicTime(reminder.value(u"due_at"));
    auto* when = new QLabel(due ? due->toString(reminderFormat) : QString(), row);
    when->setTextFormat(Qt::PlainText);
    when->setStyleSheet(overdue ? QStringLiteral("color: %1; font-weight: 600;").arg(appColors().danger.name())
                                : QStringLiteral("color: %1;").arg(appColors().inkMuted.name()));
    texts->addWidget(when);
    line->addLayout(texts, 1);
    auto* remove = new AppIconButton(AppIconKind::close, QStringLiteral("Excluir"), row);
    remove->setIconName(QStringLiteral("delete"));
    remove->setObjectName(QStringLiteral("reminderRemove"));
    remove->setProperty(RowFocusMemo::rowKeyProperty, inboxIdOf(reminder));
    remove->setEnabled(!m_removing.contains(inboxIdOf(reminder)));
    // `this->` is needed because the local button named `remove` hides the method of that name.
    connect(remove, &AppIconButton::clicked, this, [this, reminder] { this->remove(reminder); });
    line->addWidget(remove);
    return row;
}

// Brings the whole sheet in line with the state: rows, page, date button and the controls locked
// while saving. It can be called at any time after the constructor has built the widgets.
void ConversationRemindersSheet::redraw()
{
    // Has to run while the old rows are still in place, as the focused control is among them.
    m_focus.remember(m_rowsBox);
    // takeAt() only detaches the layout item, so the widget would stay visible in m_rowsBox. It is
    // hidden at once but deleted later, because this may be running inside a click signal sent by
    // that very row or one of its controls.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const QDateTime now = readProvider(clinicClockProvider).currentInstant();
    QList<QWidget*> rows;
    for (const QJsonObject& reminder : m_reminders) {
        rows.append(buildRow(reminder, now));
        m_rows->addWidget(rows.last());
        // Shown now, so that the keyboard can go back to it at once.
        rows.last()->show();
    }
    m_rows->addStretch();
    // The control of a reminder on its way is disabled and cannot take the focus, so this waits
    // for the redraw after the last answer.
    if (m_ticking.isEmpty() && m_removing.isEmpty())
        m_focus.restore(rows);
    // The failure page appears only when there is nothing else to show; with rows held, a failed
    // reload leaves them up. A first load in progress shows the list page without rows, so that
    // "Nenhum lembrete ainda" is not claimed before the answer is in.
    if (m_loadFailed && m_reminders.isEmpty())
        m_body->setCurrentIndex(remindersFailed);
    else
        m_body->setCurrentIndex(!m_loading && m_reminders.isEmpty() ? remindersEmpty : remindersList);
    m_dueButton->setText(m_dueAt ? m_dueAt->toString(reminderFormat) : QStringLiteral("Data e hora"));
    // Muted while it only says what to choose.
    const QVariant dueRole = m_dueAt ? QVariant() : QVariant(QStringLiteral("muted"));
    // An invalid QVariant removes the dynamic property. Qt does not evaluate property selectors
    // again when a property changes, hence the unpolish and polish, done only on a real change
    // because this method runs often.
    if (m_dueButton->property("textRole") != dueRole) {
        m_dueButton->setProperty("textRole", dueRole);
        m_dueButton->style()->unpolish(m_dueButton);
        m_dueButton->style()->polish(m_dueButton);
    }
    // Held while the reminder travels: its success empties them, and anything typed meanwhile would go with it.
    m_title->setReadOnly(m_saving);
    m_dueButton->setEnabled(!m_saving);
    m_add->setEnabled(!m_saving);
    m_add->setText(m_saving ? QString() : QStringLiteral("Adicionar"));
    m_addSpinner->setVisible(m_saving);
    if (m_loadSpinner)
        m_loadSpinner->setVisible(m_loading);
}

} // namespace oravela
