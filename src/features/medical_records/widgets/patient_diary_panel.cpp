/*
 * Shows a patient's diary and keeps the list it holds in step with the service while notes are
 * written, pinned, edited or deleted. Changes to state are followed by redraw(), which derives the
 * two lists, the page of the body and the composer's state from m_entries and a few flags. The
 * first show starts load(); after that, local changes go straight into m_entries and raise
 * m_changes, which lets a slower read notice that its answer is out of date. Stars go through a
 * writer per note, while sending and editing are coroutines that check the panel still exists
 * after each wait.
 */
#include "features/medical_records/widgets/patient_diary_panel.h"

#include "core/api/patient_record/patient_record_api.h"
#include "core/api/write_action.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/utils/after_next_frame.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/run_with_button_off.h"
#include "core/widgets/fields/send_on_ctrl_enter.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/navigation/horizontal_drag_scroll_view.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/page/loading_state.h"
#include "features/medical_records/models/patient_diary_rules.h"
#include "features/medical_records/widgets/diary_bubble_list.h"
#include "features/medical_records/widgets/diary_entry_dialog.h"
#include "features/patients/registration_links.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace oravela {

namespace {

// Pixels. The body below takes the stretch, so without a cap a long row of pinned notes would eat
// into the diary itself.
constexpr int pinnedListMaxHeight = 180;

// A shortcut of the strip: the icon in the accent's primary colour above a small label.
QToolButton* makeDiaryShortcut(const QString& label, QStringView icon, QWidget* parent)
{
    auto* tile = new QToolButton(parent);
    tile->setText(label);
    tile->setIcon(themedIcon(icon, currentAccent().primary));
    tile->setIconSize({ 22, 22 });
    tile->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tile->setAutoRaise(true);
    tile->setCursor(Qt::PointingHandCursor);
    QFont small = tile->font();
    small.setPixelSize(11);
    tile->setFont(small);
    return tile;
}

// Empty for a note without an id; togglePin() and edit() turn such notes away, as nothing could be
// addressed at the service.
QString diaryIdOf(const QJsonObject& entry) { return jsonIdAsString(entry.value(u"id")).value_or(QString()); }

} // namespace

