#pragma once

#include <QWidget>

class QVariantAnimation;

namespace oravela {

// The 12 px band at the top of a scrolled page body: a vertical gradient from the shadow colour at 10 %
// to transparent that fades in and out (150 ms). It never takes mouse events.
class PageTopShadow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int height = 12;

    explicit PageTopShadow(QWidget* parent = nullptr);

    void setShown(bool shown);
    double opacity() const { return m_opacity; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_opacity = 0;
    QVariantAnimation* m_animation;
};

} // namespace oravela
