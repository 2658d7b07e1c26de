#pragma once

#include "fake_service.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

namespace oravela::dev {

// Which records a list request keeps, from the "filters" of a manifest entry:
//   "search": {"param": "q", "fields": ["name"]}  the parameter's text inside any field (case aside);
//   "equal": ["record_type"]                     a parameter equal to the field of the same name;
//   "flags": ["active"]                          a parameter 1/0 against the boolean field of that name.
// A parameter that is absent or empty filters nothing.
class CollectionFilter
{
public:
    static CollectionFilter fromJson(const QJsonObject& filters);

    QJsonArray kept(const QJsonArray& records, const tests::RecordedRequest& request) const;

private:
    bool keeps(const QJsonObject& record, const tests::RecordedRequest& request) const;
    bool matchesSearch(const QJsonObject& record, const QString& text) const;

    QString m_searchParam;
    QStringList m_searchFields;
    QStringList m_equal;
    QStringList m_flags;
};

} // namespace oravela::dev
