/*
 * Shows the user's shortcuts as chips on a dashboard card and lets a dialog tick and order them.
 * The quick access notifier holds the chosen keys: rebuild reads them, skips those that are
 * unknown or not available to the user, and makes the chips anew. They go into a wrapping flow on
 * a wide card or a scrolling strip on a narrow one. openEditor passes the dialog's answer to the
 * notifier's save and does not touch the chips itself; the card is redrawn when the notifier
 * signals a change or the width crosses wrapWidth.
 */
#include "features/dashboard/widgets/quick_access_section.h"

#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_action_chip.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/data/reorder_handle_list.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"
#include "features/dashboard/models/quick_access_catalog.h"
#include "features/dashboard/services/quick_access_notifier.h"
#include "features/dashboard/widgets/dashboard_card_parts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Keeps the catalog's order and leaves out what this user may not open.
QList<QuickAccessItem> quickAccessOffered(const std::optional<QJsonObject>& user)
{
    QList<QuickAccessItem> offered;
    for (const QuickAccessItem& item : quickAccessCatalog()) {
        if (quickAccessAvailable(item, user))
            offered << item;
    }
    return offered;
}

// A row of the editor: the box and label, clear of the handle the list draws at its end.
class QuickAccessRowDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The option is const, so a copy is narrowed; the base class then lays out box, icon and
        // label within the shorter rectangle and long labels end before the handle.
        QStyleOptionViewItem text = option;
        text.rect.setRight(option.rect.right() - ReorderHandleList::handleWidth);
        QStyledItemDelegate::paint(painter, text, index);
    }
};

// The editor: a list whose rows are ticked and put in order by their handles or Alt+Up and Alt+Down.
class QuickAccessEditorDialog final : public AppFormDialog
{
public:
    QuickAccessEditorDialog(QWidget* context, const QStringList& order, const QStringList& checked)
        : AppFormDialog(context, QStringLiteral("Editar acesso rápido"),
            Sizing { .baseWidth = 420, .cap = 480, .requestedWidth = 420 })
    {
        setObjectName(QStringLiteral("quickAccessEditor"));
        fields()->addFullWidthField(
            dashboardMuted(QStringLiteral("Escolha os atalhos e arraste para ordenar."), fields()));
        m_list = new ReorderHandleList(fields());
        m_list->setObjectName(QStringLiteral("quickAccessList"));
        // A view does not take ownership of its delegate, so the list is also made its parent.
        m_list->setItemDelegate(new QuickAccessRowDelegate(m_list));
        // The row is taken out before it is inserted, so `to` counts positions in the list without
        // it: with A, B, C, a move from 0 to 2 leaves B, C and then gives B, C, A. The same item
        // object is put back, so its key and tick travel with it.
        connect(m_list, &ReorderHandleList::moveAsked, this, [this](int from, int to) {
            m_list->insertItem(to, m_list->takeItem(from));
            m_list->setCurrentRow(to);
        });
        for (const QString& key : order) {
            // A key the catalog does not know gets no row, and so can't be among the chosen keys
            // either.
            const std::optional<QuickAccessItem> item = quickAccessItem(key);
            if (!item)
                continue;
            // Passing the list to the constructor appends the row and hands over its ownership.
            auto* row = new QListWidgetItem(themedIcon(item->iconName, appColors().sage700), item->label, m_list);
            // The key travels with the row because chosen() must return keys, while the label is
            // only for display.
            row->setData(Qt::UserRole, key);
            row->setFlags(row->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
            row->setCheckState(checked.contains(key) ? Qt::Checked : Qt::Unchecked);
        }
        // Allows 34 pixels a key plus 8, up to 420: 5 keys ask for 178, 12 for 416, and 13 would
        // need 450 and are held at 420.
        m_list->setMinimumHeight(std::min(420, int(order.size()) * 34 + 8));
        fields()->addFullWidthField(m_list);
        QPushButton* cancel = makeOutlinedButton(QStringLiteral("Cancelar"));
        QPushButton* save = makeFilledButton(QStringLiteral("Salvar"));
        connect(cancel, &QPushButton::clicked, this, [this] { forceReject(); });
        // The ticks and order are read at the moment of the click, so rows moved or ticked until
        // then count.
        connect(save, &QPushButton::clicked, this, [this] { closeWith(chosen()); });
        setActions({ cancel, save });
    }

    // Walks the rows from top to bottom, so the order on screen becomes the order of the
    // shortcuts.
    QStringList chosen() const
    {
        QStringList keys;
        for (int i = 0; i < m_list->count(); ++i) {
            if (m_list->item(i)->checkState() == Qt::Checked)
                keys << m_list->item(i)->data(Qt::UserRole).toString();
        }
        return keys;
    }

private:
    ReorderHandleList* m_list = nullptr;
};

} // namespace

