#pragma once

#include "core/api/retried_write.h"

#include <QJsonObject>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QPushButton;
class QResizeEvent;

namespace oravela {

class AppIconButton;

// "Anvisa (SNCR)": the controlled-prescription numbers reserved for the month and the way to the
// government login that reserves them. Shown only when the service says the clinic uses it.
class SncrCard : public QWidget
{
    Q_OBJECT

public:
    explicit SncrCard(QWidget* parent = nullptr);

    QCoro::Task<> load();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    void openMoreActions();
    void connectAccount();
    QCoro::Task<> disconnectAccount();

    std::optional<QJsonObject> m_status;
    quint64 m_loadTicket = 0;
    bool m_busy = false;
    // Asked again after a lost answer, the disconnection goes under its first key.
    RetriedWrite<bool> m_disconnections;
    bool m_narrow = false;
    QLabel* m_text = nullptr;
    QPushButton* m_connect = nullptr;
    QPushButton* m_refresh = nullptr;
    QPushButton* m_disconnect = nullptr;
    AppIconButton* m_more = nullptr;
};

} // namespace oravela
