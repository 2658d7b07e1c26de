/*
 * Corrects a procedure already in the medical record: dosage, additional procedures, observations
 * and, when they could be loaded, the supplies used. start() fetches the supplies, opens the
 * dialog and waits for it to end; save() gathers the texts into a correction, turns that into a
 * payload and hands the request to SaveAction. Supplies that could not be loaded are kept apart
 * from an empty list all the way from start() to the payload. The page, the dialog and the record
 * state may disappear during a wait, so they are held by guarded pointers.
 */
#include "features/clinical_history/widgets/procedure_edit_dialog.h"

#include "core/api/medical_record/medical_record_api.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/notices/app_notice.h"
#include "features/clinical_history/models/procedure_correction.h"
#include "features/clinical_history/models/procedure_rows.h"
#include "features/clinical_history/models/record_sections.h"
#include "features/clinical_history/widgets/supply_search_dialog.h"
#include "features/medical_records/medical_record_state.h"
#include "features/stock/stock_input_formatters.h"
#include "features/stock/stock_numbers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Leaves out whichever part is missing, so the separator appears only between a lot and an expiry,
// and a supply with neither gives an empty line.
QString supplyLotLine(const QJsonObject& supply)
{
    QStringList parts;
    const QString lot = recordValueText(supply.value(u"lot"));
    if (!lot.isEmpty())
        parts.append(QStringLiteral("Lote ") + lot);
    const QString expiry = recordValueText(supply.value(u"expiry_date"));
    if (!expiry.isEmpty()) {
        // The first ten characters are the date of an ISO timestamp, which drops any time after
        // it. Text that does not parse as a date is shown as it came.
        const QDate day = QDate::fromString(expiry.left(10), Qt::ISODate);
        parts.append(
            QStringLiteral("Validade ") + (day.isValid() ? day.toString(QStringLiteral("dd/MM/yyyy")) : expiry));
    }
    return parts.join(QStringLiteral(" · "));
}

// Everything is taken by value because the request may outlast the dialog. If the update throws,
// neither the notice nor the reload happens and the error goes to whoever awaits the task.
QCoro::Task<> saveProcedureCorrection(QPointer<QWidget> context, QPointer<MedicalRecordState> state, QString patientId,
    QString recordId, QJsonObject payload)
{
    co_await readProvider(medicalRecordApiProvider).updateMedicalRecord(patientId, recordId, payload);
    if (context)
        AppNotice::info(context, QStringLiteral("Procedimento atualizado."));
    if (state)
        state->reload();
}

} // namespace

ProcedureEditDialog::ProcedureEditDialog(
    QWidget* context, MedicalRecordState* state, QJsonObject entry, std::optional<JsonList> supplies)
    : AppFormDialog(context, QStringLiteral("Editar procedimento"), FormDialogSizing { .baseWidth = 760, .cap = 1100 })
    , m_state(state)
    , m_entry(std::move(entry))
    , m_suppliesLoaded(supplies.has_value())
{
    setObjectName(QStringLiteral("procedureEditDialog"));
    const QJsonObject metadata = readMap(m_entry, u"metadata");
    m_dosage = new QLineEdit(recordValueText(metadata.value(u"dosage_amount")));
    m_dosage->setObjectName(QStringLiteral("procedureDosage"));
    m_unit = new QLineEdit(recordValueText(metadata.value(u"dosage_unit")));
    m_unit->setObjectName(QStringLiteral("procedureUnit"));
    fields()->addFieldRow({ new AppFieldFrame(QStringLiteral("Dosagem"), m_dosage),
        new AppFieldFrame(QStringLiteral("Unidade"), m_unit) });
    m_additional = new QLineEdit(additionalProcedures(m_entry).join(QStringLiteral(", ")));
    m_additional->setObjectName(QStringLiteral("procedureAdditional"));
    fields()->addFullWidthField(
        new AppFieldFrame(QStringLiteral("Procedimentos adicionais (separe por vírgula)"), m_additional));
    m_observations = new QPlainTextEdit(readText(m_entry, u"body"));
    m_observations->setObjectName(QStringLiteral("procedureObservations"));
    // Tab moves on to the next field instead of typing a tab character, which the tab order in
    // chainSupplyTabs relies on.
    m_observations->setTabChangesFocus(true);
    m_observations->setFixedHeight(96);
    fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Observações"), m_observations));
    // Without a value the whole section is missing; with an empty list it still appears, so
    // supplies can be added. The section comes before its rows, which need its box, its row layout
    // and its add button, and after m_observations, where the tab chain starts.
    if (supplies) {
        buildSupplies();
        for (const QJsonObject& supply : *supplies)
            addSupplyRow(supply);
    }
    auto* cancel = makeTextButton(QStringLiteral("Cancelar"), this);
    connect(cancel, &QPushButton::clicked, this, &ProcedureEditDialog::reject);
    m_saveButton = makeFilledButton(QStringLiteral("Salvar"), this);
    connect(m_saveButton, &QPushButton::clicked, this, &ProcedureEditDialog::save);
    setActions({ cancel, m_saveButton });
    m_saveAction = new SaveAction(this, m_saveButton, QStringLiteral("Erro ao atualizar"));
    // The supplies too: a quantity changed or a supply added once the correction went out would be dropped
    // when the dialog closes.
    m_saveAction->lockWhileSaving({ cancel, m_dosage, m_unit, m_additional, m_observations, m_suppliesBox });
}

