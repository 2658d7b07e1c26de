/*
 * Shows a patient's merged clinical history as a filtered timeline and runs the actions on its
 * entries. The record state is the source: when its lists change, refresh() merges them, takes the
 * chosen sub-tab, applies `m_filter` and redraws chips, pickers, header and list from that one
 * pass. The filter controls write into `m_filter` and then call refresh(), directly or queued.
 * Timeline signals about an entry carry its key, which entryOf() looks up in the state at that
 * moment, so an entry gone meanwhile is ignored. Changes go to the service and come back through a
 * reload of the state.
 */
#include "features/clinical_history/widgets/clinical_history_panel.h"

#include "core/api/document/document_api.h"
#include "core/api/medical_record/medical_record_api.h"
#include "core/async/release_on_thread.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/period_filter.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/select/app_chip_select.h"
#include "core/widgets/select/app_multi_chip_select.h"
#include "features/clinical_history/services/procedure_catalog_source.h"
#include "features/clinical_history/widgets/history_origin_chips.h"
#include "features/clinical_history/widgets/history_timeline_delegate.h"
#include "features/clinical_history/widgets/history_timeline_list.h"
#include "features/clinical_history/widgets/procedure_categories_manage.h"
#include "features/clinical_history/widgets/record_deletion.h"
#include "features/clinical_history/widgets/record_entry_actions.h"
#include "features/clinical_history/widgets/record_entry_operations.h"
#include "features/clinical_history/widgets/record_tab_filters.h"
#include "features/clinical_history/widgets/record_take_out.h"
#include "features/clinical_history/widgets/record_versions_dialog.h"
#include "features/clinical_history/widgets/record_view_dialog.h"
#include "features/clinical_history/widgets/same_title_origin.h"
#include "features/documents/document_print_preview_dialog.h"
#include "features/medical_records/medical_record_state.h"
#include "features/patient_record/patient_forms_panel.h"
#include "features/print_templates/record_tags_manager.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The pickers work with QVariantList and the filter with QStringList; this function and the next
// convert between them, keeping order and duplicates.
QStringList historyTextsOf(const QVariantList& values)
{
    QStringList texts;
    for (const QVariant& value : values)
        texts.append(value.toString());
    return texts;
}

QVariantList historyValuesOf(const QStringList& texts)
{
    QVariantList values;
    for (const QString& text : texts)
        values.append(text);
    return values;
}

// The tab's title is also its key: hasTab() and showTab() are both given this text, so it has to
// match the page's own name for the tab.
QString historyFormsTab() { return QString::fromUtf8("Formulários"); }

// A filled form's answers; with `goToForms`, the dialog offers the record's forms tab.
void showHistoryFormAnswers(
    QWidget* context, const HistoryEntry& entry, const QString& patientId, std::function<void()> goToForms)
{
    const std::optional<QString> formularioId = jsonIdAsString(entry.record.value(u"formulario_id"));
    const QString title = readText(entry.record, u"form_title", QString::fromUtf8("Formulário"));
    // The dialog runs as a task tied to `context`; nothing is left to do when it ends, hence the
    // empty handler.
    whileAlive(context,
        showFormularioAnswersDialog(
            context, readList(entry.record, u"answers"), formularioId, patientId, title, std::move(goToForms)),
        [] {});
}

} // namespace

