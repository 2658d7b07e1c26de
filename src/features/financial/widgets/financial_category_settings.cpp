/*
 * Shows the categories of one type as a list of two levels, with buttons to add, edit, delete and
 * reorder them. setData() keeps the matching categories and rebuild() draws them; no action
 * changes that copy itself. Instead a change is written through the dialog or the API, and
 * reloadRequested asks the owner to read the categories again and call setData(). The expanded
 * rows and the flags for a running reorder or seeding live outside the rows, so they survive each
 * rebuild.
 */
#include "features/financial/widgets/financial_category_settings.h"

#include "core/api/financial_register/financial_register_api.h"
#include "core/api/write_action.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/confirmed_write.h"
#include "core/widgets/notices/app_notice.h"
#include "features/financial/models/financial_settings_rules.h"
#include "features/financial/widgets/financial_category_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

// Gives the id in the same text form that rebuild() uses for parent_id, so that a parent finds its
// group of children.
QString categorySettingsId(const QJsonObject& category)
{
    return jsonIdAsString(category.value(u"id")).value_or(QString());
}

// Swaps the places of two siblings: `first` takes `firstOrder`, then `second` takes `secondOrder` (the
// first's old place). Half a swap would leave two siblings on one place, so when the second write fails the
// first is put back before the failure is passed on.
QCoro::Task<void> categorySettingsSwap(QString firstId, int firstOrder, QString secondId, int secondOrder)
{
    const auto& registers = readProvider(financialRegisterApiProvider);
    QJsonObject moved;
    moved.insert(QStringLiteral("display_order"), firstOrder);
    co_await registers.updateFinancialCategory(firstId, moved);
    QJsonObject swapped;
    swapped.insert(QStringLiteral("display_order"), secondOrder);
    // A coroutine cannot co_await inside a catch block, so the failure is kept here and the write
    // that undoes the move runs after it.
    std::exception_ptr failure;
    try {
        co_await registers.updateFinancialCategory(secondId, swapped);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    try {
        // `swapped` holds the first sibling's old place, so the same body puts it back. In the
        // example above, B returns to 1. A failure here is dropped, so that the caller gets the
        // one that stopped the swap.
        co_await registers.updateFinancialCategory(firstId, swapped);
    } catch (...) {
        // The reload that follows shows whatever the service kept.
    }
    std::rethrow_exception(failure);
}

} // namespace

FinancialCategorySettings::FinancialCategorySettings(QString type, QWidget* parent)
    : QWidget(parent)
    , m_type(std::move(type))
    , m_rows(new QVBoxLayout)
{
    // Reads m_type, not `type`, which has been moved from by now.
    setObjectName(QStringLiteral("categorySettings_") + m_type);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    auto* header = new QHBoxLayout;
    auto* title = new QLabel(
        m_type == u"income" ? QStringLiteral("Categorias de receita") : QStringLiteral("Categorias de despesa"));
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 600"));
    header->addWidget(title, 1);
    QPushButton* create = makeFilledButton(QStringLiteral("Nova categoria"));
    connect(create, &QPushButton::clicked, this, [this] { addCategory(std::nullopt); });
    header->addWidget(create);
    layout->addLayout(header);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(4);
    layout->addLayout(m_rows);
    layout->addStretch(1);
}

// The whole list is replaced, while m_expanded is kept: a reload leaves open the rows that were
// open. Categories of the other type are dropped here, so the later steps need not check the type.
void FinancialCategorySettings::setData(const JsonList& categories, bool canDelete)
{
    m_categories.clear();
    for (const QJsonObject& category : categories) {
        if (category.value(u"type").toString() == m_type)
            m_categories.append(category);
    }
    m_canDelete = canDelete;
    rebuild();
}

