#include "core/theme/font_database_warm_up.h"

#include "core/theme/app_theme.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QThread>

namespace oravela {

FontDatabaseWarmUp::FontDatabaseWarmUp()
    : m_thread(QThread::create([] {
        QFontDatabase::families();
        QFontMetrics(AppTheme::fontIn(std::nullopt)).horizontalAdvance(QStringLiteral("Oravela"));
    }))
{
    m_thread->setObjectName(QStringLiteral("FontDatabaseWarmUp"));
    m_thread->start();
}

FontDatabaseWarmUp::~FontDatabaseWarmUp() { wait(); }

void FontDatabaseWarmUp::wait() { m_thread->wait(); }

} // namespace oravela