// The later initialisers read `m_record`, because `record` has been moved from by then. The body
// creates every widget before the first refresh(), which touches the header, the chips, the filter
// bar, the timeline and the empty state alike.
ClinicalHistoryPanel::ClinicalHistoryPanel(MedicalRecordPanelContext record, QWidget* parent)
    : QWidget(parent)
    , m_record(std::move(record))
    , m_clock(readProvider(clinicClockProvider))
    , m_catalogSource(ProcedureCatalogSource::of(m_record.state))
{
    setObjectName(QStringLiteral("clinicalHistoryPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(10);
    m_header = new PageHeader(QStringLiteral("Histórico"), this);
    column->addWidget(m_header);
    m_subTabs = new HistoryOriginChips(this);
    // Queued: the chips are rebuilt, the tapped one with them.
    connect(m_subTabs, &HistoryOriginChips::chosen, this, [this](const QString& key) {
        // The filter changes at once and only the redraw waits, so a refresh() that comes in
        // between already uses the new sub-tab.
        m_filter.chooseSubTab(key);
        QMetaObject::invokeMethod(this, &ClinicalHistoryPanel::refresh, Qt::QueuedConnection);
    });
    column->addWidget(m_subTabs);
    m_filterBar = new FilterBar(QStringLiteral("Buscar"), QStringLiteral("Buscar no prontuário…"), this);
    m_filterBar->setObjectName(QStringLiteral("historyFilterBar"));
    column->addWidget(m_filterBar);
    // clearFilters() runs this method again, so set-up that must happen only once does not belong
    // in it.
    buildFilters();
    m_filterBar->setHandlers(this,
        { .searchChanged =
                [this](const QString& text) {
                    m_filter.search = text;
                    refresh();
                },
            .clearFilters = [this] { clearFilters(); } });
    m_timeline = new HistoryTimelineList(m_clock, this);
    column->addWidget(m_timeline, 1);
    connect(m_timeline, &HistoryTimelineList::openRequested, this, &ClinicalHistoryPanel::openEntry);
    connect(m_timeline, &HistoryTimelineList::versionsRequested, this, [this](const QString& key) {
        if (const auto entry = entryOf(key))
            RecordVersionsDialog::showFor(
                this, m_record.state->patientId(), jsonIdAsString(entry->record.value(u"id")).value_or(QString()));
    });
    connect(m_timeline, &HistoryTimelineList::originMenuRequested, this, &ClinicalHistoryPanel::showOriginMenu);
    // Answered forms lead to the record's forms tab where the page shows one.
    MedicalRecordPageMoves* page = m_record.page;
    const bool formsTab = page && page->hasTab(historyFormsTab());
    m_timeline->delegate()->setOffersFormsTab(formsTab);
    // An empty function means that the page has no forms tab. Whoever calls it tests it first; the
    // answers dialog receives it as it is.
    const std::function<void()> goToForms
        = formsTab ? std::function<void()>([page] { page->showTab(historyFormsTab()); }) : std::function<void()>();
    // Kept for cardPartLines(), which offers the same move in the keyboard menu.
    m_goToForms = goToForms;
    connect(m_timeline, &HistoryTimelineList::formsTabRequested, this, [goToForms] {
        if (goToForms)
            goToForms();
    });
    connect(m_timeline, &HistoryTimelineList::answersRequested, this, [this, goToForms](const QString& key) {
        if (const auto entry = entryOf(key))
            showHistoryFormAnswers(this, *entry, m_record.state->patientId(), goToForms);
    });
    // Opening from the actions menu takes the same path as opening from the card: both end in
    // openLarge().
    m_entryActions = new RecordEntryActions(this, m_record, [this](const HistoryEntry& entry) { openLarge(entry); });
    const RecordActionRights editRights { .canWrite = m_record.rights.canWrite,
        .canEditEvolution = m_record.rights.canEditEvolution };
    // The rights are captured by value, so the rule goes on with those the panel was built with.
    m_timeline->setEditRule(
        [editRights](const HistoryEntry& entry) { return recordOffersEditButton(entry, editRights); });
    connect(m_timeline, &HistoryTimelineList::editRequested, this, [this](const QString& key) {
        if (const auto entry = entryOf(key))
            m_entryActions->edit(*entry);
    });
    connect(m_timeline, &HistoryTimelineList::actionsMenuRequested, this,
        [this](const QString& key, const QPoint& globalAnchor) {
            if (const auto entry = entryOf(key))
                m_entryActions->showMenu(*entry, globalAnchor);
        });
    // Same menu as above, with the card's painted buttons added as lines of their own.
    connect(m_timeline, &HistoryTimelineList::keyboardMenuRequested, this,
        [this](const QString& key, const QPoint& globalAnchor) {
            if (const auto entry = entryOf(key))
                m_entryActions->showMenu(*entry, globalAnchor, cardPartLines(*entry, globalAnchor));
        });
    m_empty = buildEmptyState();
    column->addWidget(m_empty, 1);
    // One timer serves every focus: start() on a running QTimer begins the three seconds anew, so
    // an earlier highlight cannot cut a later one short.
    m_focusEnd = new QTimer(this);
    m_focusEnd->setSingleShot(true);
    m_focusEnd->setInterval(3000);
    connect(m_focusEnd, &QTimer::timeout, this, [this] { m_timeline->setHighlightedKey({}); });
    connect(m_record.state, &MedicalRecordState::recordFocusRequested, this,
        [this](const QJsonObject& record) { focusEntry(recordKeyOf(record)); });
    connect(m_record.state, &MedicalRecordState::recordActionRequested, this, &ClinicalHistoryPanel::runRecordAction);
    // The state also changes for the alert count and today's appointment: only new sources redraw the list.
    connect(m_record.state, &Notifier::changed, this, [this] {
        if (sourcesChanged())
            refresh();
        // Runs on every change, also when no list differs, since hasLoaded() may have turned true
        // only now.
        applySavedDefaults();
    });
    // Draws at once what the state already holds; if the record has not loaded yet, the change
    // signal connected above brings the next draw.
    refresh();
    applySavedDefaults();
    connect(m_catalogSource, &ProcedureCatalogSource::changed, this, &ClinicalHistoryPanel::catalogChanged);
}

// The tab is the last holder of the record's entries: thousands take the UI thread milliseconds to free.
ClinicalHistoryPanel::~ClinicalHistoryPanel()
{
    // The lists are moved and not copied: a copy would leave a reference in the member, and the
    // freeing could fall back to its destruction on this thread.
    releaseOnThread(std::move(m_visible));
    releaseOnThread(std::move(m_pickerEntries));
    releaseOnThread(std::move(m_drawn));
}

// The tags were perhaps renamed or removed: the record is read again once the manager closed.
QCoro::Task<> ClinicalHistoryPanel::manageTags(QPointer<ClinicalHistoryPanel> self)
{
    QCoro::Task<> manager = showRecordTagsManager(self);
    co_await std::move(manager);
    // The panel may be destroyed while the manager is open, so `self` is tested after the wait.
    if (self)
        self->m_record.state->reload();
}

// Read from the shared source on each call, so the panel holds no copy that could grow stale.
const ProcedureCatalog& ClinicalHistoryPanel::catalog() const { return m_catalogSource->catalog(); }

// Only a category chosen on "Triagem" changes what is listed; otherwise the list (and where it was
// scrolled to) stays.
void ClinicalHistoryPanel::catalogChanged()
{
    // Both branches refill the two category selects, for refresh() reaches
    // refreshProcedureCategories() through refreshOptions().
    if (m_filter.subTab == u"triagem" && m_filter.isActive())
        refresh();
    else
        refreshProcedureCategories();
}

// Makes all the filter controls anew and hands them to the bar, overwriting the member pointers.
// Their options and values are not set here but by refreshProcedureCategories() and
// fillPickerOptions(), so a refresh() has to follow; the constructor and clearFilters() both do
// that.
void ClinicalHistoryPanel::buildFilters()
{
    m_procedureCategory = new AppChipSelect(QStringLiteral("Categoria do procedimento"), this);
    m_procedureCategory->setObjectName(QStringLiteral("historyProcedureCategoryFilter"));
    m_procedureSubcategory = new AppChipSelect(QStringLiteral("Subcategoria"), this);
    m_procedureSubcategory->setObjectName(QStringLiteral("historyProcedureSubcategoryFilter"));
    // The callback rereads the shared source and leaves the selects alone: the source's changed
    // signal then brings catalogChanged() here and tells any other listener too.
    for (AppChipSelect* select : { m_procedureCategory, m_procedureSubcategory })
        select->setManage(procedureCategoriesManage(this, [this] { m_catalogSource->reload(); }));
    m_types = new AppMultiChipSelect(QStringLiteral("Categorias"), this);
    m_tags = new AppMultiChipSelect(QStringLiteral("Tags"), this);
    m_authors = new AppMultiChipSelect(QStringLiteral("Profissional"), this);
    m_types->setObjectName(QStringLiteral("historyTypeFilter"));
    m_tags->setObjectName(QStringLiteral("historyTagFilter"));
    // manageTags() is started and not awaited: a QCoro task runs at once and goes on after its
    // handle is dropped. The permission is read now, so a change of rights shows only when the
    // controls are built again.
    m_tags->setManage(AppSelectManage { [this] { manageTags(this); },
        hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("settings.write")),
        QStringLiteral("Gerenciar tags") });
    m_authors->setObjectName(QStringLiteral("historyAuthorFilter"));
    for (AppMultiChipSelect* picker : { m_types, m_tags, m_authors }) {
        // Two events can ask for the options: a picker being shown, seen by eventFilter(), and a
        // picker about to open. Whichever comes first does the work, and fillPickerOptions() finds
        // nothing pending at the next.
        picker->installEventFilter(this);
        connect(picker, &AppMultiChipSelect::aboutToOpen, this, &ClinicalHistoryPanel::fillPickerOptions);
    }
    m_period = new PeriodFilter(PeriodSelection { QStringLiteral("all"), {}, {} }, this);
    m_period->setObjectName(QStringLiteral("historyPeriodFilter"));
    m_filterBar->setFilters({ m_procedureCategory, m_procedureSubcategory, m_types, m_tags, m_authors, m_period });
    m_filterBar->setClearFiltersEnabled(true);
    // Queued: the chips are refilled by the refresh.
    connect(m_procedureCategory, &AppChipSelect::valueChanged, this, [this](const QVariant& value) {
        m_filter.procedureCategory = value.toString();
        // A subcategory belongs to its category. Keeping the old one under a new category could
        // leave a pair that no entry matches.
        m_filter.procedureSubcategory.clear();
        QMetaObject::invokeMethod(this, &ClinicalHistoryPanel::refresh, Qt::QueuedConnection);
    });
    connect(m_procedureSubcategory, &AppChipSelect::valueChanged, this, [this](const QVariant& value) {
        m_filter.procedureSubcategory = value.toString();
        QMetaObject::invokeMethod(this, &ClinicalHistoryPanel::refresh, Qt::QueuedConnection);
    });
    connect(m_types, &AppMultiChipSelect::selectionChanged, this, [this](const QVariantList& values) {
        m_filter.recordTypes = historyTextsOf(values);
        refresh();
    });
    connect(m_tags, &AppMultiChipSelect::selectionChanged, this, [this](const QVariantList& values) {
        m_filter.tagIds = historyTextsOf(values);
        refresh();
    });
    connect(m_authors, &AppMultiChipSelect::selectionChanged, this, [this](const QVariantList& values) {
        m_filter.authorIds = historyTextsOf(values);
        refresh();
    });
    connect(m_period, &PeriodFilter::selectionChanged, this, [this](const PeriodSelection& chosen) {
        // The day passed along is the clinic clock's, read at the moment of choosing.
        applyChipPeriod(m_filter, chosen, m_clock.now().date());
        refresh();
    });
}

// Merges the state's four lists anew on each call and caches nothing. Looking up a single key
// costs a whole merge, but the answer comes from the data as it stands.
QList<HistoryEntry> ClinicalHistoryPanel::allEntries() const
{
    const MedicalRecordState& state = *m_record.state;
    return mergeClinicalHistory(state.records(), state.documents(), state.prescriptions(), state.formularios());
}

std::optional<HistoryEntry> ClinicalHistoryPanel::entryOf(const QString& key) const
{
    for (const HistoryEntry& entry : allEntries()) {
        // Returned as a copy, since the merged list it comes from is gone after the loop.
        if (entry.key == key)
            return entry;
    }
    return std::nullopt;
}

bool ClinicalHistoryPanel::sourcesChanged() const
{
    const MedicalRecordState& state = *m_record.state;
    // Compares the buffer and the length, not the contents. `m_drawn` shares the lists last drawn,
    // which keeps their buffers alive, so a new list cannot turn up at an old address, and a
    // change made in place detaches to another one. A reload with equal contents still counts as a
    // change and costs one redraw.
    const auto same = [](const JsonList& now, const JsonList& drawn) {
        return now.constData() == drawn.constData() && now.size() == drawn.size();
    };
    return !same(state.records(), m_drawn.records) || !same(state.documents(), m_drawn.documents)
        || !same(state.prescriptions(), m_drawn.prescriptions) || !same(state.formularios(), m_drawn.formularios);
}

void ClinicalHistoryPanel::refresh()
{
    const MedicalRecordState& state = *m_record.state;
    // Remembered before anything is drawn, so that the next sourcesChanged() measures against the
    // lists this pass used.
    m_drawn = { {}, state.records(), state.documents(), state.prescriptions(), state.formularios() };
    QList<HistoryEntry> all = allEntries();
    // The entry in the viewer is taken before the sub-tab's entries are moved out of the merge.
    std::optional<HistoryEntry> viewed;
    if (m_viewer) {
        const QString key = m_viewer->entry().key;
        const auto entry
            = std::find_if(all.cbegin(), all.cend(), [&key](const HistoryEntry& each) { return each.key == key; });
        if (entry != all.cend())
            viewed = *entry;
    }
    // `all` is moved from here and must not be read below. The result carries the chosen sub-tab's
    // entries and the counts for the chips.
    const HistorySubTab chosen = historySubTab(std::move(all), m_filter.subTab);
    const QList<HistoryEntry>& subTab = chosen.entries;
    // The filters work on the sub-tab's entries only. Both lists are needed below: the unfiltered
    // one for the picker options and for telling an empty sub-tab from a hidden one, the filtered
    // one for the timeline.
    m_visible = filteredSubTabHistory(subTab, m_filter, m_clock, &catalog());
    refreshSubTabs(chosen.counts);
    refreshOptions(subTab);
    refreshHeader(!subTab.isEmpty());
    // The number before filtering; the badge in the header shows the one after it.
    m_header->setProperty("subTabCount", int(subTab.size()));
    refreshList(int(subTab.size()));
    m_filterBar->setHasActiveFilters(m_filter.isActive());
    // The header's buttons and the sub-tab chips are made anew here: Tab reaches them where they stand.
    keepTabStopsInPlace(m_header);
    keepTabStopsInPlace(m_subTabs);
    // The entry was looked up in the full merge, so the open viewer is updated even when the
    // filters hide its entry. If the entry has left the record, the viewer keeps what it shows.
    if (m_viewer && viewed)
        m_viewer->setEntry(*viewed);
}

// The badge and the PDF button depend on the sub-tab before filtering. With 12 entries there and
// none passing the filters, the badge shows 0 and the PDF can still be downloaded; with no entries
// at all both are absent.
void ClinicalHistoryPanel::refreshHeader(bool subTabHasEntries)
{
    QList<QWidget*> actions;
    if (subTabHasEntries) {
        auto* count = new CountBadge(int(m_visible.size()),
            m_filter.subTab == u"medico" ? QStringLiteral("evolução") : QStringLiteral("registro"),
            m_filter.subTab == u"medico" ? QStringLiteral("evoluções") : QStringLiteral("registros"), BadgeTone::sage);
        count->setObjectName(QStringLiteral("historyCount"));
        actions.append(count);
        auto* pdf = new AppIconButton(AppIconKind::description, QStringLiteral("Baixar todo o histórico (PDF)"));
        pdf->setIconName(QStringLiteral("download"));
        pdf->setObjectName(QStringLiteral("historyPdf"));
        connect(pdf, &AppIconButton::clicked, this, &ClinicalHistoryPanel::downloadHistoryPdf);
        actions.append(pdf);
    }
    // The old widgets are collected before setActions() puts others in their place. deleteLater()
    // keeps them alive until control is back in the event loop, so a button whose click is still
    // being handled is not freed under it.
    for (QWidget* old : m_header->actions())
        old->deleteLater();
    m_header->setActions(actions);
}

void ClinicalHistoryPanel::refreshSubTabs(const QHash<QString, int>& counts)
{
    QList<std::pair<QString, QString>> labels;
    for (const HistoryOrigin& origin : historyOrigins())
        labels.append({ origin.key, origin.label });
    // "tudo" is no origin of its own, so it is not among historyOrigins() and is added as the last
    // chip.
    labels.append({ QStringLiteral("tudo"), QStringLiteral("Tudo") });
    m_subTabs->setChips(labels, counts, m_filter.subTab);
}

void ClinicalHistoryPanel::refreshProcedureCategories()
{
    // Without the blockers, a valueChanged set off by the calls below would be taken for the
    // user's choice: it would write to `m_filter`, clear the subcategory and queue another
    // refresh. They hold until the method returns.
    const QSignalBlocker quietCategory(m_procedureCategory);
    const QSignalBlocker quietSubcategory(m_procedureSubcategory);
    // Only the visibility depends on this; options and values are set in either case, so the
    // selects are up to date when they appear.
    const bool shown = m_filter.subTab == u"triagem" && catalog().hasCategories();
    m_procedureCategory->setOptions(
        allThenNamedOptions(QStringLiteral("Todas as categorias"), catalog().categoryNames()));
    m_procedureCategory->setValue(m_filter.procedureCategory);
    m_procedureCategory->setVisible(shown);
    const QStringList children = catalog().subcategoryNames(m_filter.procedureCategory);
    m_procedureSubcategory->setOptions(allThenNamedOptions(QStringLiteral("Todas as subcategorias"), children));
    m_procedureSubcategory->setValue(m_filter.procedureSubcategory);
    // A category without subcategories leaves the second select hidden even while the first one
    // shows.
    m_procedureSubcategory->setVisible(shown && !children.isEmpty());
}

// The pickers sit in the filter card, which opens on demand: reading every entry's type, tags and author
// waits until one of them shows or opens.
void ClinicalHistoryPanel::refreshOptions(const QList<HistoryEntry>& subTabEntries)
{
    refreshProcedureCategories();
    // The options come from the sub-tab before filtering, so choosing one type does not take the
    // other types off the list.
    m_pickerEntries = subTabEntries;
    // A picker that is already on screen gets no Show event, so its options have to be filled now.
    if (m_types->isVisible() || m_tags->isVisible() || m_authors->isVisible())
        fillPickerOptions();
}

void ClinicalHistoryPanel::fillPickerOptions()
{
    // `m_pickerEntries` holds a value only while the options are behind the data. The pickers
    // share one filling: the first call empties it and later calls return here until the next
    // refresh().
    if (!m_pickerEntries)
        return;
    const QList<HistoryEntry> entries = std::move(*m_pickerEntries);
    // Moving the list out leaves the optional engaged; without the reset the next call would fill
    // the pickers from a list already moved from.
    m_pickerEntries.reset();
    m_types->setOptions(recordTypeOptions(entries));
    // Each selection is set again from `m_filter`, which holds the choice; the picker only
    // displays it.
    m_types->setSelectedValues(historyValuesOf(m_filter.recordTypes));
    m_tags->setOptions(recordTagOptions(entries));
    m_tags->setSelectedValues(historyValuesOf(m_filter.tagIds));
    m_authors->setOptions(recordAuthorOptions(entries));
    m_authors->setSelectedValues(historyValuesOf(m_filter.authorIds));
}

bool ClinicalHistoryPanel::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only observed. It goes on to the base class below, so the picker still handles
    // its own showing.
    if (event->type() == QEvent::Show && (watched == m_types || watched == m_tags || watched == m_authors))
        fillPickerOptions();
    return QWidget::eventFilter(watched, event);
}

