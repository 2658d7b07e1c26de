#pragma once

#include <QAbstractButton>

namespace oravela {

// How a permission chip reads: granted or not as any chip, granted by another key (not tappable), or outside
// what the viewer may hand out (red while held, so it can only be removed; faded while not).
enum class PermissionChipLook { plain, implied, heldNotGrantable, notGrantable };

// One action or extra of a module in the permission tree: a rounded chip with a tick while granted. A tap
// asks for the other state through `tapped`; the editor decides and sets the chip again.
class PermissionChip : public QAbstractButton
{
    Q_OBJECT

public:
    PermissionChip(const QString& label, bool percentage, QWidget* parent = nullptr);

    void setState(bool selected, PermissionChipLook look);
    bool isSelected() const { return m_selected; }
    PermissionChipLook look() const { return m_look; }
    bool isTappable() const;
    void setMaximumLabelWidth(int width);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString shownLabel() const;
    QRect labelRect(int width) const;

    QString m_label;
    bool m_percentage;
    bool m_selected = false;
    PermissionChipLook m_look = PermissionChipLook::plain;
    int m_maxLabelWidth = 220;
};

} // namespace oravela
