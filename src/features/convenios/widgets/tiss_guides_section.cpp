/*
 * Lists the clinic's TISS guides, as a table or as cards on a narrow section, and turns ticked
 * ones into a batch. Requests are made by guidesRequest() and received by showGuides(), which
 * stores the list in m_state and calls redraw(); redraw() derives m_shown from it and fills both
 * views. Status and period go to the service, while insurer and sorting are applied here to the
 * loaded list. Ticks live in m_selection, and a change of them needs only refreshSelection().
 * build() must have run before anything redraws.
 */
#include "features/convenios/widgets/tiss_guides_section.h"

#include "core/api/request_owner.h"
#include "core/api/tiss/tiss_api.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/auth/unit_scope_listener.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/utils/money_text.h"
#include "core/utils/table_sort.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/badge_pill.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/data/data_column.h"
#include "core/widgets/data/data_table.h"
#include "core/widgets/data/data_table_metrics.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/measured_wrap_label.h"
#include "core/widgets/navigation/period_filter.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/loading_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/select/app_chip_select.h"
#include "features/convenios/models/tiss_insurer_names.h"
#include "features/convenios/models/tiss_vocabulary.h"
#include "features/convenios/widgets/tiss_guide_dialog.h"
#include "features/convenios/widgets/tiss_labels.h"
#include "features/convenios/widgets/tiss_page_state.h"
#include "features/convenios/widgets/tiss_table_cells.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QResizeEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

// Only 1 takes the singular; 0 gives "0 guias".
QString guidesCountLabel(qsizetype count)
{
    return count == 1 ? QStringLiteral("1 guia") : QStringLiteral("%1 guias").arg(count);
}

// A missing value and an empty one both read as a dash, so no cell is left blank.
QString guideCellText(const QJsonObject& guide, QStringView key)
{
    const QString text = jsonIdAsString(guide.value(key)).value_or(QString());
    return text.isEmpty() ? QStringLiteral("—") : text;
}

// Gives what a column is ordered by, which is not always what it shows: a status is ordered by its
// label and not its key, and an amount by its number of cents and not the formatted money. Missing
// codes, statuses and plain values give a null QVariant instead of the dash the cell shows, so the
// dash itself is not compared.
QVariant guideSortValue(const QJsonObject& guide, const QString& key)
{
    if (key == u"code") {
        const QString code = tissGuideCode(guide);
        return code.isEmpty() ? QVariant() : QVariant(code);
    }
    if (key == u"type")
        return tissGuideTypeLabel(readText(guide, u"type")).value_or(QString());
    if (key == u"status") {
        const std::optional<QString> label = tissStatusLabel(tissGuideStatuses(), readText(guide, u"status"));
        return label ? QVariant(*label) : QVariant();
    }
    const QJsonValue value = guide.value(key);
    return value.isUndefined() || value.isNull() ? QVariant() : value.toVariant();
}

// The payload of one request for the section's filters.
QCoro::Task<JsonList> fetchTissGuides(std::optional<QString> status, PeriodSelection period)
{
    // Each end of the period is sent only when it is a valid date; an invalid one goes as nullopt,
    // which leaves that side out of the request. This is a plain function handing on the task, so
    // the request is made during the call itself.
    const std::optional<QDate> from = period.start.isValid() ? std::optional(period.start) : std::nullopt;
    const std::optional<QDate> to = period.end.isValid() ? std::optional(period.end) : std::nullopt;
    return readProvider(tissApiProvider).getTissGuides(status, from, to);
}

} // namespace

// The order matters: the request may start before the widgets exist because it reads only the
// filters, but showGuides() redraws at once and needs what build() makes. A change in the
// signed-in user only redraws, as the rights are read again there, while the unit listener loads a
// new list.
TissGuidesSection::TissGuidesSection(std::function<void()> openBatches, QWidget* parent)
    : QWidget(parent)
    , m_openBatches(std::move(openBatches))
{
    setObjectName(QStringLiteral("tissGuidesSection"));
    // Asked before the section is made, so the guides travel and are decoded meanwhile; they are read once the
    // section is whole (the event loop does not turn in between).
    QCoro::Task<JsonList> first = guidesRequest();
    build();
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, &TissGuidesSection::redraw);
    new UnitScopeListener(this, [this] { load(); });
    showGuides(std::move(first));
}

TissGuidesSection::~TissGuidesSection() = default;

