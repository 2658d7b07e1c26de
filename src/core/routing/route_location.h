#pragma once

#include <QString>
#include <QUrlQuery>

#include <optional>

namespace oravela {

// An address of the application: a path with an optional query and fragment ("/tarefas?task=7").
class RouteLocation
{
public:
    RouteLocation() = default;
    static RouteLocation parse(const QString& text);

    // The path as written (percent-encoded segments stay encoded).
    const QString& path() const { return m_path; }
    // The path without a trailing "/" (except the root), as the route table matches it.
    QString matchPath() const;
    // The first value of a query key, percent-decoded ("+" read as a blank); nullopt when absent.
    std::optional<QString> queryValue(const QString& key) const;
    // The whole address as text.
    const QString& text() const { return m_text; }

private:
    QString m_text;
    QString m_path;
    QString m_query;
};

// A text percent-encoded as one URL query value (a blank becomes "+").
QString encodeQueryComponent(const QString& text);
// A text percent-encoded as one path segment, so that it can never add segments or a query to a path.
QString encodePathSegment(const QString& text);

} // namespace oravela
