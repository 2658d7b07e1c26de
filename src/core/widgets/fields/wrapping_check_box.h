#pragma once

#include <QCheckBox>

namespace oravela {

// A tick whose label wraps onto as many lines as its width needs instead of being cut at the edge; the whole
// box, label included, toggles it.
class WrappingCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit WrappingCheckBox(const QString& text, QWidget* parent = nullptr);

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    // Where the label starts: the indicator and the gap after it.
    int labelIndent() const;
    QRect labelRect(int width) const;
};

} // namespace oravela
