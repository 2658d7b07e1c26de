#pragma once

#include <QWidget>

namespace oravela {

// Where public forms put their captcha; the desktop build draws no challenge.
class CaptchaWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CaptchaWidget(QWidget* parent = nullptr);

    QSize sizeHint() const override { return { 0, 0 }; }
};

} // namespace oravela
