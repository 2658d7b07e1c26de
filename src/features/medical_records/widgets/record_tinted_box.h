#pragma once

#include <QColor>
#include <QWidget>

namespace oravela {

// A full-width box tinted in one colour (light fill, stronger border), for the alerts and the bar of
// today's appointment; its content is laid out by whoever fills it.
class RecordTintedBox : public QWidget
{
    Q_OBJECT

public:
    explicit RecordTintedBox(const QColor& color, QWidget* parent = nullptr);

    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
};

} // namespace oravela
