#pragma once

#include <QAbstractButton>

class QLabel;

namespace oravela {

// The pressable head of a folding card: a mark, the title over its subtitle, and a chevron that shows whether
// the card is open. Drawn as the settings' link rows are, so that folding cards side by side look alike.
class FoldingCardHeader : public QAbstractButton
{
    Q_OBJECT

public:
    FoldingCardHeader(const QString& iconName, const QString& title, const QString& subtitle, QWidget* parent);

    void setOpen(bool open);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QLabel* m_chevron = nullptr;
    bool m_hovered = false;
};

} // namespace oravela
