#pragma once

#include <QAbstractButton>

class QLabel;

namespace oravela {

// A card that leads elsewhere or opens a panel: a mark, the title over its subtitle and a chevron, pressed as
// one button with the mouse or the keyboard. A panel's head shows it open with `setOpen`, which also checks it.
class AppLinkCard : public QAbstractButton
{
    Q_OBJECT

public:
    AppLinkCard(const QString& iconName, const QString& title, const QString& subtitle, QWidget* parent = nullptr);

    // The chevron's icon ("chevron_right" at first).
    void setChevron(const QString& iconName);

    // Checks the card and points its chevron up while open, down while closed.
    void setOpen(bool open);
    // Drawn as a row of a list rather than a card: no frame, tinted only under the pointer or while pressed.
    void setFlat(bool flat);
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
    bool m_flat = false;
};

} // namespace oravela
