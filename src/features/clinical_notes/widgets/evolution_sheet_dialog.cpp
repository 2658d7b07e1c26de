/*
 * Shows a patient's history as a table in a dialog, with filters, archiving and export. load
 * fetches rows into m_rows; redraw passes them through m_filter and brings every control and the
 * table up to date. Search, dates, professionals and categories work on the rows already loaded,
 * so they need just a redraw, while the mode, the sources and the archived switch change the
 * request and need a load. Archiving is done inside the dialog; the other row actions close it and
 * reach the caller through showEvolutionSheet.
 */
#include "features/clinical_notes/widgets/evolution_sheet_dialog.h"

#include "core/api/medical_record/medical_record_api.h"
#include "core/api/request_failure.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/conversation/conversation_filter_chip.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/data/data_table.h"
#include "core/widgets/data/data_table_metrics.h"
#include "core/widgets/data/json_record_filter_proxy.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/dialogs/dialog_changes_watch.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/files/record_attachment_dots.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/notices/download_or_notice.h"
#include "core/widgets/select/app_multi_chip_select.h"
#include "features/clinical_notes/clinical_notes_panels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The table texts, the date filters and the exported file all go through this clock, so they agree
// on what day it is.
const ClinicClock& sheetClock() { return readProvider(clinicClockProvider); }

bool isNote(const QJsonObject& row) { return evolution_sheet::text(row, u"kind") == u"evolucao"; }

// A row without the "editable" flag counts as not editable, because toBool gives false for a
// missing value.
bool isEditableNote(const QJsonObject& row) { return isNote(row) && row.value(u"editable").toBool(); }

QVariantList valuesOf(const QStringList& texts)
{
    QVariantList values;
    for (const QString& text : texts)
        values.append(text);
    return values;
}

QStringList textsOf(const QVariantList& values)
{
    QStringList texts;
    for (const QVariant& value : values)
        texts.append(value.toString());
    return texts;
}

// Value and label are the same text, so what a picker returns can go straight into m_filter and be
// compared with the rows.
QList<AppSelectOption> optionsOf(const QStringList& texts)
{
    QList<AppSelectOption> options;
    for (const QString& text : texts)
        options.append({ text, text });
    return options;
}

constexpr int attachmentsShown = 3;

// column is a position in the list columnTexts returns and has to exist there, since at() does no
// fallback. Positions 0, 1, 3 and 4 are used; the category is drawn as a badge column between
// them.
DataColumn sheetTextColumn(int column, const QString& title, int share)
{
    DataColumn shown = DataColumn::text(QStringLiteral("sheet_%1").arg(column), title);
    shown.readBy([column](const QJsonObject& row) {
        const QString text = evolution_sheet::columnTexts(row, sheetClock()).at(column);
        return text.isEmpty() ? QStringLiteral("—") : text;
    });
    // The tooltip takes the text without the dash, so an empty cell does not get a tooltip that
    // says "—".
    shown.tooltip
        = [column](const QJsonObject& row) { return evolution_sheet::columnTexts(row, sheetClock()).at(column); };
    return shown.withLines(2).withShare(share);
}

