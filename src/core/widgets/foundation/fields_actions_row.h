#pragma once

#include <QWidget>

class QBoxLayout;
class QHBoxLayout;

namespace oravela {

// Fields and the actions after them on one line while both fit at the widths they ask for; narrower, the
// actions go onto a line of their own under the fields, at the right, instead of squeezing the fields and
// cutting their own labels.
class FieldsActionsRow : public QWidget
{
    Q_OBJECT

public:
    explicit FieldsActionsRow(QWidget* parent = nullptr);

    // Best made with this row as their parent.
    void addField(QWidget* field, int stretch = 0);
    void addAction(QWidget* action);
    bool actionsOnOwnLine() const;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();

    QBoxLayout* m_layout;
    QHBoxLayout* m_fields;
    QHBoxLayout* m_actions;
};

} // namespace oravela
