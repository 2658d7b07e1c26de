/*
 * Keeps a dock's distance from the bottom right corner and stores it in the preferences under a
 * key per dock id. The constructor loads it, dragBy changes it in memory and notifies listeners,
 * and save writes it, so a drag costs one write at its end.
 */
#include "core/widgets/floating_dock/dock_offset_notifier.h"

#include "core/state/provider_scope.h"
#include "core/storage/preferences.h"

#include <QJsonArray>
#include <QLocale>

#include <algorithm>

namespace oravela {

// The family's factory keeps a reference to the preferences, which must therefore outlive it.
const Provider<ProviderFamily<DockOffsetNotifier>> dockOffsetProvider { "dockOffsetProvider",
    [](ProviderScope& scope) {
        Preferences& preferences = scope.read(preferencesProvider);
        return std::make_unique<ProviderFamily<DockOffsetNotifier>>([&preferences](const QString& dockId) {
            return std::make_unique<DockOffsetNotifier>(preferences, dockId);
        });
    } };

namespace {

// Reads a JSON number or the text form that save() writes; anything else counts as 0.
double storedNumber(const QJsonValue& value)
{
    bool ok = false;
    const double number = value.isDouble() ? value.toDouble() : value.toString().toDouble(&ok);
    return value.isDouble() || ok ? number : 0.0;
}

} // namespace

QString dockNumberText(double value)
{
    // 12 becomes "12.0", while 12.5, exponent forms and "inf" or "nan" stay as they are.
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u'n'))
        text += QStringLiteral(".0");
    return text;
}

DockOffsetNotifier::DockOffsetNotifier(Preferences& preferences, QString dockId, QObject* parent)
    : Notifier(parent)
    , m_preferences(preferences)
    , m_key(QStringLiteral("dock_offset_v1:") + dockId)
{
    const QJsonArray stored = m_preferences.value(m_key).toArray();
    // Anything but a pair leaves the offset at 0, 0, in the corner.
    if (stored.size() == 2)
        m_offset = QPointF(std::max(0.0, storedNumber(stored[0])), std::max(0.0, storedNumber(stored[1])));
}

void DockOffsetNotifier::dragBy(QPointF delta, QPointF maximum)
{
    // Offsets count from the right and bottom, hence the subtraction: at 30, a drag of 10 to the
    // right gives 20. The inner max keeps the upper bound from falling below 0, which std::clamp
    // does not allow.
    m_offset = QPointF(std::clamp(m_offset.x() - delta.x(), 0.0, std::max(0.0, maximum.x())),
        std::clamp(m_offset.y() - delta.y(), 0.0, std::max(0.0, maximum.y())));
    notifyChanged();
}

void DockOffsetNotifier::save()
{
    (void)m_preferences.setValue(m_key, QJsonArray { dockNumberText(m_offset.x()), dockNumberText(m_offset.y()) });
}

} // namespace oravela

#include "moc_dock_offset_notifier.cpp"
