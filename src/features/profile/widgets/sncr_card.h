#pragma once

#include <QJsonObject>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QPushButton;

namespace oravela {

// "Anvisa (SNCR)": the controlled-prescription numbers reserved for the month and the way to the
// government login that reserves them. Shown only when the service says the clinic uses it.
class SncrCard : public QWidget
{
    Q_OBJECT

public:
    explicit SncrCard(QWidget* parent = nullptr);

    QCoro::Task<> load();

private:
    void render();
    void connectAccount();
    QCoro::Task<> disconnectAccount();

    std::optional<QJsonObject> m_status;
    bool m_busy = false;
    QLabel* m_text = nullptr;
    QPushButton* m_connect = nullptr;
    QPushButton* m_refresh = nullptr;
    QPushButton* m_disconnect = nullptr;
};

} // namespace oravela
