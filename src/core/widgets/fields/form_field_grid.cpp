#include "core/widgets/fields/form_field_grid.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QEvent>

#include <functional>

namespace oravela {

namespace {

constexpr int kFieldRowGap = 12;
constexpr int kColumnGap = 8;

// Lays the grid out again once one of its fields was shown or hidden, as the grid takes up the change: only
// shown fields pair up. Done then rather than during the show or hide, which may still use the old layout.
class FieldVisibilityWatch : public QObject
{
public:
    FieldVisibilityWatch(QWidget* grid, std::function<void()> relayout)
        : QObject(grid)
        , m_grid(grid)
        , m_relayout(std::move(relayout))
    {
        setObjectName(QStringLiteral("fieldVisibilityWatch"));
        grid->installEventFilter(this);
    }

    void watch(QWidget* field) { field->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (watched != m_grid && (type == QEvent::ShowToParent || type == QEvent::HideToParent)) {
            m_changed = true;
            QCoreApplication::postEvent(m_grid, new QEvent(QEvent::LayoutRequest));
        } else if (watched == m_grid && type == QEvent::LayoutRequest && m_changed) {
            m_changed = false;
            m_relayout();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_grid;
    std::function<void()> m_relayout;
    bool m_changed = false;
};

} // namespace

FormFieldGrid::FormFieldGrid(QWidget* parent)
    : QWidget(parent)
{
    new FieldVisibilityWatch(this, [this] {
        relayout();
        layout()->activate();
    });
    relayout();
}

void FormFieldGrid::addField(QWidget* field)
{
    m_entries.append({ Kind::plain, { field } });
    static_cast<FieldVisibilityWatch*>(
        findChild<QObject*>(QStringLiteral("fieldVisibilityWatch"), Qt::FindDirectChildrenOnly))
        ->watch(field);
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
    // Hidden by the form (a field not shown yet, before its dialog opens, is not).
    const auto hiddenPlain = [this](int index) {
        const QWidget* field = m_entries.at(index).widgets.first();
        return m_entries.at(index).kind == Kind::plain && field->isHidden()
            && field->testAttribute(Qt::WA_WState_ExplicitShowHide);
    };
    for (int i = 0; i < m_entries.size(); ++i) {
        const Entry& entry = m_entries.at(i);
        auto* row = new QBoxLayout(QBoxLayout::LeftToRight);
        row->setSpacing(kColumnGap);
        QList<QWidget*> widgets = entry.widgets;
        // A shown field pairs with the next shown one: a hidden field between them holds no place.
        int partner = i + 1;
        while (!hiddenPlain(i) && partner < m_entries.size() && hiddenPlain(partner))
            ++partner;
        const bool pairs = m_twoColumns && entry.kind == Kind::plain && !hiddenPlain(i) && partner < m_entries.size()
            && m_entries.at(partner).kind == Kind::plain;
        if (pairs) {
            widgets.append(m_entries.at(partner).widgets);
            for (int skipped = i + 1; skipped < partner; ++skipped) {
                // Kept in the layout, on a row of their own that takes no room while they stay hidden.
                auto* hidden = new QBoxLayout(QBoxLayout::LeftToRight);
                hidden->addWidget(m_entries.at(skipped).widgets.first(), 1);
                column->addLayout(hidden);
                m_rows.append(m_entries.at(skipped).widgets);
            }
            i = partner;
        }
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
