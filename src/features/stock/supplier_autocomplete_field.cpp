/*
 * Combines a line edit, a completer and two buttons into a supplier name field. Loaded names are
 * kept in m_names; suggestions() filters them by the current text, or with m_showAll set, and the
 * result is copied into the model that the completer shows. The host hears of new text through the
 * line edit's textChanged signal, whether it was typed, picked or set by code. Closing the manager
 * starts another load, and a counter decides which load's answer counts.
 */
#include "features/stock/supplier_autocomplete_field.h"

#include "core/api/supplier/supplier_api.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/completion_list_placement.h"
#include "core/widgets/fields/suggestion_list_look.h"
#include "features/stock/models/supplier_display.h"
#include "features/stock/suppliers_manager.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStringListModel>
#include <QTimer>

namespace oravela {

SupplierAutocompleteField::SupplierAutocompleteField(
    const QString& initialText, Changed onChange, const QString& label, QWidget* parent)
    : QWidget(parent)
    , m_onChange(std::move(onChange))
{
    setObjectName(QStringLiteral("supplierAutocompleteField"));
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_edit = new QLineEdit(initialText, row);
    m_edit->setObjectName(QStringLiteral("supplierAutocompleteEdit"));
    m_edit->setPlaceholderText(QStringLiteral("Selecione ou digite"));
    m_model = new QStringListModel(this);
    m_completer = new QCompleter(m_model, this);
    // The model already holds the matches; the completer only shows and picks them.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    applySuggestionListLook(m_completer);
    m_edit->setCompleter(m_completer);
    CompletionListPlacement::keepInView(m_completer);
    layout->addWidget(m_edit, 1);
    auto* manage = new AppIconButton(AppIconKind::settings, QStringLiteral("Gerenciar fornecedores"), row, 20, 36);
    manage->setIconName(QStringLiteral("local_shipping"));
    connect(manage, &QAbstractButton::clicked, this, &SupplierAutocompleteField::openManager);
    layout->addWidget(manage);
    auto* all = new AppIconButton(AppIconKind::dropDown, QStringLiteral("Ver fornecedores"), row, 20, 36);
    connect(all, &QAbstractButton::clicked, this, &SupplierAutocompleteField::showAll);
    layout->addWidget(all);
    m_frame = new AppFieldFrame(label, row, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_frame);

    // textEdited fires for user input and not for setText, so a name set by code does not open the
    // popup. Typing also ends the list-everything mode.
    connect(m_edit, &QLineEdit::textEdited, this, [this] {
        m_showAll = false;
        refreshSuggestions(true);
    });
    // Also the row the arrow keys walk to is written into the field: the host holds whatever it shows.
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_onChange)
            m_onChange(text);
    });
    connect(m_completer, qOverload<const QString&>(&QCompleter::activated), this, [this](const QString& name) {
        m_showAll = false;
        put(name);
    });
    // Comes last because the answer is written to the model and filtered by the edit's text, so
    // both must exist.
    load();
}

QString SupplierAutocompleteField::text() const { return m_edit->text(); }

QStringList SupplierAutocompleteField::suggestions() const
{
    return supplierNameSuggestions(m_names, m_edit->text(), m_showAll);
}

void SupplierAutocompleteField::load()
{
    const int reading = ++m_reading;
    whileAlive(
        this, readProvider(supplierApiProvider).getSuppliers(),
        [this, reading](JsonList suppliers) {
            // If the first load is still running when the manager closes, that second load has
            // number 2 and the late answer of number 1 is dropped.
            if (reading != m_reading)
                return;
            m_names = supplierNames(suppliers);
            m_loaded = true;
            // Names arriving on their own update the list without opening it over what the user is
            // doing.
            refreshSuggestions(false);
        },
        [this, reading](std::exception_ptr) {
            if (reading != m_reading)
                return;
            // The suggestions stay as they were; the field still takes any text.
            m_loaded = true;
        });
}

void SupplierAutocompleteField::refreshSuggestions(bool popUp)
{
    m_model->setStringList(suggestions());
    // An empty popup is not opened, nor one for a field the user has already left.
    if (popUp && m_model->rowCount() > 0 && m_edit->hasFocus())
        m_completer->complete();
}

void SupplierAutocompleteField::showAll()
{
    // Stays set until the user types or picks a name, so suggestions() keeps using it in between.
    m_showAll = true;
    m_edit->setFocus(Qt::OtherFocusReason);
    m_model->setStringList(suggestions());
    if (m_model->rowCount() > 0)
        m_completer->complete();
}

void SupplierAutocompleteField::put(const QString& name)
{
    // setText emits no textChanged when the text stays the same, so the host is told directly.
    // With a different text the signal does it, and the host hears once either way.
    if (m_edit->text() == name && m_onChange)
        m_onChange(name);
    m_edit->setText(name);
    m_model->setStringList(suggestions());
}

void SupplierAutocompleteField::openManager()
{
    whileAlive(this, showSuppliersManagerDialog(this), [this](std::optional<QString> name) {
        // Reloads even when no name came back, since suppliers can be edited or removed in the
        // manager. The put below filters the old names first; the load's answer refreshes the
        // suggestions later.
        load();
        if (name && !name->isEmpty())
            put(*name);
    });
}

} // namespace oravela

#include "moc_supplier_autocomplete_field.cpp"