void ProcedureEditDialog::buildSupplies()
{
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 8, 0, 0);
    auto* rule = new DividerLine(box);
    rule->setObjectName(QStringLiteral("procedureSuppliesRule"));
    column->addWidget(rule);
    auto* heading = new QLabel(QStringLiteral("Insumos consumidos"), box);
    QFont font = heading->font();
    font.setWeight(QFont::Bold);
    heading->setFont(font);
    column->addWidget(heading);
    // This nested layout holds a place between the heading and the button, so rows added later
    // still land above the button.
    m_supplyRows = new QVBoxLayout;
    column->addLayout(m_supplyRows);
    m_addSupply = makeTextButton(QStringLiteral("Adicionar insumo"), box);
    m_addSupply->setIcon(appIcon(AppIconKind::add, appColors().sage700, 18));
    connect(m_addSupply, &QPushButton::clicked, this, [this] { pickSupply(); });
    column->addWidget(m_addSupply, 0, Qt::AlignLeft);
    fields()->addFullWidthField(box);
    m_suppliesBox = box;
}

// Serves both the loaded supplies and those picked later. The row keeps the supply's JSON as it
// came; typing changes just the line edit, and save() reads the quantity from there.
void ProcedureEditDialog::addSupplyRow(const QJsonObject& supply)
{
    auto* row = new QWidget(m_suppliesBox);
    row->setObjectName(QStringLiteral("procedureSupply"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* name = new QLabel(readText(supply, u"item_name", QStringLiteral("Insumo")), row);
    name->setTextFormat(Qt::PlainText);
    line->addWidget(name, 1);
    auto* lot = new QLabel(supplyLotLine(supply), row);
    lot->setTextFormat(Qt::PlainText);
    line->addWidget(lot);
    auto* quantity = new QLineEdit(formatStockQuantity(supply.value(u"quantity")), row);
    quantity->setObjectName(QStringLiteral("procedureSupplyQuantity"));
    quantity->setFixedWidth(96);
    installInputFormatter(quantity, stockQuantityInputFormatter());
    line->addWidget(quantity);
    auto* unit = new QLabel(readText(supply, u"unit"), row);
    unit->setTextFormat(Qt::PlainText);
    line->addWidget(unit);
    auto* remove = new AppIconButton(AppIconKind::close, QStringLiteral("Remover"), row, 18, 32);
    remove->setObjectName(QStringLiteral("procedureSupplyRemove"));
    line->addWidget(remove);
    // The entry leaves m_supplies first, so neither save() nor the tab chain meets a dying widget.
    // Rows are matched by widget, not by supply, so of two rows for the same item only the clicked
    // one goes. The deletion is deferred because the clicked button is a child of the row.
    connect(remove, &AppIconButton::clicked, this, [this, row] {
        m_supplies.removeIf([row](const SupplyRow& held) { return held.row == row; });
        row->deleteLater();
    });
    m_supplies.append({ supply, quantity, remove, row });
    m_supplyRows->addWidget(row);
    // Comes after the append, since the chain is built from m_supplies.
    chainSupplyTabs();
}

// Tab walks the supplies as they stand, then "Adicionar insumo": rows added later would otherwise come last.
void ProcedureEditDialog::chainSupplyTabs()
{
    // With two supplies the order is observations, first quantity, first remove, second quantity,
    // second remove, add button.
    QList<QWidget*> stops { m_observations };
    for (const SupplyRow& held : std::as_const(m_supplies))
        stops.append({ held.quantity, held.remove });
    stops.append(m_addSupply);
    chainTabOrder(stops);
}

QCoro::Task<> ProcedureEditDialog::pickSupply()
{
    QPointer<ProcedureEditDialog> self(this);
    QCoro::Task<std::optional<QJsonObject>> picking = pickSupplyBySearch(this);
    std::optional<QJsonObject> picked = co_await std::move(picking);
    // The dialog may have been destroyed while the search was open, and a search closed without a
    // choice gives no value; either way no row is added.
    if (!self || !picked)
        co_return;
    // The new row starts at one unit, replacing any quantity the search result carried. A supply
    // already listed gets a second row; the two are not merged.
    picked->insert(QStringLiteral("quantity"), 1);
    self->addSupplyRow(*picked);
}

void ProcedureEditDialog::save()
{
    ProcedureCorrection correction { m_dosage->text(), m_unit->text(), m_additional->text(),
        m_observations->toPlainText(), std::nullopt };
    // Supplies stay unset when they were never loaded, so the payload can tell "unknown" from
    // "none left". If the user removes both of two loaded rows, an empty list is passed instead.
    if (m_suppliesLoaded) {
        QList<std::pair<QJsonObject, QString>> supplies;
        for (const SupplyRow& row : std::as_const(m_supplies))
            supplies.append({ row.supply, row.quantity->text() });
        correction.supplies = supplies;
    }
    const QJsonObject payload = procedureCorrectionPayload(m_entry, correction);
    const QString recordId = jsonIdAsString(m_entry.value(u"id")).value_or(QString());
    if (!m_state)
        return;
    // The request captures copies and guarded pointers, not the dialog, so it does not depend on
    // the dialog staying alive. The success notice is shown over the dialog's parent for the same
    // reason.
    m_saveAction->run(
        [context = QPointer<QWidget>(parentWidget()), state = m_state, patientId = m_state->patientId(), recordId,
            payload] { return saveProcedureCorrection(context, state, patientId, recordId, payload); });
}

QCoro::Task<> ProcedureEditDialog::start(QWidget* context, MedicalRecordState* state, QJsonObject entry)
{
    // A second click while the details load would open a second correction of the same entry.
    static constexpr const char* opening = "procedureCorrectionOpening";
    if (!context || context->property(opening).toBool())
        co_return;
    // The flag sits on the page widget because no dialog exists yet to hold it. It must be cleared
    // on both outcomes of the load, or the page could not open another correction.
    context->setProperty(opening, true);
    QPointer<QWidget> view(context);
    QPointer<MedicalRecordState> record(state);
    std::optional<JsonList> supplies;
    try {
        const QString patientId = state->patientId();
        const QString entryId = jsonIdAsString(entry.value(u"id")).value_or(QString());
        const QJsonObject details
            = co_await readProvider(medicalRecordApiProvider).getMedicalRecordExecutionDetails(patientId, entryId);
        supplies = readList(details, u"supplies");
    } catch (...) {
        // Without the details the dialog corrects the record and leaves its supplies alone.
    }
    if (view)
        view->setProperty(opening, false);
    // With the page or the record state gone there is nothing to show the dialog over or to
    // correct.
    if (!view || !record)
        co_return;
    auto* dialog = new ProcedureEditDialog(view, record, entry, supplies);
    QCoro::Task<FormDialogEnd> running
        = runFormDialog(dialog, ProcedureEditDialog::dialogKey, dialog->m_saveAction->answerLost());
    const FormDialogEnd end = co_await std::move(running);
    // An unconfirmed end means the answer to the save was lost, so the server may or may not hold
    // the correction; reloading shows what was stored. A confirmed save has already reloaded the
    // record in saveProcedureCorrection.
    if (end == FormDialogEnd::unconfirmed && record)
        record->reload();
}

} // namespace oravela

#include "moc_procedure_edit_dialog.cpp"
