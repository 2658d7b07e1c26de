#pragma once

#include "core/json/json_read.h"

#include <QWidget>

#include <functional>

namespace oravela {

// Attendances that reached the pending list without a value: activities without a price and names that
// are no activity, each with a chip that leads to fixing it.
struct UnpricedActivities
{
    qint64 unpricedCount = 0;
    JsonList unpricedProcedures;
    std::function<void(const QString&)> onPriceProcedure;
    qint64 unmatchedCount = 0;
    JsonList unmatchedServices;
    std::function<void(const QString&)> onCreateActivity;
};

class UnpricedActivitiesNotice : public QWidget
{
    Q_OBJECT

public:
    explicit UnpricedActivitiesNotice(UnpricedActivities inputs, QWidget* parent = nullptr);

    // "1 atendimento entrou sem valor", "3 atendimentos entraram sem valor".
    static QString countPhrase(qint64 count);
    // A name past 14 characters is cut to 13 and "…".
    static QString shortName(const QString& name);
};

} // namespace oravela
