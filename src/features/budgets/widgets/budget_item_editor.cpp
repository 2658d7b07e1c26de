/*
 * Holds an item's state in three places: the draft as loaded, the chosen procedure's id and name,
 * and the text fields; draft() joins them whenever it is asked. An edit in a text field emits
 * changed() and refreshes the totals, and the quantity also drives the badge and error about
 * sessions already done. Choosing a procedure writes into the name and value fields, so it takes
 * the same path as typing. The width of the widget decides which of two total labels is shown.
 */
#include "features/budgets/widgets/budget_item_editor.h"

#include "core/theme/accent_palette.h"
#include "core/utils/app_masks.h"
#include "core/utils/money_text.h"
#include "core/utils/plural_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/select/app_select_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Stands in the select for "no procedure". It never reaches the draft, where a manual item has an
// unset procedureId.
const QString manualChoice = QStringLiteral("manual");

// The manual choice comes first, then the catalogue in its own order. A procedure whose id cannot
// be read is left out, since chooseProcedure() finds entries by that id.
QList<AppSelectOption> procedureOptions(const JsonList& procedures)
{
    QList<AppSelectOption> options { { manualChoice, QStringLiteral("Manual") } };
    for (const QJsonObject& procedure : procedures) {
        if (const auto id = jsonIdAsString(procedure.value(u"id")))
            options.append({ *id, readText(procedure, u"name"), readText(procedure, u"code") });
    }
    return options;
}

QLineEdit* lineEdit(const QString& objectName, const QString& text)
{
    auto* edit = new QLineEdit(text);
    edit->setObjectName(objectName);
    return edit;
}

} // namespace

// Fields get their initial contents before their signals are connected, so building the editor
// emits no changed() and an item that was only loaded does not look edited.
BudgetItemEditor::BudgetItemEditor(const JsonList& procedures, const BudgetItemDraft& initial, QWidget* parent)
    : QFrame(parent)
    , m_procedures(procedures)
    , m_procedureId(initial.procedureId)
    , m_procedureName(initial.procedureName)
    , m_stored(initial)
{
    setObjectName(QStringLiteral("budgetItemEditor"));
    setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(this);
    // The badge exists only for an item with sessions done; otherwise m_sessions stays null, which
    // showSessionsRule() tests. sessionsDone never changes afterwards, so the badge need not be
    // made later.
    if (initial.sessionsDone > 0) {
        m_sessions = new AppBadge(QString(), BadgeTone::success, {}, this);
        m_sessions->setObjectName(QStringLiteral("budgetItemSessions"));
        column->addWidget(m_sessions, 0, Qt::AlignLeft);
    }
    m_procedure = new AppSelectField(QStringLiteral("Procedimento (opcional)"));
    m_procedure->setObjectName(QStringLiteral("budgetItemProcedure"));
    m_procedure->setOptions(procedureOptions(procedures));
    // Set before the connection below: chooseProcedure() would otherwise replace the loaded name
    // and unit value with the catalogue's.
    m_procedure->setValue(m_procedureId.value_or(manualChoice));
    connect(m_procedure, &AppSelectField::valueChanged, this, &BudgetItemEditor::chooseProcedure);
    column->addWidget(m_procedure);
    m_name = lineEdit(QStringLiteral("budgetItemName"), initial.name);
    column->addWidget(new AppFieldFrame(QStringLiteral("Nome do item"), m_name));
    auto* line = new QHBoxLayout;
    m_quantity = lineEdit(QStringLiteral("budgetItemQuantity"), initial.quantity);
    installInputFormatter(m_quantity, AppMasks::digitsOnly());
    m_quantityFrame = new AppFieldFrame(QStringLiteral("Qtd"), m_quantity);
    line->addWidget(m_quantityFrame, 1);
    m_value = lineEdit(QStringLiteral("budgetItemValue"), {});
    m_value->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    installInputFormatter(m_value, AppMasks::currency());
    setMaskedText(m_value, initial.unitValue);
    line->addWidget(new AppFieldFrame(QStringLiteral("Valor unit. (R$)"), m_value), 2);
    // Beside the fields where there is room; on a narrow card on a line of its own (below).
    m_rowTotal = new QLabel(this);
    m_rowTotal->setObjectName(QStringLiteral("budgetItemRowTotal"));
    m_rowTotal->setTextFormat(Qt::PlainText);
    m_rowTotal->setFixedSize(110, 48);
    m_rowTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_rowTotal->setStyleSheet(QStringLiteral("font-weight: 600;"));
    line->addWidget(m_rowTotal, 0, Qt::AlignBottom);
    m_remove = new AppIconButton(AppIconKind::remove, QStringLiteral("Remover item"), this);
    m_remove->setIconName(QStringLiteral("remove_circle_outline"));
    connect(m_remove, &AppIconButton::clicked, this, &BudgetItemEditor::removeRequested);
    line->addWidget(m_remove, 0, Qt::AlignBottom);
    column->addLayout(line);
    // Where the row is narrow the item's total gets a line of its own.
    m_total = new QLabel(this);
    m_total->setTextFormat(Qt::PlainText);
    m_total->setObjectName(QStringLiteral("budgetItemTotal"));
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_total->hide();
    column->addWidget(m_total);
    // changed() is connected first, so its direct listeners run before the total labels are
    // refreshed. They should read draft(), which takes the fields' current text, and not the
    // labels.
    for (QLineEdit* edit : { m_name, m_quantity, m_value }) {
        connect(edit, &QLineEdit::textChanged, this, &BudgetItemEditor::changed);
        connect(edit, &QLineEdit::textChanged, this, &BudgetItemEditor::showTotal);
    }
    connect(m_quantity, &QLineEdit::textChanged, this, &BudgetItemEditor::showSessionsRule);
    // Nothing was connected while the fields were filled, so the badge and totals are brought up
    // to date once by hand.
    showSessionsRule();
    showTotal();
}

