#pragma once

#include "core/api/retried_write.h"

#include <QJsonObject>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QPushButton;

namespace oravela {

// "Agenda do Google": links the professional's Google calendar, whose events the clinic's agenda shows
// as busy time. Shown only when the service offers it.
class GoogleCalendarCard : public QWidget
{
    Q_OBJECT

public:
    explicit GoogleCalendarCard(QWidget* parent = nullptr);

private:
    QCoro::Task<> load();
    void render();
    QCoro::Task<> connectCalendar();
    QCoro::Task<> disconnectCalendar();
    QCoro::Task<bool> sendDisconnection();

    bool m_loaded = false;
    bool m_available = false;
    bool m_busy = false;
    std::optional<QJsonObject> m_connection;
    RetriedWrite<bool> m_disconnections;
    QLabel* m_text = nullptr;
    QLabel* m_error = nullptr;
    QLabel* m_synced = nullptr;
    QPushButton* m_connect = nullptr;
    QPushButton* m_disconnect = nullptr;
};

} // namespace oravela