QList<DataColumn> sheetColumns()
{
    QList<DataColumn> columns { sheetTextColumn(0, QStringLiteral("Data e hora"), 8),
        sheetTextColumn(1, QStringLiteral("Profissional"), 9) };
    // Rows marked automatic get the info tone, the others the neutral one. The caption below adds
    // the marks that apply, so a row that is both automatic and archived reads "Automática ·
    // Arquivada", and a row with neither has an empty caption.
    DataColumn category = DataColumn::badges(QStringLiteral("Categoria"), [](const QJsonObject& row) {
        const QString label = evolution_sheet::text(row, u"category");
        return DataBadge { label.isEmpty() ? QStringLiteral("—") : label,
            row.value(u"automatic").toBool() ? BadgeTone::info : BadgeTone::neutral };
    });
    category.caption = [](const QJsonObject& row) {
        QStringList marks;
        if (row.value(u"automatic").toBool())
            marks.append(QStringLiteral("Automática"));
        if (row.value(u"archived").toBool())
            marks.append(QStringLiteral("Arquivada"));
        return marks.join(QStringLiteral(" · "));
    };
    columns.append(category.withShare(9));
    columns.append(sheetTextColumn(3, QStringLiteral("Título"), 20).namingRows());
    columns.append(sheetTextColumn(4, QStringLiteral("Conteúdo"), 32)
                       .withExpandableText({ 2, 12, QStringLiteral("Ver mais"), QStringLiteral("Recolher") }));
    // The cell holds the attachments' dots (set over it), which preview a file when clicked.
    DataColumn attachments = DataColumn::text(QStringLiteral("sheet_attachments"), QStringLiteral("Anexos"));
    // Reads as empty so that no text is drawn under the dots.
    attachments.readBy([](const QJsonObject&) { return QString(); });
    columns.append(attachments.withShare(8));
    // These keys are what onAction receives. "archive" and "unarchive" test opposite states of the
    // same flag, so a note matches exactly one of them and a row that is not a note matches
    // neither. The attachments column has to stay right before this one, because
    // showAttachmentDots finds it by counting back from the end.
    DataColumn actions = DataColumn::actionButtons({
        RecordAction { QStringLiteral("open"), QStringLiteral("open_in_new"), QStringLiteral("Abrir"), false, {},
            isNote, QStringLiteral("Só evoluções abrem aqui") },
        RecordAction { QStringLiteral("focus"), QStringLiteral("my_location"), QStringLiteral("Mostrar no histórico"),
            false, {}, isNote, QStringLiteral("Só evoluções abrem aqui") },
        RecordAction {
            QStringLiteral("edit"), QStringLiteral("edit"), QStringLiteral("Editar"), false, isEditableNote },
        RecordAction {
            QStringLiteral("delete"), QStringLiteral("delete"), QStringLiteral("Excluir"), true, isEditableNote },
        RecordAction { QStringLiteral("archive"), QStringLiteral("visibility_off"), QStringLiteral("Arquivar"), false,
            [](const QJsonObject& row) { return isNote(row) && !row.value(u"archived").toBool(); } },
        RecordAction { QStringLiteral("unarchive"), QStringLiteral("visibility"), QStringLiteral("Desarquivar"), false,
            [](const QJsonObject& row) { return isNote(row) && row.value(u"archived").toBool(); } },
    });
    actions.title = QStringLiteral("Ações");
    columns.append(actions);
    return columns;
}

// The table's rows carry an "id" of their own: notes and other events number their ids apart.
JsonList tableRows(const JsonList& rows)
{
    JsonList keyed;
    // Each row is copied, so the added "id" stays out of m_rows and out of the exported file.
    for (QJsonObject row : rows) {
        // The kind goes in front of the record's id: note 12 becomes "evolucao:12", and an event
        // of another kind that is also numbered 12 keeps a different key.
        row.insert(
            "id", QString(evolution_sheet::text(row, u"kind") + u':' + evolution_sheet::text(row, u"record_id")));
        keyed.append(row);
    }
    return keyed;
}

} // namespace

