/*
 * Edits one stock template: its name, its items and the categories that receive it. The
 * constructor copies items and category ids from the JSON into m_items and m_chosen; the user's
 * actions change these copies, the rows and chips are drawn from them, and save() sends them with
 * the name. The stock to pick from and the categories come from m_owner, which may still be
 * loading when the editor opens, so stockItemsArrived() runs once at the start and again on its
 * signal. Each redraw replaces widgets and therefore ends by setting the tab order again.
 */
#include "features/stock/widgets/stock_template_editor_dialog.h"

#include "core/api/stock_register/stock_register_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/empty_layout.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/notices/app_snack_bar.h"
#include "features/stock/models/stock_template_rules.h"
#include "features/stock/stock_numbers.h"
#include "features/stock/stock_picker.h"
#include "features/stock/widgets/stock_templates_dialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

// The presence of "id" decides the title here, and its value decides in save() whether an existing
// template is meant. The base class is initialised first, so the title is read before
// stockTemplate is moved away. m_items reads from m_template, which therefore has to be declared
// before it.
StockTemplateEditorDialog::StockTemplateEditorDialog(StockTemplatesDialog* owner, QJsonObject stockTemplate)
    // Sized by the program's window, as the templates dialog is, not by that smaller dialog.
    : AppFormDialog(owner->parentWidget() ? owner->parentWidget() : owner,
        stockTemplate.contains(u"id") ? QStringLiteral("Editar modelo de uso") : QStringLiteral("Novo modelo de uso"))
    , m_owner(owner)
    , m_template(std::move(stockTemplate))
    , m_items(readList(m_template, u"items"))
{
    setObjectName(QStringLiteral("stockTemplateEditor"));
    // Ids are held as strings whatever their JSON type, because the chips are matched against
    // m_chosen by string.
    for (const QJsonValue& id : readArray(m_template, u"category_ids"))
        m_chosen.append(jsonIdAsString(id).value_or(id.toVariant().toString()));
    m_error = makeWrappedLabel(QString(), this, "error");
    m_error->setTextFormat(Qt::PlainText);
    m_error->hide();
    fields()->addFullWidthField(m_error);
    m_name = new QLineEdit(m_template.value(u"name").toString());
    m_name->setObjectName(QStringLiteral("modelo-nome"));
    m_name->setPlaceholderText(QStringLiteral("Ex.: Venoso, Intramuscular"));
    fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Nome do modelo"), m_name));

    auto* heading = new QWidget;
    auto* headingRow = new QHBoxLayout(heading);
    headingRow->setContentsMargins(0, 0, 0, 0);
    headingRow->addWidget(makeWrappedLabel(QStringLiteral("Insumos"), heading, "subtitle"), 1);
    m_addItems = makeOutlinedButton(QStringLiteral("Adicionar insumos"));
    m_addItems->setObjectName(QStringLiteral("modelo-insumos"));
    m_addItems->setIcon(appIcon(AppIconKind::add, appColors().inkSoft, 18));
    // In a QDialog a push button is auto-default, so Enter in the name field could otherwise open
    // the picker.
    m_addItems->setAutoDefault(false);
    // pickItems() applies its own result, so nothing is left to do when it ends.
    connect(m_addItems, &QPushButton::clicked, this, [this] { whileAlive(this, pickItems(), [] {}); });
    headingRow->addWidget(m_addItems);
    fields()->addFullWidthField(heading);
    m_itemRows = new QWidget;
    m_itemLayout = new QVBoxLayout(m_itemRows);
    m_itemLayout->setContentsMargins(0, 0, 0, 0);
    fields()->addFullWidthField(m_itemRows);

    fields()->addFullWidthField(
        makeWrappedLabel(QStringLiteral("Usar automaticamente nas categorias"), this, "subtitle"));
    fields()->addFullWidthField(makeWrappedLabel(
        QStringLiteral("Toda atividade da categoria (e das subcategorias) recebe o modelo. Para uma atividade só, use "
                       "\"Usar modelo de uso\" na aba Composição da atividade."),
        this, "muted"));
    m_chips = new QWidget;
    new FlowLayout(m_chips, 8, 4);
    fields()->addFullWidthField(m_chips);

    QPushButton* back = makeTextButton(QStringLiteral("Voltar"));
    back->setAutoDefault(false);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    QPushButton* save = makeFilledButton(QStringLiteral("Salvar modelo"));
    save->setObjectName(QStringLiteral("modelo-salvar"));
    setActions({ back, save });
    m_actionButtons = { back, save };
    m_save = new SaveAction(this, save, QStringLiteral("Não foi possível salvar o modelo"));
    m_save->setSavingLabel(QStringLiteral("Salvando..."));
    // The rows and chips are locked through their containers, since the widgets inside are
    // replaced on each redraw and could not be listed once here.
    m_save->lockWhileSaving({ back, m_name, m_addItems, m_itemRows, m_chips });
    // The editor says why in its own error line; only a lost answer gets the notice that offers another try.
    m_save->setFailureNoticeShown(false);
    m_save->setFailureWording([](std::exception_ptr error) {
        return messageFromError(error, QStringLiteral("Não foi possível salvar o modelo."));
    });
    // Puts the reason from the failure wording into the same line that the check for an empty name
    // uses.
    connect(m_save, &SaveAction::failed, this, [this](const QString& reason) {
        m_error->setText(reason);
        m_error->show();
    });
    connect(save, &QPushButton::clicked, this, [this] {
        // A name of spaces counts as empty. Only the name is checked here: a template without
        // items or categories goes on to the save.
        if (m_name->text().trimmed().isEmpty()) {
            m_error->setText(QStringLiteral("Dê um nome ao modelo (ex.: Venoso)."));
            m_error->show();
            return;
        }
        // Removes the reason of an earlier attempt, so it does not stand there while the new one
        // runs.
        m_error->hide();
        // Inside the constructor the plain name `save` is the button; `this->` reaches the method.
        m_save->run([this] { return this->save(); });
    });
    if (m_owner)
        connect(m_owner, &StockTemplatesDialog::stockItemsLoaded, this, &StockTemplateEditorDialog::stockItemsArrived);
    // The signal alone is not enough: the owner may have finished loading before this editor was
    // connected. The direct call covers that and draws the categories for the first time.
    redrawItems();
    stockItemsArrived();
}

