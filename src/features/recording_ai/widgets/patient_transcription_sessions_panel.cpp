/*
 * Lists a patient's recording sessions with search, filters, an archive view and a card for each
 * session. load() fetches the sessions into m_sessions, and the render functions draw from that,
 * from m_filters and from the ids of sessions being worked on. While a session is being recorded,
 * the list is fetched again silently every five seconds. Header actions and cards each remember a
 * key of what they last showed and are remade when it changes, so anything new they display must
 * go into the key. A session named by the page's address opens its assistant once.
 */
#include "features/recording_ai/widgets/patient_transcription_sessions_panel.h"

#include "core/api/transcription/transcription_api.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/time/app_clock.h"
#include "core/utils/after_next_frame.h"
#include "core/utils/app_select_option.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/empty_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/select/app_chip_select.h"
#include "features/medical_records/medical_record_state.h"
#include "features/recording/recording_controller.h"
#include "features/recording_ai/widgets/transcription_session_actions.h"
#include "features/recording_ai/widgets/transcription_session_card.h"

#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

using transcription_sessions::SessionFilters;

// "Todos" is the empty choice of every filter chip.
std::optional<QString> chipChoice(const QVariant& value)
{
    const QString text = value.toString();
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

// The values "with" and "without" are what ends up in the filters; the two parameters are just the
// labels shown for them.
QList<AppSelectOption> withOrWithoutOptions(const QString& with, const QString& without)
{
    return { { QString(), QStringLiteral("Todos") }, { QStringLiteral("with"), with },
        { QStringLiteral("without"), without } };
}

// Tells two kinds of empty list apart: a patient without recordings is pointed to the place where
// one is started, while recordings hidden by the filters lead to a hint to change them.
QWidget* emptySessionsCard(bool noneAtAll, QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("sessionsEmpty"));
    card->setStyleSheet(
        QStringLiteral("#sessionsEmpty { border: 1px solid %1; border-radius: 10px; }").arg(appColors().border.name()));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(24, 24, 24, 24);
    auto* icon = new QLabel(card);
    icon->setObjectName(QStringLiteral("sessionsEmptyIcon"));
    icon->setPixmap(iconPixmap(noneAtAll ? u"mic_none" : u"filter_alt_off", currentAccent().primary, 48));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto* title = new QLabel(
        noneAtAll ? QStringLiteral("Nenhuma gravação ainda") : QStringLiteral("Nenhuma gravação encontrada"), card);
    title->setStyleSheet(QStringLiteral("font-weight: 600;"));
    column->addWidget(title, 0, Qt::AlignHCenter);
    QLabel* text = makeWrappedLabel(noneAtAll ? QStringLiteral("Inicie uma gravação na aba Evolução para registrar a "
                                                               "consulta. As transcrições aparecerão aqui.")
                                              : QStringLiteral("Ajuste os filtros ou limpe a busca para ver outras "
                                                               "gravações."),
        card, "muted");
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    return card;
}

} // namespace

// build() comes first because the render functions use its widgets. The render() here shows the
// spinner page, as nothing has been loaded or has failed yet, and load() replaces it later.
PatientTranscriptionSessionsPanel::PatientTranscriptionSessionsPanel(
    const MedicalRecordPanelContext& record, RecordingTextSink sink, QWidget* parent)
    : QWidget(parent)
    , m_record(record)
    , m_sink(std::move(sink))
    , m_patientId(record.state->patientId())
    , m_controller(readProvider(recordingProvider))
    , m_linkedSessionId(record.state->route().recordingSessionId)
    , m_actions(new TranscriptionSessionActions(*this))
{
    setObjectName(QStringLiteral("patientTranscriptionSessionsPanel"));
    build();
    // Whether a session being recorded is this program's own follows the controller.
    connect(&m_controller, &Notifier::changed, this, [this] { renderCards(); });
    render();
    load();
}

PatientTranscriptionSessionsPanel::~PatientTranscriptionSessionsPanel() = default;

// The list is empty both before the first answer and for a patient without recordings; code that
// must tell these apart asks m_sessions.hasValue().
JsonList PatientTranscriptionSessionsPanel::sessions() const { return m_sessions.value().value_or(JsonList()); }

