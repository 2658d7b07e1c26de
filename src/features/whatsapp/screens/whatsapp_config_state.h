#pragma once

#include "core/json/json_read.h"

#include <QObject>
#include <qcoro/qcorotask.h>

#include <optional>

namespace oravela {

class WhatsAppStatusRefresher;

// What the WhatsApp settings hold: the clinic's numbers with the unit the session works in, the ready
// messages, the clinic's units and whether the Evolution gateway is configured. One load reads all four at
// once; the statuses of the QR-paired numbers are then read again, and every 30 s while the state lives.
// A load that a newer one overtook is dropped; a status pass never writes back over a newer list.
class WhatsAppConfigState : public QObject
{
    Q_OBJECT

public:
    explicit WhatsAppConfigState(QObject* parent = nullptr);
    ~WhatsAppConfigState() override;

    const JsonList& instances() const { return m_instances; }
    const JsonList& templates() const { return m_templates; }
    const JsonList& units() const { return m_units; }
    JsonList activeUnits() const;
    const std::optional<QString>& unitName() const { return m_unitName; }
    bool isLoading() const { return m_loading; }
    const std::optional<QString>& error() const { return m_error; }
    bool evolutionConfigured() const { return m_evolutionConfigured; }
    const std::optional<QString>& busyInstanceId() const { return m_busyInstanceId; }
    WhatsAppStatusRefresher& statuses() const { return *m_statuses; }

    // The full load; ends once the statuses of the QR-paired numbers were read again after it.
    QCoro::Task<> load();
    void setBusyInstance(std::optional<QString> id);
    // The record of that number as the service now sees it.
    void replaceInstance(const QJsonObject& fresh);

Q_SIGNALS:
    void changed();

private:
    void applyStatuses(JsonList instances);

    JsonList m_instances;
    JsonList m_templates;
    JsonList m_units;
    std::optional<QString> m_unitName;
    bool m_loading = true;
    std::optional<QString> m_error;
    bool m_evolutionConfigured = false;
    std::optional<QString> m_busyInstanceId;
    quint64 m_loadTicket = 0;
    WhatsAppStatusRefresher* m_statuses;
};

} // namespace oravela