// Read from the user at each call and not stored, so a changed right counts from the next redraw
// or click. The methods that tick or create ask it again themselves and do not rely on hidden
// controls.
bool TissGuidesSection::mayCreate() const
{
    return canTenantAction(readProvider(authProvider).user(), QStringLiteral("financial"), QStringLiteral("create"));
}

void TissGuidesSection::build()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    m_scaffold->setObjectName(QStringLiteral("tissGuidesScaffold"));
    m_scaffold->setLoading(LoadingState::list(3));
    m_scaffold->setPadding(QMargins(0, 8, 0, 0));
    layout->addWidget(m_scaffold);
    auto* header = new PageHeader(QStringLiteral("Guias de convênio"));
    m_count = new CountBadge(0, QStringLiteral("guia"), QStringLiteral("guias"), BadgeTone::sage);
    m_count->setObjectName(QStringLiteral("tissGuidesCount"));
    m_refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"));
    m_refresh->setObjectName(QStringLiteral("tissGuidesRefresh"));
    connect(m_refresh, &QAbstractButton::clicked, this, &TissGuidesSection::load);
    header->setActions({ m_count, m_refresh });
    m_scaffold->setHeader(header);
    // Placed empty, then filled: a toolbar placed whole is laid out at once, before the section has its size and
    // its labels their fonts, and again when the section shows.
    auto* toolbar = new QWidget;
    m_scaffold->setToolbar(toolbar);
    buildStrip(toolbar);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // The box has three states because some but not all of the ready guides may be ticked. It is
    // connected to clicked, which setCheckState() does not emit, so refreshBulkBox() can correct
    // the state without starting another toggle.
    m_bulk = new QCheckBox(QStringLiteral("Marcar as prontas deste convênio e tipo"), body);
    m_bulk->setObjectName(QStringLiteral("tissGuidesBulk"));
    m_bulk->setAccessibleName(QStringLiteral("Marcar as prontas"));
    m_bulk->setTristate(true);
    connect(m_bulk, &QCheckBox::clicked, this, &TissGuidesSection::toggleBulk);
    column->addWidget(m_bulk);
    m_table = new DataTable(body);
    m_table->setObjectName(QStringLiteral("tissGuidesTable"));
    // The table only reports the wanted order. The sorting itself is done by shownGuides(), so
    // table and cards show the same sequence.
    m_table->setServerSort(true);
    // The tick and issues columns have no order of their own, so a click on their titles keeps the
    // current one. Any other key is stored and applied again at each redraw, and so outlives a
    // reload.
    connect(m_table, &DataTable::sortRequested, this, [this](const QString& key, Qt::SortOrder order) {
        if (key == u"check" || key == u"issues")
            return;
        m_sortKey = key;
        m_ascending = order == Qt::AscendingOrder;
        redraw();
    });
    // The tick column is declared editable in setUpColumns(), so a press on its cell arrives here
    // as an edit request and is answered with a toggle instead of an editor.
    connect(m_table, &DataTable::cellEditRequested, this,
        [this](const QJsonObject& guide, const QString& key, const QRect&) {
            if (key == u"check")
                toggle(guide);
        });
    connect(m_table, &DataTable::headerCheckToggled, this, &TissGuidesSection::toggleAll);
    connect(m_table, &DataTable::rowActivated, this, &TissGuidesSection::openGuide);
    connect(m_table, &DataTable::rowMenuRequested, this, &TissGuidesSection::showGuideMenu);
    column->addWidget(m_table, 1);
    // Creates m_cards, so it has to come before the line that places it in the column. Both views
    // share the column, and showLayout() shows one of them.
    buildCards(body);
    column->addWidget(m_cards, 1);
    m_scaffold->setContent(body);
    m_scaffold->setScrollable(false);
    connect(m_scaffold, &PageScaffold::retryRequested, this, &TissGuidesSection::load);
}