// Draws everything again from m_categories and the flags. It often runs from a click on a button
// inside the rows being removed, hence deleteLater(): deleting that button at once would destroy
// it during its own signal.
void FinancialCategorySettings::rebuild()
{
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        // takeAt() hands over the layout item, and deleting it does not delete its widget; each
        // has to be released separately.
        delete item;
    }
    JsonList top;
    QHash<QString, JsonList> children;
    for (const QJsonObject& category : m_categories) {
        // A category without a parent id is top-level; the others are grouped under their parent's
        // id. Only the groups of top-level rows are drawn, so the list has two levels.
        const std::optional<QString> parent = jsonIdAsString(category.value(u"parent_id"));
        if (parent)
            children[*parent].append(category);
        else
            top.append(category);
    }
    // The stable sort keeps categories of equal rank in the order they arrived, so they do not
    // change places from one rebuild to the next.
    std::stable_sort(top.begin(), top.end(), financialCategoryBefore);
    if (top.isEmpty()) {
        auto* hint = new QLabel(QStringLiteral("Nenhuma categoria criada."));
        hint->setContentsMargins(0, 24, 0, 24);
        hint->setStyleSheet(QStringLiteral("color: %1").arg(appColors().inkMuted.name()));
        m_rows->addWidget(hint);
        // Qt shows a widget added to the layout of a visible parent only in a later, queued call;
        // show() makes it appear at once.
        hint->show();
        if (m_type == u"expense") {
            QPushButton* seed = makeFilledButton(QStringLiteral("Criar categorias padrão"));
            seed->setEnabled(!m_seeding);
            connect(seed, &QPushButton::clicked, this, &FinancialCategorySettings::seedDefaults);
            m_rows->addWidget(seed, 0, Qt::AlignLeft);
            seed->show();
        }
        return;
    }
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < top.size(); ++i) {
        const QString id = categorySettingsId(top[i]);
        // value() returns a copy, empty for a category with no children, and adds no entry to the
        // hash.
        JsonList group = children.value(id);
        std::stable_sort(group.begin(), group.end(), financialCategoryBefore);
        column->addWidget(buildRow(top[i], i, top, static_cast<int>(group.size()), false));
        // A closed row still passes its group's size to buildRow(), which needs it for the badge
        // and the expand button.
        if (!m_expanded.contains(id))
            continue;
        for (int j = 0; j < group.size(); ++j)
            column->addWidget(buildRow(group[j], j, group, 0, true));
    }
    auto* card = new AppSurfaceCard;
    card->setContent(list);
    m_rows->addWidget(card);
    card->show();
}

// `index` is the row's place in `siblings`, which must be in the order drawn, because the arrows
// swap neighbours of that list. Of three siblings, index 0 has no way up and index 2 no way down.
// `childCount` is 0 for a subcategory, which gets neither badge nor expand button.
QWidget* FinancialCategorySettings::buildRow(
    const QJsonObject& category, int index, const JsonList& siblings, int childCount, bool child)
{
    const QString id = categorySettingsId(category);
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("categoryRow_") + id);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(child ? 32 : 0, 2, 0, 2);
    auto* up = new AppIconButton(AppIconKind::arrowUp, QStringLiteral("Mover para cima"), row, 16, 28);
    up->setObjectName(QStringLiteral("categoryUp"));
    up->setEnabled(index > 0 && !m_reordering);
    // The handler keeps its own copy of the siblings: the reference points to a list local to
    // rebuild(), gone by the time of a click.
    connect(up, &QAbstractButton::clicked, this, [this, siblings, index] { reorder(siblings, index, -1); });
    auto* down = new AppIconButton(AppIconKind::arrowDown, QStringLiteral("Mover para baixo"), row, 16, 28);
    down->setObjectName(QStringLiteral("categoryDown"));
    down->setEnabled(index < siblings.size() - 1 && !m_reordering);
    connect(down, &QAbstractButton::clicked, this, [this, siblings, index] { reorder(siblings, index, 1); });
    layout->addWidget(up);
    layout->addWidget(down);
    if (child) {
        layout->addSpacing(16);
    } else {
        // A 40 px slot on every top-level row, holding the expand button where there are subcategories: the dots
        // stand in one column.
        auto* slot = new QWidget(row);
        slot->setFixedWidth(40);
        auto* slotLayout = new QHBoxLayout(slot);
        slotLayout->setContentsMargins(0, 0, 0, 0);
        if (childCount > 0)
            slotLayout->addWidget(buildExpandButton(id, row), 0, Qt::AlignLeft);
        layout->addWidget(slot);
    }
    auto* dot = new QLabel;
    dot->setFixedSize(14, 14);
    const QColor color = financialCategoryColor(category.value(u"color")).value_or(appColors().inkMuted);
    dot->setObjectName(QStringLiteral("categoryColor"));
    dot->setProperty("color", color);
    // Written out by channel because QColor::name() leaves out the alpha by default.
    dot->setStyleSheet(QStringLiteral("background: rgba(%1, %2, %3, %4); border-radius: 7px")
                           .arg(color.red())
                           .arg(color.green())
                           .arg(color.blue())
                           .arg(color.alpha()));
    layout->addWidget(dot);
    auto* name = new QLabel(category.value(u"name").toString());
    // Without this, a name containing markup would be drawn as rich text.
    name->setTextFormat(Qt::PlainText);
    layout->addWidget(name, 1);
    if (childCount > 0)
        layout->addWidget(new AppBadge(QStringLiteral("%1 sub").arg(childCount), BadgeTone::neutral));
    if (!child) {
        auto* addSub = new AppIconButton(AppIconKind::add, QStringLiteral("Adicionar subcategoria"), row, 18, 32);
        addSub->setObjectName(QStringLiteral("categoryAddSub"));
        connect(addSub, &QAbstractButton::clicked, this, [this, id] { addCategory(id); });
        layout->addWidget(addSub);
    }
    auto* menu = new AppIconButton(AppIconKind::dropDown, QStringLiteral("Mais ações"), row, 18, 32);
    menu->setIconName(QStringLiteral("more_vert"));
    menu->setObjectName(QStringLiteral("categoryMenu"));
    connect(
        menu, &QAbstractButton::clicked, this, [this, menu, category, child] { popRowMenu(menu, category, child); });
    layout->addWidget(menu);
    return row;
}

