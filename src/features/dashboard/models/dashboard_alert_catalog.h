#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace oravela {

// The alert types the service may send, grouped by sector on the alerts card and by category in the
// settings dialog.
namespace DashboardAlertCatalog {

QString sectorOf(const QString& type);
const QStringList& sectorOrder();
QString sectorLabel(const QString& sector);
QString iconNameFor(const QString& type);

struct Option
{
    QString type;
    QString label;
};

struct Category
{
    QString label;
    QString iconName;
    QList<Option> options;
};

const QList<Category>& settingsCategories();

} // namespace DashboardAlertCatalog

} // namespace oravela