EvolutionSheetDialog::EvolutionSheetDialog(QWidget* context, QString patientId)
    : AppDialog(dialogParentFor(context))
    , m_patientId(std::move(patientId))
{
    setObjectName(QStringLiteral("evolutionSheetDialog"));
    setWindowTitle(QStringLiteral("Histórico do paciente"));
    // Every source starts out chosen. This has to come before buildFilters, which ticks the picker
    // from m_sources.
    for (const auto& [key, label] : evolution_sheet::sources())
        m_sources.append(key);
    const QWidget* window = context ? context->window() : nullptr;
    // Without a context widget the size is worked out as if for a window of 1366 by 768; the width
    // asked for is then 1366 × 0.94, about 1284.
    const int windowWidth = window ? window->width() : 1366;
    const int windowHeight = window ? window->height() : 768;
    resize(int(DialogMetrics::dialogWidth(windowWidth, windowWidth * 0.94)),
        int(DialogMetrics::dialogHeight(windowHeight, windowWidth, 0.9)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(DialogMetrics::dialogInsetPadding(windowWidth, 16));
    column->setSpacing(12);
    column->addWidget(buildHeader());
    column->addWidget(buildFilters());
    column->addWidget(buildBody(), 1);
    // redraw touches widgets made by all three build methods, so it can run only after them. load
    // follows to fetch the first rows.
    redraw();
    load();
}

// Filters anew on each call and keeps no result, so the table and the export cannot drift apart
// from m_filter.
JsonList EvolutionSheetDialog::shownRows() const { return evolution_sheet::filtered(m_rows, m_filter, sheetClock()); }

QWidget* EvolutionSheetDialog::buildHeader()
{
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(QStringLiteral("Histórico do paciente"), header);
    title->setProperty("textRole", QStringLiteral("subtitle"));
    row->addWidget(title);
    m_count = new CountBadge(0, QStringLiteral("linha"), QStringLiteral("linhas"), BadgeTone::neutral, {}, header);
    m_count->setObjectName(QStringLiteral("sheetCount"));
    row->addWidget(m_count);
    row->addStretch(1);
    auto* close = new AppIconButton(AppIconKind::close, QStringLiteral("Fechar"), header);
    connect(close, &AppIconButton::clicked, this, &EvolutionSheetDialog::reject);
    row->addWidget(close);
    return header;
}

QWidget* EvolutionSheetDialog::buildFilters()
{
    auto* strip = new QWidget(this);
    auto* flow = new FlowLayout(strip, 12, 8);
    flow->addWidget(buildModeSwitch(strip));
    m_sourcePick = new AppMultiChipSelect(QStringLiteral("Incluir"), strip);
    m_sourcePick->setObjectName(QStringLiteral("sheetSources"));
    QList<AppSelectOption> sourceOptions;
    for (const auto& [key, label] : evolution_sheet::sources())
        sourceOptions.append({ key, label });
    m_sourcePick->setOptions(sourceOptions);
    m_sourcePick->setSelectedValues(valuesOf(m_sources));
    // The sources are part of the request, so a change here fetches again instead of filtering
    // what is loaded.
    connect(m_sourcePick, &AppMultiChipSelect::selectionChanged, this, [this](const QVariantList& values) {
        m_sources = textsOf(values);
        load();
    });
    flow->addWidget(m_sourcePick);
    m_search = new QLineEdit(strip);
    m_search->setObjectName(QStringLiteral("sheetSearch"));
    m_search->setPlaceholderText(QStringLiteral("Buscar"));
    // A search text is not work that could be lost, so the field is kept out of the dialog's watch
    // for unsaved changes.
    ignoreForUnsavedChanges(m_search);
    m_search->setFixedWidth(240);
    // Runs on each keystroke and filters the loaded rows without a request.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_filter.search = text;
        redraw();
    });
    flow->addWidget(m_search);
    flow->addWidget(buildDateField(QStringLiteral("De"), true));
    flow->addWidget(buildDateField(QStringLiteral("Até"), false));
    m_authors = new AppMultiChipSelect(QStringLiteral("Profissional"), strip);
    m_authors->setObjectName(QStringLiteral("sheetAuthors"));
    connect(m_authors, &AppMultiChipSelect::selectionChanged, this, [this](const QVariantList& values) {
        m_filter.authors = textsOf(values);
        redraw();
    });
    flow->addWidget(m_authors);
    m_categories = new AppMultiChipSelect(QStringLiteral("Categoria"), strip);
    m_categories->setObjectName(QStringLiteral("sheetCategories"));
    connect(m_categories, &AppMultiChipSelect::selectionChanged, this, [this](const QVariantList& values) {
        m_filter.categories = textsOf(values);
        redraw();
    });
    flow->addWidget(m_categories);
    m_archived = new ConversationFilterChip(QStringLiteral("Mostrar arquivadas"), strip);
    m_archived->setObjectName(QStringLiteral("sheetArchived"));
    // The new state is stored before load, which reads m_showArchived to build the request.
    connect(m_archived, &QAbstractButton::clicked, this, [this] {
        m_showArchived = !m_showArchived;
        m_archived->setSelected(m_showArchived);
        load();
    });
    flow->addWidget(m_archived);
    m_clear = makeTextButton(QStringLiteral("Limpar filtros"), strip);
    m_clear->setObjectName(QStringLiteral("sheetClearFilters"));
    connect(m_clear, &QPushButton::clicked, this, &EvolutionSheetDialog::clearFilters);
    flow->addWidget(m_clear);
    auto* exporter = makeTextButton(QStringLiteral("Exportar"), strip);
    exporter->setObjectName(QStringLiteral("sheetExport"));
    auto* menu = new QMenu(exporter);
    // format is captured by value because the list it comes from is gone once the loop ends. The
    // lower-case form is both the switch in exportAs and the file's extension: "JSON" becomes
    // "json".
    for (const QString& format : { QStringLiteral("CSV"), QStringLiteral("JSON") })
        connect(menu->addAction(format), &QAction::triggered, this, [this, format] { exportAs(format.toLower()); });
    exporter->setMenu(menu);
    flow->addWidget(exporter);
    return strip;
}