QWidget* FinancialCategorySettings::buildExpandButton(const QString& id, QWidget* row)
{
    auto* expand = new AppIconButton(m_expanded.contains(id) ? AppIconKind::expandLess : AppIconKind::expandMore,
        QStringLiteral("Expandir ou recolher"), row, 18, 32);
    expand->setObjectName(QStringLiteral("categoryExpand"));
    connect(expand, &QAbstractButton::clicked, this, [this, id] {
        // remove() returns true when the row was open, which closes it; otherwise the id is
        // inserted and the row opens.
        if (!m_expanded.remove(id))
            m_expanded.insert(id);
        rebuild();
    });
    return expand;
}

void FinancialCategorySettings::popRowMenu(QWidget* opener, const QJsonObject& category, bool child)
{
    // The menu belongs to this widget, not to the row, so a rebuild that removes the row does not
    // take an open menu with it. popup() returns at once, so closing is what deletes the menu.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QString id = categorySettingsId(category);
    if (!child)
        connect(menu->addAction(QStringLiteral("Adicionar subcategoria")), &QAction::triggered, this,
            [this, id] { addCategory(id); });
    connect(menu->addAction(QStringLiteral("Editar")), &QAction::triggered, this,
        [this, category] { editCategory(category); });
    if (m_canDelete)
        connect(menu->addAction(QStringLiteral("Excluir")), &QAction::triggered, this,
            [this, category] { deleteCategory(category); });
    menu->popup(opener->mapToGlobal(QPoint(0, opener->height())));
}

void FinancialCategorySettings::addCategory(const std::optional<QString>& parentId)
{
    // The order is worked out among the categories under the same parent, or among the top-level
    // ones when there is none.
    FinancialCategoryTarget target { m_type, std::nullopt, parentId,
        nextFinancialCategoryOrder(m_categories, m_type, parentId) };
    whileAlive(this, showFinancialCategoryDialog(this, target), [this, parentId](FormDialogEnd end) {
        // Opens the parent so that the new subcategory is visible after the reload. The id is
        // stored before afterDialog() asks for that reload.
        if (end == FormDialogEnd::saved && parentId)
            m_expanded.insert(*parentId);
        afterDialog(end);
    });
}