void StockTemplateEditorDialog::stockItemsArrived()
{
    // The picker lists the stock the templates dialog loaded: nothing to pick before it is there.
    m_addItems->setEnabled(m_owner && m_owner->stockItems().has_value());
    // An editor opened while the lists were loading gets the categories once they are there.
    redrawCategories();
}

// The index is the row's position at the last redraw. Every removal redraws the rows, which gives
// the remaining buttons their new positions.
void StockTemplateEditorDialog::removeItem(qsizetype index)
{
    QWidget* focused = QApplication::focusWidget();
    const bool keyboardInRows = m_itemRows->isAncestorOf(focused);
    // Let go before the row is hidden, or Qt hands the keyboard on to the next control on its own.
    if (keyboardInRows)
        focused->clearFocus();
    if (index >= 0 && index < m_items.size())
        m_items.removeAt(index);
    redrawItems();
    if (!keyboardInRows)
        return;
    // The row's button went with it: the keyboard goes on from the row that took its place.
    const QList<QWidget*> removes = removeButtons();
    // Of three rows, removing index 1 focuses the button now at 1, formerly at 2. Removing index 2
    // finds nothing there and falls back to the last button, at 1. When no row is left, the add
    // button takes the keyboard.
    QWidget* next = removes.isEmpty() ? m_addItems : removes.value(index, removes.constLast());
    next->setFocus(Qt::TabFocusReason);
}

void StockTemplateEditorDialog::toggleCategory(const QString& id)
{
    // removeAll() returns how many entries it removed: zero means the category was not chosen, so
    // it is added.
    if (!m_chosen.removeAll(id))
        m_chosen.append(id);
    // The chips stay as they are, so the one just pressed keeps the keyboard.
    for (AppTabChip* chip : std::as_const(m_chipButtons))
        chip->setSelected(m_chosen.contains(chip->property("categoryId").toString()));
}

QCoro::Task<> StockTemplateEditorDialog::pickItems()
{
    // The dialog may be destroyed while the picker is open; this pointer tells, after the wait,
    // whether members can still be touched.
    QPointer<StockTemplateEditorDialog> self(this);
    if (!m_owner || !m_owner->stockItems())
        co_return;
    // A copy, because the owner may go away or replace its list during the wait, and the same
    // stock is needed again to turn the picks into items.
    const JsonList stock = *m_owner->stockItems();
    // The picker starts from the current items because its answer replaces the whole list; an item
    // not handed over here would be missing from that answer unless picked again.
    StockPickerOptions options;
    for (const QJsonObject& item : m_items) {
        const QJsonValue quantity = item.value(u"quantity");
        // Quantities are passed in thousandths, so 1000 stands for one. That is also the starting
        // amount when the quantity is missing, null or unreadable.
        const qint64 thousandths
            = quantity.isUndefined() || quantity.isNull() ? 1000 : stockThousandths(quantity).value_or(1000);
        options.initial.append({ item.value(u"stock_item_id").toVariant().toString(), thousandths });
    }
    const QString title = QStringLiteral("Insumos do modelo");
    const std::optional<StockPickList> picked = co_await showStockPickerDialog(this, stock, title, options);
    // No answer from the picker leaves m_items as it was, unlike an answer with an empty list,
    // which is taken over.
    if (!self || !picked)
        co_return;
    QList<StockTemplatePick> picks;
    for (const StockPick& pick : *picked)
        picks.append({ pick.itemId, stockQuantityValue(pick.thousandths) });
    m_items = stockTemplateItemsOf(picks, stock);
    redrawItems();
}

// The flag is shared, so a caller that keeps the pointer can still read it after this dialog is
// gone.
std::shared_ptr<const bool> StockTemplateEditorDialog::answerLost() const { return m_save->answerLost(); }

