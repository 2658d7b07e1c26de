#pragma once

#include <QFrame>

class QVBoxLayout;

namespace oravela {

// The card of the revenue wizards: full width, a light tint, a thin border, rounded corners, one column.
class RevenueSectionCard : public QFrame
{
    Q_OBJECT

public:
    explicit RevenueSectionCard(QWidget* parent = nullptr);

    QVBoxLayout* column() const { return m_column; }

private:
    QVBoxLayout* m_column;
};

} // namespace oravela
