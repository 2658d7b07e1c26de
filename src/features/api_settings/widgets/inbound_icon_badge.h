#pragma once

#include <QWidget>

namespace oravela {

// The round badge in front of an inbound integration: tinted in the accent colour once it is connected,
// greyed otherwise.
class InboundIconBadge : public QWidget
{
    Q_OBJECT

public:
    InboundIconBadge(const QString& iconName, bool connected, QWidget* parent = nullptr);

    QString iconName() const { return m_icon; }
    bool isConnected() const { return m_connected; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon;
    bool m_connected;
};

} // namespace oravela