// Gathers what a session's card and actions need to know beyond the session itself. Merge
// candidates are counted in the whole list, not in the filtered one, so a filter does not change
// whether merging is possible.
transcription_sessions::SessionContext PatientTranscriptionSessionsPanel::contextFor(const QJsonObject& session) const
{
    const QString id = jsonIdAsString(session.value(u"id")).value_or(QString());
    return { .canWrite = canWrite(),
        .ownRecordingId = m_controller.sessionId(),
        .transcribing = isTranscribing(id),
        .trimming = isTrimming(id),
        .mergeCandidates = int(transcription_sessions::mergeCandidates(session, sessions()).size()) };
}

void PatientTranscriptionSessionsPanel::toggleExpanded(const QString& sessionId)
{
    // remove() returns false when the id was not in the set, which means the card was closed and
    // is now opened.
    if (!m_expanded.remove(sessionId))
        m_expanded.insert(sessionId);
    renderCards();
}

// Does not redraw, unlike toggleExpanded(): the card opens at the next renderCards().
void PatientTranscriptionSessionsPanel::expand(const QString& sessionId) { m_expanded.insert(sessionId); }

// One id is held at a time, so a second call replaces the first. The id is part of the key in
// renderCards(), which is what makes the cards follow it.
void PatientTranscriptionSessionsPanel::setTranscribing(const QString& sessionId)
{
    m_transcribingId = sessionId;
    renderCards();
}

void PatientTranscriptionSessionsPanel::setTrimming(const QString& sessionId)
{
    m_trimmingId = sessionId;
    renderCards();
}

// The order of the pages is used by number in load() and render(): 0 is the spinner and 1 the
// content.
void PatientTranscriptionSessionsPanel::build()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget(this);
    column->addWidget(m_pages);
    auto* loading = new QWidget(m_pages);
    auto* loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addWidget(new BusySpinner(28, appColors().sage600, loading), 0, Qt::AlignCenter);
    m_pages->addWidget(loading);
    auto* scroll = new QScrollArea(m_pages);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    // Kept at the top by a stretch under the cards, not by the layout's alignment: an aligned layout takes its
    // size hint's height, which leaves a wrapped title one line where it needs two.
    auto* list = new QVBoxLayout(content);
    m_header = new PageHeader(QStringLiteral("Gravações"), content);
    list->addWidget(m_header);
    // Starts without items; renderHeader() fills it, since the selected item depends on m_filters.
    m_segments = new AppSegmentedBar({}, content);
    list->addWidget(m_segments);
    list->addWidget(buildFilters());
    // The cards have a container of their own, so emptying m_cards leaves the title, the segments
    // and the filters in place.
    auto* cards = new QWidget(content);
    m_cards = new QVBoxLayout(cards);
    m_cards->setContentsMargins(0, 0, 0, 0);
    m_cards->setSpacing(12);
    list->addWidget(cards);
    list->addStretch(1);
    scroll->setWidget(content);
    m_pages->addWidget(scroll);
}

