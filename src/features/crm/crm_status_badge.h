#pragma once

#include "core/theme/badge_tone.h"
#include "core/widgets/data/app_badge.h"

#include <QString>

#include <optional>

namespace oravela {

// How a lead's status is drawn: none for a lead without status or an open one.
struct CrmStatusLook
{
    QString label;
    BadgeTone tone;
    // A name of the icon registry.
    QString icon;
};
std::optional<CrmStatusLook> crmStatusLook(const std::optional<QString>& status);

// A lead's status as a pill ("Ganho", "Perdido"); hidden when the status draws nothing.
class CrmStatusBadge : public AppBadge
{
    Q_OBJECT

public:
    explicit CrmStatusBadge(const std::optional<QString>& status, QWidget* parent = nullptr);
};

} // namespace oravela
