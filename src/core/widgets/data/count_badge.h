#pragma once

#include "core/widgets/data/app_badge.h"

namespace oravela {

// "1 plano", "0 planos", "2 planos": the count with the singular only for exactly one.
class CountBadge : public AppBadge
{
    Q_OBJECT

public:
    CountBadge(int count, const QString& singular, const QString& plural, BadgeTone tone, QIcon icon = {},
        QWidget* parent = nullptr);

    static QString countLabel(int count, const QString& singular, const QString& plural);
};

} // namespace oravela
