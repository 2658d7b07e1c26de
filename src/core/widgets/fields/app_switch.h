#pragma once

#include <QAbstractButton>

class QVariantAnimation;

namespace oravela {

// An on/off switch: a pill-shaped track in the primary colour when on, with a round thumb that slides.
class AppSwitch : public QAbstractButton
{
    Q_OBJECT

public:
    explicit AppSwitch(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVariantAnimation* m_slide;
    double m_position = 0;
};

} // namespace oravela
