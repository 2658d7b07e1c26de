/*
 * Runs the costly first font lookups on a separate thread, started on construction.
 */
#include "core/theme/font_database_warm_up.h"

#include "core/theme/app_theme.h"

#include <QFontDatabase>
#include <QFontMetrics>

namespace oravela {

FontDatabaseWarmUp::FontDatabaseWarmUp()
    : m_thread(QStringLiteral("FontDatabaseWarmUp"), [] {
        QFontDatabase::families();
        // Measuring a text makes Qt resolve the font and load its face.
        QFontMetrics(AppTheme::fontIn(std::nullopt)).horizontalAdvance(QStringLiteral("Oravela"));
    })
{
}

void FontDatabaseWarmUp::wait() { m_thread.wait(); }

} // namespace oravela