QWidget* ClinicalHistoryPanel::buildEmptyState()
{
    auto* empty = new QWidget(this);
    empty->setObjectName(QStringLiteral("historyEmpty"));
    empty->setMinimumHeight(160);
    auto* block = new QVBoxLayout(empty);
    block->setAlignment(Qt::AlignCenter);
    m_emptyText = new QLabel(empty);
    m_emptyText->setTextFormat(Qt::PlainText);
    m_emptyText->setAlignment(Qt::AlignCenter);
    block->addWidget(m_emptyText);
    m_emptyClear = makeTextButton(QStringLiteral("Limpar filtros"), empty);
    m_emptyClear->setObjectName(QStringLiteral("historyClearFilters"));
    connect(m_emptyClear, &QPushButton::clicked, this, &ClinicalHistoryPanel::clearFilters);
    block->addWidget(m_emptyClear, 0, Qt::AlignCenter);
    return empty;
}

void ClinicalHistoryPanel::refreshList(int subTabCount)
{
    // The rule is handed over with the entries, so the timeline can ask for each one whether its
    // origin may be changed.
    m_timeline->setEntries(m_visible, [this](const HistoryEntry& entry) { return isMovable(entry); });
    const bool none = m_visible.isEmpty();
    m_timeline->setVisible(!none);
    m_empty->setVisible(none);
    // `subTabCount` is the number before filtering. With 0 the sub-tab itself is empty; with 1 the
    // singular text is used; with 7 it reads "7 registros desta aba estão escondidos pelos
    // filtros".
    m_emptyText->setText(subTabCount == 0 ? QStringLiteral("Nenhum registro no prontuário")
            : subTabCount == 1
            ? QStringLiteral("1 registro desta aba está escondido pelos filtros")
            : QStringLiteral("%1 registros desta aba estão escondidos pelos filtros").arg(subTabCount));
    // Clearing the filters can bring nothing back to a sub-tab that has no entries, so the button
    // is then left out.
    m_emptyClear->setVisible(subTabCount > 0);
}

