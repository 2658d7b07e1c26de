/*
 * Draws a filter chip with a popup of tick boxes, one for each tag option. A tick or "Limpar" goes
 * through change(), which stores the set, refreshes chip and menu, and then emits
 * selectionChanged(); setSelected() called from outside does the same without the signal. The menu
 * is built on opening and deletes itself on closing, so a null m_menu means closed, and m_boxes
 * and m_clearPart may only be used while it is set.
 */
#include "features/stock/widgets/stock_tag_filter_button.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/select/app_popup_panel.h"
#include "features/stock/stock_status_badge.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

constexpr int kMenuWidth = 240;

// A menu row whose whole surface ticks its box, badge included.
class TagRow : public QWidget
{
public:
    TagRow(QCheckBox* box, QWidget* parent)
        : QWidget(parent)
        , m_box(box)
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // A release outside the row cancels the press. click() is used rather than setChecked()
        // because only click() emits the clicked signal that updates the selection.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_box->click();
    }

private:
    QCheckBox* m_box;
};

} // namespace

StockTagFilterButton::StockTagFilterButton(const QString& label, QWidget* parent)
    : AppChipShell(AppCreateButtonStyle::tonal, parent)
    , m_label(label)
{
    setLeadingIcon(AppIconKind::tune, 18);
    setTrailingIcon(AppIconKind::dropDown, 18);
    connect(this, &AppChipShell::clicked, this, &StockTagFilterButton::toggleMenu);
    refresh();
}

void StockTagFilterButton::setOptions(QList<StockTagOption> options)
{
    // Equal options leave an open menu untouched, so its boxes are not rebuilt under the user's
    // pointer or keyboard.
    if (options == m_options)
        return;
    m_options = std::move(options);
    // An open menu takes the new options in place: the clinic's thresholds may come in while it is open.
    if (m_menu && m_options.isEmpty())
        m_menu->reject();
    else if (m_menu)
        fillMenu();
    // Comes after fillMenu(), which makes unticked boxes: the refresh ticks them from m_selected.
    refresh();
}

void StockTagFilterButton::setSelected(std::set<QString> keys)
{
    // Keys are not compared with m_options: one without an option has no box but still counts in
    // the chip's brackets.
    m_selected = std::move(keys);
    refresh();
}

QString StockTagFilterButton::chipText() const
{
    return m_selected.empty() ? m_label : m_label + QStringLiteral(" (%1)").arg(m_selected.size());
}

void StockTagFilterButton::refresh()
{
    setText(chipText());
    setEnabled(!m_options.isEmpty());
    syncMenu();
    updateGeometry();
}

void StockTagFilterButton::toggleMenu()
{
    // Closing is tried before the enabled check, so an open menu can be closed even when the chip
    // has been disabled for lack of options.
    if (m_menu) {
        m_menu->reject();
        return;
    }
    if (!isEnabled())
        return;
    buildMenu();
    // Ticks and places the menu before it is shown, so it does not appear unticked or in the wrong
    // spot first.
    syncMenu();
    m_menu->show();
}

void StockTagFilterButton::buildMenu()
{
    m_menu = new AppPopupPanel(this);
    m_menu->setObjectName(QStringLiteral("stockTagMenu"));
    // Clicks in the menu belong to the filter bar: they must not collapse an expanded bar.
    m_menu->setProperty("tapRegionGroup", QStringLiteral("ovl.filter-menu"));
    m_menu->setAttribute(Qt::WA_DeleteOnClose);
    fillMenu();
}

// The menu's rows for the options (in place of any before) and its "Limpar" part.
void StockTagFilterButton::fillMenu()
{
    // takeAt() hands over the layout item but not its widget, so both are deleted.
    while (QLayoutItem* item = m_menu->body()->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_boxes.clear();
    for (const StockTagOption& option : m_options) {
        auto* box = new QCheckBox;
        box->setObjectName(QStringLiteral("stockTag:") + option.key);
        box->setAccessibleName(option.label);
        auto* row = new TagRow(box, m_menu);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(12, 6, 12, 6);
        line->setSpacing(10);
        line->addWidget(box);
        line->addWidget(new StockStatusBadge(option.label, option.color, row));
        line->addStretch(1);
        m_menu->body()->addWidget(row);
        m_boxes.append(box);
        // Listens to clicked, not toggled: the setChecked() calls in syncMenu() would otherwise
        // come back as choices of the user. The key is copied because m_options may be replaced
        // later.
        connect(box, &QCheckBox::clicked, this, [this, key = option.key](bool checked) {
            std::set<QString> next = m_selected;
            if (checked)
                next.insert(key);
            else
                next.erase(key);
            change(std::move(next));
        });
    }
    m_clearPart = new QWidget(m_menu);
    auto* clearColumn = new QVBoxLayout(m_clearPart);
    clearColumn->setContentsMargins(0, 0, 0, 4);
    clearColumn->addWidget(new DividerLine(m_clearPart));
    QPushButton* clear = makeTextButton(QStringLiteral("Limpar"), m_clearPart);
    clear->setObjectName(QStringLiteral("stockTagClear"));
    clearColumn->addWidget(clear, 0, Qt::AlignLeft);
    m_menu->body()->addWidget(m_clearPart);
    connect(clear, &QPushButton::clicked, this, [this] { change({}); });
}

void StockTagFilterButton::syncMenu()
{
    if (!m_menu)
        return;
    // Boxes and options pair up by index, as fillMenu() appends them in the same order. Both
    // bounds are needed because a menu rejected for empty options is not refilled and can still
    // hold its old boxes.
    for (int index = 0; index < m_boxes.size() && index < m_options.size(); ++index)
        m_boxes.at(index)->setChecked(m_selected.contains(m_options.at(index).key));
    m_clearPart->setVisible(!m_selected.empty());
    placeMenu();
}

void StockTagFilterButton::placeMenu()
{
    // The "Limpar" part may just have been shown or hidden; activating the layout makes the size
    // hint count that.
    m_menu->body()->activate();
    const int height = m_menu->body()->sizeHint().height();
    QWidget* window = this->window();
    const QRect chip(mapTo(window, QPoint(0, 0)), size());
    const int below = window->height() - chip.bottom() - 12;
    // With a window 800 high and a chip from 100 to 131, 657 remain below, so a menu of 300 opens
    // at 136. With the chip from 669 to 700 only 88 remain, and it opens above, at 365.
    const int top = height <= below ? chip.bottom() + 5 : std::max(8, chip.top() - 4 - height);
    // In a window 400 wide a chip at 300 gives a menu at 152. The inner max keeps the upper bound
    // from falling below 8, which std::clamp requires.
    const int left = std::clamp(chip.left(), 8, std::max(8, window->width() - kMenuWidth - 8));
    m_menu->placeSurface(QRect(window->mapToGlobal(QPoint(left, top)), QSize(kMenuWidth, height)));
}

void StockTagFilterButton::change(std::set<QString> keys)
{
    // Stored before the signal, so a listener that asks selected() already gets the new set.
    setSelected(keys);
    Q_EMIT selectionChanged(m_selected);
}

} // namespace oravela

#include "moc_stock_tag_filter_button.cpp"
