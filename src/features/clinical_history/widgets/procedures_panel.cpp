/*
 * Shows a patient record's performed procedures as a filterable list grouped by day, with buttons
 * to sign, view, correct and delete. Data flows one way: refresh ranks the state's records and
 * refills the filter chips, refreshList filters that ranking into the shown rows, and rowOf adds
 * the "procedure_*" keys the delegate draws from. Signatures arrive separately and are kept by
 * appointment; their arrival redraws the list without ranking again. The ranking must therefore be
 * current before the list is redrawn or signatures are asked for. User actions come back through
 * runRowAction, whether they started from a painted button or the keyboard menu.
 */
#include "features/clinical_history/widgets/procedures_panel.h"

#include "core/api/appointment/appointment_api.h"
#include "core/api/medical_record/medical_record_api.h"
#include "core/async/release_on_thread.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/data/card_list_view.h"
#include "core/widgets/data/record_actions_menu.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/period_filter.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/select/app_chip_select.h"
#include "features/clinical_history/models/record_instant.h"
#include "features/clinical_history/models/record_sections.h"
#include "features/clinical_history/services/procedure_catalog_source.h"
#include "features/clinical_history/widgets/execution_guide_preview.h"
#include "features/clinical_history/widgets/lazy_record_model.h"
#include "features/clinical_history/widgets/procedure_categories_manage.h"
#include "features/clinical_history/widgets/procedure_edit_dialog.h"
#include "features/clinical_history/widgets/procedure_row_delegate.h"
#include "features/clinical_history/widgets/record_deletion.h"
#include "features/clinical_history/widgets/record_tab_filters.h"
#include "features/clinical_history/widgets/record_view_dialog.h"
#include "features/medical_records/medical_record_state.h"

#include <QEvent>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QPointer>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

