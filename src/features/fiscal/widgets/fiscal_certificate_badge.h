#pragma once

#include "features/fiscal/models/fiscal_certificate_look.h"

class QWidget;

namespace oravela {

class AppBadge;

// The certificate's badge in the wording asked for; null when that wording shows none.
AppBadge* makeFiscalCertificateBadge(
    const std::optional<FiscalCertificateInfo>& certificate, FiscalCertificateWording wording, QWidget* parent);

} // namespace oravela
