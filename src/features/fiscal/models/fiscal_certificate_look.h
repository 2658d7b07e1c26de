#pragma once

#include "core/theme/badge_tone.h"
#include "features/fiscal/models/fiscal_status.h"

#include <QString>

#include <optional>

namespace oravela {

// The one certificate badge, worded for the status card or for the uploader.
enum class FiscalCertificateWording { statusCard, uploader };

struct FiscalCertificateLook
{
    QString text;
    BadgeTone tone;
    // A name of the icon registry.
    QString icon;
};

// By validity against `now`; the day is the certificate's own calendar date (dd/MM/yyyy). The uploader shows
// no badge without a certificate.
std::optional<FiscalCertificateLook> fiscalCertificateLook(
    const std::optional<FiscalCertificateInfo>& certificate, const QDateTime& now, FiscalCertificateWording wording);

} // namespace oravela
