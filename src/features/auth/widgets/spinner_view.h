#pragma once

#include <QWidget>

namespace oravela {

class SpinnerAnimation;

// A turning progress circle in the theme's sage, animated while it is shown.
class SpinnerView : public QWidget
{
    Q_OBJECT

public:
    explicit SpinnerView(int size, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    SpinnerAnimation* m_spinner;
};

} // namespace oravela
