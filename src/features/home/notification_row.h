#pragma once

#include <QAbstractButton>
#include <QJsonObject>

namespace oravela {

// One notification in the panel: a dot (filled while unread), the title (semi-bold while unread), the
// body and the time.
class NotificationRow : public QAbstractButton
{
    Q_OBJECT

public:
    NotificationRow(const QJsonObject& record, QWidget* parent = nullptr);

    const QJsonObject& record() const { return m_record; }
    bool isUnread() const;
    // "dd/MM HH:mm" in local time; empty for a missing or broken date.
    static QString formatWhen(const QString& createdAt);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QJsonObject m_record;
};

} // namespace oravela
