/*
 * Lists the suppliers with an add button and the details, edit and delete actions, and reads the
 * list again after a change without reloading the other tabs. Every read takes a number from
 * m_reading, and an answer whose number is no longer the current one is dropped. Callbacks queued
 * in m_afterReading run when the newest read settles, whether it succeeded or failed, or when
 * setData() brings records from the dialog's own load.
 */
#include "features/stock/widgets/stock_suppliers_tab.h"

#include "core/api/supplier/supplier_api.h"
#include "core/async/while_alive.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/notices/app_notice.h"
#include "features/stock/supplier_details.h"
#include "features/stock/supplier_form.h"
#include "features/stock/widgets/supplier_rows.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPushButton>

namespace oravela {

StockSuppliersTab::StockSuppliersTab(QWidget* parent)
    : StockSettingsListTab(QStringLiteral("Nenhum fornecedor cadastrado."), parent)
{
    setObjectName(QStringLiteral("stockSuppliersTab"));
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("stockSuppliersAddCard"));
    m_addRow = new QBoxLayout(QBoxLayout::LeftToRight, card);
    m_addRow->setContentsMargins(16, 12, 16, 12);
    auto* text = new QLabel(QStringLiteral("Cadastre os fornecedores que aparecem nas entradas de estoque."), card);
    text->setTextFormat(Qt::PlainText);
    text->setProperty("textRole", QStringLiteral("caption"));
    text->setWordWrap(true);
    m_addRow->addWidget(text, 1);
    m_add = makeFilledButton(QStringLiteral("Adicionar fornecedor"));
    connect(m_add, &QPushButton::clicked, this, [this] { openForm(std::nullopt); });
    m_addRow->addWidget(m_add);
    // The card is watched, not the tab, because its width decides how the text and button are
    // arranged.
    card->installEventFilter(this);

    RecordCardContent content = supplierCardContent(false, false);
    content.actions.prepend(RecordAction {
        QStringLiteral("details"), QStringLiteral("visibility"), QStringLiteral("Ver o que já compramos dele") });
    auto* list = new DataCardList(content);
    list->setObjectName(QStringLiteral("stockSuppliersList"));
    connect(list, &DataCardList::actionTriggered, this, [this](const QJsonObject& supplier, const QString& key) {
        // The last branch deletes for any key other than "details" and "edit", so a further card
        // action needs its own branch before it.
        if (key == u"details") {
            // The details dialog hands back nothing to judge by, so the list is read again however
            // it ended.
            whileAlive(this, showSupplierDetailsDialog(this, supplier), [this] { reloadSuppliers(); });
        } else if (key == u"edit") {
            openForm(supplier);
        } else {
            const QString consequence = QStringLiteral(
                "? Ele sai da lista e não pode mais ser escolhido em lançamentos novos. O que já entrou no estoque com "
                "ele continua no histórico.");
            // Only this list asks with an ordinary "Excluir": nothing that entered the stock with it is lost.
            deleteSupplierOnce(
                this, m_removing, supplier,
                [this](SupplierRemoval removal) {
                    // An unconfirmed removal reloads without a notice, since the supplier may or
                    // may not be gone. A confirmed one reloads and then tells; any other result
                    // leaves the list alone.
                    if (removal == SupplierRemoval::unconfirmed)
                        reloadSuppliers();
                    if (removal != SupplierRemoval::deleted)
                        return;
                    // Told once the list no longer shows it.
                    reloadSuppliers([this] { AppNotice::show(this, QStringLiteral("Fornecedor excluído.")); });
                },
                consequence, false);
        }
    });
    build(card, list);
}

bool StockSuppliersTab::eventFilter(QObject* watched, QEvent* event)
{
    if (m_add && event->type() == QEvent::Resize && watched == m_add->parentWidget()) {
        // At 599 pixels the button goes below the text, at 600 it stays beside it. In the column
        // AlignLeft keeps the button from being stretched to the full width.
        const bool narrow = m_add->parentWidget()->width() < 600;
        m_addRow->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        m_addRow->setAlignment(m_add, narrow ? Qt::AlignLeft : Qt::Alignment());
    }
    return StockSettingsListTab::eventFilter(watched, event);
}

void StockSuppliersTab::setData(const StockSettingsData& data)
{
    // The settings' own read is newer than any of this tab's still on their way, and stands for them.
    ++m_reading;
    setRecords(data.suppliers);
    // Reads outdated by the new number return without running what waits on them, so it has to run
    // here or it would stay queued.
    runAfterReading();
}

void StockSuppliersTab::reloadSuppliers(std::function<void()> then)
{
    // If a save starts read 1 and a deletion starts read 2 before it answers, answer 1 is dropped
    // (1 is not 2), and answer 2 fills the list and then shows the deletion notice.
    const int reading = ++m_reading;
    if (then)
        m_afterReading.append(std::move(then));
    const auto settled = [this, reading](const std::optional<JsonList>& suppliers) {
        if (reading != m_reading)
            return;
        // The list stays as it was after a failure; the other tabs are not concerned.
        if (suppliers)
            setRecords(*suppliers);
        runAfterReading();
    };
    whileAlive(
        this, readProvider(supplierApiProvider).getSuppliers(), [settled](JsonList suppliers) { settled(suppliers); },
        [settled](std::exception_ptr) { settled(std::nullopt); });
}

void StockSuppliersTab::runAfterReading()
{
    // The queue is emptied before the first callback runs, so one that starts another read adds to
    // a new queue instead of changing the list being looped over.
    for (const std::function<void()>& waiting : std::exchange(m_afterReading, {}))
        waiting();
}

void StockSuppliersTab::openForm(const std::optional<QJsonObject>& supplier)
{
    whileAlive(this, showSupplierFormDialog(this, supplier), [this](const SupplierFormEnd& end) {
        if (end.changed())
            reloadSuppliers();
    });
}

} // namespace oravela

#include "moc_stock_suppliers_tab.cpp"