// Prescriptions and form answers keep their origin; other entries move when the user may move them.
bool ClinicalHistoryPanel::isMovable(const HistoryEntry& entry) const
{
    const QString kind = historyEntryKind(entry);
    return kind != u"prescription" && kind != u"form" && canMoveOrigin(entry);
}

void ClinicalHistoryPanel::showOriginMenu(const QString& key, const QPoint& globalAnchor)
{
    const auto entry = entryOf(key);
    // The key may be out of date by now, so the entry is looked up and the right to move it tested
    // again before a menu opens.
    if (!entry || !isMovable(*entry))
        return;
    const QString current = medicalRecordOrigin(entry->record);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("historyOriginMenu"));
    // popup() returns at once, so the menu cannot live on the stack; this attribute frees it when
    // it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const HistoryOrigin& origin : historyOrigins()) {
        QAction* action = menu->addAction(origin.label);
        action->setCheckable(true);
        action->setChecked(origin.key == current);
        // The action keeps the key and not the entry, so moveToOrigin() sees any change that came
        // in while the menu was open.
        connect(action, &QAction::triggered, this, [this, key, origin = origin.key] { moveToOrigin(key, origin); });
    }
    menu->popup(globalAnchor);
}

// What the card paints as its own buttons and links (the pencil, "ver alterações", the origin chip, a form's
// two buttons), listed for the keyboard, which cannot reach them on the card.
QList<RecordEntryActions::PartLine> ClinicalHistoryPanel::cardPartLines(
    const HistoryEntry& entry, const QPoint& globalAnchor)
{
    QList<RecordEntryActions::PartLine> lines;
    // A form gets lines of its own and leaves here: editing, the list of changes and the change of
    // origin are not offered for it.
    if (historyEntryKind(entry) == u"form") {
        lines.append({ QStringLiteral("Ver respostas"),
            [this, entry] { showHistoryFormAnswers(this, entry, m_record.state->patientId(), m_goToForms); } });
        if (m_goToForms)
            lines.append({ QStringLiteral("Ir para a aba Formulários"), m_goToForms });
        return lines;
    }
    // The same test that decides on the card's pencil, here with the rights held by the entry
    // actions.
    if (recordOffersEditButton(entry, m_entryActions->rights()))
        lines.append({ QStringLiteral("Editar"), [this, entry] { m_entryActions->edit(entry); } });
    if (readInt(entry.record, u"edits") > 0) {
        const QString id = jsonIdAsString(entry.record.value(u"id")).value_or(QString());
        lines.append({ QStringLiteral("Ver alterações"),
            [this, id] { RecordVersionsDialog::showFor(this, m_record.state->patientId(), id); } });
    }
    // The same rule the timeline gets in refreshList(), so the keyboard is offered this change
    // where the card is.
    if (isMovable(entry)) {
        lines.append({ QStringLiteral("Trocar a etiqueta"),
            [this, key = entry.key, globalAnchor] { showOriginMenu(key, globalAnchor); } });
    }
    return lines;
}

