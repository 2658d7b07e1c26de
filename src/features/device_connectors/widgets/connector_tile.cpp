/*
 * Builds one connector's row from its JSON: a header with name and badge, the action buttons, a
 * detail line, then a line for each driver. Everything is laid out in the constructor and neither
 * the JSON nor the clock is kept, so a changed connector or a later hour shows only in a new tile.
 * Clicks go straight to the two callbacks.
 */
#include "features/device_connectors/widgets/connector_tile.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/measured_wrap_label.h"
#include "features/device_connectors/models/device_connector_display.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

ConnectorTile::ConnectorTile(const QJsonObject& connector, const ClinicClock& clock, bool compact,
    std::function<void()> switchOff, std::function<void()> newCode, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("connectorTile"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 6, 0, 6);
    column->setSpacing(2);
    auto* first = new QHBoxLayout;
    auto* name = new ElidedLabel(connector.value(u"name").toString(), this);
    name->setColor(appColors().ink);
    name->setMinimumWidth(160);
    first->addWidget(name);
    const DeviceConnectorDisplay::Badge badge = DeviceConnectorDisplay::connectorBadge(connector, clock);
    first->addWidget(new StatusBadge(badge.label, badge.tone, {}, this));
    first->addStretch(1);
    column->addLayout(first);

    // Both callbacks are called unchecked on a click, so they must be set for a connector that is
    // not revoked.
    if (!DeviceConnectorDisplay::isRevoked(connector)) {
        // A connector that has already been in touch is offered a reinstall, one that never was
        // its first code; both buttons run newCode.
        auto* code = makeTextButton(DeviceConnectorDisplay::hasLastContact(connector, clock)
                ? QStringLiteral("Reinstalar")
                : QString::fromUtf8("Ver código de instalação"),
            this);
        connect(code, &QPushButton::clicked, this, [newCode] { newCode(); });
        auto* off = makeTextButton(QStringLiteral("Desligar"), this);
        connect(off, &QPushButton::clicked, this, [switchOff] { switchOff(); });
        // Wide, the buttons join the header after its stretch and sit at the right edge. Compact,
        // they get a row of their own under it, with the stretch behind them to keep them left.
        QHBoxLayout* actions = first;
        if (compact) {
            actions = new QHBoxLayout;
            column->addLayout(actions);
        }
        actions->addWidget(code);
        actions->addWidget(off);
        if (compact)
            actions->addStretch(1);
    }
    column->addWidget(
        new MeasuredWrapLabel(DeviceConnectorDisplay::connectorDetail(connector, clock), this, "caption"));
    // A missing or non-array "drivers" reads as an empty array and adds no lines.
    for (const QJsonValue& value : connector.value(u"drivers").toArray()) {
        const QJsonObject driver = value.toObject();
        QLabel* line = new MeasuredWrapLabel(DeviceConnectorDisplay::driverLine(driver), this,
            DeviceConnectorDisplay::isDriverFailing(driver) ? "danger" : "caption");
        line->setObjectName(QStringLiteral("connectorDriverLine"));
        column->addWidget(line);
    }
}

} // namespace oravela

#include "moc_connector_tile.cpp"
