/*
 * Builds the checkbox popup of a chip and keeps its ticks in step with the chip's set. A click,
 * Enter or Space on a row ends in toggle, which emits a signal and leaves the set alone; the ticks
 * change when setSelectedValues brings the new set. The row delegate reads that set by reference,
 * so a repaint is enough to show it. Typing runs applyQuery, which filters the model, swaps the
 * list for the empty notice and, once the panel is showing, sizes and places it again.
 */
#include "core/widgets/select/multi_chip_select_panel.h"

#include "core/theme/app_colors.h"
#include "core/utils/app_select_option_model.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/select/app_manage_entry.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace oravela {

namespace {

constexpr int kMinWidth = 220;
constexpr int kMaxWidth = 320;
constexpr int kMaxHeight = 320;
// Used both for each row's size hint and for the list height in reposition; the two must agree or
// rows are cut off.
constexpr int kRowHeight = 40;

// A checkbox, the label on one line and the option's colour dot at the end.
class CheckRowDelegate : public QStyledItemDelegate
{
public:
    // Holds a reference, not a copy: the list passed in must outlive any painting, and later
    // changes to it show at the next repaint.
    CheckRowDelegate(const QVariantList& selected, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_selected(selected)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return { option.rect.width(), kRowHeight };
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const AppColorsExt& colors = appColors();
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // The row under the mouse, or the one the keyboard is on.
        if (option.state & (QStyle::State_MouseOver | QStyle::State_HasFocus))
            painter->fillRect(option.rect, colors.sage50);
        // The same comparison as in toggle, so the tick shown and the state reported for a row
        // agree.
        const bool checked = std::any_of(m_selected.begin(), m_selected.end(),
            [&](const QVariant& value) { return sameOptionValue(value, index.data(AppSelectOptionModel::ValueRole)); });
        const QRectF box(option.rect.left() + 12, option.rect.center().y() - 8, 16, 16);
        painter->setPen(QPen(checked ? colors.sage600 : colors.inkMuted, 1.5));
        painter->setBrush(checked ? colors.sage600 : Qt::transparent);
        painter->drawRoundedRect(box, 3, 3);
        if (checked)
            painter->drawPixmap(box.toRect(), appIconPixmap(AppIconKind::check, colors.surface, 16));
        QRect text = option.rect.adjusted(40, 0, -12, 0);
        const QVariant color = index.data(AppSelectOptionModel::ColorRole);
        // The dot takes its room from the text. In a row 300 px wide starting at 0, the text's
        // right edge is 287, the dot spans 276 to 288, and the text then ends at 267, leaving 8 px
        // between them. Options without a colour keep the full width.
        if (color.isValid()) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(color.value<QColor>());
            painter->drawEllipse(QRectF(text.right() - 11, option.rect.center().y() - 6, 12, 12));
            text.setRight(text.right() - 20);
        }
        QFont font = option.font;
        font.setPixelSize(14);
        painter->setFont(font);
        painter->setPen(colors.ink);
        painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
            painter->fontMetrics().elidedText(index.data().toString(), Qt::ElideRight, text.width()));
        painter->restore();
    }

private:
    const QVariantList& m_selected;
};

} // namespace

