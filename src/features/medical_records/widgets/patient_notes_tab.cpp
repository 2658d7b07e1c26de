/*
 * Shows the team's notes about one patient, with a composer, filters and actions on each note. The
 * filter members feed load(), which puts the answer into m_notes under a ticket, and redraw()
 * rebuilds the chips and the list from that state. A change to a note goes to the service and
 * leads back to load() instead of being applied to the list here. Notes are saved one at a time,
 * and copies asked for meanwhile wait in m_heldCopies. Coroutines that touch the tab after waiting
 * first check that it still exists.
 */
#include "features/medical_records/widgets/patient_notes_tab.h"

#include "core/api/document/document_api.h"
#include "core/api/error_texts.h"
#include "core/api/patient_record/patient_record_api.h"
#include "core/api/print_settings/print_settings_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/rich_text/rich_text_controller.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/conversation/conversation_filter_chip.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/plain_button_text.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/navigation/filter_strip.h"
#include "core/widgets/navigation/period_filter.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/loading_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/rich_text/rich_text_editor.h"
#include "core/widgets/select/app_select_field.h"
#include "features/documents/document_variables.h"
#include "features/medical_records/medical_record_hooks.h"
#include "features/medical_records/models/team_note_rules.h"
#include "features/medical_records/widgets/team_note_color_picker.h"
#include "features/medical_records/widgets/team_note_edit_dialog.h"
#include "features/medical_records/widgets/team_note_tag_choice.h"
#include "features/medical_records/widgets/team_note_tile.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <utility>

namespace oravela {

namespace {

// One text form of the id serves as the key in m_expanded and m_deleting and as the argument to
// the service.
QString noteIdOf(const QJsonObject& note) { return jsonIdAsString(note.value(u"id")).value_or(QString()); }

QFrame* noteDivider(int thickness, QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setObjectName(thickness > 1 ? QStringLiteral("teamNotePinnedDivider") : QStringLiteral("teamNoteDivider"));
    line->setFixedHeight(thickness);
    line->setStyleSheet(QStringLiteral("background: #D0D4DA;"));
    return line;
}

// Empties nested layouts from the inside out. For a nested layout the item is the layout itself,
// so the delete at the end frees it once it is empty; for a widget it frees only the wrapper, and
// the widget goes its own way.
void clearLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Out of the tab at once; deleted later, as its own click may still be running.
            widget->setParent(nullptr);
            widget->deleteLater();
        } else if (QLayout* inner = item->layout())
            clearLayout(inner);
        delete item;
    }
}

// The arguments are taken by value so that they live in this coroutine's own frame until the
// request has been answered.
QCoro::Task<> sendNewNote(QString patientId, QString body, std::optional<QString> color, std::optional<QString> tag)
{
    auto task = readProvider(patientRecordApiProvider).createPatientNote(patientId, body, color, tag);
    co_await std::move(task);
}

} // namespace