// Keeps the quantity from silently falling under the sessions done. With 3 done, a quantity of 2
// turns the badge to danger and puts "Mínimo 3" on the field; a quantity of 3 restores the success
// tone and clears the error. The text stays as typed: this only shows the rule.
void BudgetItemEditor::showSessionsRule()
{
    if (!m_sessions)
        return;
    const qint64 done = m_stored.sessionsDone;
    const bool below = draft().quantityValue() < done;
    m_sessions->setLabel(countedText(done, QStringLiteral("realizada"), QStringLiteral("realizadas"))
        + QStringLiteral(" — quantidade mínima %1").arg(done));
    m_sessions->setTone(below ? BadgeTone::danger : BadgeTone::success);
    m_quantityFrame->setErrorText(below ? QStringLiteral("Mínimo %1").arg(done) : QString());
}

// Starting from the stored draft carries along what has no field here, such as sessionsDone; the
// five values that can be edited are then laid over it. Quantity and value are passed on as text,
// not yet parsed.
BudgetItemDraft BudgetItemEditor::draft() const
{
    BudgetItemDraft current = m_stored;
    current.name = m_name->text();
    current.quantity = m_quantity->text();
    current.unitValue = m_value->text();
    current.procedureId = m_procedureId;
    current.procedureName = m_procedureName;
    return current;
}

void BudgetItemEditor::setRemovable(bool removable)
{
    // A button that cannot act stays in place, disabled, and says why.
    m_remove->setEnabled(removable && m_stored.sessionsDone == 0);
    // Sessions done are checked first because they forbid removal whatever `removable` says, so
    // that reason is the one shown even when the item is also the only one.
    if (m_stored.sessionsDone > 0)
        m_remove->setToolTip(QStringLiteral("Item com sessões realizadas não pode ser removido"));
    else if (!removable)
        m_remove->setToolTip(QStringLiteral("O orçamento precisa ter pelo menos um item"));
    else
        m_remove->setToolTip(QStringLiteral("Remover item"));
}

void BudgetItemEditor::setRemoveShown(bool shown) { m_remove->setVisible(shown); }

void BudgetItemEditor::setProcedures(const JsonList& procedures)
{
    m_procedures = procedures;
    // Without the blocker, a valueChanged from the refilled select would run chooseProcedure() and
    // overwrite a name or price the user has typed. m_procedureId itself is untouched, so draft()
    // keeps the procedure even if the new catalogue lacks it.
    const QSignalBlocker quiet(m_procedure);
    m_procedure->setOptions(procedureOptions(procedures));
    m_procedure->setValue(m_procedureId.value_or(manualChoice));
}

void BudgetItemEditor::setProceduresManage(const std::optional<AppSelectManage>& manage)
{
    m_procedure->setManage(manage);
}

// Both labels are written whichever one is visible, so swapping them on a resize never uncovers an
// old amount.
void BudgetItemEditor::showTotal()
{
    const QString total = formatCents(draft().totalCents());
    m_total->setText(QStringLiteral("Total do item: ") + total);
    m_rowTotal->setText(total);
}

void BudgetItemEditor::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    const bool narrow = width() < 600;
    // m_total is hidden exactly while the wide arrangement is in force, so equality means the
    // arrangement must flip. At 500 px with m_total hidden, true == true swaps the labels; at 700
    // px with it hidden, false == true does nothing. isHidden() reads the explicit flag, so this
    // also works before the window is shown.
    if (narrow == m_total->isHidden()) {
        showTotal();
        m_total->setVisible(narrow);
        m_rowTotal->setVisible(!narrow);
    }
}

// The old procedure's name is dropped first, so an id that is not in m_procedures leaves the draft
// with that id and no name, never with the previous procedure's name.
void BudgetItemEditor::chooseProcedure(const QVariant& value)
{
    const QString id = value.toString();
    m_procedureName.reset();
    // Going back to manual only unlinks the procedure: the name and value already in the fields
    // stay for the user to adapt.
    if (id == manualChoice || id.isEmpty()) {
        m_procedureId.reset();
        Q_EMIT changed();
        return;
    }
    m_procedureId = id;
    for (const QJsonObject& procedure : m_procedures) {
        if (jsonIdAsString(procedure.value(u"id")) != id)
            continue;
        m_procedureName = readText(procedure, u"name");
        // A different name emits changed() at once, through textChanged. The id and procedure name
        // are already set by then, but the price is not, so a listener may see the new name with
        // the old value for a moment.
        m_name->setText(*m_procedureName);
        const qint64 price = readInt(procedure, u"total_price_cents");
        // A price of zero or less counts as no price and leaves the value field as it is.
        if (price > 0)
            setMaskedText(m_value, formatCents(price));
    }
    // Needed even after the field updates above: when name and price are the same as before, the
    // line edits emit nothing, yet the procedure has changed.
    Q_EMIT changed();
}

// The row is returned without a parent, so the caller must place it in a layout or own it. The row
// is also the connection's context, so `add` is no longer called once the row is destroyed;
// whatever `add` captures must live as long as the row.
QWidget* makeAddBudgetItemRow(const std::function<void()>& add)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    QPushButton* button = makeTextButton(QStringLiteral("Adicionar item"), row);
    button->setObjectName(QStringLiteral("budgetAddItem"));
    // The label's colour, which the theme gives text buttons.
    button->setIcon(appIcon(AppIconKind::add, currentAccent().primary, 18));
    QObject::connect(button, &QPushButton::clicked, row, add);
    line->addWidget(button);
    line->addStretch(1);
    return row;
}

} // namespace oravela

#include "moc_budget_item_editor.cpp"