// Saving with nothing ticked answers an empty list, which is a real choice and differs from
// nullopt, the answer when the dialog ends without one.
QCoro::Task<std::optional<QStringList>> showQuickAccessEditor(QWidget* context, QStringList order, QStringList checked)
{
    auto task = runAppDialog(new QuickAccessEditorDialog(context, order, checked), QStringLiteral("quickAccessEditor"));
    const std::optional<QVariant> answer = co_await std::move(task);
    if (!answer)
        co_return std::nullopt;
    co_return answer->toStringList();
}

QuickAccessSection::QuickAccessSection(
    std::optional<QJsonObject> user, std::function<void(const QString&)> navigate, QWidget* parent)
    : AppSurfaceCard(parent)
    , m_user(std::move(user))
    , m_navigate(std::move(navigate))
{
    setObjectName(QStringLiteral("quickAccessSection"));
    const DashboardCardFrame frame = fillDashboardCard(this);
    QWidget* content = frame.content;
    QVBoxLayout* layout = frame.column;
    auto* header = new QHBoxLayout;
    header->addWidget(dashboardTitle(QString::fromUtf8("Acesso rápido"), content), 1);
    auto* edit
        = new AppCreateButton(QStringLiteral("Editar"), AppIconKind::tune, AppCreateButtonStyle::tonal, true, content);
    edit->setObjectName(QStringLiteral("quickAccessEdit"));
    connect(edit, &QAbstractButton::clicked, this, [this] { openEditor(); });
    header->addWidget(edit);
    layout->addLayout(header);
    // A row of the card's column rather than a widget of its own: one widget fewer to style and show.
    m_shortcuts = new FlowLayout(nullptr, 8, 8);
    m_shortcuts->setContentsMargins(0, 0, 0, 0);
    // The flow must join the card's column before rebuild runs, since rebuild asks it for its
    // parent widget.
    layout->addLayout(m_shortcuts);
    // A narrow card keeps its shortcuts on one line that scrolls sideways.
    m_strip = new QScrollArea(content);
    m_strip->setObjectName(QStringLiteral("quickAccessStrip"));
    m_strip->setFrameShape(QFrame::NoFrame);
    m_strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the inner widget follow the width of the strip, and scroll sideways once its chips need
    // more than that.
    m_strip->setWidgetResizable(true);
    auto* strip = new QWidget(m_strip);
    m_stripRow = new QHBoxLayout(strip);
    m_stripRow->setContentsMargins(0, 0, 0, 0);
    m_stripRow->setSpacing(8);
    m_strip->setWidget(strip);
    m_strip->hide();
    layout->addWidget(m_strip);
    finishDashboardCard(frame);
    connect(&readProvider(quickAccessProvider), &Notifier::changed, this, &QuickAccessSection::rebuild);
    // Comes last because it fills the flow and the strip made above.
    rebuild();
}

void QuickAccessSection::resizeEvent(QResizeEvent* event)
{
    AppSurfaceCard::resizeEvent(event);
    // A width of 599 is narrow and 600 is not. Only a change of side rebuilds, because a rebuild
    // deletes and recreates the chips and would be wasted on every resize step.
    const bool narrow = event->size().width() < wrapWidth;
    if (narrow == m_narrow)
        return;
    m_narrow = narrow;
    rebuild();
}

