/*
 * Keeps the size the user gave a dock and stores it in the preferences under a key per dock id.
 * The constructor loads it if valid, resizeBy changes it in memory and notifies listeners, and
 * save writes it in the same decimal text as the dock offset.
 */
#include "core/widgets/floating_dock/dock_size_notifier.h"

#include "core/state/provider_scope.h"
#include "core/storage/preferences.h"
#include "core/widgets/floating_dock/dock_offset_notifier.h"

#include <QJsonArray>

#include <algorithm>

namespace oravela {

const Provider<ProviderFamily<DockSizeNotifier>> dockSizeProvider { "dockSizeProvider",
    [](ProviderScope& scope) {
        Preferences& preferences = scope.read(preferencesProvider);
        return std::make_unique<ProviderFamily<DockSizeNotifier>>(
            [&preferences](const QString& dockId) { return std::make_unique<DockSizeNotifier>(preferences, dockId); });
    } };

namespace {

// Takes a JSON number or numeric text; the negated comparison also turns away NaN.
std::optional<double> positiveNumber(const QJsonValue& value)
{
    bool ok = value.isDouble();
    const double number = ok ? value.toDouble() : value.toString().toDouble(&ok);
    if (!ok || !(number > 0))
        return std::nullopt;
    return number;
}

// The minimum wins when the room is smaller than it: 500 with limits 420 and 300 gives 420.
// std::clamp would be undefined for such crossed limits.
double clampAtLeast(double value, double minimum, double maximum)
{
    return std::max(minimum, std::min(value, maximum));
}

} // namespace

DockSizeNotifier::DockSizeNotifier(Preferences& preferences, QString dockId, QObject* parent)
    : Notifier(parent)
    , m_preferences(preferences)
    , m_key(QStringLiteral("dock_size_v1:") + dockId)
{
    const QJsonArray stored = m_preferences.value(m_key).toArray();
    if (stored.size() != 2)
        return;
    const auto width = positiveNumber(stored[0]);
    const auto height = positiveNumber(stored[1]);
    // Both sides have to be valid; with one bad value the dock goes back to its default size.
    if (width && height)
        m_size = QSizeF(*width, *height);
}

void DockSizeNotifier::resizeBy(QPointF delta, QSizeF current, QSizeF maximum)
{
    // Starts from the size passed in, as m_size may still be empty. The grips are on the left and
    // top, so a drag of -15 turns a width of 500 into 515.
    m_size = QSizeF(clampAtLeast(current.width() - delta.x(), minimumSize.width(), maximum.width()),
        clampAtLeast(current.height() - delta.y(), minimumSize.height(), maximum.height()));
    notifyChanged();
}

void DockSizeNotifier::save()
{
    if (!m_size)
        return;
    (void)m_preferences.setValue(
        m_key, QJsonArray { dockNumberText(m_size->width()), dockNumberText(m_size->height()) });
}

} // namespace oravela

#include "moc_dock_size_notifier.cpp"
