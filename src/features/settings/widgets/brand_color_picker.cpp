/*
 * Offers the brand colour as round swatches and a hex field, and keeps them showing the same
 * value. A click or an accepted edit emits colorChosen without marking anything here; the marks
 * and the field change when setColor is called with the colour to show. setColor emits nothing
 * itself, so showing a colour does not count as choosing it.
 */
#include "features/settings/widgets/brand_color_picker.h"

#include "core/widgets/color/color_swatch_button.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/field_affix.h"
#include "core/widgets/foundation/flow_layout.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace oravela {

BrandColorPicker::BrandColorPicker(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("brandColorPicker"));
    auto* flow = new FlowLayout(this, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    m_none = new ColorSwatchButton(QColor(), ColorSwatchButton::Shape::circle, 36, this);
    m_none->setBrandMarks(true);
    m_none->setToolTip(QStringLiteral("Sem cor da marca"));
    m_none->setAccessibleName(QStringLiteral("Sem cor da marca"));
    connect(m_none, &QAbstractButton::clicked, this, [this] { Q_EMIT colorChosen(std::nullopt); });
    flow->addWidget(m_none);
    for (const QString& hex : brandPalette()) {
        auto* swatch = new ColorSwatchButton(QColor(hex), ColorSwatchButton::Shape::circle, 36, this);
        swatch->setBrandMarks(true);
        // Also the swatch's key: setColor compares the tooltip with the current colour, so
        // changing this text to a colour name would break the marking.
        swatch->setToolTip(hex);
        swatch->setAccessibleName(hex);
        connect(swatch, &QAbstractButton::clicked, this, [this, hex] { Q_EMIT colorChosen(hex); });
        flow->addWidget(swatch);
        m_swatches.append(swatch);
    }
    m_hex = new QLineEdit;
    m_hex->setObjectName(QStringLiteral("brandHexField"));
    m_hex->setPlaceholderText(QStringLiteral("0f3b50"));
    m_hex->setMaxLength(6);
    m_hex->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9a-fA-F]{0,6}")), m_hex));
    new FieldAffix(m_hex, QStringLiteral("#"), FieldAffix::Side::start);
    auto* field = new AppFieldFrame(QStringLiteral("Hex"), m_hex, this);
    field->setFixedWidth(132);
    // textEdited fires for the user's edits and not for setText, so setColor can fill the field
    // without emitting a choice.
    connect(m_hex, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The outer optional says whether the text counts as a choice at all; the BrandColor
        // inside it is what gets emitted.
        if (const std::optional<BrandColor> chosen = brandColorFromHexField(text))
            Q_EMIT colorChosen(*chosen);
    });
    flow->addWidget(field);
    setColor(std::nullopt);
}

void BrandColorPicker::setColor(const BrandColor& color)
{
    m_color = color;
    m_none->setChosen(!color);
    for (ColorSwatchButton* swatch : std::as_const(m_swatches))
        swatch->setChosen(sameBrandColor(color, swatch->toolTip()));
    const QString text = brandHexFieldText(color);
    // setText moves the cursor to the end, which would disturb someone typing in the middle when
    // their own choice comes back through setColor.
    if (m_hex->text() != text)
        m_hex->setText(text);
}

} // namespace oravela

#include "moc_brand_color_picker.cpp"
