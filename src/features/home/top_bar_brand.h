#pragma once

#include "features/home/mobile_top_bar_fit.h"

#include <QAbstractButton>

namespace oravela {

// The brand of the top bar: the round seal, or the seal with the product name (horizontal logo) of the
// given height. A click leads to the dashboard.
class TopBarBrand : public QAbstractButton
{
    Q_OBJECT

public:
    TopBarBrand(TopBarBrandMark mark, int height, QWidget* parent = nullptr);

    TopBarBrandMark mark() const { return m_mark; }
    void setMark(TopBarBrandMark mark, int height);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TopBarBrandMark m_mark;
    int m_height;
};

} // namespace oravela
