/*
 * Shows a searchable list of stock items that can be added to a supplier's catalogue and hands the
 * chosen one back as JSON. Both lists are passed in whole and kept by the dialog, so each edit of
 * the search text filters them again through catalogCandidates. Activating a card closes the
 * dialog with that item as compact JSON bytes, and pickSupplierCatalogItem awaits the dialog and
 * turns the bytes back into an object. Nothing is linked here: the write is left to the caller.
 */
#include "features/stock/widgets/supplier_catalog_picker_dialog.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_changes_watch.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/stock/models/supplier_details_rules.h"

#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace oravela {

SupplierCatalogPickerDialog::SupplierCatalogPickerDialog(QWidget* context, JsonList catalog, JsonList items)
    : AppDialog(dialogParentFor(context))
    , m_catalog(std::move(catalog))
    , m_items(std::move(items))
{
    setObjectName(QStringLiteral("supplierCatalogPicker"));
    resize(int(DialogMetrics::dialogWidth(context, 440)), 420);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(12);
    auto* title = new AppDialogTitle(QStringLiteral("Vincular item do estoque"), this);
    title->setCloseAction([this] { reject(); });
    column->addWidget(title);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("catalogPickerSearch"));
    m_search->setPlaceholderText(QStringLiteral("Buscar item..."));
    // The search text only narrows the list, so it must not count as an unsaved change when the
    // dialog is closed.
    ignoreForUnsavedChanges(m_search);
    m_search->addAction(themedIcon(u"search", appColors().inkMuted), QLineEdit::LeadingPosition);
    connect(m_search, &QLineEdit::textChanged, this, &SupplierCatalogPickerDialog::filter);
    column->addWidget(m_search);

    RecordCardContent content;
    content.icon = [](const QJsonObject&) { return QStringLiteral("inventory_2"); };
    content.title = [](const QJsonObject& item) { return readText(item, u"name"); };
    content.subtitle = [](const QJsonObject& item) { return readText(item, u"category"); };
    m_list = new DataCardList(content, this);
    m_list->setObjectName(QStringLiteral("catalogPickerList"));
    // The answer travels as a QVariant, so the item is serialized here and parsed again in
    // pickSupplierCatalogItem; the two must keep the same format.
    connect(m_list, &DataCardList::cardActivated, this,
        [this](const QJsonObject& item) { closeWith(QJsonDocument(item).toJson(QJsonDocument::Compact)); });
    column->addWidget(m_list, 1);
    m_none = new QLabel(QStringLiteral("Nenhum item encontrado."), this);
    m_none->setAlignment(Qt::AlignCenter);
    m_none->setProperty("textRole", QStringLiteral("muted"));
    column->addWidget(m_none, 1);

    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    column->addWidget(new DialogActions({ cancel }, this));
    // Runs once the list and the empty label both exist, since filter() uses them; it fills the
    // list before anything is typed.
    filter();
    // Focus is asked for on the next turn of the event loop, after the constructor is done. With
    // m_search as the context object, the call is dropped if the field is gone by then.
    QTimer::singleShot(0, m_search, [search = m_search] { search->setFocus(Qt::OtherFocusReason); });
}

// Builds the list anew from the full m_items each time, so deleting search text brings items back.
// The list and the label share the same space, and exactly one of them is left visible.
void SupplierCatalogPickerDialog::filter()
{
    const JsonList shown = catalogCandidates(m_items, m_catalog, m_search->text());
    m_list->setRecords(shown);
    m_list->setVisible(!shown.isEmpty());
    m_none->setVisible(shown.isEmpty());
}

QCoro::Task<std::optional<QJsonObject>> pickSupplierCatalogItem(QWidget* context, JsonList catalog, JsonList items)
{
    const std::optional<QVariant> answer
        = co_await runAppDialog(new SupplierCatalogPickerDialog(context, std::move(catalog), std::move(items)),
            SupplierCatalogPickerDialog::dialogKey);
    if (!answer)
        co_return std::nullopt;
    const QJsonDocument item = QJsonDocument::fromJson(answer->toByteArray());
    // Bytes that do not parse give a null document, which ends here as no choice, just like
    // closing the picker.
    if (!item.isObject())
        co_return std::nullopt;
    co_return item.object();
}

} // namespace oravela

#include "moc_supplier_catalog_picker_dialog.cpp"