// Builds the search field and the filter chips. A changed chip writes its field of m_filters first
// and then redraws header and cards; the chips' own options are left alone, as they depend on the
// sessions and records and not on the filters.
QWidget* PatientTranscriptionSessionsPanel::buildFilters()
{
    m_filterBar = new FilterBar(QStringLiteral("Buscar gravação"), QStringLiteral("Buscar gravação"), this);
    auto chip = [this](const QString& label, QList<AppSelectOption> options, std::function<void(const QVariant&)> set) {
        auto* select = new AppChipSelect(label);
        select->setObjectName(QStringLiteral("sessionsFilter") + label);
        select->setOptions(std::move(options));
        // Set before the connection below, so the starting value does not run the handler while
        // the panel is still being built.
        select->setValue(QString());
        connect(select, &AppChipSelect::valueChanged, this, [this, set](const QVariant& value) {
            set(value);
            renderHeader();
            renderCards();
        });
        // Chips are listed in the order they are made. The sort chip must stay first, because
        // clearFilters() skips m_chips.first().
        m_chips.append(select);
        return select;
    };
    auto* order = chip(QStringLiteral("Ordenar"),
        { { QStringLiteral("recent"), QStringLiteral("Mais recentes") },
            { QStringLiteral("longest"), QStringLiteral("Mais longa primeiro") } },
        [this](const QVariant& value) { m_filters.longestFirst = value.toString() == u"longest"; });
    order->setValue(QStringLiteral("recent"));
    // A braced list is evaluated from left to right, so the chips also enter m_chips in the order
    // shown here.
    QList<QWidget*> filters { order,
        chip(QStringLiteral("Resumo"), withOrWithoutOptions(QStringLiteral("Com resumo"), QStringLiteral("Sem resumo")),
            [this](const QVariant& v) { m_filters.summary = chipChoice(v); }),
        chip(QStringLiteral("Áudio"), withOrWithoutOptions(QStringLiteral("Com áudio"), QStringLiteral("Sem áudio")),
            [this](const QVariant& v) { m_filters.audio = chipChoice(v); }),
        chip(QStringLiteral("Evolução"),
            withOrWithoutOptions(QStringLiteral("Com vínculo"), QStringLiteral("Sem vínculo")),
            [this](const QVariant& v) { m_filters.recordLink = chipChoice(v); }),
        chip(QStringLiteral("Transcrição"),
            withOrWithoutOptions(QStringLiteral("Com transcrição"), QStringLiteral("Sem transcrição")),
            [this](const QVariant& v) { m_filters.transcript = chipChoice(v); }),
        chip(QStringLiteral("Finalização"),
            withOrWithoutOptions(QStringLiteral("Finalizada"), QStringLiteral("Não finalizada")),
            [this](const QVariant& v) { m_filters.finalized = chipChoice(v); }) };
    // The options of this chip and the next come from loaded data, so they start empty and
    // renderFilterChoices() fills them.
    m_authorChip
        = chip(QStringLiteral("Profissional"), {}, [this](const QVariant& v) { m_filters.author = chipChoice(v); });
    m_recordChip
        = chip(QStringLiteral("Registro"), {}, [this](const QVariant& v) { m_filters.record = chipChoice(v); });
    filters << m_authorChip << m_recordChip;
    m_filterBar->setFilters(filters);
    m_filterBar->setClearFiltersEnabled(true);
    auto* refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"));
    connect(refresh, &QAbstractButton::clicked, this, [this] { load(); });
    m_filterBar->setTrailing(refresh);
    connect(m_filterBar, &FilterBar::searchTextChanged, this, [this](const QString& text) {
        m_filters.search = text.trimmed();
        renderHeader();
        renderCards();
    });
    // This clears the search text and leaves the chips as they are; clearFiltersRequested below
    // resets both.
    connect(m_filterBar, &FilterBar::clearRequested, this, [this] {
        m_filterBar->clearSearch();
        m_filters.search.clear();
        renderHeader();
        renderCards();
    });
    connect(m_filterBar, &FilterBar::clearFiltersRequested, this, [this] { clearFilters(); });
    return m_filterBar;
}

// Resets the filters and the search but keeps the sort order, which is a way of viewing and hides
// nothing. The chips are set back as well, because they hold values of their own next to
// m_filters.
void PatientTranscriptionSessionsPanel::clearFilters()
{
    const bool longest = m_filters.longestFirst;
    m_filters.clear();
    m_filters.longestFirst = longest;
    for (AppChipSelect* select : std::as_const(m_chips))
        if (select != m_chips.first())
            select->setValue(QString());
    {
        // The field's signals are held back while its text is cleared, and the block ends that
        // before render() draws the final state once.
        const QSignalBlocker quiet(m_filterBar->searchField());
        m_filterBar->clearSearch();
    }
    render();
}

// Fetches the sessions. A silent call, as made by the poll, shows neither the spinner nor an error
// notice. Each call takes a ticket from m_sessions, and an answer refused for its ticket is
// dropped without touching the screen.
QCoro::Task<> PatientTranscriptionSessionsPanel::load(bool silent)
{
    const QPointer<PatientTranscriptionSessionsPanel> self(this);
    const auto ticket = m_sessions.begin();
    // The spinner replaces the content just when there are no cards to keep; a refresh over an
    // existing list leaves it visible.
    if (!silent && sessions().isEmpty())
        m_pages->setCurrentIndex(0);
    try {
        auto asked = readProvider(transcriptionApiProvider).getPatientTranscriptionSessions(m_patientId, true);
        JsonList loaded = co_await std::move(asked);
        // The panel is checked first, since m_sessions is one of its members and may be gone after
        // the wait.
        if (!self || !m_sessions.succeed(ticket, std::move(loaded)))
            co_return;
        render();
        // Follows each accepted answer, as the sessions just loaded decide whether polling goes
        // on.
        schedulePolling();
        openLinkedSession();
    } catch (...) {
        if (!self)
            co_return;
        const std::exception_ptr failure = std::current_exception();
        // fail() stands first in the condition so that the error is recorded for silent calls too;
        // only the notice depends on silent. A failed poll leaves m_poll untouched, so the
        // periodic timer tries again.
        if (m_sessions.fail(ticket, messageFromError(failure)) && !silent)
            AppNotice::error(this, errorNotice(QStringLiteral("Erro ao carregar gravações"), failure));
        render();
    }
}

