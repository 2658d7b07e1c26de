#pragma once

#include <QCheckBox>

namespace oravela {

// A tick box whose whole item answers a press, the room after its label included, not only the box and
// the words.
class WideTickBox : public QCheckBox
{
    Q_OBJECT

public:
    using QCheckBox::QCheckBox;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

} // namespace oravela
