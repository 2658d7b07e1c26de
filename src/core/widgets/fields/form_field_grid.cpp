#include "core/widgets/fields/form_field_grid.h"

#include <QBoxLayout>

namespace oravela {

namespace {

constexpr int kFieldRowGap = 12;
constexpr int kColumnGap = 8;

} // namespace

FormFieldGrid::FormFieldGrid(QWidget* parent)
    : QWidget(parent)
{
    relayout();
}

void FormFieldGrid::addField(QWidget* field)
{
    m_entries.append({ Kind::plain, { field } });
    relayout();
}

void FormFieldGrid::addFullWidthField(QWidget* field)
{
    m_entries.append({ Kind::fullWidth, { field } });
    relayout();
}

void FormFieldGrid::addFieldRow(QList<QWidget*> fields)
{
    if (fields.isEmpty())
        return;
    m_entries.append({ Kind::group, std::move(fields) });
    relayout();
}

void FormFieldGrid::setTwoColumns(bool twoColumns)
{
    if (twoColumns == m_twoColumns)
        return;
    m_twoColumns = twoColumns;
    relayout();
}

QList<QList<QWidget*>> FormFieldGrid::rows() const { return m_rows; }

void FormFieldGrid::relayout()
{
    delete layout();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kFieldRowGap);
    m_rows.clear();
    for (int i = 0; i < m_entries.size(); ++i) {
        const Entry& entry = m_entries.at(i);
        auto* row = new QBoxLayout(QBoxLayout::LeftToRight);
        row->setSpacing(kColumnGap);
        QList<QWidget*> widgets = entry.widgets;
        const bool pairs = m_twoColumns && entry.kind == Kind::plain && i + 1 < m_entries.size()
            && m_entries.at(i + 1).kind == Kind::plain;
        if (pairs)
            widgets.append(m_entries.at(++i).widgets);
        if (entry.kind == Kind::group && !m_twoColumns) {
            row->setDirection(QBoxLayout::TopToBottom);
            row->setSpacing(kFieldRowGap);
        }
        for (QWidget* widget : widgets)
            row->addWidget(widget, 1, m_twoColumns ? Qt::AlignTop : Qt::Alignment());
        column->addLayout(row);
        m_rows.append(widgets);
    }
    column->addStretch(0);
}

} // namespace oravela

#include "moc_form_field_grid.cpp"