QWidget* EvolutionSheetDialog::buildModeSwitch(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* caption = new QLabel(QStringLiteral("O QUE MOSTRAR"), box);
    caption->setProperty("textRole", QStringLiteral("caption"));
    column->addWidget(caption);
    // Created without items; redraw sets the two modes and marks the current one.
    m_mode = new AppSegmentedBar({}, AppSegmentedBarOptions { .bottomSpacing = 0 }, box);
    m_mode->setObjectName(QStringLiteral("sheetMode"));
    column->addWidget(m_mode);
    return box;
}

void EvolutionSheetDialog::setAdvanced(bool advanced)
{
    // Choosing the mode already shown would otherwise send the same request again.
    if (advanced == m_advanced)
        return;
    m_advanced = advanced;
    // Shows or hides the advanced controls at once. The rows of the earlier mode stay in the table
    // until load brings the new ones.
    redraw();
    load();
}

// Builds either end of the date range; from picks which filter date, button member and object
// names are used.
QWidget* EvolutionSheetDialog::buildDateField(const QString& label, bool from)
{
    auto* field = new QWidget(this);
    auto* row = new QHBoxLayout(field);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    auto* button = makeTextButton(label, field);
    button->setObjectName(from ? QStringLiteral("sheetFrom") : QStringLiteral("sheetTo"));
    button->setMinimumWidth(150);
    connect(button, &QPushButton::clicked, this, [this, from] { pickDate(from); });
    row->addWidget(button);
    auto* clear = new AppIconButton(AppIconKind::close, QStringLiteral("Limpar data"), field, 16, 28);
    // redraw looks this button up by these two names to show it while its date is set, so a name
    // has to change in both places.
    clear->setObjectName(from ? QStringLiteral("sheetFromClear") : QStringLiteral("sheetToClear"));
    connect(clear, &AppIconButton::clicked, this, [this, from] {
        (from ? m_filter.from : m_filter.to).reset();
        redraw();
    });
    row->addWidget(clear);
    (from ? m_fromButton : m_toButton) = button;
    return field;
}

