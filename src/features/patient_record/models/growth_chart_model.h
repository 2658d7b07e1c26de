#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QString>

namespace oravela {

struct GrowthIndicator
{
    QString key;
    QString label;
    QString unit;
};

// Weight, length, head circumference and BMI, in the order they are offered.
const QList<GrowthIndicator>& growthIndicators();
GrowthIndicator growthIndicator(const QString& key);

JsonList growthPoints(const QJsonObject& growth, const QString& indicator);
JsonList growthCurves(const QJsonObject& growth, const QString& indicator);
// BMI for a child past five, else the first indicator with measurements, else weight.
QString initialGrowthIndicator(const QJsonObject& growth);
// "15 dias", "7 meses", "1 ano e 2 meses", "2 anos".
QString growthAgeLabel(double months);
// The line above the chart: the last value, the age and where it falls among the reference curves.
QString growthSummary(const QString& indicator, const QJsonObject& point);

// The visible window of the chart: ages in months and the value range.
struct GrowthAxes
{
    double minX = 0;
    double maxX = 12;
    double minY = 0;
    double maxY = 1;
    bool inYears = false;
    int labelStep = 2;
};

GrowthAxes growthAxes(const JsonList& points, const JsonList& curves);

} // namespace oravela
