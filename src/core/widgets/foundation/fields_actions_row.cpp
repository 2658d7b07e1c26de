#include "core/widgets/foundation/fields_actions_row.h"

#include <QBoxLayout>
#include <QEvent>

namespace oravela {

namespace {

constexpr int kSpacing = 8;

QHBoxLayout* bareRow()
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kSpacing);
    return row;
}

} // namespace

FieldsActionsRow::FieldsActionsRow(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QBoxLayout(QBoxLayout::LeftToRight, this))
    , m_fields(bareRow())
    , m_actions(bareRow())
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(kSpacing);
    // Rows of this widget's layout rather than widgets of their own: what is added stays a child of the row
    // and is not styled again under a new parent.
    m_layout->addLayout(m_fields, 1);
    m_layout->addLayout(m_actions);
}

void FieldsActionsRow::addField(QWidget* field, int stretch) { m_fields->addWidget(field, stretch); }

void FieldsActionsRow::addAction(QWidget* action) { m_actions->addWidget(action); }

bool FieldsActionsRow::actionsOnOwnLine() const { return m_layout->direction() == QBoxLayout::TopToBottom; }

// A field shown or an action's text changed asks for a new layout here too: the line may have to split.
bool FieldsActionsRow::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest)
        arrange();
    return QWidget::event(event);
}

void FieldsActionsRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

// Decided on the widths asked for, never on the ones given, so the choice does not flip with its own result.
void FieldsActionsRow::arrange()
{
    const int oneLine = m_fields->sizeHint().width() + kSpacing + m_actions->sizeHint().width();
    const bool split = width() < oneLine;
    if (split == actionsOnOwnLine())
        return;
    m_layout->setDirection(split ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_layout->setAlignment(m_actions, split ? Qt::AlignRight : Qt::Alignment());
    // Another height for the same width: the parent's layout has to ask again.
    updateGeometry();
}

} // namespace oravela

#include "moc_fields_actions_row.cpp"
