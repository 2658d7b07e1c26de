#pragma once

#include <QAbstractButton>

namespace oravela {

// A row of the record settings that leads elsewhere: an icon, a title with its explanation under it and a
// chevron, the whole row pressed as one button with the mouse or the keyboard.
class SettingLinkRow : public QAbstractButton
{
    Q_OBJECT

public:
    SettingLinkRow(const QString& iconName, const QString& title, const QString& subtitle, QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_hovered = false;
};

} // namespace oravela