QString ClinicalHistoryPanel::recordKeyOf(const QJsonObject& record) const
{
    // An id of 42 gives "record:42". entryOf() and focusEntry() compare whole keys, so this has to
    // stay the form in which mergeClinicalHistory() writes the keys of records.
    return QStringLiteral("record:") + jsonIdAsString(record.value(u"id")).value_or(QString());
}

// An entry hidden by the filters comes back with every filter cleared; the highlight fades after three
// seconds unless another focus took its place.
void ClinicalHistoryPanel::focusEntry(const QString& key)
{
    const bool visible = std::any_of(
        m_visible.cbegin(), m_visible.cend(), [&key](const HistoryEntry& entry) { return entry.key == key; });
    if (!visible)
        clearFilters();
    // An entry already listed is highlighted on the next turn of the event loop. After clearing,
    // the timeline has just been given other entries, and the highlight and the scrolling wait 50
    // ms. The key is captured by value, as the caller's string may be gone by then.
    QTimer::singleShot(visible ? 0 : 50, this, [this, key] {
        m_timeline->setHighlightedKey(key);
        m_focusEnd->start();
        m_timeline->bringIntoView(key);
    });
}

void ClinicalHistoryPanel::clearFilters()
{
    // Emptied before the controls are replaced, so that any redraw on the way sees no old choice.
    // The refresh() at the end fills the new controls from this cleared filter.
    m_filter.clear();
    resetRecordFilterBar(m_filterBar);
    buildFilters();
    refresh();
}

