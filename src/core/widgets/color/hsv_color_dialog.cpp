/*
 * Lets the user settle on one colour, held as a hue in degrees plus a saturation and a value from
 * 0 to 1. The preset swatches, the square and the slider all report to setHsv, which stores the
 * new parts and has refresh push the whole colour back into every control, the preview and the hex
 * text. That push raises no signal from the square or the slider, so it cannot loop. Confirming
 * closes with the hex text, which the awaiting showHsvColorDialog hands to its caller.
 */
#include "core/widgets/color/hsv_color_dialog.h"

#include "core/theme/app_colors.h"
#include "core/theme/hex_color.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/color/color_dot.h"
#include "core/widgets/color/color_sample.h"
#include "core/widgets/color/color_swatch_button.h"
#include "core/widgets/color/hue_slider.h"
#include "core/widgets/color/saturation_value_picker.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/flow_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace oravela {

const QList<QColor>& HsvColorDialog::presetColors()
{
    // Built on the first call and shared afterwards, so the returned reference stays valid; the
    // swatches appear in this order.
    static const QList<QColor> colors {
        QColor::fromRgba(0xFF6366F1),
        QColor::fromRgba(0xFF3B82F6),
        QColor::fromRgba(0xFF22C55E),
        QColor::fromRgba(0xFF14B8A6),
        QColor::fromRgba(0xFFF59E0B),
        QColor::fromRgba(0xFFEF4444),
        QColor::fromRgba(0xFF8B5CF6),
        QColor::fromRgba(0xFFEC4899),
        QColor::fromRgba(0xFF64748B),
        QColor::fromRgba(0xFF2D4438),
        QColor::fromRgba(0xFFB8884D),
        QColor::fromRgba(0xFF5A7A9B),
    };
    return colors;
}

HsvColorDialog::HsvColorDialog(QWidget* context, const QString& hexColor)
    : AppDialog(dialogParentFor(context))
    , m_square(new SaturationValuePicker)
    , m_hue(new HueSlider)
    , m_preview(new ColorSample(40, 8, this))
    , m_hexLabel(new QLabel)
{
    setObjectName(QStringLiteral("hsvColorDialog"));
    setWindowTitle(QStringLiteral("Escolher cor"));
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 320)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);
    column->addWidget(new AppDialogTitle(QStringLiteral("Escolher cor")));

    auto* presetArea = new QWidget;
    auto* flow = new FlowLayout(presetArea, 8, 8);
    for (const QColor& color : presetColors()) {
        auto* preset = new ColorSwatchButton(color, ColorSwatchButton::Shape::roundedSquare, 32, presetArea);
        connect(preset, &ColorSwatchButton::clicked, this, [this, color] {
            float h = 0;
            float s = 0;
            float v = 0;
            color.getHsvF(&h, &s, &v);
            setHsv(std::max(0.0f, h) * 360.0, s, v);
        });
        flow->addWidget(preset);
        m_presets.append(preset);
    }
    column->addWidget(presetArea);
    column->addWidget(m_square);
    column->addWidget(m_hue);
    auto* previewRow = new QHBoxLayout;
    previewRow->setSpacing(12);
    previewRow->addWidget(m_preview);
    m_hexLabel->setObjectName(QStringLiteral("hsvColorHex"));
    QFont tabular(QStringLiteral("DejaVu Sans Mono"));
    tabular.setPixelSize(14);
    m_hexLabel->setFont(tabular);
    previewRow->addWidget(m_hexLabel, 1);
    column->addLayout(previewRow);

    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* confirm = makeFilledButton(QStringLiteral("Confirmar"));
    connect(cancel, &QPushButton::clicked, this, &HsvColorDialog::reject);
    connect(confirm, &QPushButton::clicked, this, [this] { closeWith(currentHex()); });
    column->addWidget(new DialogActions({ cancel, confirm }));

    connect(m_square, &SaturationValuePicker::picked, this,
        [this](double saturation, double value) { setHsv(std::nullopt, saturation, value); });
    // The slider knows nothing of the other two parts, so they are passed as nullopt and keep
    // their stored values.
    connect(m_hue, &HueSlider::hueChanged, this, [this](double hue) { setHsv(hue, std::nullopt, std::nullopt); });

    float h = 0;
    float s = 0;
    float v = 0;
    parseHexColor(hexColor).getHsvF(&h, &s, &v);
    // getHsvF gives a hue of -1 for a grey such as #808080, which the max turns into 0. This runs
    // after the presets and controls exist because refresh touches all of them.
    setHsv(std::max(0.0f, h) * 360.0, s, v);
}

QColor HsvColorDialog::currentColor() const
{
    // The slider's right end stores 360, a full turn; the min keeps the fraction just under 1, and
    // the colour still comes out as red.
    return QColor::fromHsvF(float(std::min(m_h, 359.999) / 360.0), float(m_s), float(m_v));
}

QString HsvColorDialog::currentHex() const { return colorToHex(currentColor()); }

void HsvColorDialog::setHsv(std::optional<double> hue, std::optional<double> saturation, std::optional<double> value)
{
    // The parts are never read back from the resulting colour, so a hue survives a drag through
    // grey or black, where the colour itself no longer carries one.
    m_h = hue.value_or(m_h);
    m_s = saturation.value_or(m_s);
    m_v = value.value_or(m_v);
    refresh();
}

void HsvColorDialog::refresh()
{
    const QString hex = currentHex();
    // Compared as hex text because QColor equality also compares the colour model: a preset is RGB
    // and currentColor is HSV, so the two would never be equal directly.
    for (ColorSwatchButton* preset : m_presets)
        preset->setChosen(colorToHex(preset->color()) == hex);
    m_square->setHsv(m_h, m_s, m_v);
    m_hue->setHue(m_h);
    static_cast<ColorSample*>(m_preview)->setColor(currentColor());
    m_hexLabel->setText(hex);
}

QCoro::Task<std::optional<QString>> showHsvColorDialog(QWidget* context, QString hexColor)
{
    const std::optional<QVariant> answer
        = co_await runAppDialog(new HsvColorDialog(context, hexColor), HsvColorDialog::dialogKey);
    // A dialog closed without an answer gives nullopt, which callers can tell apart from a chosen
    // colour.
    if (!answer)
        co_return std::nullopt;
    co_return answer->toString();
}

} // namespace oravela

#include "moc_hsv_color_dialog.cpp"