void PatientTranscriptionSessionsPanel::schedulePolling()
{
    // The old timer is dropped before the check, so polling ends with the first answer in which
    // nothing is being recorded, and two timers never run together.
    m_poll.reset();
    if (!transcription_sessions::anyRecording(sessions()))
        return;
    m_poll
        = readProvider(appClockProvider).start(std::chrono::seconds(5), TimerRepeat::periodic, [this] { load(true); });
}

// Opens the assistant of the session named in the page's address. It searches all sessions, so one
// hidden by the filters is found as well.
void PatientTranscriptionSessionsPanel::openLinkedSession()
{
    if (!m_linkedSessionId || m_linkedOpened)
        return;
    // Tried once per address: a session the list lacks is not looked for again at the next poll.
    m_linkedOpened = true;
    for (const QJsonObject& session : sessions()) {
        // m_linkedSessionId holds a value here, so a session without a readable id cannot match
        // it.
        if (jsonIdAsString(session.value(u"id")) == m_linkedSessionId) {
            // Waiting for the next frame lets the list appear before the dialog covers it. The
            // session is captured by value, as the list being looped over is gone by then.
            afterNextFrame(this, [this, session] { m_actions->openAiAssistant(session); });
            return;
        }
    }
}

void PatientTranscriptionSessionsPanel::render()
{
    // A first load that failed does not count as waiting: the content page is shown, where
    // renderCards() puts the error and a retry button.
    const bool waiting = !m_sessions.hasValue() && m_sessions.status() != LoadStatus::failed;
    m_pages->setCurrentIndex(waiting ? 0 : 1);
    renderHeader();
    renderFilterChoices();
    renderCards();
}

void PatientTranscriptionSessionsPanel::renderHeaderActions()
{
    const JsonList all = sessions();
    // Shown over loaded, for example "3 de 12" when the filters let three of twelve sessions
    // through; without sessions there is no badge.
    const QString count = all.isEmpty()
        ? QString()
        : QStringLiteral("%1 de %2").arg(transcription_sessions::filtered(all, m_filters).size()).arg(all.size());
    const bool recording = transcription_sessions::anyRecording(all);
    // Made again only when what they show changed: a new trash button at every silent poll would take the
    // focus and the pointer from the one the user is on.
    const QString key = QStringList { count, QString::number(recording), QString::number(canWrite()) }.join(u'|');
    // With that example, a recording in progress and a user who can write, the key is "3 de
    // 12|1|1". When the recording ends it becomes "3 de 12|0|1" and the "Atualizando…" badge goes.
    if (key == m_headerShown)
        return;
    m_headerShown = key;
    QList<QWidget*> actions;
    if (!count.isEmpty()) {
        m_count = new AppBadge(count, BadgeTone::gold);
        m_count->setObjectName(QStringLiteral("sessionsCount"));
        actions.append(m_count);
    }
    if (recording) {
        m_updating = new StatusBadge(
            QStringLiteral("Atualizando…"), BadgeTone::gold, themedIcon(u"sync", appColors().gold700));
        m_updating->setObjectName(QStringLiteral("sessionsUpdating"));
        actions.append(m_updating);
    }
    if (canWrite()) {
        auto* trash = new AppIconButton(
            AppIconKind::remove, QStringLiteral("Lixeira (gravações excluídas nos últimos 7 dias)"));
        trash->setObjectName(QStringLiteral("sessionsTrash"));
        trash->setIconName(QStringLiteral("delete"));
        connect(trash, &QAbstractButton::clicked, this, [this] { m_actions->openTrash(); });
        actions.append(trash);
    }
    m_header->setActions(actions);
}

