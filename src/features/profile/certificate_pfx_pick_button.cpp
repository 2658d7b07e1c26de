/*
 * Draws a push button whose label is shortened to the current width at paint time, while text()
 * keeps the full label.
 */
#include "features/profile/certificate_pfx_pick_button.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/app_icons.h"

#include <QFontMetrics>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace oravela {

CertificatePfxPickButton::CertificatePfxPickButton(const QString& label, QWidget* parent)
    : QPushButton(parent)
{
    setObjectName(QStringLiteral("certificatePick"));
    setCursor(Qt::PointingHandCursor);
    setAutoDefault(false);
    setIcon(appIcon(AppIconKind::uploadFile, appColors().sage700, 18));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // An explicit minimum replaces the button's own, which is its full size hint; without it a
    // long file name would keep the row from shrinking.
    setMinimumWidth(120);
    setMaximumWidth(420);
    setText(label);
}

QString CertificatePfxPickButton::shownText() const
{
    const QFontMetrics metrics = fontMetrics();
    // What the button adds around its text (icon, padding, frame), as its size hint counts the text.
    const int chrome = QPushButton::sizeHint().width() - metrics.size(Qt::TextShowMnemonic, text()).width();
    // With a hint of 200 and a text of 150 the surroundings take 50, so a button 160 wide leaves
    // 110 for the text.
    return metrics.elidedText(text(), Qt::ElideRight, width() - chrome);
}

void CertificatePfxPickButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text = shownText();
    painter.drawControl(QStyle::CE_PushButton, option);
}

} // namespace oravela

#include "moc_certificate_pfx_pick_button.cpp"