namespace oravela {

namespace {

// A missing day gives a dash, so undated rows still get a heading. Otherwise the locale's text has
// its first letter raised: "segunda-feira, 02 de março" becomes "Segunda-feira, 02 de março",
// followed by the year.
QString procedureDayHeading(const std::optional<QDate>& day)
{
    if (!day)
        return QStringLiteral("—");
    static const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    QString heading = brazil.toString(*day, QStringLiteral("dddd, dd 'de' MMMM 'de' yyyy"));
    // Indexing an empty string is not allowed, hence the check.
    if (!heading.isEmpty())
        heading[0] = heading[0].toUpper();
    return heading;
}

// The clinic's day of each instant.
QList<std::optional<QDate>> procedureDays(const QList<std::optional<qint64>>& instants, const ClinicClock& clock)
{
    // The result lines up with the instants by position, and an entry without an instant keeps its
    // place as an empty day. One reader serves the whole list.
    QList<std::optional<QDate>> days;
    days.reserve(instants.size());
    RecordDayReader reader(clock);
    for (const std::optional<qint64>& at : instants)
        days.append(at ? std::optional(reader.dayOf(*at)) : std::nullopt);
    return days;
}

} // namespace

// The catalog source is found through m_record, so m_record has to be declared, and thereby
// initialised, before it. The first refresh comes after all widgets exist, because it touches the
// chips, the model, the list and both empty states.
ProceduresPanel::ProceduresPanel(MedicalRecordPanelContext record, QWidget* parent)
    : QWidget(parent)
    , m_record(std::move(record))
    , m_clock(readProvider(clinicClockProvider))
    , m_catalogSource(ProcedureCatalogSource::of(m_record.state))
{
    setObjectName(QStringLiteral("proceduresPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(10);
    m_header = new PageHeader(QStringLiteral("Procedimentos Realizados"), this);
    m_header->setObjectName(QStringLiteral("proceduresHeader"));
    auto* mark = new QLabel;
    mark->setObjectName(QStringLiteral("proceduresHeaderIcon"));
    mark->setPixmap(iconPixmap(u"medical_services", currentAccent().primary, 22));
    m_header->setLeading(mark);
    column->addWidget(m_header);
    m_filterBar = new FilterBar(QStringLiteral("Buscar por procedimento"), {}, this);
    m_filterBar->setObjectName(QStringLiteral("proceduresFilterBar"));
    column->addWidget(m_filterBar);
    buildFilters();
    m_filterBar->setHandlers(this,
        { .searchChanged =
                [this](const QString& text) {
                    m_filter.search = text;
                    refreshList();
                },
            .clearFilters = [this] { clearFilters(); } });
    m_model = new LazyRecordModel(QStringLiteral("procedure_title"), this);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("proceduresList"));
    setUpCardListView(m_list);
    m_list->setModel(m_model);
    // The viewport is watched for resizes and the list itself for key presses; eventFilter tells
    // them apart by the watched object.
    m_list->viewport()->installEventFilter(this);
    m_list->installEventFilter(this);
    m_rows = new ProcedureRowDelegate(rowActions(), m_list);
    m_list->setItemDelegate(m_rows);
    connect(m_rows, &ProcedureRowDelegate::rowActivated, this, &ProceduresPanel::openViewer);
    connect(m_rows, &ProcedureRowDelegate::actionTriggered, this, &ProceduresPanel::runRowAction);
    column->addWidget(m_list, 1);
    m_empty = new EmptyState(QStringLiteral("Nenhum procedimento registrado"), {}, PageStateIconKind::inbox, this);
    m_empty->setObjectName(QStringLiteral("proceduresEmpty"));
    m_noMatch = new EmptyState(QStringLiteral("Nenhum procedimento encontrado"),
        QStringLiteral("Tente ajustar a busca ou os filtros."), PageStateIconKind::inbox, this);
    m_noMatch->setObjectName(QStringLiteral("proceduresNoMatch"));
    // Both messages take the list's place in the column with the same stretch. They start hidden,
    // and refreshList decides which of the three is seen.
    for (EmptyState* state : { m_empty, m_noMatch }) {
        state->setIconName(QStringLiteral("medical_services"));
        state->setMinimumHeight(160);
        state->hide();
        column->addWidget(state, 1);
    }
    // The state also changes for the alert count and today's appointment: only new records redraw the rows
    // and ask for their signatures again.
    connect(m_record.state, &Notifier::changed, this, [this] {
        const JsonList records = m_record.state->records();
        // Same buffer and same length mean the same shared list, which avoids comparing thousands
        // of records. The check is sound because m_drawnRecords holds on to the old buffer, so its
        // address cannot be reused for a new list meanwhile.
        if (records.constData() != m_drawnRecords.constData() || records.size() != m_drawnRecords.size()) {
            refresh();
            loadSignatures();
        }
        // Tried on every change, because the first load may finish after the panel was built;
        // askOnce gets the loaded flag each time.
        applySavedDefaults();
    });
    connect(m_record.state, &MedicalRecordState::executionSignatureSent, this, &ProceduresPanel::loadSignatures);
    // Refresh goes first: loadSignatures takes its appointments from the ranking made there.
    refresh();
    loadSignatures();
    applySavedDefaults();
    connect(m_catalogSource, &ProcedureCatalogSource::changed, this, &ProceduresPanel::catalogChanged);
}

// The tab is the last holder of the record's procedures: thousands take the UI thread milliseconds to free.
ProceduresPanel::~ProceduresPanel()
{
    // Moving the lists out leaves the members empty, so little remains to be freed when they are
    // destroyed on this thread.
    releaseOnThread(std::move(m_shown));
    releaseOnThread(std::move(m_drawnRecords));
    releaseOnThread(std::move(m_ranking));
}

const ProcedureCatalog& ProceduresPanel::catalog() const { return m_catalogSource->catalog(); }

// A full refresh, since the category chips, the service names and the filtering itself all read
// the catalog.
void ProceduresPanel::catalogChanged() { refresh(); }

// Once per page, after the first load: the user's saved defaults for this tab.
void ProceduresPanel::applySavedDefaults()
{
    // The filter is copied when the request is made and compared when the answer comes; a
    // difference means the user already chose something, and the saved defaults are dropped.
    m_savedDefaults.askOnce(this, m_record.state->hasLoaded(), [this, asked = m_filter](const QJsonObject& saved) {
        // What the user chose while the defaults were on their way stays.
        if (m_filter != asked)
            return;
        const QString userName = readProvider(authProvider).user().value_or(QJsonObject()).value(u"name").toString();
        applySavedProcedureDefaults(m_filter, saved, m_clock.now().date(), userName);
        // The period chip shows the chosen period only when built with it.
        m_filterBar->setFilters({});
        buildFilters();
        refresh();
    });
}

// Creates the chips anew and points the members at them. They come without options or a current
// value, apart from the period, so a refresh has to follow.
void ProceduresPanel::buildFilters()
{
    m_categories = new AppChipSelect(QStringLiteral("Categoria"), this);
    m_categories->setObjectName(QStringLiteral("proceduresCategoryFilter"));
    m_subcategories = new AppChipSelect(QStringLiteral("Subcategoria"), this);
    m_subcategories->setObjectName(QStringLiteral("proceduresSubcategoryFilter"));
    for (AppChipSelect* select : { m_categories, m_subcategories })
        select->setManage(procedureCategoriesManage(this, [this] { m_catalogSource->reload(); }));
    m_procedures = new AppChipSelect(QStringLiteral("Serviço"), this);
    m_procedures->setObjectName(QStringLiteral("proceduresNameFilter"));
    m_categories->setIcon(AppIconKind::category);
    m_subcategories->setIcon(AppIconKind::accountTree);
    m_procedures->setIcon(AppIconKind::vaccines);
    m_performers = new AppChipSelect(QStringLiteral("Profissional"), this);
    m_performers->setObjectName(QStringLiteral("proceduresPerformerFilter"));
    m_performers->setIcon(AppIconKind::person);
    m_performers->installEventFilter(this);
    // Opening forces the performers to be read, even if the chip was not yet visible when the
    // records changed.
    connect(m_performers, &AppChipSelect::aboutToOpen, this, [this] { refreshPerformers(true); });
    // A period without a start or end is passed on as an invalid QDate.
    m_period = new PeriodFilter(
        PeriodSelection { m_filter.periodPreset, m_filter.start.value_or(QDate()), m_filter.end.value_or(QDate()) },
        this);
    m_period->setObjectName(QStringLiteral("proceduresPeriodFilter"));
    m_filterBar->setFilters({ m_categories, m_subcategories, m_procedures, m_performers, m_period });
    m_filterBar->setClearFiltersEnabled(true);
    // A wider choice drops the narrower ones made under it; queued, as the chips are refilled.
    connect(m_categories, &AppChipSelect::valueChanged, this, [this](const QVariant& value) {
        // Both narrower choices go, as a subcategory or service of the old category may not exist
        // in the new one and would leave the list empty.
        m_filter.category = value.toString();
        m_filter.subcategory.clear();
        m_filter.procedure.clear();
        QMetaObject::invokeMethod(this, &ProceduresPanel::refresh, Qt::QueuedConnection);
    });
    connect(m_subcategories, &AppChipSelect::valueChanged, this, [this](const QVariant& value) {
        m_filter.subcategory = value.toString();
        m_filter.procedure.clear();
        QMetaObject::invokeMethod(this, &ProceduresPanel::refresh, Qt::QueuedConnection);
    });
    // Service, performer and period do not change what the other chips offer, so redrawing the
    // list is enough.
    connect(m_procedures, &AppChipSelect::valueChanged, this, [this](const QVariant& value) {
        m_filter.procedure = value.toString();
        refreshList();
    });
    connect(m_performers, &AppChipSelect::valueChanged, this, [this](const QVariant& value) {
        m_filter.professional = value.toString();
        refreshList();
    });
    connect(m_period, &PeriodFilter::selectionChanged, this, [this](const PeriodSelection& chosen) {
        // The choice is turned into filter dates with the clinic's today, not the computer's.
        applyChipPeriod(m_filter, chosen, m_clock.now().date());
        refreshList();
    });
}

// The filter is emptied before the chips are rebuilt, since the period chip is created from it;
// the refresh then fills in the options.
void ProceduresPanel::clearFilters()
{
    m_filter = ProcedureFilter();
    resetRecordFilterBar(m_filterBar);
    buildFilters();
    refresh();
}

// Redraws everything that depends on the records or the catalog. Use refreshList when only the
// filter or the signatures changed, as it skips the ranking and the chips.
void ProceduresPanel::refresh()
{
    m_drawnRecords = m_record.state->records();
    const ProcedureRanking ranking = rankProcedures(m_drawnRecords);
    // Counts the whole record, so the subtitle does not move with the filters.
    const int total = ranking.recordCount;
    m_header->setSubtitle(QStringLiteral("%1 %2").arg(total).arg(
        total == 1 ? QStringLiteral("procedimento registrado") : QStringLiteral("procedimentos registrados")));
    refreshCategories();
    // The services offered are narrowed by the chosen category and subcategory; with none to
    // offer, the chip is hidden.
    const QStringList names = procedureNameOptions(ranking.names, catalog(), m_filter.category, m_filter.subcategory);
    m_procedures->setOptions(allThenNamedOptions(QStringLiteral("Todos os serviços"), names));
    m_procedures->setValue(m_filter.procedure.isEmpty() ? QVariant(QString()) : QVariant(m_filter.procedure));
    m_procedures->setVisible(!names.isEmpty());
    // Stored before the performers and the list are refreshed, as both read the member.
    m_ranking = ranking;
    // Marked stale first, so the call below reads the performers at once if the chip is visible
    // and otherwise leaves them for eventFilter or aboutToOpen.
    m_performersPending = true;
    refreshPerformers(false);
    m_performers->setVisible(procedureHasPerformer(m_ranking.ranked));
    refreshList();
}

// The picker sits in the filter card, which opens on demand: every row's performer is read once it shows or
// opens.
void ProceduresPanel::refreshPerformers(bool now)
{
    if (m_performersPending && (now || m_performers->isVisible())) {
        m_performersPending = false;
        m_performers->setOptions(
            allThenNamedOptions(QStringLiteral("Todos os profissionais"), procedurePerformers(m_ranking.ranked)));
    }
    // The value is set even when the options were left alone, so the chip follows the filter after
    // defaults or a reset.
    m_performers->setValue(m_filter.professional.isEmpty() ? QVariant(QString()) : QVariant(m_filter.professional));
}

void ProceduresPanel::refreshCategories()
{
    // Signals are held back while the chips are refilled: a valueChanged let through would run the
    // handlers from buildFilters, which clear the narrower choices and queue another refresh.
    const QSignalBlocker quietCategories(m_categories);
    const QSignalBlocker quietSubcategories(m_subcategories);
    m_categories->setOptions(allThenNamedOptions(QStringLiteral("Todas as categorias"), catalog().categoryNames()));
    m_categories->setValue(m_filter.category);
    m_categories->setVisible(catalog().hasCategories());
    // Follows the chosen category; without subcategories the chip is hidden.
    const QStringList children = catalog().subcategoryNames(m_filter.category);
    m_subcategories->setOptions(allThenNamedOptions(QStringLiteral("Todas as subcategorias"), children));
    m_subcategories->setValue(m_filter.subcategory);
    m_subcategories->setVisible(!children.isEmpty());
}

// Filters the stored ranking and hands the model a row count, a function that builds a row, and
// the day starts. It does not look at the state's records again, so new records need refresh.
void ProceduresPanel::refreshList()
{
    m_filterBar->setHasActiveFilters(m_filter.isActive());
    // The instants come from the ranking: each entry's time is read once per load.
    ProcedureRows rows = filterProcedureRanking(m_ranking, m_filter, m_clock, catalog());
    // Entries and instants are parallel lists: position n in both is row n.
    m_shown = std::move(rows.entries);
    const QList<std::optional<qint64>> instants = std::move(rows.recordedAt);
    const QList<std::optional<QDate>> days = procedureDays(instants, m_clock);
    QList<bool> startsDay;
    startsDay.reserve(days.size());
    // A heading opens each day: the rows come newest first.
    for (qsizetype row = 0; row < days.size(); ++row)
        startsDay.append(row == 0 || days.at(row - 1) != days.at(row));
    // A redraw (filters, signatures, reloads) keeps the list where the user had scrolled to.
    const int scrolled = m_list->verticalScrollBar()->value();
    // A row's look, its day's heading included, is worked out when it is first drawn, from the panel's state
    // of this redraw.
    m_model->setRows(
        int(m_shown.size()),
        [this, instants, days, startsDay](int row) {
            const std::optional<qint64> at = instants.at(row);
            QJsonObject look
                = rowOf(m_shown.at(row), at ? std::optional(recordClinicTime(*at, m_clock)) : std::nullopt);
            if (startsDay.at(row))
                look.insert(QStringLiteral("procedure_day"), procedureDayHeading(days.at(row)));
            return look;
        },
        startsDay);
    // Laid out right away, because the scroll bar must have the new rows' range before the old
    // position is put back; a position past the end of a shorter list is clamped.
    m_list->doItemsLayout();
    m_list->verticalScrollBar()->setValue(scrolled);
    const bool none = m_shown.isEmpty();
    m_list->setVisible(!none);
    // Counted only when the empty state shows.
    const bool nothingRecorded = none && procedureRecordCount(m_drawnRecords) == 0;
    m_empty->setVisible(nothingRecorded);
    m_noMatch->setVisible(none && !nothingRecorded);
}

// What the row shows, worked out once per row and redraw so painting only reads it.
QJsonObject ProceduresPanel::rowOf(const QJsonObject& entry, const std::optional<QDateTime>& at) const
{
    // Starts from the loaded entry and adds keys that begin with "procedure_". Keep that prefix
    // for new ones: openViewer removes drawing data by it.
    QJsonObject row = entry;
    row.insert(
        QStringLiteral("procedure_date"), at ? at->toString(QStringLiteral("dd/MM/yy · HH:mm")) : QStringLiteral("—"));
    const QString name = procedureName(entry).trimmed();
    // The main procedure and the additional ones in one line: "Peeling" with "Laser" reads
    // "Peeling + Laser". An unnamed one falls back to a general word.
    row.insert(QStringLiteral("procedure_title"),
        (QStringList { name.isEmpty() ? QStringLiteral("Procedimento") : name } + additionalProcedures(entry))
            .join(QStringLiteral(" + ")));
    const int photos = int(readArray(readMap(entry, u"metadata"), u"photo_file_ids").size());
    QStringList sub { procedurePerformerLine(entry) };
    // One photo reads "1 foto", three read "3 fotos", none adds nothing.
    if (photos > 0)
        sub.append(QStringLiteral("%1 foto%2").arg(photos).arg(photos > 1 ? QStringLiteral("s") : QString()));
    // An empty performer line is dropped before joining, or the subtitle would begin with a
    // separator.
    sub.removeAll(QString());
    row.insert(QStringLiteral("procedure_subtitle"), sub.join(QStringLiteral(" · ")));
    QJsonArray badges;
    const QJsonObject metadata = readMap(entry, u"metadata");
    // Missing and null both mean no dose; a dose of 0 is still shown.
    if (!metadata.value(u"dosage_amount").isUndefined() && !metadata.value(u"dosage_amount").isNull())
        badges.append(QJsonObject {
            { "label", formatRecordDose(metadata.value(u"dosage_amount"), metadata.value(u"dosage_unit")) },
            { "tone", int(BadgeTone::info) }, { "icon", QStringLiteral("vaccines") } });
    // Two additional procedures give "+2", besides their names in the title, which may be cut.
    if (const qsizetype extra = additionalProcedures(entry).size(); extra > 0)
        badges.append(QJsonObject { { "label", QStringLiteral("+%1").arg(extra) }, { "tone", int(BadgeTone::gold) },
            { "icon", QStringLiteral("add") } });
    const QString appointment = procedureAppointmentKey(entry);
    row.insert(QStringLiteral("procedure_appointment"), appointment);
    // Entries without an appointment get no signature badge, status or link; the row actions read
    // those missing keys as empty.
    if (!appointment.isEmpty()) {
        const auto found = m_signatures.constFind(appointment);
        // No signature found is not an error: the badge is still made, from an empty optional, and
        // the status stays empty.
        const std::optional<QJsonObject> signature
            = found == m_signatures.cend() ? std::nullopt : std::optional(*found);
        const ProcedureSignatureBadge look = procedureSignatureBadge(signature, m_clock);
        badges.append(QJsonObject { { "label", look.text }, { "tone", int(look.tone) }, { "tooltip", look.tooltip },
            { "icon", look.icon }, { "signature", true } });
        const QString status = signature ? readText(*signature, u"status") : QString();
        row.insert(QStringLiteral("procedure_status"), status);
        const QString batch = signature ? readText(*signature, u"batch_url").trimmed() : QString();
        // The batch address comes first, then the single one. If both are empty the link is empty,
        // and the copy button shows but is disabled.
        row.insert(QStringLiteral("procedure_sign_link"),
            batch.isEmpty() && signature ? readText(*signature, u"sign_url").trimmed() : batch);
        // Without an appointment in the route no row matches, as an empty optional never equals a
        // text.
        row.insert(QStringLiteral("procedure_opened"), appointment == m_record.state->route().appointmentId);
        row.insert(QStringLiteral("procedure_resending"), m_resending.contains(appointment));
    }
    row.insert(QStringLiteral("procedure_badges"), badges);
    // The service's flag and the user's right must both allow it; correcting and deleting depend
    // on different rights.
    const bool editable = readBool(entry, u"editable");
    row.insert(QStringLiteral("procedure_can_edit"), editable && m_record.rights.canWrite);
    row.insert(QStringLiteral("procedure_can_delete"), editable && m_record.rights.canDeleteRecords);
    return row;
}

// The row's buttons, by what its record says; a pending guide without an address cannot claim a copy.
QList<RecordAction> ProceduresPanel::rowActions()
{
    // These tests run against the row being drawn, so they read only keys that rowOf puts there.
    const auto status = [](const QJsonObject& row) { return readText(row, u"procedure_status"); };
    const auto guided = [](const QJsonObject& row) { return !readText(row, u"procedure_appointment").isEmpty(); };
    const auto idle = [](const QJsonObject& row) { return !readBool(row, u"procedure_resending"); };
    RecordAction copy { QStringLiteral("copyLink"), QStringLiteral("link"), QStringLiteral("Copiar link de assinatura"),
        false, [status, guided](const QJsonObject& row) { return guided(row) && status(row) == u"pending"; },
        [](const QJsonObject& row) { return !readText(row, u"procedure_sign_link").isEmpty(); },
        QStringLiteral("Esta guia ainda não tem link de assinatura.") };
    // Offered while pending or refused. A resend already under way keeps the button in place but
    // disables it.
    RecordAction resend { QStringLiteral("resend"), QStringLiteral("send"),
        QStringLiteral("Reenviar guia para assinatura"), false,
        [status, guided](
            const QJsonObject& row) { return guided(row) && (status(row) == u"pending" || status(row) == u"refused"); },
        idle };
    // The counterpart of resend: any status other than signed, pending or refused, the empty one
    // included. The two buttons thus never appear together, and a signed guide has neither.
    RecordAction send { QStringLiteral("send"), QStringLiteral("send"), QStringLiteral("Enviar guia para assinatura"),
        false,
        [status, guided](const QJsonObject& row) {
            const QString state = status(row);
            return guided(row) && state != u"signed" && state != u"pending" && state != u"refused";
        },
        idle };
    RecordAction view { QStringLiteral("view"), QStringLiteral("visibility"), QStringLiteral("Resumo da guia"), false,
        guided };
    RecordAction edit { QStringLiteral("edit"), QStringLiteral("edit"), QStringLiteral("Editar"), false,
        [](const QJsonObject& row) { return readBool(row, u"procedure_can_edit"); } };
    RecordAction remove { QStringLiteral("delete"), QStringLiteral("delete"),
        QStringLiteral("Excluir (disponível por 24h)"), true,
        [](const QJsonObject& row) { return readBool(row, u"procedure_can_delete"); } };
    return { copy, resend, send, view, edit, remove };
}

// The single way in for both the painted buttons and the keyboard menu. The keys must match those
// in rowActions; an unknown one does nothing.
void ProceduresPanel::runRowAction(const QJsonObject& row, const QString& key)
{
    if (key == u"copyLink") {
        // The notice appears only if the copy succeeded.
        if (copyToClipboard(readText(row, u"procedure_sign_link"), this))
            AppNotice::info(this, QStringLiteral("Link de assinatura copiado."));
    } else if (key == u"resend" || key == u"send") {
        resendGuide(readText(row, u"procedure_appointment"));
    } else if (key == u"view") {
        openViewer(row);
    } else if (key == u"edit") {
        correct(row);
    } else if (key == u"delete") {
        deleteRecord(row);
    }
}

// The first row whose drawn title starts with the text, case included. It reads the model's
// records, so rows may be built along the way.
std::optional<int> ProceduresPanel::rowOfTitle(const QString& titleStart) const
{
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (readText(m_model->record(row), u"procedure_title").startsWith(titleStart))
            return row;
    }
    return std::nullopt;
}

// Once per page, after the row was laid out: later redraws (filters, reloads) keep the tint but leave the
// scroll where the user put it.
void ProceduresPanel::scrollToOpenedAppointment()
{
    // Stays open to later attempts until a row was really found: the flag takes placeOpenedRow's
    // result, so an appointment absent from this load can be reached after the next.
    if (m_scrolledToOpened || !m_record.state->route().appointmentId)
        return;
    QTimer::singleShot(0, this, [this] {
        // Checked again because several calls may have been queued before the first one ran.
        if (!m_scrolledToOpened)
            m_scrolledToOpened = placeOpenedRow();
    });
}

// The opened row a fifth of the way down; false when no row is the opened one.
bool ProceduresPanel::placeOpenedRow()
{
    // The same test as the row's tint, on the execution: no row is built for it.
    const auto opened = m_record.state->route().appointmentId;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QString appointment = procedureAppointmentKey(m_shown.at(row));
        // An entry without an appointment is skipped before comparing.
        if (appointment.isEmpty() || appointment != opened)
            continue;
        const QRect item = m_list->visualRect(m_model->index(row, 0));
        QScrollBar* bar = m_list->verticalScrollBar();
        // The item's top is relative to the viewport, so the current scroll is added. From scroll
        // 0, an item at 900 in a viewport 500 high goes to 900 - 100 = 800. Rows near either end
        // are limited by the bar's range.
        bar->setValue(
            std::clamp(bar->value() + item.top() - int(m_list->viewport()->height() * 0.2), 0, bar->maximum()));
        // The position really reached, after clamping, is kept; eventFilter compares with it to
        // see whether the user has scrolled since.
        m_openedScroll = bar->value();
        return true;
    }
    return false;
}