void FinancialCategorySettings::editCategory(const QJsonObject& category)
{
    // The remaining fields of the target keep their defaults, so the dialog offers the colour and
    // not the type.
    whileAlive(
        this, showFinancialCategoryDialog(this, { m_type, category }), [this](FormDialogEnd end) { afterDialog(end); });
}

void FinancialCategorySettings::afterDialog(FormDialogEnd end)
{
    // Three ends are told apart: left changes nothing, saved gives a notice and a reload, and any
    // other end reloads without a notice.
    if (end == FormDialogEnd::left)
        return;
    if (end == FormDialogEnd::saved)
        AppNotice::info(this, QStringLiteral("Categoria salva."));
    emit reloadRequested();
}

void FinancialCategorySettings::deleteCategory(const QJsonObject& category)
{
    ConfirmOptions options { QStringLiteral("Excluir categoria"),
        QStringLiteral("Remover \"%1\"?").arg(category.value(u"name").toString()), QStringLiteral("Excluir") };
    options.destructive = true;
    // The write captures the id by value, so it does not depend on the row, which a reload may
    // remove meanwhile.
    const QString id = categorySettingsId(category);
    confirmThenWriteOnce(this, m_deleting, id,
        { options, [id] { return readProvider(financialRegisterApiProvider).deleteFinancialCategory(id); },
            [this] { emit reloadRequested(); },
            [this](std::exception_ptr error) {
                AppNotice::error(this, errorNotice(QStringLiteral("Erro ao excluir"), error));
            },
            [this] { emit reloadRequested(); } });
}

void FinancialCategorySettings::seedDefaults()
{
    // A second seeding would add every default category again.
    if (m_seeding)
        return;
    // Set before rebuild(), which draws the button disabled while the flag is on.
    m_seeding = true;
    rebuild();
    // A press after a lost answer resends its key: the service makes the defaults once.
    QCoro::Task<QJsonObject> seeding = [this] {
        const WriteActionGuard keys(m_seedWrites.begin(m_type));
        return readProvider(financialRegisterApiProvider).seedDefaultFinancialCategories();
    }();
    whileAlive(
        this, std::move(seeding),
        [this](const QJsonObject&) {
            // The button stays off until the reload draws the categories made.
            m_seeding = false;
            AppNotice::info(this, QStringLiteral("Categorias padrão criadas."));
            emit reloadRequested();
        },
        [this](std::exception_ptr error) {
            m_seeding = false;
            // Records the failure under the same m_type key that begin() used, before the rebuild
            // offers the button again.
            m_seedWrites.failed(m_type, error);
            rebuild();
            AppNotice::error(this, errorNotice(QStringLiteral("Erro ao criar categorias"), error));
            // The defaults may have been made though the answer was lost: the list read again shows them.
            if (isOutcomeUnknown(error))
                emit reloadRequested();
        });
}

// `siblings` is a copy, so the rebuild below cannot change it. `step` is -1 for up and 1 for down;
// a target outside the list, or a swap still running, ends the call with nothing written.
void FinancialCategorySettings::reorder(JsonList siblings, int index, int step)
{
    const int target = index + step;
    if (m_reordering || target < 0 || target >= siblings.size())
        return;
    // A sibling with no display_order counts as standing at its position in the list: the third
    // one, at index 2, has order 2.
    const auto orderAt = [&siblings](int at) {
        return siblings[at].contains(u"display_order") ? financialCategoryOrder(siblings[at]) : at;
    };
    // Set before rebuild(), so that the arrows of every row are off until the swap ends. A second
    // swap started meanwhile would work from orders that are about to change.
    m_reordering = true;
    rebuild();
    whileAlive(
        this,
        categorySettingsSwap(
            categorySettingsId(siblings[index]), orderAt(target), categorySettingsId(siblings[target]), orderAt(index)),
        [this] {
            // No rebuild here: the arrows stay off until the reload brings the new orders through
            // setData().
            m_reordering = false;
            emit reloadRequested();
        },
        [this](std::exception_ptr error) {
            m_reordering = false;
            AppNotice::error(this, errorNotice(QStringLiteral("Erro ao reordenar"), error));
            // Whatever the service now holds is what the page shows.
            emit reloadRequested();
        });
}

} // namespace oravela

#include "moc_financial_category_settings.cpp"
