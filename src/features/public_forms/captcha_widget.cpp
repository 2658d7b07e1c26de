/*
 * Holds the widget to its size hint, which is empty, so layouts give it no room.
 */
#include "features/public_forms/captcha_widget.h"

namespace oravela {

CaptchaWidget::CaptchaWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("captchaWidget"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

} // namespace oravela

#include "moc_captcha_widget.cpp"