// Asks the service for nothing: the first showEvent does. The compact form makes no header,
// archive toggle or filters, and a reader gets no composer, so code that uses those members has to
// test them first.
PatientNotesTab::PatientNotesTab(PatientNotesInputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_controller(std::make_unique<RichTextController>())
{
    setObjectName(QStringLiteral("patientNotesTab"));
    auto* column = new QVBoxLayout(this);
    // The full form stands on a card (painted under it); the compact one is a bare column of the side panel.
    column->setContentsMargins(
        m_inputs.compact ? QMargins() : QMargins(16, 16, 16, 16) + AppSurfaceCard::shadowMargins);
    column->setSpacing(8);
    if (m_inputs.compact) {
        column->addWidget(makeWrappedLabel(QStringLiteral("Notas da equipe"), this, "subtitle"));
    } else {
        auto* header = new PageHeader(QStringLiteral("Anotações"), this);
        header->setObjectName(QStringLiteral("teamNotesHeader"));
        m_archivedToggle = makeTextButton(QString(), this);
        m_archivedToggle->setObjectName(QStringLiteral("teamNotesArchivedToggle"));
        connect(m_archivedToggle, &QPushButton::clicked, this, [this] {
            // Archived notes come only when asked for, so the toggle reads the list again rather
            // than filtering what is held.
            m_showArchived = !m_showArchived;
            load();
        });
        header->setActions({ m_archivedToggle });
        column->addWidget(header);
        column->addWidget(makeWrappedLabel(QStringLiteral("Anotações da equipe sobre o paciente, visíveis para todos "
                                                          "com acesso. As fixadas ficam no topo."),
            this, "muted"));
    }
    if (m_inputs.canEdit)
        buildComposer(column);
    if (!m_inputs.compact) {
        // The chips are rebuilt with every answer; the period chooser keeps its state beside them. The strip
        // wraps its chips when short of room.
        m_periodFilter = new PeriodFilter(m_period, this);
        m_periodFilter->setObjectName(QStringLiteral("teamNotePeriod"));
        connect(m_periodFilter, &PeriodFilter::selectionChanged, this, [this](const PeriodSelection& period) {
            m_period = period;
            load();
        });
        m_filters = new FilterStrip({ m_periodFilter }, 8, 8, this);
        m_filters->setObjectName(QStringLiteral("teamNoteFilters"));
        column->addWidget(m_filters);
    }
    m_list = new QWidget(this);
    m_list->setObjectName(QStringLiteral("teamNoteList"));
    auto* listColumn = new QVBoxLayout(m_list);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(0);
    column->addWidget(m_list);
    column->addStretch();
    redraw();
}

// The editor works on m_controller, and members are destroyed before QWidget deletes its children.
// Without this explicit delete the editor would outlive its controller. For a reader m_composer is
// null and the delete does nothing.
PatientNotesTab::~PatientNotesTab()
{
    delete m_composer;
    RichTextEditor::disposeController(*m_controller);
}

// The colours and "Anotar" exist in both forms. The compact one has no tag choice and no
// templates, so m_tagChoice and m_insertTemplate stay null there.
void PatientNotesTab::buildComposer(QVBoxLayout* column)
{
    m_composer = new RichTextEditor(m_controller.get(),
        { .placeholder = QStringLiteral("Escreva uma anotação…"), .minHeight = m_inputs.compact ? 56 : 90 }, this);
    m_composer->setObjectName(QStringLiteral("teamNoteComposer"));
    column->addWidget(m_composer);
    auto* row = new QHBoxLayout;
    if (m_inputs.compact) {
        m_colors = new TeamNoteColorPicker(this);
        row->addWidget(m_colors, 1);
    } else {
        row->addWidget(buildComposerTools(), 1);
    }
    m_create = makeFilledButton(QStringLiteral("Anotar"), this);
    m_create->setIcon(appIcon(AppIconKind::add, Qt::white, 18));
    m_create->setObjectName(QStringLiteral("teamNoteCreate"));
    connect(m_create, &QPushButton::clicked, this, [this] { whileAlive(this, create(), [] {}); });
    row->addWidget(m_create);
    column->addLayout(row);
}

QWidget* PatientNotesTab::buildComposerTools()
{
    // The colours, the tag and the templates wrap under each other when short of room; "Anotar" keeps right.
    auto* tools = new QWidget(this);
    tools->setObjectName(QStringLiteral("teamNoteComposerTools"));
    auto* flow = new FlowLayout(tools, 12, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    m_colors = new TeamNoteColorPicker(tools);
    flow->addWidget(m_colors);
    m_tagChoice = makeTeamNoteTagChoice(tools);
    m_tagChoice->setFixedWidth(214);
    // Hidden until loadTags() brings at least one tag to choose from.
    m_tagChoice->setVisible(false);
    connect(m_tagChoice, &AppSelectField::valueChanged, this, [this] { m_composerTag = teamNoteTagOf(m_tagChoice); });
    flow->addWidget(m_tagChoice);
    m_insertTemplate = makeTextButton(QStringLiteral("Inserir modelo"), tools);
    m_insertTemplate->setIcon(themedIcon(u"menu_book", appColors().sage600));
    m_insertTemplate->setIconSize(QSize(18, 18));
    m_insertTemplate->setObjectName(QStringLiteral("teamNoteInsertTemplate"));
    connect(m_insertTemplate, &QPushButton::clicked, this, [this] { whileAlive(this, insertTemplate(), [] {}); });
    flow->addWidget(m_insertTemplate);
    return tools;
}

// Loads the published templates at each click and offers them in a menu under the button. The tab
// may close while they are loading, so it is checked before the notice as well as before the menu.
QCoro::Task<> PatientNotesTab::insertTemplate()
{
    const QPointer<PatientNotesTab> alive(this);
    const DocumentFilters filters { .status = QStringLiteral("published"), .patientId = QString() };
    JsonList templates;
    try {
        auto task = readProvider(documentApiProvider).getDocuments(filters);
        auto awaitedTemplates = co_await std::move(task);
        templates = std::move(awaitedTemplates);
    } catch (...) {
        if (alive)
            AppNotice::error(this, errorNotice(QStringLiteral("Erro ao carregar modelos"), std::current_exception()));
        co_return;
    }
    if (!alive || !m_insertTemplate)
        co_return;
    if (templates.isEmpty()) {
        AppNotice::info(this, QStringLiteral("Nenhum modelo criado ainda. Crie um em Configurações > Modelos."));
        co_return;
    }
    // popup() returns at once, so the menu has to outlive this coroutine: the tab owns it and it
    // deletes itself after hiding. Each action keeps a copy of its id, because the list of
    // templates is gone by the time one is chosen.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("teamNoteTemplates"));
    for (const QJsonObject& document : templates) {
        const QString id = jsonIdAsString(document.value(u"id")).value_or(QString());
        QAction* action = menu->addAction(themedIcon(u"description", appColors().ink),
            plainButtonText(readText(document, u"title", QStringLiteral("Sem título"))));
        connect(action, &QAction::triggered, this, [this, id] { whileAlive(this, appendTemplate(id), [] {}); });
    }
    // A menu hides before the chosen action is triggered, so the deletion is put off; deleting it
    // here at once would lose the choice.
    connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    menu->popup(m_insertTemplate->mapToGlobal(QPoint(0, m_insertTemplate->height())));
}

// Reads the chosen template, fills in its variables and appends it to what the composer already
// holds. A missing user, tenant or patient is passed on as absent rather than as an empty object.
QCoro::Task<> PatientNotesTab::appendTemplate(QString templateId)
{
    const QPointer<PatientNotesTab> alive(this);
    try {
        auto task = readProvider(documentApiProvider).getDocument(templateId);
        const QJsonObject document = co_await std::move(task);
        if (!alive)
            co_return;
        const std::optional<QJsonObject> user = readProvider(authProvider).user();
        const QJsonValue tenant = user ? user->value(u"tenant") : QJsonValue();
        const VariableValues tokens = document_variables::buildTokens(
            tenant.isObject() ? std::optional<QJsonObject>(tenant.toObject()) : std::nullopt, user,
            m_inputs.patient.isEmpty() ? std::nullopt : std::optional<QJsonObject>(m_inputs.patient),
            readProvider(clinicClockProvider).now());
        QJsonArray ops;
        // A rich body keeps its formatting. Anything else becomes plain text in a single insert
        // that ends its own line: "Retorno" is added as "Retorno\n". A text left blank after the
        // variables are filled in adds nothing.
        if (const std::optional<QJsonArray> rich = RichTextEditor::opsFromDeltaJson(document.value(u"body_delta")))
            ops = document_variables::applyToOps(*rich, tokens);
        else {
            const QString text = document_variables::applyToText(
                RichTextEditor::plainTextFromStored(document.value(u"body_delta"), readText(document, u"body")),
                tokens);
            if (text.trimmed().isEmpty())
                co_return;
            ops.append(QJsonObject { { "insert", QString(text + u'\n') } });
        }
        RichTextEditor::appendTemplateOps(*m_controller, ops);
    } catch (...) {
        if (alive)
            AppNotice::error(this, errorNotice(QStringLiteral("Erro ao inserir modelo"), std::current_exception()));
    }
}

// Finds only the tiles now in the list: clearLayout() takes the old ones out of it at once, even
// though they are deleted later.
QList<TeamNoteTile*> PatientNotesTab::tiles() const { return m_list->findChildren<TeamNoteTile*>(); }

// A widget can be shown many times, for instance when the user comes back to a tab; m_started
// limits this reading to the first.
void PatientNotesTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    load();
    loadTags();
}

void PatientNotesTab::paintEvent(QPaintEvent* event)
{
    if (m_inputs.compact) {
        QWidget::paintEvent(event);
        return;
    }
    QPainter painter(this);
    paintRestingSurfaceCard(painter, rect(), devicePixelRatioF());
}

// The redraw right after begin() shows the waiting state before any answer. An answer or an error
// redraws only if m_notes accepts its ticket, so the latest filters are not at the mercy of which
// request ends last.
void PatientNotesTab::load()
{
    const LoadState<QJsonObject>::Ticket ticket = m_notes.begin();
    redraw();
    PatientNoteFilters filters { .includeArchived = m_showArchived, .tagId = m_tagFilter, .authorId = m_authorFilter };
    // The period counts only when both ends are valid: a start without an end sends neither, and
    // the notes come from all dates.
    if (m_period.start.isValid() && m_period.end.isValid()) {
        filters.from = m_period.start;
        filters.to = m_period.end;
    }
    whileAlive(
        this, readProvider(patientRecordApiProvider).getPatientNotes(m_inputs.patientId, filters),
        [this, ticket](QJsonObject answer) {
            if (m_notes.succeed(ticket, std::move(answer)))
                redraw();
        },
        [this, ticket](std::exception_ptr error) {
            const QString text
                = friendlyNoticeText(errorNotice(QStringLiteral("Erro ao carregar as anotações"), error));
            if (m_notes.fail(ticket, text))
                redraw();
        });
}

// Reads the tags for the filters, the composer and any open edit dialog, which hears of them
// through tagsChanged. The composer's tag is replaced by what showTeamNoteTags returns for the new
// list. Without a tag choice, m_composerTag stays as it was.
void PatientNotesTab::loadTags()
{
    std::optional<QString> annotation = QStringLiteral("annotation");
    whileAlive(
        this, readProvider(printSettingsApiProvider).getMedicalRecordTags(annotation),
        [this](JsonList tags) {
            m_tags = std::move(tags);
            if (m_tagChoice) {
                m_composerTag = showTeamNoteTags(m_tagChoice, m_tags, m_composerTag);
                m_tagChoice->setManage(tagManage(this));
                m_tagChoice->setVisible(!m_tags.isEmpty());
            }
            redraw();
            Q_EMIT tagsChanged(m_tags);
        },
        [](std::exception_ptr) {}); // without tags the notes are written and shown all the same
}

// The guarded pointer lets the action outlive the widget it was made for: once that is gone,
// manageTags() uses the tab in its place.
std::optional<AppSelectManage> PatientNotesTab::tagManage(QWidget* context)
{
    const QPointer<QWidget> over(context);
    return teamNoteTagManage([this, over] { whileAlive(this, manageTags(over), [] {}); });
}

// Without a hook there is nothing to open. The hook's result carries no word of what changed, so
// the tags are read again after each visit.
QCoro::Task<> PatientNotesTab::manageTags(QPointer<QWidget> context)
{
    const QPointer<PatientNotesTab> alive(this);
    const auto& manage = readProvider(medicalRecordHooksProvider).manageRecordTags;
    if (!manage)
        co_return;
    auto managing = manage(context ? context.data() : this, QStringLiteral("annotation"));
    co_await std::move(managing);
    if (alive)
        loadTags();
}

// Brings the whole tab in line with its state, and is called after each change to it. The list of
// controls may hold nulls, depending on the form and on the right to edit.
void PatientNotesTab::redraw()
{
    // What is being sent stays as it is until the service answers: clearing it then would take along
    // anything added meanwhile.
    const QList<QWidget*> composing { m_create, m_composer, m_colors, m_tagChoice, m_insertTemplate };
    for (QWidget* control : composing) {
        if (control)
            control->setEnabled(!m_creating);
    }
    if (m_archivedToggle) {
        const int archived = static_cast<int>(readInt(m_notes.value().value_or(QJsonObject()), u"archived_count"));
        // With no archived notes the toggle is hidden, unless they are being shown: then it must
        // stay, as it is the way back. A count of 3 reads "Ver arquivadas (3)"; before the first
        // answer the count is 0.
        m_archivedToggle->setVisible(archived > 0 || m_showArchived);
        m_archivedToggle->setText(m_showArchived ? QStringLiteral("Esconder arquivadas")
                                                 : QStringLiteral("Ver arquivadas (%1)").arg(archived));
        m_archivedToggle->setIcon(themedIcon(m_showArchived ? u"visibility_off" : u"archive", appColors().sage700));
    }
    redrawFilters();
    redrawList();
}

QWidget* PatientNotesTab::filterChip(
    const QString& icon, const QString& label, bool selected, std::function<void(bool)> onToggle)
{
    // The kit's filter chip: its chosen look tells which filter holds.
    auto* chip = new ConversationFilterChip(label, m_filters);
    chip->setIconName(icon);
    chip->setObjectName(QStringLiteral("teamNoteFilterChip"));
    chip->setSelected(selected);
    // The handler flips the state the chip was built with. That holds because load() redraws at
    // once and replaces each chip with one built from the new filter.
    connect(chip, &QAbstractButton::clicked, this, [this, selected, onToggle = std::move(onToggle)] {
        onToggle(!selected);
        load();
    });
    return chip;
}

void PatientNotesTab::redrawFilters()
{
    if (!m_filters)
        return;
    // The chip just clicked is among these and its handler is still running, so they are deleted
    // later. The member list is emptied first, ready for the new chips.
    for (const QPointer<QWidget>& chip : std::exchange(m_filterChips, {})) {
        if (chip)
            chip->deleteLater();
    }
    const JsonList notes = readList(m_notes.value().value_or(QJsonObject()), u"notes");
    const auto authors = teamNoteAuthors(notes);
    // Filtering by one author leaves only that author in the answer. The chip stays even so, or
    // the filter could not be taken off.
    const bool showAuthors = authors.size() > 1 || m_authorFilter;
    QList<QWidget*> shown;
    for (const QJsonObject& tag : m_tags) {
        const QString id = jsonIdAsString(tag.value(u"id")).value_or(QString());
        shown.append(filterChip(QStringLiteral("sell"), readText(tag, u"name"), m_tagFilter == id,
            [this, id](bool on) { m_tagFilter = on ? std::optional<QString>(id) : std::nullopt; }));
    }
    if (showAuthors) {
        for (const auto& [id, name] : authors) {
            shown.append(filterChip(QStringLiteral("person"), name, m_authorFilter == id,
                [this, id](bool on) { m_authorFilter = on ? std::optional<QString>(id) : std::nullopt; }));
        }
    }
    for (QWidget* chip : std::as_const(shown))
        m_filterChips.append(chip);
    // The period chooser joins the strip after the chips but not m_filterChips, so the next redraw
    // does not delete it and its state is kept.
    shown.append(m_periodFilter);
    m_filters->setChildren(shown);
    m_filters->setVisible(!m_tags.isEmpty() || showAuthors);
}

// Rebuilds the list from m_notes without asking the service. A failed reading comes first and
// shows its message with a retry in place of the notes.
void PatientNotesTab::redrawList()
{
    auto* column = static_cast<QVBoxLayout*>(m_list->layout());
    clearLayout(column);
    if (m_notes.status() == LoadStatus::failed) {
        QLabel* error = makeWrappedLabel(m_notes.error(), m_list, "muted");
        error->setObjectName(QStringLiteral("teamNotesError"));
        column->addWidget(error);
        QPushButton* retry = makeTextButton(QStringLiteral("Tentar novamente"), m_list);
        connect(retry, &QPushButton::clicked, this, [this] { load(); });
        column->addWidget(retry, 0, Qt::AlignLeft);
        return;
    }
    const JsonList sorted = sortedTeamNotes(readList(m_notes.value().value_or(QJsonObject()), u"notes"));
    if (sorted.isEmpty()) {
        // An empty list means "none" only after an answer; while one is awaited the spinner stands
        // there instead.
        if (m_notes.isLoading() || !m_notes.hasValue())
            column->addWidget(LoadingState::spinner(m_list), 0, Qt::AlignCenter);
        else
            column->addWidget(makeWrappedLabel(QStringLiteral("Nenhuma anotação ainda."), m_list, "muted"));
        return;
    }
    const int pinned = pinnedTeamNoteCount(sorted);
    // Pin and archive send the opposite of what the note holds now, so one action serves both
    // directions.
    const TeamNoteActions actions {
        .togglePin =
            [this](const QJsonObject& note) {
                patch(note, { { "is_pinned", !isTeamNotePinned(note) } });
            },
        .edit = [this](const QJsonObject& note) { whileAlive(this, edit(note), [] {}); },
        .duplicate = [this](const QJsonObject& note) { duplicate(note); },
        .toggleArchive =
            [this](const QJsonObject& note) {
                patch(note, { { "archived", !isTeamNoteArchived(note) } });
            },
        .remove = [this](const QJsonObject& note) { whileAlive(this, remove(note), [] {}); },
    };
    for (int index = 0; index < sorted.size(); ++index) {
        // The notes come sorted with the pinned ones first, so their count is the index of the
        // first unpinned note. With 2 pinned out of 5, the thick line stands above index 2 and
        // thin ones above 1, 3 and 4. If all are pinned that index is not reached and no thick
        // line appears.
        if (index > 0)
            column->addWidget(noteDivider(pinned > 0 && index == pinned ? 2 : 1, m_list));
        const QString id = noteIdOf(sorted[index]);
        auto* tile = new TeamNoteTile(sorted[index], m_inputs.canEdit, m_expanded.contains(id), actions, m_list);
        // remove() tells whether the id was there, so one test toggles it. The state is kept by
        // id, not in the tile, and so outlives the tiles when the list is rebuilt.
        connect(tile, &TeamNoteTile::expandToggled, this, [this, id] {
            if (!m_expanded.remove(id))
                m_expanded.insert(id);
            redrawList();
        });
        column->addWidget(tile);
    }
}

// Saves what the composer holds as a new note. An empty composer or a save still running ends it
// at once.
QCoro::Task<> PatientNotesTab::create()
{
    if (m_creating || RichTextEditor::isEmptyController(*m_controller))
        co_return;
    // Set before the first wait, so a second click finds it and stops; the redraw then turns the
    // controls off.
    m_creating = true;
    redraw();
    const QPointer<PatientNotesTab> alive(this);
    const QString body = RichTextEditor::htmlOrNullFromController(*m_controller).value_or(QString());
    const std::optional<QString> color = m_colors->color();
    // The content given to m_sends covers all that makes up the note: patient, body, colour and
    // tag. An absent colour or tag counts as an empty text.
    const QByteArray content = unansweredSendContent(
        { m_inputs.patientId, body, color.value_or(QString()), m_composerTag.value_or(QString()) });
    auto send
        = m_sends.send<void>(content, [&] { return sendNewNote(m_inputs.patientId, body, color, m_composerTag); });
    std::exception_ptr failure;
    try {
        co_await std::move(send);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    // Cleared before anything below: redraw() would otherwise leave the controls off, and
    // duplicate() would put the held copies back on hold.
    m_creating = false;
    if (failure) {
        // The composer keeps what was written, to try again.
        AppNotice::error(this, errorNotice(QStringLiteral("Erro ao salvar anotação"), failure));
        redraw();
        duplicateHeld();
        reloadIfUnknown(failure);
        co_return;
    }
    // A document keeps its final newline, so all but the last character goes: "Dor\n" has length 4
    // and 3 are removed.
    m_controller->replaceText(0, m_controller->length() - 1, QJsonValue());
    m_colors->setColor(std::nullopt);
    // Reset apart from the choice, as the compact form has a tag to send but no choice to show it.
    m_composerTag.reset();
    if (m_tagChoice)
        m_tagChoice->setValue(QVariant());
    load();
    // Comes after the wipe, which would otherwise take the held copies along with the saved text.
    duplicateHeld();
}

// Puts a copy of the note into the composer, after anything already written there; nothing is
// saved until "Anotar". Without a composer there is nowhere to put it and the call does nothing.
void PatientNotesTab::duplicate(const QJsonObject& note)
{
    if (!m_composer)
        return;
    // The composer is wiped once the note being saved is stored: the copy waits for the fresh one.
    if (m_creating) {
        m_heldCopies.append(note);
        return;
    }
    // The copy is read through the kit's HTML reader and sanitiser, like any stored body.
    const std::unique_ptr<RichTextController> copy = RichTextEditor::controllerFromHtmlOrText(readText(note, u"body"));
    if (!RichTextEditor::isEmptyController(*copy))
        RichTextEditor::appendTemplateOps(*m_controller, copy->document().toJson());
    RichTextEditor::disposeController(*copy);
    // A note without a colour or tag leaves the composer's own in place. The tag is kept in
    // m_composerTag even where there is no choice to show it, so create() still sends it.
    if (note.value(u"color").isString())
        m_colors->setColor(note.value(u"color").toString());
    if (const std::optional<QString> tag = jsonIdAsString(readMap(note, u"tag").value(u"id"))) {
        m_composerTag = tag;
        if (m_tagChoice)
            m_tagChoice->setValue(*tag);
    }
    m_composer->setFocus(Qt::OtherFocusReason);
    scrollComposerIntoView();
}

// Walks up to the nearest scroll area and moves that one only. With the composer at 800 and a view
// 500 high the target is 750; if the bar ends at 600, it stops at 600.
void PatientNotesTab::scrollComposerIntoView()
{
    // The copy is reviewed in the composer: the page glides to it, a tenth of the view below its top.
    for (QWidget* above = parentWidget(); above; above = above->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(above);
        if (!area || !area->widget())
            continue;
        QScrollBar* bar = area->verticalScrollBar();
        const int top = m_composer->mapTo(area->widget(), QPoint(0, 0)).y();
        const int target = std::clamp(top - area->viewport()->height() / 10, bar->minimum(), bar->maximum());
        // A newer glide replaces one still running.
        delete bar->findChild<QPropertyAnimation*>(QStringLiteral("composerIntoView"));
        if (bar->value() != target) {
            auto* glide = new QPropertyAnimation(bar, "value", bar);
            glide->setObjectName(QStringLiteral("composerIntoView"));
            glide->setDuration(250);
            glide->setEasingCurve(QEasingCurve::InOutQuad);
            glide->setEndValue(target);
            // A finished glide deletes itself, so the search by name above finds only one that is
            // still running.
            glide->start(QAbstractAnimation::DeleteWhenStopped);
        }
        return;
    }
}

// The list is emptied before the loop, since duplicate() may add to it again. The copies go in by
// order of request; where several bring a colour or a tag, the last one wins.
void PatientNotesTab::duplicateHeld()
{
    const QList<QJsonObject> held = std::exchange(m_heldCopies, {});
    for (const QJsonObject& note : held)
        duplicate(note);
}

// The note is taken by value because the tile it came from may be replaced while the dialog is
// open. The list is read again after every end except leaving the dialog.
QCoro::Task<> PatientNotesTab::edit(QJsonObject note)
{
    const QPointer<PatientNotesTab> alive(this);
    auto* dialog = new TeamNoteEditDialog(this, m_inputs.patientId, note, m_tags);
    // Tags managed from the dialog come back into its choice.
    dialog->tagChoice()->setManage(tagManage(dialog));
    // Tags read while the dialog is open reach it this way; Qt drops the connection when the
    // dialog is destroyed.
    connect(this, &PatientNotesTab::tagsChanged, dialog, &TeamNoteEditDialog::setTags);
    auto run = runTeamNoteEditDialog(dialog);
    const FormDialogEnd end = co_await std::move(run);
    if (alive && end != FormDialogEnd::left)
        load();
}

// Sends only the changed fields, then reads the whole list again: a pin moves the note and
// archiving may take it out of view, which one updated tile could not show.
void PatientNotesTab::patch(const QJsonObject& note, QJsonObject changes)
{
    whileAlive(
        this, readProvider(patientRecordApiProvider).updatePatientNote(m_inputs.patientId, noteIdOf(note), changes),
        [this](QJsonObject) { load(); },
        [this](std::exception_ptr error) {
            AppNotice::error(this, errorNotice(QStringLiteral("Não foi possível atualizar"), error));
            reloadIfUnknown(error);
        });
}

void PatientNotesTab::reloadIfUnknown(std::exception_ptr error)
{
    // A refusal leaves the list as it was; a lost answer may hide a change the list must show.
    if (isOutcomeUnknown(error))
        load();
}

// Deletes a note after asking. The id is tested before the question and again after it, because
// another confirmation for the same note may have been given while this one was open.
QCoro::Task<> PatientNotesTab::remove(QJsonObject note)
{
    const QString id = noteIdOf(note);
    if (m_deleting.contains(id))
        co_return;
    const QPointer<PatientNotesTab> alive(this);
    const ConfirmOptions question { .title = QStringLiteral("Excluir anotação"),
        .message = QStringLiteral("A anotação é apagada de vez. Se quiser apenas tirá-la da vista, use arquivar."),
        .confirmLabel = QStringLiteral("Excluir"),
        .destructive = true };
    auto confirm = confirmAction(this, question);
    const bool confirmed = co_await std::move(confirm);
    if (!alive || !confirmed || m_deleting.contains(id))
        co_return;
    m_deleting.insert(id);
    // Once deleted the note stays in m_deleting: its tile lasts only until the list is read again.
    whileAlive(
        this, readProvider(patientRecordApiProvider).deletePatientNote(m_inputs.patientId, id), [this] { load(); },
        [this, id](std::exception_ptr error) {
            // After a failure the id is released, or the note could not be deleted on a second
            // try.
            m_deleting.remove(id);
            AppNotice::error(this, errorNotice(QStringLiteral("Não foi possível excluir"), error));
            reloadIfUnknown(error);
        });
}

} // namespace oravela

#include "moc_patient_notes_tab.cpp"
