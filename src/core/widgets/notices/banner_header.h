#pragma once

#include <QAbstractButton>

namespace oravela {

// The clickable header of a collapsible banner: a real button, so assistive technology announces it as one and
// the keyboard can press it; it paints nothing itself (the banner draws the box behind it).
class BannerHeader : public QAbstractButton
{
    Q_OBJECT

public:
    explicit BannerHeader(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace oravela