// The body and id are put together before the wait, so the request does not depend on the fields
// afterwards. An error is not caught here: it leaves the coroutine for m_save, which words it and
// reports it through failed().
QCoro::Task<> StockTemplateEditorDialog::save()
{
    QPointer<StockTemplateEditorDialog> self(this);
    const QJsonObject body = stockTemplateBody(m_name->text(), m_items, m_chosen);
    const std::optional<QString> id = jsonIdAsString(m_template.value(u"id"));
    const qint64 affected = co_await readProvider(stockRegisterApiProvider).saveStockTemplate(id, body);
    // self is tested first because m_owner is a member and must not be read once the dialog is
    // destroyed. The message goes on the owner's dialog, not on this one.
    if (self && m_owner)
        AppSnackBar::show(m_owner, stockTemplateSavedText(affected));
}

void StockTemplateEditorDialog::redrawItems()
{
    emptyLayout(m_itemLayout);
    if (m_items.isEmpty())
        m_itemLayout->addWidget(makeWrappedLabel(QStringLiteral("Nenhum insumo ainda."), m_itemRows, "muted"));
    for (qsizetype index = 0; index < m_items.size(); ++index) {
        const QJsonObject& item = m_items.at(index);
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("stockTemplateItem"));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* texts = new QVBoxLayout;
        QLabel* name = makeWrappedLabel(item.value(u"name").toVariant().toString(), row);
        name->setTextFormat(Qt::PlainText);
        texts->addWidget(name);
        QLabel* quantity = makeWrappedLabel(
            stockTemplateQuantityText(item.value(u"quantity")) + u' ' + item.value(u"unit").toString(), row, "muted");
        quantity->setTextFormat(Qt::PlainText);
        texts->addWidget(quantity);
        layout->addLayout(texts, 1);
        auto* remove = new AppIconButton(AppIconKind::close, QStringLiteral("Tirar do modelo"));
        // The captured index holds until the next redraw, so any change to m_items has to be
        // followed by redrawItems().
        connect(remove, &AppIconButton::clicked, this, [this, index] { removeItem(index); });
        layout->addWidget(remove);
        m_itemLayout->addWidget(row);
    }
    // The new buttons would otherwise come last in the tab order, after the action buttons.
    orderTabStops();
}

void StockTemplateEditorDialog::redrawCategories()
{
    // Redrawing does not touch m_chosen, so choices survive the late arrival of the categories. A
    // chosen id without a chip also stays there and is sent with the save.
    QLayout* flow = m_chips->layout();
    emptyLayout(flow);
    // These pointers belong to the chips just taken out of the layout; toggleCategory() and
    // orderTabStops() must not meet them again.
    m_chipButtons.clear();
    const QList<StockTemplateCategoryChip> chips
        = stockTemplateCategoryChips(m_owner ? m_owner->procedureCategories() : JsonList());
    if (chips.isEmpty())
        flow->addWidget(makeWrappedLabel(QStringLiteral("Nenhuma categoria de serviço cadastrada."), m_chips, "muted"));
    for (const StockTemplateCategoryChip& chip : chips) {
        auto* button = new AppTabChip(chip.label, m_chosen.contains(chip.id), std::nullopt);
        button->setObjectName(QStringLiteral("stockTemplateCategory-") + chip.id);
        // toggleCategory() reads this property to find out which category each chip stands for.
        button->setProperty("categoryId", chip.id);
        const QString id = chip.id;
        connect(button, &AppTabChip::clicked, this, [this, id] { toggleCategory(id); });
        m_chipButtons.append(button);
        flow->addWidget(button);
    }
    orderTabStops();
}

QList<QWidget*> StockTemplateEditorDialog::removeButtons() const
{
    // From the layout: the rows drawn before are still children until they are deleted.
    QList<QWidget*> buttons;
    for (int index = 0; index < m_itemLayout->count(); ++index) {
        if (const QWidget* row = m_itemLayout->itemAt(index)->widget()) {
            // The "Nenhum insumo ainda." label is in this layout too, but has no such button and
            // is passed over. The result therefore has one button per item, in item order, as
            // removeItem() expects.
            if (auto* remove = row->findChild<AppIconButton*>())
                buttons.append(remove);
        }
    }
    return buttons;
}

void StockTemplateEditorDialog::orderTabStops()
{
    // Without the action buttons the chain would have no end to lead to, so a redraw before they
    // are set leaves the order alone.
    if (m_actionButtons.isEmpty())
        return;
    // The keyboard goes from the name to the add button, the remove buttons, the chips, and then
    // "Voltar" and "Salvar modelo", as they stand on screen.
    QList<QWidget*> stops { m_name, m_addItems };
    stops += removeButtons();
    for (AppTabChip* chip : std::as_const(m_chipButtons))
        stops.append(chip);
    chainTabOrder(stops + m_actionButtons);
}

} // namespace oravela

#include "moc_stock_template_editor_dialog.cpp"
