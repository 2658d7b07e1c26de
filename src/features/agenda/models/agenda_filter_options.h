#pragma once

#include "domain/appointments/appointment_choices.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// One chip of the professional or room filter row.
struct AgendaChipOption
{
    QString name {};
    QColor color {};
    std::optional<QString> avatarUrl {};
    bool showAvatar = false;

    bool operator==(const AgendaChipOption&) const = default;
};

enum class AgendaChipKind { professional, room };
// Each choice with its own colour, else the palette colour of its position.
QList<AgendaChipOption> agendaChipOptions(
    const QStringList& choices, const AgendaColorTable& colors, AgendaChipKind kind);

// The banner text when the filters hide every appointment of the period; empty when there is none.
QString agendaFilterHidesAllMessage(int hiddenCount, const QString& periodLabel,
    const std::optional<QString>& professionalName, bool otherFiltersActive);

} // namespace oravela