void QuickAccessSection::rebuild()
{
    QLayout* flow = m_shortcuts;
    QWidget* content = flow->parentWidget();
    // Both layouts are emptied, as the old chips sit in the other one when the width has just
    // crossed the limit. takeAt only detaches an item, so widget and item are deleted by hand; the
    // stretch has no widget, and deleting null does nothing.
    for (QLayout* shortcuts : { flow, static_cast<QLayout*>(m_stripRow) }) {
        while (QLayoutItem* item = shortcuts->takeAt(0)) {
            delete item->widget();
            delete item;
        }
    }
    QList<AppActionChip*> chips;
    for (const QString& key : readProvider(quickAccessProvider).items()) {
        const std::optional<QuickAccessItem> item = quickAccessItem(key);
        if (!item || !quickAccessAvailable(*item, m_user))
            continue;
        // The parent has to be the widget whose layout will hold the chip: the strip's inner
        // widget when narrow, the card's content otherwise.
        auto* chip = new AppActionChip(
            item->label, AppIconKind::openInNew, appColors().sage700, m_narrow ? m_strip->widget() : content);
        chip->setObjectName(QStringLiteral("quickAccess_") + item->key);
        chip->setIconName(item->iconName);
        chip->setIconPixels(18);
        // The route is copied into the handler because `item` ends with this turn of the loop.
        connect(chip, &QAbstractButton::clicked, this, [this, route = item->route] {
            if (m_navigate)
                m_navigate(route);
        });
        chips << chip;
    }
    // Without chips the strip stays hidden even on a narrow card, and the button for adding
    // shortcuts goes into the flow.
    m_strip->setVisible(m_narrow && !chips.isEmpty());
    if (m_narrow && !chips.isEmpty()) {
        for (AppActionChip* chip : chips)
            m_stripRow->addWidget(chip);
        // Takes up the spare width, so a few chips stay together at the start of the line.
        m_stripRow->addStretch(1);
        // Follows the height the chips ask for, but never below 40: a hint of 32 gives 40 and one
        // of 52 gives 52.
        m_strip->setFixedHeight(std::max(40, m_strip->widget()->sizeHint().height()));
        return;
    }
    for (AppActionChip* chip : chips)
        flow->addWidget(chip);
    if (chips.isEmpty()) {
        QPushButton* add = makeOutlinedButton(QStringLiteral("Adicionar atalhos"), content);
        add->setObjectName(QStringLiteral("quickAccessAdd"));
        add->setIcon(themedIcon(u"add", appColors().sage700));
        connect(add, &QPushButton::clicked, this, [this] { openEditor(); });
        flow->addWidget(add);
    }
}

QCoro::Task<> QuickAccessSection::openEditor()
{
    // The card may be deleted while the editor is open or the save is running, so this pointer is
    // tested after each wait before `this` is used.
    QPointer<QuickAccessSection> self(this);
    QuickAccessNotifier& notifier = readProvider(quickAccessProvider);
    const QList<QuickAccessItem> offered = quickAccessOffered(m_user);
    QStringList checked;
    // Ticks only saved keys that are still offered; the others in the editor start unticked.
    for (const QString& key : notifier.items()) {
        for (const QuickAccessItem& item : offered) {
            if (item.key == key)
                checked << key;
        }
    }
    auto editor = showQuickAccessEditor(this, quickAccessEditorOrder(notifier.items(), offered), checked);
    const std::optional<QStringList> chosen = co_await std::move(editor);
    // Without an answer nothing is saved, while an empty list goes on and clears the shortcuts.
    if (!chosen || !self)
        co_return;
    auto save = notifier.save(*chosen);
    const QuickAccessSaved saved = co_await std::move(save);
    // If the card is gone by now the save has still been asked for, but its failure has nowhere to
    // be shown.
    if (saved.error && self)
        AppNotice::show(this,
            refusedOrUnconfirmed(
                saved.error, QString::fromUtf8("Não foi possível salvar os atalhos. Tente novamente.")));
}

} // namespace oravela

#include "moc_quick_access_section.cpp"
