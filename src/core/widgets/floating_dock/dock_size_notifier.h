#pragma once

#include "core/state/notifier.h"
#include "core/state/provider.h"
#include "core/state/provider_family.h"

#include <QSizeF>
#include <QString>

#include <optional>

namespace oravela {

class Preferences;

// A floating dock's size chosen by the user, remembered under "dock_size_v1:<dock id>"; none means the
// dock's own default size. Never smaller than 420 by 320.
class DockSizeNotifier : public Notifier
{
    Q_OBJECT

public:
    static constexpr QSizeF minimumSize { 420, 320 };

    DockSizeNotifier(Preferences& preferences, QString dockId, QObject* parent = nullptr);

    const std::optional<QSizeF>& size() const { return m_size; }
    // Resizes during a drag of the left or top grip (dragging left or up enlarges the dock); not stored.
    void resizeBy(QPointF delta, QSizeF current, QSizeF maximum);
    // Stores the size (when the resize ends); nothing while there is none.
    void save();

private:
    Preferences& m_preferences;
    QString m_key;
    std::optional<QSizeF> m_size;
};

extern const Provider<ProviderFamily<DockSizeNotifier>> dockSizeProvider;

} // namespace oravela
