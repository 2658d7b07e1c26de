/*
 * Lays out a field and a round icon button side by side and reports clicks on the button as
 * addRequested. The button is painted by hand from its enabled, pressed and hover state. Nothing
 * is added here: the owner connects to the signal and creates the entry.
 */
#include "core/widgets/fields/app_field_with_add_button.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/enter_key_click.h"
#include "core/widgets/foundation/focus_ring.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace oravela {

namespace {

constexpr int kSize = 48;

// A filled-tonal square icon button.
class TonalIconButton : public QAbstractButton
{
public:
    TonalIconButton(AppIconKind icon, const QString& tooltip, QWidget* parent)
        : QAbstractButton(parent)
        , m_icon(icon)
    {
        setObjectName(QStringLiteral("appFieldAccessoryButton"));
        setToolTip(tooltip);
        // The button shows only an icon, so the tooltip text also names it for screen readers.
        setAccessibleName(tooltip);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(kSize, kSize);
        setFocusPolicy(Qt::StrongFocus);
        new EnterKeyClick(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppColorsExt& colors = appColors();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        QColor fill = colors.sage50;
        // Pressed wins over hover and gets twice the blend, 0.12 against 0.06. When disabled, this
        // fill is dropped for the border colour below.
        if (isDown() || underMouse())
            fill = blendColor(fill, colors.sage800, isDown() ? 0.12 : 0.06);
        painter.setBrush(isEnabled() ? fill : colors.borderSoft);
        // A radius of half the side, 24 of 48, turns the square into a circle.
        painter.drawRoundedRect(QRectF(rect()), kSize / 2.0, kSize / 2.0);
        // Painted by hand, the button draws its own keyboard focus.
        paintFocusRing(painter, *this, QRectF(rect()), kSize / 2.0, colors.sage800);
        // The 24 px icon is centred by (48 - 24) / 2 = 12; the offset is written out, so it must
        // follow any change of kSize.
        painter.drawPixmap(
            QRect(12, 12, 24, 24), appIconPixmap(m_icon, isEnabled() ? colors.sage800 : colors.inkMuted, 24));
    }

private:
    AppIconKind m_icon;
};

} // namespace

AppFieldWithAddButton::AppFieldWithAddButton(
    QWidget* field, const QString& addLabel, AppIconKind addIcon, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("appFieldWithAddButton"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(field, 1, Qt::AlignTop);
    // Made once the field is in the row: a field made before it would otherwise follow the button in Tab order.
    m_add = new TonalIconButton(addIcon, addLabel, this);
    // Level with the box rather than the label: a field with a 20 px label, a 4 px gap and a 48 px
    // box is 72 px tall, so the button starts at 24.
    row->addWidget(m_add, 0, Qt::AlignBottom);
    connect(m_add, &QAbstractButton::clicked, this, &AppFieldWithAddButton::addRequested);
}

} // namespace oravela

#include "moc_app_field_with_add_button.cpp"