// Once per page, after the first load: the user's saved defaults for this tab.
void ClinicalHistoryPanel::applySavedDefaults()
{
    // `asked` is a copy of the filter made when the defaults are requested. If the filter differs
    // when they arrive, the reply is dropped whole and not merged field by field.
    m_savedDefaults.askOnce(this, m_record.state->hasLoaded(), [this, asked = m_filter](const QJsonObject& history) {
        // What the user chose while the defaults were on their way stays.
        if (m_filter != asked)
            return;
        const QString subTab = readText(history, u"sub_tab");
        // A default that was not saved leaves the filter's own value in place, here and for the
        // types below.
        if (!subTab.isEmpty())
            m_filter.subTab = subTab;
        const QStringList types = readTexts(history, u"record_types");
        if (!types.isEmpty())
            m_filter.recordTypes = types;
        const QString userId = jsonIdAsString(readProvider(authProvider).user().value_or(QJsonObject()).value(u"id"))
                                   .value_or(QString())
                                   .trimmed();
        // "Only mine" becomes an ordinary author filter with the user's id, so it shows in the
        // author picker and can be undone there. Without a user id it is ignored, so the list is
        // not filtered by an empty author.
        if (readBool(history, u"only_mine") && !userId.isEmpty())
            m_filter.authorIds = { userId };
        refresh();
    });
}