QWidget* EvolutionSheetDialog::buildBody()
{
    // The pages are added in the order loading, empty text, table. redraw picks the loading page
    // by index 0, so it has to stay first; the other two are picked by widget.
    m_body = new QStackedWidget(this);
    auto* loading = new QWidget(m_body);
    auto* center = new QVBoxLayout(loading);
    m_spinner = new BusySpinner(28, appColors().sage600, loading);
    center->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_body->addWidget(loading);
    m_empty = new QLabel(m_body);
    m_empty->setObjectName(QStringLiteral("sheetEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setTextFormat(Qt::PlainText);
    m_body->addWidget(m_empty);
    m_table = new DataTable(m_body);
    m_table->setObjectName(QStringLiteral("sheetTable"));
    m_table->setColumns(sheetColumns());
    connect(m_table, &DataTable::actionTriggered, this, &EvolutionSheetDialog::onAction);
    m_body->addWidget(m_table);
    return m_body;
}

// Fetches the rows for the current mode and switches. Calls may overlap: each takes a new number,
// and an answer is used only while its number is still the latest.
QCoro::Task<> EvolutionSheetDialog::load()
{
    // With loads 4 and 5 both under way, the answer to 4 finds m_generation at 5 and is dropped,
    // whichever arrives first. A dropped answer, failed or not, leaves m_loading alone, as that
    // now belongs to load 5.
    const int generation = ++m_generation;
    // The loading page is for a sheet with nothing to show yet. A reload keeps the present rows in
    // view until the new ones arrive.
    if (m_rows.isEmpty())
        m_loading = true;
    redraw();
    QPointer<EvolutionSheetDialog> self(this);
    // The simple mode sends no sources and leaves archived notes out of the request, but m_sources
    // and m_showArchived keep their values, so going back to the advanced mode restores the
    // earlier choices.
    const QStringList sources = m_advanced ? m_sources : QStringList();
    const bool withArchived = m_advanced && m_showArchived;
    try {
        const JsonList rows
            = co_await readProvider(medicalRecordApiProvider).getMedicalRecordSheet(m_patientId, withArchived, sources);
        // self is tested first because m_generation is a member, and the dialog may have closed
        // during the request.
        if (!self || generation != m_generation)
            co_return; // A newer load answers for the filters now chosen.
        m_rows = rows;
    } catch (...) {
        if (!self || generation != m_generation)
            co_return;
        AppNotice::error(this, errorNotice(QStringLiteral("Erro ao carregar a planilha"), std::current_exception()));
    }
    // Reached after a failure too. m_rows then still holds the rows from before, and they go on
    // being shown.
    m_loading = false;
    refreshOptions();
    redraw();
}

QCoro::Task<> EvolutionSheetDialog::pickDate(bool from)
{
    QPointer<EvolutionSheetDialog> self(this);
    const std::optional<QDate> current = from ? m_filter.from : m_filter.to;
    // Opens on the date already set, or on the clinic's today when there is none.
    const QDate shown = current.value_or(sheetClock().today());
    const std::optional<QDate> day = co_await showAppDatePicker(this, QDate(2000, 1, 1), shown, QDate(2100, 1, 1));
    // Closing the picker without a day leaves the filter as it was; clearing a date has its own
    // button.
    if (!self || !day)
        co_return;
    (from ? m_filter.from : m_filter.to) = *day;
    redraw();
}

// Archives a note or brings it back, whichever its row calls for. The row is taken by value
// because the coroutine goes on after the caller's reference may have ended.
QCoro::Task<> EvolutionSheetDialog::toggleArchive(QJsonObject row)
{
    const bool archive = !row.value(u"archived").toBool();
    const QString recordId = evolution_sheet::text(row, u"record_id");
    // A second click on the same note while its request is under way does nothing; other notes can
    // be archived meanwhile. Each path that goes on with the dialog open has to remove the id
    // again, or the note could not be toggled until the dialog is reopened.
    if (m_archiving.contains(recordId))
        co_return;
    m_archiving.insert(recordId);
    QPointer<EvolutionSheetDialog> self(this);
    try {
        co_await readProvider(medicalRecordApiProvider).archiveMedicalRecord(m_patientId, recordId, archive);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        // With the dialog closed there is no m_archiving to tidy and no place for the notice.
        if (!self)
            co_return;
        m_archiving.remove(recordId);
        AppNotice::error(this, errorNotice(QStringLiteral("Erro ao arquivar"), failure));
        // The note may have changed though the answer was lost: the sheet read again shows what is stored.
        if (isOutcomeUnknown(failure))
            load();
        co_return;
    }
    if (!self)
        co_return;
    m_archiving.remove(recordId);
    AppNotice::success(this,
        archive ? QStringLiteral("Evolução arquivada. Ela sai das visualizações, mas continua no histórico.")
                : QStringLiteral("Evolução desarquivada."));
    // The rows are fetched again instead of changing the flag here, because whether the note still
    // belongs in the sheet depends on the request's archived switch.
    load();
}

void EvolutionSheetDialog::onAction(const QJsonObject& row, const QString& key)
{
    // These two act on the note and leave the dialog open, with its filters and rows as they are.
    if (key == u"archive" || key == u"unarchive") {
        toggleArchive(row);
        return;
    }
    // The key and the note's record id are handed over as the dialog's result. The "id" added by
    // tableRows is not used here, since it carries the kind in front.
    closeWith(QVariant::fromValue(EvolutionSheetAction { key, evolution_sheet::text(row, u"record_id") }));
}

void EvolutionSheetDialog::clearFilters()
{
    // Sources and the archived switch are not part of m_filter, so they keep their values and no
    // load is needed.
    m_filter = {};
    // Clearing the field would emit textChanged and cause a redraw of its own while the pickers
    // below still show their old choices.
    const QSignalBlocker quiet(m_search);
    m_search->clear();
    m_authors->setSelectedValues({});
    m_categories->setSelectedValues({});
    redraw();
}

// Rebuilds the professional and category choices from m_rows, so it has to run after the rows
// change. Setting new options is followed by setting the selection again from m_filter, which
// keeps the pickers in step with the filter in force.
void EvolutionSheetDialog::refreshOptions()
{
    // A choice stays even when no loaded row has it any more.
    QStringList authors = evolution_sheet::distinct(m_rows, u"author");
    QStringList categories = evolution_sheet::distinct(m_rows, u"category");
    // If "Ana" is chosen and the new rows name just "Rui", the options become "Rui" and "Ana". The
    // filter still holds "Ana", so the picker has to offer it for the user to untick.
    for (const QString& chosen : std::as_const(m_filter.authors))
        if (!authors.contains(chosen))
            authors.append(chosen);
    for (const QString& chosen : std::as_const(m_filter.categories))
        if (!categories.contains(chosen))
            categories.append(chosen);
    m_authors->setOptions(optionsOf(authors));
    m_authors->setSelectedValues(valuesOf(m_filter.authors));
    m_categories->setOptions(optionsOf(categories));
    m_categories->setSelectedValues(valuesOf(m_filter.categories));
}

// Brings all that is visible in line with the mode, m_filter and m_rows. It sends no request, so
// it can be called after any change of these.
void EvolutionSheetDialog::redraw()
{
    const JsonList shown = shownRows();
    m_count->setLabel(evolution_sheet::countLabel(int(shown.size())));
    m_mode->setItems({ { QStringLiteral("Simples"), !m_advanced, [this] { setAdvanced(false); } },
        { QStringLiteral("Avançado"), m_advanced, [this] { setAdvanced(true); } } });
    m_sourcePick->setVisible(m_advanced);
    m_archived->setVisible(m_advanced);
    m_clear->setVisible(m_filter.isSet());
    const auto dateText = [](const std::optional<QDate>& day) {
        return day ? day->toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("—");
    };
    m_fromButton->setText(u"De: " + dateText(m_filter.from));
    m_toButton->setText(u"Até: " + dateText(m_filter.to));
    findChild<QWidget*>(QStringLiteral("sheetFromClear"))->setVisible(m_filter.from.has_value());
    findChild<QWidget*>(QStringLiteral("sheetToClear"))->setVisible(m_filter.to.has_value());
    // The records go in before the dots, which are set on the cells of the new rows.
    m_table->setRecords(tableRows(shown));
    showAttachmentDots();
    // Loading comes first, so that a first fetch does not claim the history is empty. After that,
    // 40 loaded rows of which none pass the filter show the text about filters, while no rows and
    // no filter show the text about an empty history.
    if (m_loading && m_rows.isEmpty()) {
        m_body->setCurrentIndex(0);
    } else if (!shown.isEmpty()) {
        m_body->setCurrentWidget(m_table);
    } else {
        m_empty->setText(m_filter.isSet() ? QStringLiteral("Nenhuma linha corresponde aos filtros.")
                                          : QStringLiteral("Nenhuma evolução registrada ainda."));
        m_body->setCurrentWidget(m_empty);
    }
}

// Dots are widgets of their own over the cells: a new list of rows made the old ones go.
void EvolutionSheetDialog::showAttachmentDots()
{
    // The attachments are the last column but one: with the seven columns of sheetColumns, 7 − 2 =
    // 5, counting from 0.
    const int column = int(m_table->model()->columnCount()) - 2;
    for (int row = 0; row < m_table->proxy()->rowCount(); ++row) {
        // Rows are taken from the proxy, in the order the table shows them, and each cell gives
        // back its own record. An index into m_rows could point at a different row.
        const QModelIndex cell = m_table->proxy()->index(row, column);
        const JsonList files = readList(cell.data(JsonRecordModel::RecordRole).toJsonObject(), u"attachments");
        if (files.isEmpty())
            continue;
        // The dots keep their size and sit where a cell's text would start.
        auto* host = new QWidget;
        auto* line = new QHBoxLayout(host);
        line->setContentsMargins(dataTableMetrics::cellPaddingX, 0, 0, 0);
        line->addWidget(new RecordAttachmentDots(files, attachmentsShown, host), 0, Qt::AlignVCenter);
        line->addStretch(1);
        // The view takes ownership of host, which is why it is created without a parent.
        m_table->view()->setIndexWidget(cell, host);
    }
}

void EvolutionSheetDialog::exportAs(const QString& extension)
{
    // Exports the rows that pass the current filter, not all those loaded. An extension other than
    // "json" gives CSV.
    const JsonList shown = shownRows();
    const QByteArray bytes
        = extension == u"json" ? evolution_sheet::json(shown, sheetClock()) : evolution_sheet::csv(shown, sheetClock());
    // The name is built without an extension; the extension goes to the save step on its own and
    // is joined to the name for the success text.
    const QString name = evolution_sheet::fileName(sheetClock().today());
    saveDownloadOrNotice(this, bytes,
        { .name = name,
            .extension = u'.' + extension,
            .success = u"Arquivo " + name + u'.' + extension + u" baixado.",
            .failureContext = QStringLiteral("Erro ao exportar") });
}

// Runs the dialog and returns the action chosen on a row, for the caller to carry out.
QCoro::Task<std::optional<EvolutionSheetAction>> showEvolutionSheet(QWidget* context, QString patientId)
{
    const std::optional<QVariant> chosen = co_await runAppDialog(
        new EvolutionSheetDialog(context, std::move(patientId)), EvolutionSheetDialog::dialogKey);
    // No value means the dialog was closed without an action. A result of some other type is
    // treated the same way.
    if (!chosen || !chosen->canConvert<EvolutionSheetAction>())
        co_return std::nullopt;
    co_return chosen->value<EvolutionSheetAction>();
}

} // namespace oravela

#include "moc_evolution_sheet_dialog.cpp"