// Refreshes everything above the cards that depends on the filters: the count, the selected
// segment and the filter bar's state. Changing the segment runs a full render(), as a different
// set of sessions comes into view.
void PatientTranscriptionSessionsPanel::renderHeader()
{
    renderHeaderActions();
    m_segments->setItems({ { .label = QStringLiteral("Gravações"),
                               .selected = !m_filters.showArchived,
                               .onTap =
                                   [this] {
                                       m_filters.showArchived = false;
                                       render();
                                   },
                               .icon = AppIconKind::mic },
        { .label = QStringLiteral("Arquivadas"),
            .selected = m_filters.showArchived,
            .onTap =
                [this] {
                    m_filters.showArchived = true;
                    render();
                },
            .icon = AppIconKind::archive } });
    m_filterBar->setHasActiveFilters(m_filters.active());
}

// Refills the two chips whose options depend on data. The options are set before the value, so
// that the current choice from m_filters can be found among them. A chip without names or records
// to offer is hidden.
void PatientTranscriptionSessionsPanel::renderFilterChoices()
{
    const QStringList authors = transcription_sessions::authorNames(sessions());
    QList<AppSelectOption> authorOptions { { QString(), QStringLiteral("Todos") } };
    for (const QString& name : authors)
        authorOptions.append({ name, name });
    m_authorChip->setOptions(authorOptions);
    m_authorChip->setValue(m_filters.author.value_or(QString()));
    m_authorChip->setVisible(!authors.isEmpty());
    const JsonList records = m_record.state->records();
    // The empty value means no filter, while "__none__" is a choice of its own: sessions not
    // linked to a record. Records are listed by title but chosen by id, so equal titles stay
    // distinct.
    QList<AppSelectOption> recordOptions { { QString(), QStringLiteral("Todos") },
        { QStringLiteral("__none__"), QStringLiteral("Sem vínculo") } };
    for (const QJsonObject& record : records)
        recordOptions.append(
            { jsonIdAsString(record.value(u"id")).value_or(QString()), record.value(u"title").toString() });
    m_recordChip->setOptions(recordOptions);
    m_recordChip->setValue(m_filters.record.value_or(QString()));
    m_recordChip->setVisible(!records.isEmpty());
}

// Draws the error with a retry button, the empty card or the session cards, after comparing a key
// of everything they depend on. The whole list's size is in the key because the empty card's text
// depends on it: with no session shown, going from none to two loaded must still redraw. The
// 960-pixel width test is there too, so crossing that width remakes the cards at the next call.
void PatientTranscriptionSessionsPanel::renderCards()
{
    const JsonList all = sessions();
    const JsonList shown = transcription_sessions::filtered(all, m_filters);
    // The cards are made again only when something they show changed (not at every silent poll).
    QStringList key { QString::fromUtf8(QJsonDocument(toJsonArray(shown)).toJson(QJsonDocument::Compact)),
        m_transcribingId, m_trimmingId, m_controller.sessionId(), QString::number(all.size()),
        QString::number(window()->width() >= 960) };
    // A set has no fixed order, so its ids are sorted; otherwise the same open cards could give a
    // different key and be remade for nothing.
    QStringList expanded = m_expanded.values();
    expanded.sort();
    key.append(expanded.join(u','));
    // The sessions can be equally empty before and after a failed load, so the error text has to
    // be part of the key for the message to appear.
    key.append(m_sessions.error());
    const QString joined = key.join(u'|');
    if (joined == m_cardsShown)
        return;
    m_cardsShown = joined;
    emptyLayout(m_cards);
    QWidget* list = m_cards->parentWidget();
    // Applies when no list has ever been read; if a later refresh fails, the sessions already
    // loaded stay on screen.
    if (!m_sessions.hasValue() && m_sessions.status() == LoadStatus::failed) {
        // A list that could not be read is not an empty one.
        m_cards->addWidget(makeWrappedLabel(m_sessions.error(), list, "danger"));
        QPushButton* retry = makeOutlinedButton(QStringLiteral("Tentar novamente"), list);
        connect(retry, &QPushButton::clicked, this, [this] { load(); });
        m_cards->addWidget(retry, 0, Qt::AlignLeft);
        return;
    }
    // Before the first answer neither this branch nor the one above applies, and the loop below
    // adds nothing.
    if (shown.isEmpty() && m_sessions.hasValue()) {
        m_cards->addWidget(emptySessionsCard(all.isEmpty(), list));
        return;
    }
    for (const QJsonObject& session : shown)
        m_cards->addWidget(new TranscriptionSessionCard(*this, session, list));
}

} // namespace oravela

#include "moc_patient_transcription_sessions_panel.cpp"
