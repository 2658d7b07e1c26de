#pragma once

#include <QList>
#include <QWidget>

class QBoxLayout;

namespace oravela {

// Widgets side by side, aligned at their tops, on windows that are not compact; one under another on
// compact windows. Follows the window as it is resized.
class ResponsiveRow : public QWidget
{
    Q_OBJECT

public:
    explicit ResponsiveRow(QList<QWidget*> widgets, QWidget* parent = nullptr);

    bool isStacked() const;

private:
    void arrange();

    QBoxLayout* m_layout;
};

} // namespace oravela
