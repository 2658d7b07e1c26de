/*
 * Edits a kit's components in a form dialog and writes them on save. The dialog owns the
 * composition, which the section on screen edits in place and the writer is built on, so picks and
 * typed quantities need no copying back before a save. Saving first checks the quantities and then
 * hands the write to the save action. The free function at the end opens the dialog and turns its
 * answer into a plain yes or no.
 */
#include "features/stock/widgets/stock_kit_composition_dialog.h"

#include "core/async/while_alive.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/notices/app_notice.h"
#include "features/stock/services/stock_kit_composition_writer.h"
#include "features/stock/stock_numbers.h"
#include "features/stock/stock_picker.h"
#include "features/stock/widgets/stock_kit_composition_section.h"

#include <QPushButton>

namespace oravela {

namespace {

// Takes its arguments by value, so they live in the coroutine's frame for as long as the write
// runs. A writer that is already gone ends it without writing.
QCoro::Task<> writeKitComposition(QPointer<StockKitCompositionWriter> writer, QString kitId)
{
    if (!writer)
        co_return;
    QCoro::Task<> write = writer->write(kitId);
    co_await std::move(write);
}

} // namespace

// The composition is loaded before the section is created, because the section draws from it in
// its constructor and keeps a reference to it.
StockKitCompositionDialog::StockKitCompositionDialog(
    QWidget* context, QString kitId, const JsonList& candidates, const JsonList& components)
    : AppFormDialog(context, QStringLiteral("Alterar composição"), FormDialogSizing { .requestedWidth = 560 })
    , m_kitId(std::move(kitId))
{
    setObjectName(QStringLiteral("stockKitCompositionDialog"));
    m_composition.load(candidates, m_kitId, components, true);
    m_writer = new StockKitCompositionWriter(m_composition, this);
    m_section = new StockKitCompositionSection(m_composition);
    // A new section starts in the loading state; the data is already here, so it goes straight to
    // the rows.
    m_section->setStatus(StockKitCompositionSection::Status::ready);
    connect(m_section, &StockKitCompositionSection::pickRequested, this, &StockKitCompositionDialog::pick);
    fields()->addFullWidthField(m_section);
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    QPushButton* save = makeFilledButton(QStringLiteral("Salvar composição"));
    save->setObjectName(QStringLiteral("stockKitCompositionSave"));
    connect(save, &QPushButton::clicked, this, &StockKitCompositionDialog::save);
    setActions({ cancel, save });
    m_save = new SaveAction(this, save, QStringLiteral("Erro ao atualizar composição"));
    m_save->lockWhileSaving({ cancel, m_section });
}

// Opens the stock picker with the current components already picked. Closing it without an answer
// leaves the composition as it was.
void StockKitCompositionDialog::pick()
{
    StockPickerOptions options;
    options.initial = m_composition.asPicks();
    whileAlive(this,
        showStockPickerDialog(this, m_composition.candidates(), QStringLiteral("Selecionar componentes"), options),
        [this](std::optional<StockPickList> picks) {
            if (!picks)
                return;
            m_composition.applyPicks(*picks);
            // The section does not watch the composition, so it has to be told to draw the new set
            // of rows.
            m_section->render();
        });
}

// Checks the quantities in order and stops at the first bad one with a single notice, before
// anything is written.
void StockKitCompositionDialog::save()
{
    // A component at 0 would be deleted by the write: the user is asked for a quantity instead.
    for (const QString& id : m_composition.componentIds()) {
        // A text that yields no number and a number of zero or less are refused alike.
        const std::optional<qint64> quantity = stockQuantityFromInput(m_composition.quantityText(id));
        if (!quantity || *quantity <= 0) {
            AppNotice::info(this, QStringLiteral("Informe uma quantidade válida para cada item selecionado."));
            return;
        }
    }
    // The closure holds a guarded pointer and a copy of the id rather than the dialog itself.
    m_save->run([writer = QPointer<StockKitCompositionWriter>(m_writer), kitId = m_kitId] {
        return writeKitComposition(writer, kitId);
    });
}

// A dialog closed without an answer counts as not saved. The lists are parameters held by value,
// so they outlast the constructor that reads them.
QCoro::Task<bool> showStockKitCompositionDialog(
    QWidget* context, QString kitId, JsonList candidates, JsonList components)
{
    auto* dialog = new StockKitCompositionDialog(context, std::move(kitId), candidates, components);
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, QStringLiteral("stock_kit_composition"));
    co_return answer && answer->toBool();
}

} // namespace oravela

#include "moc_stock_kit_composition_dialog.cpp"
