#pragma once

#include <QWidget>

namespace oravela {

// The soft branded background of the auth pages: a diagonal gradient with two glowing orbs half outside
// the window.
class AuthPageBackground : public QWidget
{
    Q_OBJECT

public:
    explicit AuthPageBackground(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace oravela
