#pragma once

#include "core/widgets/dialogs/app_dialog.h"

#include <QColor>
#include <QList>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;

namespace oravela {

class ColorSwatchButton;
class HueSlider;
class SaturationValuePicker;

// "Escolher cor": 12 preset colours, a saturation/value square and a hue slider, with a preview of the
// colour and its hex text. "Confirmar" answers the colour as "#RRGGBB".
class HsvColorDialog : public AppDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is the hex colour text.
    static inline const QString dialogKey = QStringLiteral("color_hsv");

    HsvColorDialog(QWidget* context, const QString& hexColor);

    QColor currentColor() const;
    QString currentHex() const;
    void setHsv(std::optional<double> hue, std::optional<double> saturation, std::optional<double> value);
    const QList<ColorSwatchButton*>& presets() const { return m_presets; }
    SaturationValuePicker* square() const { return m_square; }
    HueSlider* hueSlider() const { return m_hue; }
    static const QList<QColor>& presetColors();

private:
    void refresh();

    double m_h = 0;
    double m_s = 0;
    double m_v = 0;
    QList<ColorSwatchButton*> m_presets;
    SaturationValuePicker* m_square;
    HueSlider* m_hue;
    QWidget* m_preview;
    QLabel* m_hexLabel;
};

// Opens the dialog on `hexColor` (an unreadable text starts at #6366F1); the new hex text, or nullopt.
QCoro::Task<std::optional<QString>> showHsvColorDialog(QWidget* context, QString hexColor);

} // namespace oravela