// Describes a card through functions that are given the guide and look up rights and ticks when
// called. That is why a changed tick needs a repaint and no new records.
void TissGuidesSection::buildCards(QWidget* body)
{
    RecordCardContent content;
    // Whether a guide can be ticked depends on the right to create and on the other guides, so the
    // whole loaded list is passed and not only the filtered one.
    const auto ticking = [this](const QJsonObject& guide) {
        return mayCreate() && m_selection.canTick(guide, m_state.value().value_or(JsonList {}));
    };
    content.circleColor = [ticking](const QJsonObject& guide, int) {
        return ticking(guide) ? appColors().sage500 : appColors().sage300;
    };
    // Without the right to create there is nothing to tick, so a neutral icon stands in place of
    // the box.
    content.icon = [this](const QJsonObject& guide) {
        if (!mayCreate())
            return QStringLiteral("description");
        return m_selection.contains(guide) ? QStringLiteral("check_box") : QStringLiteral("check_box_outline_blank");
    };
    content.title = [](const QJsonObject& guide) { return guideCellText(guide, u"patient_name"); };
    content.subtitle = [](const QJsonObject& guide) { return guideCellText(guide, u"insurer_name"); };
    // The amount is asked for as hidden when the user may not see values. The right is read on
    // each call, so the cards need no rebuilding when it changes, unlike the table's columns.
    content.pill = [](const QJsonObject& guide) -> std::optional<RecordCardPill> {
        const bool money = userSeesValues(readProvider(authProvider).user().value_or(QJsonObject()));
        return RecordCardPill { moneyFromCents(tissCents(guide, u"total_cents"), QStringLiteral("—"), !money),
            appColors().inkSoft };
    };
    content.links = [](const QJsonObject& guide) {
        const QString code = tissGuideCode(guide);
        // Under the card's whole width, wrapping: the status, the guide and its day, its code and type, its issues.
        QList<RecordCardLink> links {
            { QStringLiteral("status"), tissStatusBadge(tissGuideStatuses(), guide.value(u"status")).label },
            { QStringLiteral("guide"),
                QStringLiteral("Guia ") + guideCellText(guide, u"provider_guide_number") + QStringLiteral(" · ")
                    + tissDate(guide.value(u"executed_on")) },
            { QStringLiteral("code"),
                (code.isEmpty() ? QStringLiteral("—") : code) + QStringLiteral(" · ")
                    + tissGuideTypeLabel(readText(guide, u"type")).value_or(QStringLiteral("—")) },
        };
        // Issues matter only while the guide can still be changed; for any other the list is left
        // empty and the line is not added.
        const JsonList issues
            = tissGuideEditable(guide) ? TissIssuesList::issuesOf(guide.value(u"issues")) : JsonList {};
        // One line has to stand for all issues: with three of them it reads as the first message
        // followed by "(+2)", and the full list, one per line, goes along with the link.
        if (!issues.isEmpty()) {
            QStringList all;
            for (const QJsonObject& issue : issues)
                all.append(issue.value(u"message").toString());
            const QString first = issues.first().value(u"message").toString();
            links.append({ QStringLiteral("issues"),
                issues.size() > 1 ? QStringLiteral("%1 (+%2)").arg(first).arg(issues.size() - 1) : first, false,
                all.join(u'\n') });
        }
        return links;
    };
    // The status, guide and code lines, and a line for the issues.
    content.linkLines = 3;
    content.actions
        = { RecordAction { QStringLiteral("open"), QStringLiteral("open_in_new"), QStringLiteral("Abrir guia") } };
    m_cards = new DataCardList(content, body);
    m_cards->setObjectName(QStringLiteral("tissGuideCards"));
    m_cards->setShowActions(true);
    // Tapping a card ticks its guide when it can be ticked, and does nothing otherwise.
    connect(m_cards, &DataCardList::cardActivated, this, [this, ticking](const QJsonObject& guide) {
        if (ticking(guide))
            toggle(guide);
    });
    // The cards have a single action, so its key need not be looked at.
    connect(m_cards, &DataCardList::actionTriggered, this,
        [this](const QJsonObject& guide, const QString&) { openGuide(guide); });
    // Hidden until showLayout() has chosen between the two views.
    m_cards->hide();
}

// The limit itself is already wide: only a smaller width gives cards.
bool TissGuidesSection::isCompact() const { return width() < AppBreakpoints::compactBelow; }

// The views are switched only when the width crosses the limit, not at each step of a drag. The
// first event may carry an invalid old size of width -1, which counts as compact; a section that
// starts wide therefore switches here, and one that starts narrow gets its layout from redraw().
void TissGuidesSection::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if ((event->oldSize().width() < AppBreakpoints::compactBelow) != isCompact())
        showLayout();
}

// The bulk box is refreshed too, because whether it shows depends on the layout as well.
void TissGuidesSection::showLayout()
{
    m_table->setVisible(!isCompact());
    m_cards->setVisible(isCompact());
    refreshBulkBox();
}

