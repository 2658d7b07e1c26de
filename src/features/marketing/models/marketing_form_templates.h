#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace oravela {

// A ready form a new form may start from: its texts and questions, and the icon of its chip (a name of
// the icon registry).
struct MarketingFormTemplate
{
    QString name;
    QString icon;
    QString welcomeMessage;
    QString thankYouMessage;
    QJsonArray fields;

    // The template as a form map, in the shape the builder applies (a Google import has the same).
    QJsonObject toForm() const;
};

// The five templates, in the order the builder offers them.
const QList<MarketingFormTemplate>& marketingFormTemplates();

} // namespace oravela
