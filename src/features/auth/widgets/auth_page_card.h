#pragma once

#include <QFrame>

namespace oravela {

// The floating card that holds an auth page's form, stretched to the width of its column.
class AuthPageCard : public QFrame
{
    Q_OBJECT

public:
    explicit AuthPageCard(QWidget* content, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace oravela
