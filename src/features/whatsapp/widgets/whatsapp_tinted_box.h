#pragma once

#include <QColor>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace oravela {

// A rounded box filled with `tint` at `opacity` (notes, hints, the warning of a dropped session), with a
// column for its content.
class WhatsAppTintedBox : public QWidget
{
    Q_OBJECT

public:
    WhatsAppTintedBox(const QColor& tint, double opacity, QWidget* parent = nullptr);

    QVBoxLayout* column() const { return m_column; }
    // A row of an icon in `color` and a wrapping plain text; answers the text's label.
    QLabel* addIconLine(const QString& icon, const QColor& color, const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill;
    QVBoxLayout* m_column;
};

} // namespace oravela