// Builds the widgets from top to bottom and requests nothing. The composer and its button exist
// only with the right to write, so m_composer, m_send and m_sendBusy stay null otherwise and
// redraw() has to test for them.
PatientDiaryPanel::PatientDiaryPanel(PatientDiaryInputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("patientDiaryPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    column->addWidget(makeWrappedLabel(QStringLiteral("Diário do paciente"), this, "subtitle"));
    buildShortcuts(column);

    // The kit's search field: the search icon in front and "Limpar busca" while there is text.
    auto* search = new FilterBarSearchField(this);
    // Clearing changes the text, so the textChanged connection below brings back the unfiltered
    // lists.
    connect(search, &FilterBarSearchField::clearRequested, search, &QLineEdit::clear);
    m_search = search;
    m_search->setObjectName(QStringLiteral("diarySearch"));
    m_search->setPlaceholderText(QStringLiteral("Pesquisar no diário…"));
    connect(m_search, &QLineEdit::textChanged, this, [this] { redraw(); });
    column->addWidget(m_search);

    // Made without text: redraw() writes the count and the arrow, and hides the button while no
    // pinned note is shown.
    m_pinnedHeader = makeTextButton(QString(), this);
    m_pinnedHeader->setObjectName(QStringLiteral("diaryPinnedHeader"));
    connect(m_pinnedHeader, &QPushButton::clicked, this, [this] {
        m_pinnedCollapsed = !m_pinnedCollapsed;
        redraw();
    });
    column->addWidget(m_pinnedHeader, 0, Qt::AlignLeft);
    m_pinnedList = new DiaryBubbleList(m_inputs.canWrite, this);
    m_pinnedList->setObjectName(QStringLiteral("diaryPinnedList"));
    m_pinnedList->setHeightCap(pinnedListMaxHeight);
    column->addWidget(m_pinnedList);

    // redraw() picks pages by number, so the order of the addWidget() calls matters: 0 spinner, 1
    // error, 2 empty text, 3 list. A page inserted between them would shift the others.
    m_body = new QStackedWidget(this);
    m_body->addWidget(LoadingState::spinner(m_body));
    m_error = new ErrorState(QStringLiteral("Não foi possível carregar o diário"), m_body);
    connect(m_error, &ErrorState::retryRequested, this, [this] { load(); });
    m_body->addWidget(m_error);
    m_empty = makeWrappedLabel(QString(), m_body, "muted");
    m_empty->setAlignment(Qt::AlignCenter);
    m_body->addWidget(m_empty);
    m_list = new DiaryBubbleList(m_inputs.canWrite, m_body);
    m_list->setObjectName(QStringLiteral("diaryEntries"));
    m_body->addWidget(m_list);
    column->addWidget(m_body, 1);
    // A pinned note appears in both lists, so its star and pencil must do the same from either.
    for (DiaryBubbleList* list : { m_list, m_pinnedList }) {
        connect(list, &DiaryBubbleList::pinClicked, this, &PatientDiaryPanel::togglePin);
        connect(list, &DiaryBubbleList::editClicked, this,
            [this](const QJsonObject& entry) { whileAlive(this, edit(entry), [] {}); });
    }

    if (m_inputs.canWrite) {
        auto* composerRow = new QHBoxLayout;
        m_composer = new QPlainTextEdit(this);
        m_composer->setObjectName(QStringLiteral("diaryComposer"));
        m_composer->setPlaceholderText(QStringLiteral("Digite sua anotação…"));
        // Room for about four lines, the 18 pixels being extra: with a line spacing of 16 the
        // limit is 4 * 16 + 18 = 82 pixels.
        m_composer->setMaximumHeight(4 * m_composer->fontMetrics().lineSpacing() + 18);
        composerRow->addWidget(m_composer, 1);
        m_send = makeFilledIconButton(AppIconKind::send, QStringLiteral("Salvar anotação"), this);
        m_send->setObjectName(QStringLiteral("diarySend"));
        m_sendBusy = new BusyButtonIcon(m_send, currentAccent().onSecondary);
        connect(m_send, &QPushButton::clicked, this, [this] { whileAlive(this, send(), [] {}); });
        // Turning the button off does not stop this path, which is why send() checks m_sending
        // itself.
        sendOnCtrlEnter(m_composer, [this] { whileAlive(this, send(), [] {}); });
        composerRow->addWidget(m_send, 0, Qt::AlignBottom);
        column->addLayout(composerRow);
    }
    // Needs the search field, both lists and the body in place. With nothing loaded and nothing
    // failed it selects the spinner.
    redraw();
}

PatientDiaryPanel::~PatientDiaryPanel() = default;

void PatientDiaryPanel::buildShortcuts(QVBoxLayout* column)
{
    // One row that scrolls and drags sideways when the panel is narrower than the shortcuts.
    auto* strip = new QWidget(this);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    // The lambda keeps its own copy of the function, and no tile is made when the caller gave
    // none.
    if (const std::function<void(QWidget*)> openTask = m_inputs.openTask) {
        QToolButton* task = makeDiaryShortcut(QStringLiteral("Tarefa"), u"add_task", strip);
        task->setToolTip(QStringLiteral("Criar uma tarefa sobre o paciente"));
        connect(task, &QToolButton::clicked, this, [this, openTask] { openTask(this); });
        row->addWidget(task);
    }
    QToolButton* registration = makeDiaryShortcut(QStringLiteral("Cadastro"), u"person_add_alt", strip);
    registration->setToolTip(QStringLiteral("Enviar link de cadastro ao paciente"));
    // Each press would create another link: one at a time, until its dialog is closed.
    connect(registration, &QToolButton::clicked, this, [this, registration] {
        runWithButtonOff(this, registration, sendPatientRegistrationLink(this, m_inputs.patientId));
    });
    row->addWidget(registration);
    // This one takes no widget, so it is wrapped to fit the table. An empty function must become
    // null and not be wrapped: the wrapper would count as set, and its tile would throw
    // std::bad_function_call when pressed.
    const std::function<void()> openTreatment = m_inputs.openTreatment;
    const std::tuple<QString, QStringView, std::function<void(QWidget*)>> shortcuts[] = {
        { QStringLiteral("Financeiro"), u"attach_money", m_inputs.openFinancial },
        { QStringLiteral("Compliance"), u"gavel", m_inputs.openLegal },
        { QStringLiteral("Documentos"), u"description", m_inputs.openDocuments },
        { QStringLiteral("Tratamento"), u"timeline",
            openTreatment ? std::function<void(QWidget*)>([openTreatment](QWidget*) { openTreatment(); }) : nullptr },
    };
    for (const auto& [label, icon, open] : shortcuts) {
        if (!open)
            continue;
        QToolButton* shortcut = makeDiaryShortcut(label, icon, strip);
        // Captures a copy of the function, since the table ends with this method while the tile
        // can be pressed much later.
        connect(shortcut, &QToolButton::clicked, this, [this, open] { open(this); });
        row->addWidget(shortcut);
    }
    row->addStretch();
    auto* scroll = new HorizontalDragScrollView(this);
    scroll->setContent(strip);
    column->addWidget(scroll);
}

// Loads on the first show only, so a panel that is never shown sends no request. m_loadStarted is
// not reset: showing the panel again keeps the list it had.
void PatientDiaryPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_loadStarted)
        return;
    m_loadStarted = true;
    load();
}

