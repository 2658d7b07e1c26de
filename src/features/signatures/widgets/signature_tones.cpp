/*
 * Maps a tone to a theme colour; a value without its own return leaves the switch and gets the
 * muted ink.
 */
#include "features/signatures/widgets/signature_tones.h"

#include "core/theme/app_colors.h"

namespace oravela {

QColor signatureToneColor(SignatureTone tone)
{
    switch (tone) {
    case SignatureTone::signed_:
        return appColors().success;
    case SignatureTone::pending:
        return appColors().gold600;
    case SignatureTone::other:
        break;
    }
    return appColors().inkMuted;
}

} // namespace oravela