// popup() returns at once, so the menu lives on the heap and deletes itself on closing. Its
// actions hold a copy of the guide, since a reload may replace the records while the menu is open.
void TissGuidesSection::showGuideMenu(const QJsonObject& guide, const QPoint& at)
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral("Abrir guia"), this, [this, guide] { openGuide(guide); });
    if (mayCreate() && m_selection.canTick(guide, m_state.value().value_or(JsonList {})))
        menu->addAction(
            m_selection.contains(guide) ? QStringLiteral("Desmarcar do lote") : QStringLiteral("Marcar para o lote"),
            this, [this, guide] { toggle(guide); });
    menu->popup(at);
}

// Opens the guide for editing only when both hold: the user may update the agenda and the guide
// itself can still change. The first is an agenda right, not the financial one asked by
// mayCreate(), because the save goes to the appointment.
void TissGuidesSection::openGuide(const QJsonObject& guide)
{
    const QString appointmentId = jsonIdAsString(guide.value(u"appointment_id")).value_or(QString());
    // A second click while the guide opens, or one on a guide with no appointment, opens nothing.
    if (m_opening || appointmentId.isEmpty())
        return;
    const bool mayEdit
        = canTenantAction(readProvider(authProvider).user(), QStringLiteral("agenda"), QStringLiteral("update"));
    const bool readOnly = !mayEdit || !tissGuideEditable(guide);
    m_opening = true;
    // m_opening stays set until the dialog has ended, so no second guide opens over the first. It
    // is released before load(), whatever the outcome was.
    whileAlive(this, showTissGuideDialog(this, appointmentId, guide, readOnly), [this](const TissGuideDialogEnd& end) {
        m_opening = false;
        // Left after a lost answer, the guide may be stored: the list is read again, nothing told saved.
        if (end.saved)
            AppNotice::success(this, QStringLiteral("Guia do convênio salva"));
        if (end.saved || end.unconfirmed)
            load();
    });
}

