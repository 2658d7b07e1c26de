/*
 * Manages the units of measure on top of the shared settings list tab: a quick-add form creates
 * them, and a card list offers editing and deleting for each. The constructor wires both to the
 * stock register service, and setData() supplies the records shown. Editing happens in a separate
 * dialog, after which the tab emits changed() instead of altering its own list.
 */
#include "features/stock/widgets/stock_units_tab.h"

#include "core/api/stock_register/stock_register_api.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/widgets/data/data_card_list.h"
#include "features/stock/widgets/stock_quick_add_form.h"
#include "features/stock/widgets/stock_record_edit_dialog.h"

#include <QLineEdit>

namespace oravela {

StockUnitsTab::StockUnitsTab(QWidget* parent)
    : StockSettingsListTab(QStringLiteral("Nenhuma unidade cadastrada."), parent)
{
    setObjectName(QStringLiteral("stockUnitsTab"));
    const QString blank = QStringLiteral("Informe nome e abreviação.");
    auto* form
        = new StockQuickAddForm({ { QStringLiteral("Nova unidade"), QStringLiteral("Ex.: Mililitro"), blank, false },
                                    { QStringLiteral("Abreviação"), QStringLiteral("Ex.: ml"), blank, true, 2 } },
            QStringLiteral("cadastrar uma unidade de medida"), QStringLiteral("Erro ao criar unidade"),
            [](QStringList texts) -> QCoro::Task<> {
                // The texts come in the order of the fields declared above: 0 is the name, 1 the
                // abbreviation. Moving a field means changing these indexes and the object names
                // below.
                const QJsonObject body { { "name", texts.value(0) }, { "abbreviation", texts.value(1) } };
                QCoro::Task<QJsonObject> created = readProvider(stockRegisterApiProvider).createStockUnit(body);
                co_await std::move(created);
            });
    form->edit(0)->setObjectName(QStringLiteral("newUnitName"));
    form->edit(1)->setObjectName(QStringLiteral("newUnitAbbreviation"));
    form->setStackBelowWidth(600);
    setQuickAdd(form);

    RecordCardContent content;
    content.icon = [](const QJsonObject&) { return QStringLiteral("tune"); };
    content.title = [](const QJsonObject& unit) { return readText(unit, u"name"); };
    content.subtitle = [](const QJsonObject& unit) { return readText(unit, u"abbreviation"); };
    content.actions = { RecordAction { QStringLiteral("edit"), QStringLiteral("edit"), QStringLiteral("Editar") },
        RecordAction { QStringLiteral("delete"), QStringLiteral("delete"), QStringLiteral("Excluir"), true } };
    auto* list = new DataCardList(content);
    list->setObjectName(QStringLiteral("stockUnitsList"));
    connect(list, &DataCardList::actionTriggered, this, [this](const QJsonObject& unit, const QString& key) {
        // The keys match those in content.actions. Whatever is not "edit" falls through to the
        // removal, so a further action needs its own branch before it.
        if (key == u"edit") {
            edit(unit);
            return;
        }
        confirmRemoval(
            jsonIdAsString(unit.value(u"id")).value_or(QString()), QStringLiteral("Excluir unidade"),
            readText(unit, u"name"),
            [id = jsonIdAsString(unit.value(u"id")).value_or(QString())] {
                return readProvider(stockRegisterApiProvider).deleteStockUnit(id);
            },
            QStringLiteral("Erro ao excluir unidade"));
    });
    build(form, list);
}

void StockUnitsTab::setData(const StockSettingsData& data) { setRecords(data.units); }

void StockUnitsTab::edit(const QJsonObject& unit)
{
    StockRecordEditOptions options;
    options.title = QStringLiteral("Editar unidade");
    options.name = readText(unit, u"name");
    options.blankName = QStringLiteral("Informe nome e abreviação.");
    options.abbreviation = readText(unit, u"abbreviation");
    options.failurePrefix = QStringLiteral("Erro ao salvar unidade");
    // A coroutine lambda keeps its captures in the closure, not in the coroutine's frame. Here id
    // is read before the first co_await; code placed after it could use id only while the closure
    // is still alive.
    options.save = [id = jsonIdAsString(unit.value(u"id")).value_or(QString())](QJsonObject body) -> QCoro::Task<> {
        QCoro::Task<QJsonObject> saved = readProvider(stockRegisterApiProvider).updateStockUnit(id, body);
        co_await std::move(saved);
    };
    whileAlive(this, showStockRecordEditDialog(this, std::move(options)), [this](FormDialogEnd end) {
        // Left after a lost answer the record may be changed: the list says what the service holds.
        if (end != FormDialogEnd::left)
            Q_EMIT changed();
    });
}

} // namespace oravela

#include "moc_stock_units_tab.cpp"