// Used for the first read, the retry and the reads after an uncertain write. Clearing m_failed
// before redraw() swaps the error page for the spinner; a diary already loaded stays on screen
// during the read.
void PatientDiaryPanel::load()
{
    m_failed = false;
    redraw();
    // The count when the read begins. With a loaded diary, if it is 3 here and a pin makes it 4
    // before the answer arrives, the answer is dropped and the diary is read again.
    const int changesBefore = m_changes;
    whileAlive(
        this, readProvider(patientRecordApiProvider).getPatientDiary(m_inputs.patientId),
        [this, changesBefore](JsonList entries) {
            // A note written, pinned or edited meanwhile is newer than this answer: read again after it.
            if (m_loaded && m_changes != changesBefore) {
                readAgainWhenIdle();
                return;
            }
            m_entries = std::move(entries);
            m_loaded = true;
            // Compares the writers with m_entries, so it has to follow the assignment above.
            followStoredPins();
            redraw();
            scrollToEnd();
        },
        [this](std::exception_ptr error) {
            // Not "no notes yet": the list is unknown, and can be asked for again.
            m_failed = !m_loaded;
            // Over a loaded diary this notice is the only sign of the failure, because m_failed
            // stays false and the list page remains.
            AppNotice::error(this, errorNotice(QStringLiteral("Erro ao carregar o diário"), error));
            redraw();
        });
}

// Reading during a pin's write could bring back the old star. The first busy writer found is asked
// to start the read when it is done, through the load() that pinWriter() gave it; should another
// change overtake that read as well, load() comes back here.
void PatientDiaryPanel::readAgainWhenIdle()
{
    for (const auto& [id, writer] : m_pinWriters) {
        if (writer->isWriting()) {
            writer->readAgainWhenIdle();
            return;
        }
    }
    // Queued, so the new read starts from the event loop and not inside the handler of the answer
    // just dropped.
    QMetaObject::invokeMethod(this, &PatientDiaryPanel::load, Qt::QueuedConnection);
}

// Brings idle pin writers into line with the notes just read. It walks a copy of the list because
// the callback given to each writer writes to m_entries.
void PatientDiaryPanel::followStoredPins()
{
    for (const QJsonObject& entry : JsonList(m_entries)) {
        const auto found = m_pinWriters.find(diaryIdOf(entry));
        // A note never pinned from here has no writer. A busy writer carries a choice newer than
        // this answer, so it is left alone.
        if (found == m_pinWriters.end() || found->second->isWriting())
            continue;
        const bool pinned = entry.value(u"is_favorite").toBool();
        // togglePin() flips what the writer shows. If it still showed true for a note now unpinned
        // at the service, the next click would ask for false and seem to do nothing.
        if (found->second->shown() != pinned)
            found->second->reset(pinned);
    }
}

