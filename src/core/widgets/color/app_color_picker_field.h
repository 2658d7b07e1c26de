#pragma once

#include <QWidget>

namespace oravela {

class AppFieldBox;
class ColorDot;

// A stored colour ("#RRGGBB") as a field: a swatch and the text in upper case, a palette icon at the
// end. Clicking opens "Escolher cor"; a confirmed colour comes back through colorChanged.
class AppColorPickerField : public QWidget
{
    Q_OBJECT

public:
    AppColorPickerField(const QString& label, const QString& color, QWidget* parent = nullptr);

    void setColor(const QString& color);
    QString color() const { return m_color; }
    AppFieldBox* box() const { return m_box; }
    void open();

Q_SIGNALS:
    void colorChanged(const QString& color);

private:
    QString m_color;
    AppFieldBox* m_box;
    QWidget* m_swatch;
};

} // namespace oravela