// The request names only the patient and the template, so the PDF does not depend on the sub-tab
// or the filters shown.
void ClinicalHistoryPanel::downloadHistoryPdf()
{
    PrintPreviewOptions options;
    options.templateMemoryKey = QStringLiteral("medical_record_history");
    options.patientName = readText(m_record.state->patient(), u"full_name");
    // Copied for the callback below, which then needs neither the panel nor the state. The
    // template comes in as an argument, so the same callback can serve a different one.
    const QString patientId = m_record.state->patientId();
    DocumentPrintPreviewDialog::show(
        this,
        [patientId](std::optional<QString> templateId) {
            return readProvider(medicalRecordApiProvider).getMedicalRecordHistoryPdf(patientId, templateId);
        },
        QStringLiteral("Histórico do prontuário"), std::move(options));
}

bool ClinicalHistoryPanel::canMoveOrigin(const HistoryEntry& entry) const
{
    // Documents follow a permission of their own, read from the signed-in user on each call; other
    // entries follow the write right the panel was given.
    if (historyEntryKind(entry) == u"document")
        return hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("documents.write"));
    return m_record.rights.canWrite;
}

void ClinicalHistoryPanel::moveToOrigin(const QString& key, const QString& origin)
{
    const auto entry = entryOf(key);
    if (!entry)
        return;
    const QString id = jsonIdAsString(entry->record.value(u"id")).value_or(QString());
    // Without an id there is nothing to address, and choosing the origin the entry already has
    // sends no request.
    if (id.isEmpty() || medicalRecordOrigin(entry->record) == origin)
        return;
    if (historyEntryKind(*entry) == u"document") {
        // Documents go through another API and a follow-up question, so they take their own
        // coroutine, started here without waiting for it.
        moveDocumentToOrigin(this, id, readText(entry->record, u"title"), origin);
        return;
    }
    // The list is not changed here: the reply's value is dropped, and the reload brings the new
    // origin back through the state's change signal.
    whileAlive(
        this,
        discardValue(
            readProvider(medicalRecordApiProvider).updateMedicalRecordOrigin(m_record.state->patientId(), id, origin)),
        [this] { m_record.state->reload(); }, [this](const std::exception_ptr& error) { tellOriginFailure(error); });
}

