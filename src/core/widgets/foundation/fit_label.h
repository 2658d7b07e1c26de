#pragma once

#include <QColor>
#include <QWidget>

namespace oravela {

// One line of text drawn at its font, or smaller when it does not fit: a figure is shrunk, never cut.
class FitLabel : public QWidget
{
    Q_OBJECT

public:
    explicit FitLabel(const QString& text = {}, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return m_text; }
    void setColor(const QColor& color);
    QColor color() const { return m_color; }
    void setLetterSpacing(double spacing);
    // The scale at which the text is drawn in the current width (1 when it fits).
    double scale() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont drawFont() const;

    QString m_text;
    QColor m_color;
    double m_letterSpacing = 0;
};

} // namespace oravela