// Serves three watched objects: keys on the list, the performer chip becoming visible, and resizes
// of the viewport. A handled key stops here; the other events go on to their widget.
bool ProceduresPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress && keyOnCurrentRow(*static_cast<QKeyEvent*>(event)))
        return true;
    if (watched == m_performers) {
        if (event->type() == QEvent::Show && m_performersPending)
            refreshPerformers(true);
        return QWidget::eventFilter(watched, event);
    }
    // While the list still stands where the opened row was placed, a resize places it again. Once
    // the scroll differs, the remembered position is forgotten and later resizes leave the list
    // alone.
    if (watched == m_list->viewport() && event->type() == QEvent::Resize && m_openedScroll) {
        if (m_list->verticalScrollBar()->value() == *m_openedScroll) {
            // Deferred because the filter sees the resize before the viewport does, when the
            // layout and scroll range are still the old ones. The position is compared again in
            // case the list was scrolled in between.
            QTimer::singleShot(0, this, [this] {
                if (m_openedScroll && m_list->verticalScrollBar()->value() == *m_openedScroll)
                    placeOpenedRow();
            });
        } else {
            m_openedScroll.reset();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The rows' buttons are painted, out of Tab's reach: Enter opens the current row as a click does, the menu key
// (or Shift+F10) offers its buttons.
bool ProceduresPanel::keyOnCurrentRow(const QKeyEvent& press)
{
    const QModelIndex current = m_list->currentIndex();
    // With no current row the key goes on to the list.
    if (!current.isValid())
        return false;
    const QJsonObject row = m_model->record(current.row());
    const int key = press.key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        openViewer(row);
        return true;
    }
    // Shift must be the only modifier with F10.
    if (key != Qt::Key_Menu && !(key == Qt::Key_F10 && press.modifiers() == Qt::ShiftModifier))
        return false;
    const QPoint at = m_list->viewport()->mapToGlobal(m_list->visualRect(current).center());
    // The menu opens at the row's centre and keeps its own copy of the row, so a redraw while it
    // is open does not change what the choice applies to.
    return popRecordActionsMenu(
        this, m_rows->buttons().actions(), row, [this, row](const QString& chosen) { runRowAction(row, chosen); }, at);
}

// The button fades while the request runs, and comes back if it failed.
void ProceduresPanel::resendGuide(const QString& appointment)
{
    // An appointment already being sent is ignored, which prevents a second request for the same
    // guide.
    if (appointment.isEmpty() || m_resending.contains(appointment))
        return;
    // Recorded before the redraw, as rowOf reads this set to disable the button.
    m_resending.insert(appointment);
    refreshList();
    whileAlive(
        this, sendGuideForSignature(m_record.state->unansweredSends(), appointment),
        [this, appointment](const QJsonObject& reply) {
            m_resending.remove(appointment);
            AppNotice::info(this, readText(reply, u"message", QStringLiteral("Guia enviada para assinatura.")));
            // The new status is fetched, not assumed from the reply.
            loadSignatures();
        },
        [this, appointment](const std::exception_ptr& error) {
            m_resending.remove(appointment);
            // Nothing else would redraw the rows after a plain failure, so the button is restored
            // here.
            refreshList();
            AppNotice::error(this, errorNotice(QStringLiteral("Erro ao enviar para assinatura"), error));
            // The guide may have gone out: the badges tell.
            if (isOutcomeUnknown(error))
                loadSignatures();
        });
}

// Asks for the signatures of the listed appointments and swaps them in when they arrive. It is
// also what leads to the first scroll, so each way out of it calls scrollToOpenedAppointment.
void ProceduresPanel::loadSignatures()
{
    // The ranking drawn last is the records' own: every change of them is drawn first.
    QStringList ids;
    QSet<QString> seen;
    // The ranking read each row's appointment already.
    for (const QString& id : std::as_const(m_ranking.appointments)) {
        // At most 500 different appointments go into one request, taken in the ranking's order.
        if (ids.size() >= 500)
            break;
        // Several procedures may share an appointment: "a", "", "a", "b" asks for "a" and "b". The
        // set finds repeats quickly while the list keeps the order.
        if (!id.isEmpty() && !seen.contains(id)) {
            seen.insert(id);
            ids.append(id);
        }
    }
    // The opened appointment's row is scrolled to once it is drawn with its signature (rows change height).
    if (ids.isEmpty()) {
        scrollToOpenedAppointment();
        return;
    }
    // A failure keeps the badges as they were.
    whileAlive(
        this, readProvider(appointmentApiProvider).getExecutionSignatures(ids),
        [this](const JsonList& signatures) {
            // Cleared only once the answer is there, so signatures no longer reported disappear
            // but a failed request loses nothing.
            m_signatures.clear();
            // Keyed by the id as text, which has to equal the key rowOf gets from
            // procedureAppointmentKey.
            for (const QJsonObject& signature : signatures)
                m_signatures.insert(recordValueText(signature.value(u"appointment_id")), signature);
            refreshList();
            scrollToOpenedAppointment();
        },
        [this](const std::exception_ptr&) { scrollToOpenedAppointment(); });
}

void ProceduresPanel::openViewer(const QJsonObject& row)
{
    // The viewer reads the entry as loaded, without what the row added to draw it.
    QJsonObject entry = row;
    // keys() returns a list of its own and the removals go to the copy, so the loop is not
    // disturbed.
    for (const QString& key : row.keys()) {
        if (key.startsWith(u"procedure_"))
            entry.remove(key);
    }
    auto* viewer = new RecordViewDialog(
        this, { QStringLiteral("record:") + jsonIdAsString(entry.value(u"id")).value_or(QString()), entry }, m_record);
    viewer->open();
}

void ProceduresPanel::correct(const QJsonObject& row)
{
    // The row handed in carries drawing keys, so the entry as loaded is looked up by its id in the
    // shown list. If it is no longer there, nothing opens.
    const auto entry = std::find_if(m_shown.cbegin(), m_shown.cend(),
        [&row](const QJsonObject& shown) { return shown.value(u"id") == row.value(u"id"); });
    if (entry != m_shown.cend())
        ProcedureEditDialog::start(this, m_record.state, *entry);
}

void ProceduresPanel::deleteRecord(const QJsonObject& entry)
{
    // Only the id is taken from the row, so its drawing keys do not matter here; a missing id is
    // passed on as an empty text.
    deleteRecordAfterAsking(this, m_record.state, jsonIdAsString(entry.value(u"id")).value_or(QString()));
}

} // namespace oravela

#include "moc_procedures_panel.cpp"
