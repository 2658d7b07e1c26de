/*
 * Lists the stock categories and lets the user add, edit, hide and delete them. The constructor
 * gives the base tab a quick-add form and a card list, and setData() later fills that list from
 * the loaded settings. Card actions come back through one signal handler, which opens the edit
 * dialog or asks to confirm a removal. The requests are passed on as callables, so the shared
 * form, dialog and confirmation decide when they run.
 */
#include "features/stock/widgets/stock_categories_tab.h"

#include "core/api/stock_register/stock_register_api.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/widgets/data/data_card_list.h"
#include "features/stock/widgets/stock_quick_add_form.h"
#include "features/stock/widgets/stock_record_edit_dialog.h"

#include <QLineEdit>

namespace oravela {

namespace {

// Only a JSON true hides a category. A missing key, null, 1 or the text "true" all count as
// visible.
bool isHiddenCategory(const QJsonObject& category)
{
    return category.value(u"hidden_from_selector") == QJsonValue(true);
}

} // namespace

StockCategoriesTab::StockCategoriesTab(QWidget* parent)
    : StockSettingsListTab(QStringLiteral("Nenhuma categoria cadastrada."), parent)
{
    setObjectName(QStringLiteral("stockCategoriesTab"));
    auto* form = new StockQuickAddForm(
        { { QStringLiteral("Nova categoria"), QStringLiteral("Ex.: Medicamentos, Descartáveis, Injetáveis"),
            QStringLiteral("Informe o nome da categoria.") } },
        QStringLiteral("cadastrar uma categoria de estoque"), QStringLiteral("Erro ao criar categoria"),
        [](QStringList texts) -> QCoro::Task<> {
            // The texts arrive by value and the lambda captures nothing, so what this coroutine
            // uses lives in its own frame across the wait. value(0) gives an empty string if the
            // list has no entry, where at(0) would be out of range.
            const QJsonObject body { { "name", texts.value(0) } };
            QCoro::Task<QJsonObject> created = readProvider(stockRegisterApiProvider).createStockCategory(body);
            co_await std::move(created);
        });
    form->edit(0)->setObjectName(QStringLiteral("newCategoryName"));
    setQuickAdd(form);

    RecordCardContent content;
    content.icon = [](const QJsonObject& category) {
        return isHiddenCategory(category) ? QStringLiteral("visibility_off") : QStringLiteral("label");
    };
    content.title = [](const QJsonObject& category) { return readText(category, u"name"); };
    content.subtitle = [](const QJsonObject& category) {
        return isHiddenCategory(category) ? QStringLiteral("Escondida do seletor de atendimento/kit") : QString();
    };
    content.actions = { RecordAction { QStringLiteral("edit"), QStringLiteral("edit"), QStringLiteral("Editar") },
        RecordAction { QStringLiteral("delete"), QStringLiteral("delete"), QStringLiteral("Excluir"), true } };
    auto* list = new DataCardList(content);
    list->setObjectName(QStringLiteral("stockCategoriesList"));
    connect(list, &DataCardList::actionTriggered, this, [this](const QJsonObject& category, const QString& key) {
        // Every key other than "edit" falls through to the removal below, so a further action
        // needs its own branch before it.
        if (key == u"edit") {
            edit(category);
            return;
        }
        // The id is copied into the callable, so the request does not depend on the card's record,
        // which is only a reference here. An id that cannot be read becomes an empty string.
        confirmRemoval(
            jsonIdAsString(category.value(u"id")).value_or(QString()), QStringLiteral("Excluir categoria"),
            readText(category, u"name"),
            [id = jsonIdAsString(category.value(u"id")).value_or(QString())] {
                return readProvider(stockRegisterApiProvider).deleteStockCategory(id);
            },
            QStringLiteral("Erro ao excluir categoria"));
    });
    build(form, list);
}

void StockCategoriesTab::setData(const StockSettingsData& data) { setRecords(data.categories); }

// Opens the shared edit dialog filled from the record, with the hidden flag as its one extra
// switch.
void StockCategoriesTab::edit(const QJsonObject& category)
{
    StockRecordEditOptions options;
    options.title = QStringLiteral("Editar categoria");
    options.name = readText(category, u"name");
    options.blankName = QStringLiteral("Informe o nome da categoria.");
    options.flagKey = QStringLiteral("hidden_from_selector");
    options.flagLabel = QStringLiteral("Esconder do seletor de atendimento/kit");
    options.flagHelp = QStringLiteral(
        "Continua em Estoque normal e continua valendo para montar kit; some só de \"Adicionar material\" na "
        "execução, no agendamento e no prontuário — útil para insumo/composto que não deve receber baixa direto "
        "ali.");
    // Uses the same test as the card's icon and subtitle, so the switch starts in the state the
    // list shows.
    options.flag = isHiddenCategory(category);
    options.failurePrefix = QStringLiteral("Erro ao salvar categoria");
    // The captured id sits in the closure, not in the coroutine frame. It is read before the first
    // co_await; code that read it later would need the closure to be still alive.
    options.save = [id = jsonIdAsString(category.value(u"id")).value_or(QString())](QJsonObject body) -> QCoro::Task<> {
        QCoro::Task<QJsonObject> saved = readProvider(stockRegisterApiProvider).updateStockCategory(id, body);
        co_await std::move(saved);
    };
    whileAlive(this, showStockRecordEditDialog(this, std::move(options)), [this](FormDialogEnd end) {
        // Left after a lost answer the record may be changed: the list says what the service holds.
        if (end != FormDialogEnd::left)
            Q_EMIT changed();
    });
}

} // namespace oravela

#include "moc_stock_categories_tab.cpp"
