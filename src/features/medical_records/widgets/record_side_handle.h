#pragma once

#include <QAbstractButton>
#include <QColor>

namespace oravela {

// A small vertical tab on the page's right edge that opens or closes one side panel: a double arrow
// (towards the panel's way out when open) over the label, turned to read upwards.
class RecordSideHandle : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int railWidth = 26;

    RecordSideHandle(const QString& key, const QString& label, const QColor& color, QWidget* parent = nullptr);

    void setOpen(bool open);
    bool isOpen() const { return m_open; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
    QColor m_color;
    bool m_open = false;
};

} // namespace oravela