void TissGuidesSection::buildStrip(QWidget* toolbar)
{
    auto* column = new QVBoxLayout(toolbar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new MeasuredWrapLabel(
        QStringLiteral("A guia nasce do agendamento de convênio e fica pronta quando o atendimento "
                       "é concluído sem pendência. Marque as prontas de um mesmo convênio e tipo "
                       "para gerar o lote (até 100 guias)."),
        toolbar, "caption"));
    auto* strip = new QWidget(toolbar);
    auto* flow = new FlowLayout(strip, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    // The chip gets its options in redraw() and again just before its menu opens, when names not
    // yet read are merged in.
    m_insurerChip = new AppChipSelect(QStringLiteral("Convênio"), strip);
    m_insurerChip->setObjectName(QStringLiteral("tissGuidesInsurer"));
    connect(m_insurerChip, &AppChipSelect::valueChanged, this, [this](const QVariant& value) {
        setInsurerFilter(value.isNull() ? std::nullopt : std::optional(value.toString()));
    });
    connect(m_insurerChip, &AppChipSelect::aboutToOpen, this, &TissGuidesSection::showInsurerNames);
    flow->addWidget(m_insurerChip);
    m_statusChip = new AppChipSelect(QStringLiteral("Situação"), strip);
    m_statusChip->setObjectName(QStringLiteral("tissGuidesStatus"));
    // The first option carries a null value, which the handler below turns into nullopt, meaning
    // no status filter.
    QList<AppSelectOption> statuses { { QVariant(), QStringLiteral("Todas as situações") } };
    for (const TissStatus& status : tissGuideStatuses())
        statuses.append({ status.key, status.label });
    m_statusChip->setOptions(statuses);
    connect(m_statusChip, &AppChipSelect::valueChanged, this, [this](const QVariant& value) {
        setStatusFilter(value.isNull() ? std::nullopt : std::optional(value.toString()));
    });
    flow->addWidget(m_statusChip);
    auto* period = new PeriodFilter(m_period, strip);
    period->setObjectName(QStringLiteral("tissGuidesPeriod"));
    connect(period, &PeriodFilter::selectionChanged, this, &TissGuidesSection::setPeriod);
    flow->addWidget(period);
    m_createBatch = new AppCreateButton(
        QStringLiteral("Gerar lote"), AppIconKind::inventory, AppCreateButtonStyle::primary, false, strip);
    m_createBatch->setObjectName(QStringLiteral("tissGuidesCreateBatch"));
    connect(m_createBatch, &AppCreateButton::clicked, this, &TissGuidesSection::createBatch);
    flow->addWidget(m_createBatch);
    column->addWidget(strip);
}

// Used for the refresh button, for a retry and after each change at the service. The shown list is
// not emptied here.
void TissGuidesSection::load() { showGuides(guidesRequest()); }

// The guard lives until this function returns, and the request is made inside the return
// expression, so it is made while the section is set as owner. Moving the call out of this scope
// would lose that.
QCoro::Task<JsonList> TissGuidesSection::guidesRequest()
{
    const RequestOwnerGuard owner(this);
    return fetchTissGuides(m_statusFilter, m_period);
}

// Redraws twice: at once, so that loading shows and an old error goes, and again when the request
// has ended. A failure sets only m_error and touches neither the ticks nor the insurer names.
void TissGuidesSection::showGuides(QCoro::Task<JsonList> guides)
{
    m_error.clear();
    loadInto(this, m_state, std::move(guides), [this](std::exception_ptr error) {
        if (error) {
            m_error = messageFromError(error, QStringLiteral("Não foi possível carregar as guias."));
        } else {
            // The insurers' names are read from thousands of guides only for the picker: when its menu opens or
            // an insurer is chosen. A list not read yet is read before the next one replaces it.
            readInsurerNames();
            m_unreadNames = *m_state.value();
            // The selection has to be given the new list before redraw(), because the button's
            // count is taken from m_selection.ids().
            m_selection.keepListed(*m_state.value());
        }
        redraw();
    });
    redraw();
}

// Merges the waiting list once; further calls do nothing until another list arrives. Nothing here
// empties m_insurerNames, so an insurer seen under one status or period can still be picked under
// the next.
void TissGuidesSection::readInsurerNames()
{
    if (!m_unreadNames)
        return;
    mergeTissInsurerNames(m_insurerNames, *m_unreadNames);
    m_unreadNames.reset();
}

void TissGuidesSection::showInsurerNames()
{
    readInsurerNames();
    showInsurerOptions();
}

// Rebuilds the picker from the names known so far, without reading new ones. The options are set
// before the value, so that the chosen insurer's name is there to be shown.
void TissGuidesSection::showInsurerOptions()
{
    QList<AppSelectOption> insurers { { QVariant(), QStringLiteral("Todos os convênios") } };
    for (const auto& [id, name] : std::as_const(m_insurerNames))
        insurers.append({ id, name });
    m_insurerChip->setOptions(insurers);
    m_insurerChip->setValue(m_insurerFilter ? QVariant(*m_insurerFilter) : QVariant());
}

// Filters first and then sorts, working on a copy, so m_state keeps the order the service gave.
// With neither an insurer nor a sort key that order is what is shown.
JsonList TissGuidesSection::shownGuides() const
{
    if (!m_insurerFilter && !m_sortKey)
        return m_state.value().value_or(JsonList {});
    JsonList shown;
    for (const QJsonObject& guide : m_state.value().value_or(JsonList {})) {
        // Both sides are optionals, and a filter is set at this point, so a guide without an
        // insurer id does not match.
        if (!m_insurerFilter || jsonIdAsString(guide.value(u"health_insurer_id")) == m_insurerFilter)
            shown.append(guide);
    }
    if (!m_sortKey)
        return shown;
    const QString key = *m_sortKey;
    return sortedMaps(
        shown, [key](const QJsonObject& guide) { return guideSortValue(guide, key); }, m_ascending);
}

// No request is needed: the loaded list already holds each insurer's guides for the current status
// and period. Ticks on guides that this hides are kept.
void TissGuidesSection::setInsurerFilter(std::optional<QString> insurerId)
{
    m_insurerFilter = std::move(insurerId);
    redraw();
}

// Choosing the same status again would only repeat the request, so it is dropped.
void TissGuidesSection::setStatusFilter(std::optional<QString> status)
{
    if (status == m_statusFilter)
        return;
    m_statusFilter = std::move(status);
    load();
}

// Unlike the status, a period is not compared with the current one: each selection asks the
// service again.
void TissGuidesSection::setPeriod(const PeriodSelection& period)
{
    m_period = period;
    load();
}

// Decides which text an empty list gets. The sort key is left out because ordering hides no guide.
bool TissGuidesSection::filtered() const
{
    return m_insurerFilter || m_statusFilter || (m_period.start.isValid() && m_period.end.isValid());
}

// The money right is captured by value in the amount column and the tick column exists only with
// the create right, so redraw() has to call this again when either changes.
void TissGuidesSection::setUpColumns(bool create, bool money)
{
    QList<DataColumn> columns;
    // The cell hands its delegate a text that says both whether the guide is ticked and whether it
    // can be.
    if (create) {
        DataColumn check = DataColumn::text(QStringLiteral("check"), QString())
                               .readBy([this](const QJsonObject& guide) -> QVariant {
                                   const JsonList& guides = m_state.value() ? *m_state.value() : JsonList {};
                                   return TissCheckDelegate::stateText(
                                       m_selection.contains(guide), m_selection.canTick(guide, guides));
                               })
                               .withWidth(52);
        // The title box is worked out when asked from m_shown and the selection, so
        // refreshSelection() only has to repaint the header.
        check.headerChecked
            = [this] { return m_selection.titleBoxState(m_shown, m_state.value().value_or(JsonList {})); };
        columns.append(check);
    }
    const auto text = [](const QString& key, const QString& title) {
        return DataColumn::text(key, title).readBy([key](const QJsonObject& guide) -> QVariant {
            return guideCellText(guide, key);
        });
    };
    // For columns whose shown text is not a fit basis for ordering; the date is shown through
    // tissDate() but ordered by the value the service sent.
    const auto sortBy
        = [](const QString& key) { return [key](const QJsonObject& guide) { return guideSortValue(guide, key); }; };
    // The guide's number, day and value are never cut: a part of one reads as another.
    DataColumn number
        = text(QStringLiteral("provider_guide_number"), QStringLiteral("Guia")).withWidth(110).keepingWholeText();
    number.alignment = Qt::AlignRight | Qt::AlignVCenter;
    columns.append(number);
    columns.append(text(QStringLiteral("insurer_name"), QStringLiteral("Convênio")).withWidth(170));
    DataColumn patient = text(QStringLiteral("patient_name"), QStringLiteral("Paciente")).namingRows();
    columns.append(patient);
    columns.append(
        DataColumn::text(QStringLiteral("executed_on"), QStringLiteral("Data"))
            .readBy([](const QJsonObject& guide) -> QVariant { return tissDate(guide.value(u"executed_on")); })
            .sortBy(sortBy(QStringLiteral("executed_on")))
            .withWidth(124)
            .keepingWholeText());
    columns.append(DataColumn::text(QStringLiteral("code"), QStringLiteral("Código"))
                       .readBy([](const QJsonObject& guide) -> QVariant {
                           const QString code = tissGuideCode(guide);
                           return code.isEmpty() ? QStringLiteral("—") : code;
                       })
                       .withWidth(104)
                       .keepingWholeText());
    columns.append(DataColumn::text(QStringLiteral("type"), QStringLiteral("Tipo"))
                       .readBy([](const QJsonObject& guide) -> QVariant {
                           return tissGuideTypeLabel(readText(guide, u"type")).value_or(QStringLiteral("—"));
                       })
                       .withWidth(100)
                       .keepingWholeText());
    DataColumn value = DataColumn::text(QStringLiteral("total_cents"), QStringLiteral("Valor"))
                           .readBy([money](const QJsonObject& guide) -> QVariant {
                               return moneyFromCents(tissCents(guide, u"total_cents"), QStringLiteral("—"), !money);
                           })
                           .withWidth(122)
                           .keepingWholeText();
    value.alignment = Qt::AlignRight | Qt::AlignVCenter;
    columns.append(value);
    // Wide enough for the longest status pill: a status read in part reads as another.
    int statusWidth = 164;
    // Starts from 164 and grows for a longer label. If a pill measured 150 px and the cell padding
    // were 12, the need would be 150 + 24 + 2 = 176, and the column would take 176.
    for (const TissStatus& status : tissGuideStatuses())
        statusWidth = std::max(statusWidth,
            badgePill::size(m_table->view()->font(), status.label).width() + 2 * dataTableMetrics::cellPaddingX + 2);
    columns.append(DataColumn::badges(QStringLiteral("Situação"), [](const QJsonObject& guide) {
        const TissStatus status = tissStatusBadge(tissGuideStatuses(), guide.value(u"status"));
        return DataBadge { status.label, status.tone };
    }).withWidth(statusWidth));
    // The minimum equals the width, so the column cannot be squeezed below its longest pill.
    // badges() takes only a title, so the key is set by hand; it matches the status case in
    // guideSortValue().
    columns.last().minWidth = statusWidth;
    columns.last().key = QStringLiteral("status");
    // Follows the same rule as the cards: a guide that can no longer change shows no issues, even
    // if some are still stored on it.
    const auto issueTexts = [](const QJsonObject& guide) {
        QStringList messages;
        if (tissGuideEditable(guide)) {
            for (const QJsonObject& issue : TissIssuesList::issuesOf(guide.value(u"issues")))
                messages.append(issue.value(u"message").toString());
        }
        return messages.join(u'\n');
    };
    // The row grows to the issues wrapped at the column's width (measured in the table's font, a little larger
    // than the cell's, so the icons' room is covered); they also read whole on hover.
    DataColumn issues = DataColumn::text(QStringLiteral("issues"), QStringLiteral("Pendências"))
                            .readBy([issueTexts](const QJsonObject& guide) -> QVariant { return issueTexts(guide); })
                            .withWidth(280)
                            .withExpandableText({ .collapsedLines = 12, .expandedLines = 12 });
    issues.tooltip = issueTexts;
    // Squeezed narrower, each issue would stand a word a line; the table scrolls sideways instead.
    issues.minWidth = 240;
    columns.append(issues);
    m_table->setColumns(columns);
    // Column 0 is the tick column only with the create right; without it, the guide number stands
    // there. A view does not own its delegates, so each is given the view as parent.
    if (create)
        m_table->view()->setItemDelegateForColumn(0, new TissCheckDelegate(m_table->view()));
    // The issues column must stay the last one appended, as it is found by its position: index 9
    // with the tick column, 8 without it.
    m_table->view()->setItemDelegateForColumn(int(columns.size()) - 1, new TissIssuesDelegate(m_table->view()));
    m_table->setEditableColumns(create ? QStringList { QStringLiteral("check") } : QStringList {});
}

// Brings every widget in line with the current rights, filters and list, and may be called at any
// time after build(). The columns come first, as the records are shown through them, and m_shown
// is set before the steps that read it.
void TissGuidesSection::redraw()
{
    const bool create = mayCreate();
    const bool money = userSeesValues(readProvider(authProvider).user().value_or(QJsonObject()));
    // Columns and delegates are rebuilt only when one of the two rights has changed, not at each
    // load or sort.
    if (m_shownColumns != std::pair(create, money)) {
        m_shownColumns = std::pair(create, money);
        setUpColumns(create, money);
    }
    // Kept as a member because the title box, the bulk box and the toggles work on the guides on
    // screen, between one redraw and the next.
    m_shown = shownGuides();
    const JsonList& shown = m_shown;
    m_count->setLabel(CountBadge::countLabel(int(shown.size()), QStringLiteral("guia"), QStringLiteral("guias")));
    m_count->setVisible(!shown.isEmpty());
    // Disabled only while loading with nothing to show. During a reload over an existing list it
    // stays enabled.
    m_refresh->setEnabled(!(m_state.isLoading() && m_state.value().value_or(JsonList {}).isEmpty()));

    // A chosen insurer is shown by its name.
    if (m_insurerFilter)
        readInsurerNames();
    showInsurerOptions();

    // A new empty state is made only when the text has to change between "with these filters" and
    // the plain one.
    if (m_shownFiltered != filtered()) {
        m_shownFiltered = filtered();
        auto* empty = new EmptyState(
            filtered() ? QStringLiteral("Nenhuma guia com esses filtros") : QStringLiteral("Nenhuma guia"),
            filtered() ? QString()
                       : QStringLiteral("As guias aparecem aqui quando um agendamento é marcado com convênio."));
        empty->setIconName(QStringLiteral("receipt"));
        m_scaffold->setEmptyState(empty);
    }
    showTissListState(m_scaffold, m_state, shown.isEmpty(), m_error);
    // Both views get the records, also the hidden one, so crossing the width limit only swaps
    // visibility.
    m_table->setRecords(shown);
    m_cards->setRecords(shown);
    showLayout();
    refreshSelection();
}

// The light counterpart of redraw() for a changed tick: it updates the boxes and the button and
// repaints, without filtering, sorting or setting records again.
void TissGuidesSection::refreshSelection()
{
    const bool create = mayCreate();
    refreshBulkBox();
    m_createBatch->setVisible(create);
    // Counts all ticks, also those on guides the insurer filter hides, which matches what
    // createBatch() sends. Three ticks give "Gerar lote com 3 guias", one gives "Gerar lote com 1
    // guia".
    const qsizetype count = m_selection.ids().size();
    m_createBatch->setText(
        count == 0 ? QStringLiteral("Gerar lote") : QStringLiteral("Gerar lote com ") + guidesCountLabel(count));
    // Stays disabled while a batch is being made, even with guides ticked.
    m_createBatch->setEnabled(count > 0 && !m_creating);
    // The rows, title box and cards read the selection while painting, so asking for a repaint is
    // enough.
    m_table->view()->viewport()->update();
    m_table->view()->horizontalHeader()->viewport()->update();
    m_cards->view()->viewport()->update();
}

void TissGuidesSection::refreshBulkBox()
{
    // Only who may make a batch sees the bulk box, above the cards: the table has its title box.
    const bool shown = mayCreate() && isCompact();
    // Without the right or on a wide section the list is left empty, and an empty list hides the
    // box.
    const QStringList bulk
        = shown ? m_selection.bulkIds(m_shown, m_state.value().value_or(JsonList {})) : QStringList {};
    m_bulk->setVisible(!bulk.isEmpty());
    // The state comes from the real ticks, not from what the click has just set on the box: with
    // two of five ticked, headerCheckState() gets 2 and 5.
    const auto ticked = std::count_if(
        bulk.cbegin(), bulk.cend(), [this](const QString& id) { return m_selection.ids().contains(id); });
    m_bulk->setCheckState(headerCheckState(ticked, bulk.size()));
}

// Reached from table cells, cards and the row menu. The selection gets the whole loaded list,
// because ticks under a hidden insurer still bear on whether this guide can join them.
void TissGuidesSection::toggle(const QJsonObject& guide)
{
    if (!mayCreate())
        return;
    m_selection.toggle(guide, m_state.value().value_or(JsonList {}));
    refreshSelection();
}

// Works on the guides on screen but is given the full list too, for the same reason as toggle().
void TissGuidesSection::toggleBulk()
{
    if (!mayCreate())
        return;
    m_selection.toggleBulk(m_shown, m_state.value().value_or(JsonList {}));
    refreshSelection();
}

// Answers the table's title box; toggleBulk() is its counterpart for the cards.
void TissGuidesSection::toggleAll()
{
    if (!mayCreate())
        return;
    m_selection.toggleAll(m_shown, m_state.value().value_or(JsonList {}));
    refreshSelection();
}

// Takes the ticked guides from the whole loaded list and not from m_shown, so those hidden by the
// insurer filter are included. A call while another batch is being made does nothing.
void TissGuidesSection::createBatch()
{
    const JsonList taken = m_selection.tickedGuides(m_state.value().value_or(JsonList {}));
    if (taken.isEmpty() || m_creating || !mayCreate())
        return;
    QStringList ids;
    for (const QJsonObject& guide : taken)
        ids.append(tissGuideId(guide));
    // Set before the request and followed by a refresh, so the button is disabled before a second
    // press can arrive.
    m_creating = true;
    refreshSelection();
    // One insurer is sent for the whole batch, taken from the first guide. This relies on
    // m_selection not mixing insurers.
    const QString insurerId = jsonIdAsString(taken.first().value(u"health_insurer_id")).value_or(QString());
    // Kept apart because the selection is emptied before the notice is written.
    const qsizetype count = taken.size();
    whileAlive(
        this, readProvider(tissApiProvider).createTissBatch(insurerId, ids),
        [this, count](QJsonObject batch) {
            // The ticks are cleared before the reload, since these guides now belong to a batch.
            // For number 12 and three guides the notice reads "Lote 12 gerado com 3 guias.", and
            // its action calls the function the section was given to open the batches.
            m_creating = false;
            m_selection.clear();
            const QString number = jsonIdAsString(batch.value(u"number")).value_or(QString());
            AppNotice::success(this,
                QStringLiteral("Lote ") + number + QStringLiteral(" gerado com ") + guidesCountLabel(count) + u'.',
                { .actionLabel = QStringLiteral("Ver lotes"), .onAction = m_openBatches });
            load();
        },
        [this](std::exception_ptr error) {
            // Reset first, because both ways out of here refresh the button and read this flag.
            m_creating = false;
            AppNotice::error(this, writeFailureText(error, QStringLiteral("Não foi possível gerar o lote.")));
            // The batch may exist though its answer was lost: the guides are read again rather than offered twice.
            if (isOutcomeUnknown(error)) {
                m_selection.clear();
                load();
                return;
            }
            // After a plain refusal the ticks stay and the button is enabled again, so the same
            // guides can be tried once more.
            refreshSelection();
        });
}

} // namespace oravela

#include "moc_tiss_guides_section.cpp"
