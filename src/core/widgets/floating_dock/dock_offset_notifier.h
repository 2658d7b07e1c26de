#pragma once

#include "core/state/notifier.h"
#include "core/state/provider.h"
#include "core/state/provider_family.h"

#include <QPointF>
#include <QString>

namespace oravela {

class Preferences;

// Where a floating dock sits: its distance from the right and bottom edges of its area, remembered
// across restarts under "dock_offset_v1:<dock id>". Dock ids in use: "floating-editor", "team_chat".
class DockOffsetNotifier : public Notifier
{
    Q_OBJECT

public:
    DockOffsetNotifier(Preferences& preferences, QString dockId, QObject* parent = nullptr);

    QPointF offset() const { return m_offset; }
    // Moves during a drag (not stored): dragging right or down brings the dock nearer the corner.
    void dragBy(QPointF delta, QPointF maximum);
    // Stores the current offset (when the drag ends).
    void save();

private:
    Preferences& m_preferences;
    QString m_key;
    QPointF m_offset;
};

extern const Provider<ProviderFamily<DockOffsetNotifier>> dockOffsetProvider;

// The decimal text a dock coordinate is stored as: the shortest form with at least one decimal (12.0).
QString dockNumberText(double value);

} // namespace oravela
