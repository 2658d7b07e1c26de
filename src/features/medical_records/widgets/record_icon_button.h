#pragma once

#include <QAbstractButton>
#include <QColor>

namespace oravela {

// A round icon button drawing an icon of the registry by name, with a count badge when asked: the
// record header's buttons and the small pencil and copy buttons of its dialogs.
class RecordIconButton : public QAbstractButton
{
    Q_OBJECT

public:
    RecordIconButton(const QString& iconName, const QString& tooltip, int iconSize = 20, QWidget* parent = nullptr);

    void setIconName(const QString& iconName);
    const QString& iconName() const { return m_iconName; }
    void setIconColor(const QColor& color);
    // A red pill with the number at the top right; nothing for 0.
    void setBadgeCount(int count);
    int badgeCount() const { return m_badge; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void paintBadge(QPainter& painter);

    QString m_iconName;
    int m_iconSize;
    QColor m_color;
    int m_badge = 0;
    bool m_hovered = false;
};

} // namespace oravela
