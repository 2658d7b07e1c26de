#pragma once

#include <QFrame>
#include <QJsonObject>

class QBoxLayout;
class QLabel;
class QPushButton;

namespace oravela {

// The warning over the automations' flow cards when the clinic's WhatsApp is down or someone was left
// without a message; hidden when neither. "Reconectar" asks the page to open the WhatsApp settings.
class WhatsAppStatusBanner : public QFrame
{
    Q_OBJECT

public:
    explicit WhatsAppStatusBanner(QWidget* parent = nullptr);

    void setStatus(const QJsonObject& whatsapp, const QJsonObject& stuck, const QJsonObject& flowLabels);
    QString headline() const;
    QPushButton* reconnectButton() const { return m_reconnect; }

Q_SIGNALS:
    void reconnectRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeReconnect();

    QBoxLayout* m_row = nullptr;
    QBoxLayout* m_texts = nullptr;
    bool m_reconnectBelow = false;
    QLabel* m_icon;
    QLabel* m_headline;
    QLabel* m_details;
    QLabel* m_hint;
    QPushButton* m_reconnect;
};

} // namespace oravela
