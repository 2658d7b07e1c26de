/*
 * Shows a titled set of toggle chips and keeps the list of chosen ids in step with their checked
 * state. The item list drives the display: without a value the busy bar shows, an empty list shows
 * the muted text, and otherwise the chips show. A click on a chip reaches the choice through its
 * toggled signal, while the bulk changes silence that signal and update chips and ids themselves.
 * Each change ends in a redraw that works out visibility and button text from the state.
 */
#include "features/sorvena/widgets/sorvena_share_picker.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

SorvenaSharePicker::SorvenaSharePicker(
    const QString& title, const QString& emptyText, const QString& iconName, bool offersAll, QWidget* parent)
    : QWidget(parent)
    , m_iconName(iconName)
    , m_offersAll(offersAll)
    , m_progress(new QProgressBar(this))
    , m_empty(makeWrappedLabel(emptyText, this, "muted"))
    , m_chips(new QWidget(this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* header = new QHBoxLayout;
    header->addWidget(makeWrappedLabel(title, this, "caption"), 1);
    // The button exists only when offered; otherwise m_all stays null, which redraw checks before
    // using it.
    if (offersAll) {
        m_all = makeTextButton(QString(), this);
        m_all->setObjectName(QStringLiteral("sorvenaPickerAll"));
        connect(m_all, &QPushButton::clicked, this, &SorvenaSharePicker::chooseAll);
        header->addWidget(m_all);
    }
    column->addLayout(header);
    // An equal minimum and maximum of 0 turns the bar into a busy indicator, as no progress figure
    // is known.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(3);
    column->addWidget(m_progress);
    column->addWidget(m_empty);
    new FlowLayout(m_chips, 8, 8);
    m_chips->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_chips);
    redraw();
}

// A new list drops the earlier choice, even for ids that appear again.
void SorvenaSharePicker::setItems(const std::optional<QList<Item>>& items)
{
    m_items = items;
    m_chosen.clear();
    QLayout* flow = m_chips->layout();
    // takeAt hands over the layout item but not its widget, so both are deleted here. Deleting at
    // once keeps old chips out of the child lookup in chooseAll, which pairs chips with items by
    // position.
    while (QLayoutItem* item = flow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const Item& item : m_items.value_or(QList<Item>())) {
        QPushButton* chip = makeOutlinedButton(item.second, m_chips);
        chip->setCheckable(true);
        chip->setObjectName(QStringLiteral("sorvenaShareChip"));
        chip->setIcon(themedIcon(m_iconName, appColors().inkSoft));
        connect(chip, &QPushButton::toggled, this, [this, id = item.first](bool on) { toggle(id, on); });
        flow->addWidget(chip);
    }
    redraw();
}

void SorvenaSharePicker::clearChosen()
{
    m_chosen.clear();
    for (QPushButton* chip : m_chips->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Without the blocker each setChecked would run toggle and a redraw for that chip.
        const QSignalBlocker quiet(chip);
        chip->setChecked(false);
    }
    redraw();
}

void SorvenaSharePicker::toggle(const QString& id, bool on)
{
    // Removing first keeps an id from being listed twice.
    m_chosen.removeAll(id);
    if (on)
        m_chosen.append(id);
    redraw();
}

// Chips were created in item order, so the same index means the same entry. With three items and
// only the second chosen, 1 differs from 3, so the result is second, first, third; the next click
// finds 3 of 3 and clears them.
void SorvenaSharePicker::chooseAll()
{
    const QList<Item> items = m_items.value_or(QList<Item>());
    const bool all = !items.isEmpty() && m_chosen.size() == items.size();
    const QList<QPushButton*> chips = m_chips->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly);
    for (int index = 0; index < chips.size() && index < items.size(); ++index) {
        const QSignalBlocker quiet(chips[index]);
        chips[index]->setChecked(!all);
        if (!all && !m_chosen.contains(items[index].first))
            m_chosen.append(items[index].first);
    }
    if (all)
        m_chosen.clear();
    redraw();
}

void SorvenaSharePicker::redraw()
{
    const bool loading = !m_items.has_value();
    const bool empty = !loading && m_items->isEmpty();
    m_progress->setVisible(loading);
    m_empty->setVisible(empty);
    m_chips->setVisible(!loading && !empty);
    if (m_all) {
        m_all->setVisible(m_offersAll && !loading && !empty);
        // The loading test comes first because m_items may only be dereferenced when it holds a
        // value.
        const bool all = !loading && m_chosen.size() == m_items->size();
        m_all->setText(all ? QStringLiteral("Desmarcar todos") : QStringLiteral("Marcar todos"));
    }
}

} // namespace oravela

#include "moc_sorvena_share_picker.cpp"
