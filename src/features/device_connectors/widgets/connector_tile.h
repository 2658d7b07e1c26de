#pragma once

#include <QJsonObject>
#include <QWidget>

#include <functional>

namespace oravela {

class ClinicClock;

// One connector: its state, where and which version it runs, and each device it watches. A connector
// switched off offers nothing more.
class ConnectorTile : public QWidget
{
    Q_OBJECT

public:
    ConnectorTile(const QJsonObject& connector, const ClinicClock& clock, bool compact, std::function<void()> switchOff,
        std::function<void()> newCode, QWidget* parent = nullptr);
};

} // namespace oravela
