/*
 * Places two fields and a row of fixed-width items in one of three arrangements, chosen from the
 * width the widget has just been given. A resize asks arrangementFor for the arrangement and calls
 * arrange if it differs from the current one or if no resize has been handled yet. arrange throws
 * away the old layout and builds another around the same widgets, so what the user typed and the
 * widget pointers survive.
 */
#include "features/concierge/widgets/concierge_identity_row.h"

#include "core/widgets/foundation/flow_layout.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace oravela {

namespace {

const int gap = 12;
// What the title and number fields need beside the items to share their line.
const int fieldsRoom = 460;
// With equal stretch and the gap taken off, each field gets (520 - 12) / 2 = 254 pixels at this
// width.
const int twoFieldsWidth = 520;

} // namespace

ConciergeIdentityRow::ConciergeIdentityRow(QWidget* name, QWidget* instance, QList<QWidget*> items, QWidget* parent)
    : QWidget(parent)
    , m_name(name)
    , m_instance(instance)
    , m_items(std::move(items))
{
    m_name->setParent(this);
    m_instance->setParent(this);
    for (QWidget* item : m_items) {
        item->setParent(this);
        // Read before the first arrange: stacking lifts the maximum width, and the item's own
        // width could not be recovered afterwards.
        m_itemWidths.append(item->maximumWidth());
    }
    // Gives minimumSizeHint a layout to measure before the first resize. The flag is then cleared
    // so that the first resize arranges whatever the answer is.
    arrange(Arrangement::itemsBelow);
    m_arranged = false;
}

ConciergeIdentityRow::Arrangement ConciergeIdentityRow::arrangementFor(int width, const QList<int>& itemWidths)
{
    int items = 0;
    for (const int itemWidth : itemWidths)
        items += itemWidth + gap;
    // Items of 150 and 130 need 162 + 142 = 304, so one line starts at 764. This test comes first:
    // without items it already holds at 460.
    if (width >= items + fieldsRoom)
        return Arrangement::oneLine;
    return width >= twoFieldsWidth ? Arrangement::itemsBelow : Arrangement::stacked;
}

QSize ConciergeIdentityRow::minimumSizeHint() const
{
    // The row changes its arrangement to fit: it never holds the dialog wider than it is.
    return { 0, layout() ? layout()->minimumSize().height() : 0 };
}

void ConciergeIdentityRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const Arrangement wanted = arrangementFor(event->size().width(), m_itemWidths);
    if (m_arranged && wanted == m_arrangement)
        return;
    arrange(wanted);
    m_arranged = true;
}

void ConciergeIdentityRow::arrange(Arrangement arrangement)
{
    m_arrangement = arrangement;
    // A widget takes one layout at a time. Deleting it leaves the widgets alive, as they belong to
    // their parent.
    delete layout();
    for (qsizetype index = 0; index < m_items.size(); ++index) {
        QWidget* item = m_items.at(index);
        // The items must leave m_itemsBox before it is deleted below, or it would delete them as
        // its children.
        item->setParent(this);
        if (arrangement == Arrangement::stacked) {
            item->setMinimumWidth(0);
            item->setMaximumWidth(QWIDGETSIZE_MAX);
        } else {
            item->setFixedWidth(m_itemWidths.at(index));
        }
        item->show();
    }
    delete m_itemsBox;
    m_itemsBox = nullptr;
    if (arrangement == Arrangement::oneLine) {
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(gap);
        line->addWidget(m_name, 1, Qt::AlignTop);
        line->addWidget(m_instance, 1, Qt::AlignTop);
        for (QWidget* item : m_items)
            line->addWidget(item, 0, Qt::AlignTop);
    } else if (arrangement == Arrangement::itemsBelow) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(gap);
        auto* fields = new QHBoxLayout;
        fields->setSpacing(gap);
        fields->addWidget(m_name, 1, Qt::AlignTop);
        fields->addWidget(m_instance, 1, Qt::AlignTop);
        column->addLayout(fields);
        if (!m_items.isEmpty()) {
            m_itemsBox = new QWidget(this);
            auto* flow = new FlowLayout(m_itemsBox, gap, gap);
            flow->setContentsMargins(0, 0, 0, 0);
            for (QWidget* item : m_items) {
                item->setParent(m_itemsBox);
                flow->addWidget(item);
            }
            column->addWidget(m_itemsBox);
            m_itemsBox->show();
        }
    } else {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(gap);
        column->addWidget(m_name);
        column->addWidget(m_instance);
        for (QWidget* item : m_items)
            column->addWidget(item);
    }
    // setParent hides a widget, so the items moved into the box have to be shown again.
    for (QWidget* item : m_items)
        item->show();
    updateGeometry();
}

} // namespace oravela
