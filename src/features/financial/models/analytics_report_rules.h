#pragma once

#include "core/json/json_read.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace oravela {

// The nine sections of the analytics, in the order they are asked for.
QStringList analyticsSectionKeys();

// A chart of the result panel as the PDF knows it.
struct AnalyticsBlock
{
    QString id;
    QString section;
    QString title;
};
// The thirteen chart blocks in their fixed order.
QList<AnalyticsBlock> analyticsBlocks();

// Sections asked for together: those whose periods cover the same days.
struct AnalyticsLoadGroup
{
    QString from;
    QString to;
    QStringList sections;
};
// `daysKeyOf` gives a section's "yyyy-MM-dd|yyyy-MM-dd"; groups keep the order of first appearance.
QList<AnalyticsLoadGroup> analyticsLoadGroups(
    const QStringList& sections, const std::function<QString(const QString&)>& daysKeyOf);

// "12,3": at most one decimal, "." between thousands (the percentages of the panel and its dialog).
QString analyticsPercentNumber(double percent);
// "▲ 12,3%" for a rise or none, "▼ 4%" for a fall.
QString analyticsDeltaLabel(double percent);
// "+12,3%" / "-4%".
QString analyticsSignedPercent(double percent);
// "+R$ 50,00" / "-R$ 20,00".
QString analyticsSignedMoney(qint64 cents);

// A whole number of cents or a count read from a record, rounded half away from zero (absent, null or not a
// number: 0).
qint64 analyticsWhole(const QJsonObject& record, QStringView key);
// A number as the service sent it (absent: 0).
double analyticsNumber(const QJsonObject& record, QStringView key);

// One key figure of the strip.
struct AnalyticsKpi
{
    QString key;
    QString label;
    bool money = false;
    bool higherIsBetter = true;
    // The daily average shown after the change, when there is one.
    QString dailyKey {};
};
QList<AnalyticsKpi> analyticsKpis();

// What a key figure card shows.
struct AnalyticsKpiView
{
    QString value;
    QString subtitle;
    // None without a change; else whether the change is good.
    std::optional<bool> good;
};
AnalyticsKpiView analyticsKpiView(const QJsonObject& cards, const AnalyticsKpi& kpi);

// The key-figure rows of the PDF; empty without "cards".
QJsonArray analyticsKpiRows(const QJsonObject& kpisSection);
// The detail tables of one block for the PDF (possibly none).
QJsonArray analyticsDetailTables(const QString& blockId, const QJsonObject& section);

} // namespace oravela
