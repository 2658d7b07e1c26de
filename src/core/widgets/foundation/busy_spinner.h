#pragma once

#include <QColor>
#include <QWidget>

class QPushButton;
class QTimer;

namespace oravela {

// A small turning arc that says "working" (saving buttons).
class BusySpinner : public QWidget
{
    Q_OBJECT

public:
    BusySpinner(int size, const QColor& color, QWidget* parent = nullptr);

    // A hidden spinner centred on a filled button, shown in place of its text while the button's work runs.
    static BusySpinner* inside(QPushButton* button);

    // Whether the arc is turning now: only while the spinner is shown.
    bool isTurning() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QColor m_color;
    int m_angle = 0;
    QTimer* m_timer;
};

} // namespace oravela
