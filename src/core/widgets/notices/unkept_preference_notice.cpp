/*
 * Raises a warning when the caller reports that a preference was not stored, and does nothing when
 * it was.
 */
#include "core/widgets/notices/unkept_preference_notice.h"

#include "core/widgets/notices/app_notice.h"

#include <QString>

namespace oravela {

void warnUnlessPreferenceKept(QWidget* context, bool kept)
{
    if (!kept)
        AppNotice::warning(context,
            QStringLiteral("Não foi possível guardar esta preferência neste computador: ela vale até o Oravela ser "
                           "fechado."));
}

} // namespace oravela
