/*
 * Shows a colour string as a field and lets a dialog replace it. The constructor and the dialog's
 * answer both go through setColor, which keeps the string, swatch and text in step; colorChanged
 * follows only a confirmed choice, so calling setColor from outside emits nothing.
 */
#include "core/widgets/color/app_color_picker_field.h"

#include "core/async/while_alive.h"
#include "core/theme/app_colors.h"
#include "core/theme/hex_color.h"
#include "core/widgets/color/color_sample.h"
#include "core/widgets/color/hsv_color_dialog.h"
#include "core/widgets/fields/app_field_box.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/foundation/app_icons.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace oravela {

AppColorPickerField::AppColorPickerField(const QString& label, const QString& color, QWidget* parent)
    : QWidget(parent)
    , m_box(new AppFieldBox)
    , m_swatch(new ColorSample(20, 5, m_box))
{
    setObjectName(QStringLiteral("appColorPickerField"));
    // The swatch, like the icon below, lets mouse events through, so a click on it reaches the
    // box.
    m_swatch->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_box->setLeading(m_swatch);
    auto* icon = new QLabel;
    icon->setPixmap(appIconPixmap(AppIconKind::palette, appColors().inkMuted, 20));
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_box->setTrailing(icon);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new AppFieldFrame(label, m_box, this));
    connect(m_box, &AppFieldBox::clicked, this, &AppColorPickerField::open);
    setColor(color);
}

void AppColorPickerField::setColor(const QString& color)
{
    // Kept as given: "#a1b2c3" is shown as "#A1B2C3", but color() still returns the lower case.
    m_color = color;
    // The cast relies on the constructor, which makes m_swatch a ColorSample.
    static_cast<ColorSample*>(m_swatch)->setColor(parseHexColor(color));
    m_box->setValueText(color.toUpper());
}

void AppColorPickerField::open()
{
    // The wait is tied to this field, because the callback uses it after the dialog closes.
    whileAlive(this, showHsvColorDialog(this, m_color), [this](std::optional<QString> color) {
        if (!color)
            return;
        // Stored before the signal, so a slot that reads color() gets the new value.
        setColor(*color);
        Q_EMIT colorChanged(*color);
    });
}

} // namespace oravela

#include "moc_app_color_picker_field.cpp"