MultiChipSelectPanel::MultiChipSelectPanel(
    QWidget* chip, const QList<AppSelectOption>& options, std::optional<AppSelectManage> manage, bool showSearch)
    : AppPopupPanel(chip)
    , m_chip(chip)
    , m_model(new AppSelectOptionModel(this))
    , m_list(new QListView(this))
    , m_empty(new QLabel(QStringLiteral("Nenhuma opção encontrada."), this))
{
    setObjectName(QStringLiteral("appMultiChipSelectPanel"));
    // Part of the filter bar's tap group: clicks here do not collapse an expanded filter bar.
    setProperty("tapRegionGroup", QStringLiteral("ovl.filter-menu"));
    // Rows show no subtitle, so the search looks at labels only; a hit on a hidden text would
    // puzzle the user.
    m_model->setOptions(options, SelectOptionFilter::Fields::LabelOnly);

    if (showSearch) {
        m_search = new QLineEdit(this);
        m_search->setObjectName(QStringLiteral("appSelectSearchBox"));
        m_search->setPlaceholderText(QStringLiteral("Buscar…"));
        m_search->addAction(appIcon(AppIconKind::search, appColors().inkMuted, 18), QLineEdit::LeadingPosition);
        auto* searchRow = new QVBoxLayout;
        searchRow->setContentsMargins(8, 8, 8, 4);
        searchRow->addWidget(m_search);
        body()->addLayout(searchRow);
        connect(m_search, &QLineEdit::textChanged, this, &MultiChipSelectPanel::applyQuery);
    }

    m_list->setObjectName(QStringLiteral("appMultiSelectList"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(new CheckRowDelegate(m_selected, m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMouseTracking(true);
    // Lets the view measure one row and reuse the size, which holds because the delegate gives
    // every row the same height.
    m_list->setUniformItemSizes(true);
    // The ticks come from m_selected, not from the view's own selection, which would be a second,
    // conflicting state.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(m_list, &QListView::clicked, this, &MultiChipSelectPanel::toggle);
    // Enter, like a click; Space too (the list's own Space would only select).
    connect(m_list, &QListView::activated, this, &MultiChipSelectPanel::toggle);
    m_list->installEventFilter(this);
    body()->addWidget(m_list, 1);

    m_empty->setProperty("textRole", QStringLiteral("caption"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setContentsMargins(16, 16, 16, 16);
    body()->addWidget(m_empty);

    if (manage) {
        body()->addWidget(new DividerLine(this));
        auto* entry = new AppManageEntry(*manage, 18, this);
        body()->addWidget(entry);
        // The menu is dismissed before the signal goes out, so its handler does not start with
        // this popup still in use.
        connect(entry, &AppManageEntry::clicked, this, [this] {
            reject();
            Q_EMIT manageRequested();
        });
    }
    // Settles which of the list and the empty notice shows before the first opening; the panel is
    // not visible yet, so nothing is placed here.
    applyQuery({});
}

void MultiChipSelectPanel::toggle(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const QVariant value = index.data(AppSelectOptionModel::ValueRole);
    // The state the row should get, not the one it has: with 3 and 5 chosen, row 5 reports false
    // and row 7 reports true.
    const bool checked = std::none_of(
        m_selected.begin(), m_selected.end(), [&](const QVariant& chosen) { return sameOptionValue(chosen, value); });
    Q_EMIT toggled(value, checked);
}

bool MultiChipSelectPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Gives the keyboard a row to start from when the list gains focus without one; an existing
    // current row is kept.
    if (watched == m_list && event->type() == QEvent::FocusIn && !m_list->currentIndex().isValid()
        && m_model->rowCount() > 0)
        m_list->setCurrentIndex(m_model->index(0));
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            // A held key toggles once; its repeats are still swallowed, so the tick does not
            // flicker and the list never handles them.
            if (!key->isAutoRepeat())
                toggle(m_list->currentIndex());
            return true;
        }
    }
    return AppPopupPanel::eventFilter(watched, event);
}

// The options take the focus on opening; the search box is a Tab away and never takes it on its own.
void MultiChipSelectPanel::showEvent(QShowEvent* event)
{
    AppPopupPanel::showEvent(event);
    // Set after the base handler so this choice of focus stands; the resulting FocusIn makes the
    // first row current in eventFilter.
    m_list->setFocus(Qt::PopupFocusReason);
}

void MultiChipSelectPanel::setSelectedValues(const QVariantList& values)
{
    m_selected = values;
    // The model has not changed, so the view would not repaint by itself.
    m_list->viewport()->update();
}

void MultiChipSelectPanel::applyQuery(const QString& text)
{
    m_model->setQuery(text);
    m_list->setVisible(m_model->rowCount() > 0);
    m_empty->setVisible(m_model->rowCount() == 0);
    if (isVisible())
        reposition();
}

void MultiChipSelectPanel::reposition()
{
    QFont font = this->font();
    font.setPixelSize(14);
    int widest = 0;
    // Measuring stops at 200 rows to bound the cost; a longer label further down is elided by the
    // delegate.
    for (int row = 0; row < m_model->rowCount() && row < 200; ++row)
        widest = std::max(widest, QFontMetrics(font).horizontalAdvance(m_model->index(row).data().toString()));
    // The 80 px cover the delegate's 40 before the text, 12 after it and 20 for the dot, with 8 to
    // spare.
    const int width = std::clamp(widest + 80, kMinWidth, kMaxWidth);
    // Everything but the list: the 12 matches the search row's 8 and 4 px margins. With a search
    // box 30 px high and 20 rows, chrome is 42 and the list gets min(800, 278) = 278, so the panel
    // is 320 high.
    const int chrome = (m_search ? m_search->sizeHint().height() + 12 : 0)
        + (m_model->rowCount() == 0 ? m_empty->sizeHint().height() : 0)
        + (findChild<AppManageEntry*>() ? findChild<AppManageEntry*>()->sizeHint().height() + 1 : 0);
    const int listHeight = std::min(int(m_model->rowCount()) * kRowHeight, kMaxHeight - chrome);
    m_list->setFixedSize(width, std::max(0, listHeight));
    const int height = chrome + std::max(0, listHeight);

    QWidget* window = m_chip->window();
    const QRect chip(m_chip->mapTo(window, QPoint(0, 0)), m_chip->size());
    const int below = window->height() - chip.bottom() - 12;
    // A chip at 700 to 731 in a window 800 high leaves 57 below, so a 320 px panel goes above, at
    // 700 - 4 - 320 = 376.
    const int top = height <= below ? chip.bottom() + 5 : std::max(8, chip.top() - 4 - height);
    // The inner max keeps the upper bound from falling below 8 in a narrow window, as std::clamp
    // requires.
    const int left = std::clamp(chip.left(), 8, std::max(8, window->width() - width - 8));
    placeSurface(QRect(window->mapToGlobal(QPoint(left, top)), QSize(width, height)));
}

void MultiChipSelectPanel::mousePressEvent(QMouseEvent* event)
{
    // A click on the chip closes the menu without the chip opening it again.
    const QRect chip(m_chip->mapToGlobal(QPoint(0, 0)), m_chip->size());
    // Qt can replay the press that closes a popup to the widget beneath it. The attribute must be
    // set before the base handler runs, and only for presses on the chip, so other widgets are
    // unaffected.
    if (!rect().contains(event->position().toPoint()) && chip.contains(event->globalPosition().toPoint()))
        setAttribute(Qt::WA_NoMouseReplay);
    AppPopupPanel::mousePressEvent(event);
}

} // namespace oravela

#include "moc_multi_chip_select_panel.cpp"
