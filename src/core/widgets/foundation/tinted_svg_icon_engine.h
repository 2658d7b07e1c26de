#pragma once

#include <QColor>
#include <QIconEngine>
#include <QString>

namespace oravela {

// Draws one icon of the registry in one colour at the size and ratio asked, so a themed QIcon stays crisp
// on every screen; the disabled mode is drawn faded.
class TintedSvgIconEngine : public QIconEngine
{
public:
    TintedSvgIconEngine(QString name, QColor color);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QIconEngine* clone() const override;
    QString key() const override;
    QString iconName() override;

private:
    QColor colorFor(QIcon::Mode mode) const;

    QString m_name;
    QColor m_color;
};

} // namespace oravela