// A lost answer may hide a move the service made: the list is read again to show where the entry is.
void ClinicalHistoryPanel::tellOriginFailure(const std::exception_ptr& error)
{
    AppNotice::error(this, errorNotice(QStringLiteral("Erro ao trocar a etiqueta"), error));
    if (isOutcomeUnknown(error))
        m_record.state->reload();
}

// A document's new origin may suit its namesakes too: asked before the list reloads.
QCoro::Task<> ClinicalHistoryPanel::moveDocumentToOrigin(
    QPointer<ClinicalHistoryPanel> self, QString documentId, QString title, QString origin)
{
    try {
        QCoro::Task<QJsonObject> update
            = readProvider(documentApiProvider).updateDocument(documentId, { { "history_origin", origin } });
        co_await std::move(update);
    } catch (...) {
        // A failure also arrives after a wait, so the panel may be gone here as well; there is
        // then no one to tell.
        if (self)
            self->tellOriginFailure(std::current_exception());
        co_return;
    }
    // The document has been moved by this point; without the panel there is no parent for the
    // question and no list to refresh.
    if (!self)
        co_return;
    // Waiting for the offer lets the single reload below cover this document and any namesakes
    // changed through the question.
    QCoro::Task<> offer = offerSameTitleDocuments(self, title, origin);
    co_await std::move(offer);
    if (self)
        self->m_record.state->reload();
}

// The sheet's "open", "edit" and "delete"; an archived evolution is not in the history, so it opens as
// the sheet gave it.
void ClinicalHistoryPanel::runRecordAction(const QString& action, const QJsonObject& record)
{
    const QString id = jsonIdAsString(record.value(u"id")).value_or(QString());
    // The listed entry is preferred to the sheet's copy, since it comes from the state as it is
    // now. Editing passes the sheet's record on unchanged, deleting needs an id, and an action
    // with any other name is ignored.
    if (action == u"open") {
        const auto listed = entryOf(recordKeyOf(record));
        openLarge(listed.value_or(HistoryEntry { recordKeyOf(record), record }));
    } else if (action == u"edit") {
        editHistoryRecord(this, m_record.state, record);
    } else if (action == u"delete" && !id.isEmpty()) {
        deleteRecordAfterAsking(this, m_record.state, id);
    }
}

void ClinicalHistoryPanel::openEntry(const QString& key)
{
    if (const auto entry = entryOf(key))
        openLarge(*entry);
}

// A prescription is read as its PDF and a form as its answers; other entries go to the card for those who
// may write.
void ClinicalHistoryPanel::openLarge(const HistoryEntry& entry)
{
    // For a plain record with both `m_opensLarge` and the write right, the large view is
    // requested; with either one missing, the viewer opens. A form fails the second test whatever
    // the rights and goes to showViewer(), which turns it to its answers.
    const QString kind = historyEntryKind(entry);
    if (kind == u"prescription")
        exportRecordOfferingSending(this, entry, m_record.state);
    else if (m_opensLarge && m_record.rights.canWrite && kind != u"form")
        Q_EMIT largeViewRequested(entry);
    else
        showViewer(entry);
}

void ClinicalHistoryPanel::showViewer(const HistoryEntry& entry)
{
    // A filled form is read as its answers, without the actions of a record.
    if (historyEntryKind(entry) == u"form") {
        // The empty function leaves out the way to the forms tab that the card's own answers
        // button passes along.
        showHistoryFormAnswers(this, entry, m_record.state->patientId(), {});
        return;
    }
    // refresh() updates only the dialog that `m_viewer` points to. The earlier one is closed
    // before the pointer is replaced, or it would stay open with an entry that no longer follows
    // the record.
    if (m_viewer)
        m_viewer->close();
    m_viewer = new RecordViewDialog(this, entry, m_record);
    // open() does not block, so the panel goes on refreshing and can hand the dialog newer
    // versions of its entry.
    m_viewer->open();
}

} // namespace oravela

#include "moc_clinical_history_panel.cpp"