// Redraws everything from the current state, so it can be called after any change. The pinned
// notes are taken from the filtered ones: a search narrows both lists, and pinned notes also stay
// in the main one.
void PatientDiaryPanel::redraw()
{
    const JsonList shown = filterDiaryEntries(m_entries, m_search->text());
    const JsonList pinned = pinnedDiaryEntries(shown);
    m_list->setEntries(shown);
    m_pinnedList->setEntries(pinned);
    m_pinnedHeader->setVisible(!pinned.isEmpty());
    // Three pinned notes, collapsed, give "★ Fixadas (3) ▾"; expanded, the arrow is "▴".
    m_pinnedHeader->setText(QStringLiteral("★ Fixadas (%1) %2")
                                .arg(pinned.size())
                                .arg(m_pinnedCollapsed ? QStringLiteral("▾") : QStringLiteral("▴")));
    m_pinnedList->setVisible(!pinned.isEmpty() && !m_pinnedCollapsed);
    // Before the first successful read the page depends on m_failed alone, so an unknown diary is
    // not presented as an empty one.
    if (!m_loaded)
        m_body->setCurrentIndex(m_failed ? 1 : 0);
    else if (shown.isEmpty()) {
        m_empty->setText(diaryEmptyText(m_search->text()));
        m_body->setCurrentIndex(2);
    } else
        m_body->setCurrentIndex(3);
    // m_sendBusy is created together with m_send, so one test covers both.
    if (m_send) {
        m_send->setEnabled(!m_sending);
        m_sendBusy->setBusy(m_sending);
    }
    // The composer is cleared once its note is stored: text typed meanwhile would go with it.
    if (m_composer)
        m_composer->setReadOnly(m_sending);
}

// Waits for a frame so that the list has its new entries laid out and the end is where it will be.
// The list may be gone or hidden by then, hence the two checks.
void PatientDiaryPanel::scrollToEnd()
{
    afterNextFrame(this, [list = QPointer<DiaryBubbleList>(m_list)] {
        if (list && list->isVisible())
            list->scrollToEnd();
    });
}

// Stores the composer's text as a new note. The composer keeps its text until the service has
// answered with the stored note, so after a failure the user can send it again.
QCoro::Task<> PatientDiaryPanel::send()
{
    // Trimmed before it is compared with m_lostNote, so added spaces or line breaks at the ends do
    // not make it a different note.
    const QString text = m_composer->toPlainText().trimmed();
    if (text.isEmpty() || m_sending)
        co_return;
    const QPointer<PatientDiaryPanel> alive(this);
    m_sending = true;
    redraw();
    // m_lostNote is empty unless the last answer was lost, and text is not empty here, so an
    // ordinary note gets a new key. Only the same text sent again after a lost answer keeps the
    // old one.
    if (text != m_lostNote)
        m_sendWrites.renew();
    try {
        // The optional lets the request be created under the guard and awaited after it. The guard
        // must not last through the wait, when other code runs.
        std::optional<QCoro::Task<QJsonObject>> task;
        {
            const WriteActionGuard keys(m_sendWrites);
            task.emplace(readProvider(patientRecordApiProvider).createPatientDiaryEntry(m_inputs.patientId, text));
        }
        const QJsonObject created = co_await std::move(*task);
        if (!alive)
            co_return;
        m_lostNote.clear();
        // The diary read again after a lost answer may hold it already.
        m_entries = withDiaryEntry(m_entries, created);
        ++m_changes;
        m_composer->clear();
        // Called before the redraw() at the end, which works because the scrolling waits for the
        // next frame.
        scrollToEnd();
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (alive) {
            // A definite refusal clears it, so the next attempt counts as a new write even with
            // the same text.
            m_lostNote = isOutcomeUnknown(error) ? text : QString();
            AppNotice::error(this, errorNotice(QStringLiteral("Erro ao salvar anotação"), error));
            // The note may be stored: the diary read again shows what the service holds.
            if (!m_lostNote.isEmpty())
                load();
        }
    }
    // Reached after success and failure alike, and the panel may have been destroyed during the
    // wait. m_sending has to fall before redraw(), which unlocks the composer and the button from
    // it.
    if (!alive)
        co_return;
    m_sending = false;
    redraw();
}

