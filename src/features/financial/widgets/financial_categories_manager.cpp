/*
 * Lists the financial categories with a filter and lets the user add, edit or delete them. load()
 * is the only source of m_categories: a change goes to the service first and the list is then read
 * again, never edited locally. redraw() builds the rows from m_categories and the filter text, or
 * shows an error state while no reading has succeeded. m_busy keeps additions and deletions from
 * overlapping. The member coroutines hold a QPointer to the widget and check it after waiting,
 * because the dialog may be closed meanwhile.
 */
#include "features/financial/widgets/financial_categories_manager.h"

#include "core/api/financial_register/financial_register_api.h"
#include "core/api/write_action.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/utils/app_select_option.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/select/app_manage_dialog.h"
#include "core/widgets/select/app_select_field.h"
#include "features/financial/widgets/financial_category_dialog.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <exception>
#include <optional>

namespace oravela {

FinancialCategoriesManager::FinancialCategoriesManager(bool canDelete, QWidget* parent)
    : QWidget(parent)
    , m_canDelete(canDelete)
    , m_filter(new QLineEdit(this))
    , m_list(new QWidget)
    , m_listColumn(new QVBoxLayout(m_list))
    // Placed below the list: made without a parent, they come after its rows in the Tab order.
    , m_newName(new QLineEdit)
    , m_newType(new AppSelectField(QStringLiteral("Tipo")))
{
    setObjectName(QStringLiteral("financialCategoriesManager"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    auto* title = new QLabel(QStringLiteral("Categorias financeiras"), this);
    title->setProperty("textRole", QStringLiteral("subtitle"));
    column->addWidget(title);
    m_filter->setObjectName(QStringLiteral("financialCategoriesFilter"));
    m_filter->setPlaceholderText(QStringLiteral("Filtrar"));
    m_filter->setClearButtonEnabled(true);
    m_filter->addAction(themedIcon(u"search", appColors().inkMuted), QLineEdit::LeadingPosition);
    // The filter works on the categories already read, so typing redraws the rows without a new
    // request.
    connect(m_filter, &QLineEdit::textChanged, this, &FinancialCategoriesManager::redraw);
    column->addWidget(m_filter);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listColumn->setContentsMargins(0, 0, 0, 0);
    // The scroll area takes ownership of m_list, which was made without a parent.
    scroll->setWidget(m_list);
    column->addWidget(scroll, 1);
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    column->addWidget(rule);
    m_newName->setObjectName(QStringLiteral("financialCategoriesNewName"));
    m_newName->setPlaceholderText(QStringLiteral("Nova categoria"));
    column->addWidget(m_newName);
    m_newType->setOptions(labeledValueOptions({ { QStringLiteral("income"), QStringLiteral("Receita") },
        { QStringLiteral("expense"), QStringLiteral("Despesa") } }));
    m_newType->setValue(QStringLiteral("expense"));
    column->addWidget(m_newType);
    QPushButton* closeButton = makeTextButton(QStringLiteral("Fechar"), this);
    connect(closeButton, &QPushButton::clicked, this, [this] {
        // The surrounding dialog is made elsewhere and found through window(). In a window that is
        // not a QDialog the button does nothing.
        if (auto* dialog = qobject_cast<QDialog*>(window()))
            dialog->reject();
    });
    QPushButton* addButton = makeFilledButton(QStringLiteral("Adicionar"), this);
    connect(addButton, &QPushButton::clicked, this, [this] { add(); });
    // Enter in the name field does the same as "Adicionar"; m_busy turns away a second trigger
    // while the first is still running.
    connect(m_newName, &QLineEdit::returnPressed, this, [this] { add(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    buttons->addWidget(addButton);
    column->addLayout(buttons);
    // The task starts at once and runs on although its handle is dropped. It comes last because it
    // ends in redraw(), which needs the filter and the list column.
    load();
}

// Uses the same test as redraw() and has to change with it. Both trim and lower-case the filter,
// so " Alu " becomes "alu" and finds "Aluguel". With nothing typed, every name matches.
QStringList FinancialCategoriesManager::shownNames() const
{
    QStringList names;
    const QString filter = m_filter->text().trimmed().toLower();
    for (const QJsonObject& category : m_categories) {
        const QString name = readText(category, u"name");
        if (name.toLower().contains(filter))
            names.append(name);
    }
    return names;
}

// A failed reading is turned into an error state or a notice here and not passed on, so add() and
// remove() can wait for it without taking it for a failure of their own request.
QCoro::Task<> FinancialCategoriesManager::load()
{
    QPointer<FinancialCategoriesManager> self(this);
    try {
        auto reading = readProvider(financialRegisterApiProvider).getFinancialCategories();
        JsonList categories = co_await std::move(reading);
        if (!self)
            co_return;
        m_categories = std::move(categories);
        m_loaded = true;
        m_loadFailure.reset();
    } catch (...) {
        const QString notice = errorNotice(QStringLiteral("Erro ao carregar categorias"), std::current_exception());
        // Before the first successful reading there is nothing to show, so the failure takes the
        // list's place. Later the known rows stay and only a notice tells of it.
        if (self && !m_loaded)
            m_loadFailure = notice;
        else if (self)
            AppNotice::error(this, notice);
    }
    if (self)
        redraw();
}

QCoro::Task<> FinancialCategoriesManager::add()
{
    const QString name = m_newName->text().trimmed();
    // A blank name, or an addition or deletion still running, ends here before anything is locked.
    if (name.isEmpty() || m_busy)
        co_return;
    QPointer<FinancialCategoriesManager> self(this);
    // begin() and failed() both get this body, so an attempt is known by its name and type
    // together.
    const QJsonObject body { { "name", name }, { "type", m_newType->value().toString() } };
    m_busy = true;
    // Cleared once stored: nothing may be typed into it meanwhile.
    m_newName->setReadOnly(true);
    std::optional<QCoro::Task<QJsonObject>> creating;
    {
        // The request is created while the guard exists, and the block ends the guard before the
        // wait: other code runs during co_await and must not find it still in place.
        const WriteActionGuard keys(m_creates.begin(body));
        creating.emplace(readProvider(financialRegisterApiProvider).createFinancialCategory(body));
    }
    // C++ does not allow co_await inside a catch block, so the exception is kept and handled
    // below, where the list can be read again.
    std::exception_ptr failure;
    try {
        co_await std::move(*creating);
        if (!self)
            co_return;
        // Emptied and unlocked before the reading, as the category is already stored. m_busy still
        // holds off the next addition until the new list has come.
        m_newName->clear();
        m_newName->setReadOnly(false);
        auto reading = load();
        co_await std::move(reading);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && self) {
        // The category may be stored though its answer was lost: the list shows it, and adding the same name
        // again sends the first key.
        m_creates.failed(body, failure);
        AppNotice::error(this, errorNotice(QStringLiteral("Erro ao criar categoria"), failure));
        // After a definite refusal the list is still right and is not read again. The name stays
        // in the field in both cases, ready for another try.
        if (isOutcomeUnknown(failure)) {
            auto reading = load();
            co_await std::move(reading);
        }
    }
    if (self) {
        // Needed after a failure, which skipped the unlocking above; after a success it changes
        // nothing.
        m_newName->setReadOnly(false);
        m_busy = false;
    }
}

// The category is taken by value: the original belongs to the lambda of its row, and a redraw can
// destroy that row while the dialog is open.
QCoro::Task<> FinancialCategoriesManager::edit(QJsonObject category)
{
    QPointer<FinancialCategoriesManager> self(this);
    FinancialCategoryTarget target { readText(category, u"type", QStringLiteral("expense")), category };
    target.withType = true;
    auto editing = showFinancialCategoryDialog(this, target);
    const FormDialogEnd end = co_await std::move(editing);
    // Any end other than left reads the list again, so the rows show what the service holds and
    // not what was typed in the dialog.
    if (end != FormDialogEnd::left && self) {
        auto reading = load();
        co_await std::move(reading);
    }
}

// Shares m_busy with add(), so neither starts while the other runs. The id is taken by value
// because the row that holds it is replaced by the redraw at the end of load().
QCoro::Task<> FinancialCategoriesManager::remove(QString id)
{
    if (m_busy)
        co_return;
    QPointer<FinancialCategoriesManager> self(this);
    m_busy = true;
    std::exception_ptr failure;
    try {
        auto deleting = readProvider(financialRegisterApiProvider).deleteFinancialCategory(id);
        co_await std::move(deleting);
        if (!self)
            co_return;
        auto reading = load();
        co_await std::move(reading);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && self) {
        AppNotice::error(this, errorNotice(QStringLiteral("Erro ao excluir categoria"), failure));
        // The category may be gone though its answer was lost: the list read again shows what the service kept.
        if (isOutcomeUnknown(failure)) {
            auto reading = load();
            co_await std::move(reading);
        }
    }
    // Reached after success and failure alike, once any new reading has ended; otherwise adding
    // and deleting would stay blocked.
    if (self)
        m_busy = false;
}

QWidget* FinancialCategoriesManager::row(const QJsonObject& category)
{
    auto* line = new QWidget;
    line->setObjectName(QStringLiteral("financialCategoriesRow"));
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 4, 0, 4);
    auto* texts = new QVBoxLayout;
    auto* name = new QLabel(readText(category, u"name"), line);
    name->setTextFormat(Qt::PlainText);
    texts->addWidget(name);
    // Only "income" reads as "Receita". A missing type reads as "Despesa", in line with the
    // default that edit() uses.
    auto* type = new QLabel(
        readText(category, u"type") == u"income" ? QStringLiteral("Receita") : QStringLiteral("Despesa"), line);
    type->setTextFormat(Qt::PlainText);
    type->setProperty("textRole", QStringLiteral("caption"));
    texts->addWidget(type);
    layout->addLayout(texts, 1);
    auto* editButton = new AppIconButton(AppIconKind::edit, QStringLiteral("Editar"), line, 18, 32);
    // The row keeps its own copy, so it does not depend on m_categories, which load() replaces as
    // a whole.
    connect(editButton, &AppIconButton::clicked, this, [this, category] { edit(category); });
    layout->addWidget(editButton);
    if (m_canDelete) {
        auto* deleteButton = new AppIconButton(AppIconKind::remove, QStringLiteral("Excluir"), line, 18, 32);
        deleteButton->setIconName(QStringLiteral("delete"));
        const QString id = jsonIdAsString(category.value(u"id")).value_or(QString());
        connect(deleteButton, &AppIconButton::clicked, this, [this, id] { remove(id); });
        layout->addWidget(deleteButton);
    }
    return line;
}

void FinancialCategoriesManager::redraw()
{
    // Later, not now: the button that asked for this redraw may still be on the stack.
    while (QLayoutItem* item = m_listColumn->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // deleteLater() waits for the event loop; until then the old rows would stay visible
            // among the new ones.
            widget->hide();
            widget->deleteLater();
        }
        // The layout item sends no signals and can go at once. The stretch of the last drawing has
        // no widget, so this is all there is to delete for it.
        delete item;
    }
    // Set only while no reading has succeeded and cleared by the first that does, so it never
    // hides categories already known.
    if (m_loadFailure) {
        // Never an empty list for categories that did not come.
        auto* failure = new ErrorState(*m_loadFailure);
        failure->setObjectName(QStringLiteral("financialCategoriesFailure"));
        connect(failure, &ErrorState::retryRequested, this, [this] { load(); });
        m_listColumn->addWidget(failure);
        // This branch returns early and therefore needs its own call: the error state is as new to
        // the Tab order as the rows are.
        keepTabStopsInPlace(m_list);
        return;
    }
    const QString filter = m_filter->text().trimmed().toLower();
    // Counts the rows that pass the filter, so the message below serves both an empty list and a
    // filter without matches.
    int shown = 0;
    for (const QJsonObject& category : std::as_const(m_categories)) {
        if (!readText(category, u"name").toLower().contains(filter))
            continue;
        m_listColumn->addWidget(row(category));
        ++shown;
    }
    if (shown == 0) {
        auto* none = new QLabel(QStringLiteral("Nenhuma categoria encontrada"));
        none->setProperty("textRole", QStringLiteral("muted"));
        m_listColumn->addWidget(none);
    }
    m_listColumn->addStretch(1);
    // Rows made now would otherwise come after "Adicionar".
    keepTabStopsInPlace(m_list);
}

// The manager is made without a parent and handed to the manage dialog, which is the window its
// "Fechar" button looks for. The wait lasts until that dialog's task ends.
QCoro::Task<> showFinancialCategoriesManager(QWidget* context, bool canDelete)
{
    auto managing = showAppManageDialog(context, new FinancialCategoriesManager(canDelete), 420, 640);
    co_await std::move(managing);
}

} // namespace oravela

#include "moc_financial_categories_manager.cpp"
