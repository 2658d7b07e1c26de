#pragma once

#include "core/widgets/dialogs/app_dialog.h"

#include <QColor>
#include <QList>
#include <qcoro/qcorotask.h>

#include <optional>

class QLineEdit;
class QPushButton;

namespace oravela {

class ColorSwatchButton;

// The swatch dialog's answer: a colour, or none to remove the colour. A cancelled dialog gives no
// ColorPick at all.
struct ColorPick
{
    std::optional<QColor> color;
};

// A palette of 31 colours plus "no colour", and a hexadecimal entry ("Outra cor"). Used where a colour
// may also be removed (text colour and highlight).
class ColorPickerDialog : public AppDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is a QColor (an invalid one for "Sem cor").
    static inline const QString dialogKey = QStringLiteral("color_swatches");

    ColorPickerDialog(QWidget* context, const std::optional<QColor>& current, const QString& title);

    const QList<ColorSwatchButton*>& swatches() const { return m_swatches; }
    QLineEdit* hexEdit() const { return m_hex; }
    QPushButton* applyButton() const { return m_apply; }
    // The palette, row by row; an invalid colour is "no colour".
    static const QList<QList<QColor>>& palette();

private:
    void applyTyped();
    std::optional<QColor> typedColor() const;

    QList<ColorSwatchButton*> m_swatches;
    QLineEdit* m_hex;
    QWidget* m_preview;
    QPushButton* m_apply;
};

QCoro::Task<std::optional<ColorPick>> showColorPickerDialog(
    QWidget* context, std::optional<QColor> current, QString title);

} // namespace oravela