// Finds the note's writer or makes one that starts from the star the note has now. The callbacks
// hold the id and not the entry, because m_entries is replaced on every read.
LatestValueWriter<bool>& PatientDiaryPanel::pinWriter(const QJsonObject& entry)
{
    const QString id = diaryIdOf(entry);
    auto found = m_pinWriters.find(id);
    if (found != m_pinWriters.end())
        return *found->second;
    const QString patientId = m_inputs.patientId;
    auto writer = std::make_unique<LatestValueWriter<bool>>(
        this, entry.value(u"is_favorite").toBool(),
        [this, patientId, id](bool pinned) { return sendPin(patientId, id, pinned); },
        [this, id](const bool& pinned) {
            // Looks the note up again each time; if it was deleted meanwhile, nothing matches and
            // no note changes.
            for (QJsonObject& held : m_entries) {
                if (diaryIdOf(held) == id)
                    held.insert("is_favorite", pinned);
            }
            ++m_changes;
            redraw();
        },
        [this](std::exception_ptr error) {
            AppNotice::error(this, errorNotice(QStringLiteral("Erro ao favoritar"), error));
        });
    writer->setReload([this] { load(); });
    // The reference outlasts later insertions, as the map holds pointers and this code removes
    // none of them.
    return *m_pinWriters.emplace(id, std::move(writer)).first->second;
}

// The strings are taken by value because the coroutine goes on after its caller's arguments may be
// gone. A failure is not caught here: it leaves through the task to the writer, whose error
// callback shows the notice.
QCoro::Task<void> PatientDiaryPanel::sendPin(QString patientId, QString entryId, bool pinned)
{
    const QPointer<PatientDiaryPanel> alive(this);
    const QJsonObject changes { { "is_favorite", pinned } };
    auto task = readProvider(patientRecordApiProvider).updatePatientDiaryEntry(patientId, entryId, changes);
    const QJsonObject stored = co_await std::move(task);
    if (!alive)
        co_return;
    // Takes over the whole note as the service returned it, not just its star.
    m_entries = replacedDiaryEntry(m_entries, stored);
    ++m_changes;
    redraw();
}

// The new value is the opposite of what the writer shows, not of the entry passed in, which may be
// older than the last click.
void PatientDiaryPanel::togglePin(const QJsonObject& entry)
{
    if (diaryIdOf(entry).isEmpty())
        return;
    LatestValueWriter<bool>& writer = pinWriter(entry);
    writer.choose(!writer.shown());
}

// Opens the note's dialog and applies its outcome to the held list. The entry is a copy, since the
// list may be replaced while the dialog is open.
QCoro::Task<> PatientDiaryPanel::edit(QJsonObject entry)
{
    if (!m_inputs.canWrite || diaryIdOf(entry).isEmpty())
        co_return;
    const QPointer<PatientDiaryPanel> alive(this);
    auto dialog = showDiaryEntryDialog(this, m_inputs.patientId, entry);
    const DiaryEditOutcome outcome = co_await std::move(dialog);
    if (!alive)
        co_return;
    if (outcome.deleted)
        m_entries = withoutDiaryEntry(m_entries, diaryIdOf(entry));
    else if (outcome.updated)
        m_entries = replacedDiaryEntry(m_entries, *outcome.updated);
    // Closing the dialog without a change leaves the count alone, so a read in progress is still
    // accepted.
    if (outcome.deleted || outcome.updated)
        ++m_changes;
    redraw();
    // Left after a lost answer: the diary read again shows whether the change was stored.
    if (outcome.unconfirmed)
        load();
}

} // namespace oravela

#include "moc_patient_diary_panel.cpp"
