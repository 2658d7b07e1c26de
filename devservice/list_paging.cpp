/*
 * Cuts a list's rows by the query of the request and wraps them under the list's key. fromName()
 * picks the style and answer() goes to the matching cut. Both cuts use slice(), and their total
 * counts all the rows, not just those sent.
 */
#include "list_paging.h"

#include <algorithm>
#include <stdexcept>

namespace oravela::dev {

namespace {

// A negative count means up to the end. A start past the last row gives an empty array, so a page
// too far on is answered without rows.
QJsonArray slice(const QJsonArray& rows, qsizetype from, qsizetype count = -1)
{
    QJsonArray part;
    const qsizetype end = count < 0 ? rows.size() : std::min(rows.size(), from + count);
    for (qsizetype i = from; i < end; ++i)
        part.append(rows.at(i));
    return part;
}

// A missing or unreadable number comes out as 0, which the callers take as not given.
int number(const tests::RecordedRequest& request, const char* name)
{
    return request.queryValue(QLatin1String(name)).toInt();
}

} // namespace

ListPaging::ListPaging(Style style)
    : m_style(style)
{
}

ListPaging ListPaging::fromName(const QString& name)
{
    if (name.isEmpty())
        return ListPaging(Style::None);
    if (name == u"page")
        return ListPaging(Style::Page);
    if (name == u"offset")
        return ListPaging(Style::Offset);
    throw std::runtime_error("unknown paging \"" + name.toStdString() + "\" (page or offset)");
}

QJsonObject ListPaging::answer(const QString& key, const QJsonArray& rows, const tests::RecordedRequest& request) const
{
    switch (m_style) {
    case Style::Page:
        return byPage(key, rows, request);
    case Style::Offset:
        return byOffset(key, rows, request);
    case Style::None:
        break;
    }
    return QJsonObject { { key, rows } };
}

QJsonObject ListPaging::byPage(const QString& key, const QJsonArray& rows, const tests::RecordedRequest& request) const
{
    const int perPage = number(request, "per_page");
    const int page = std::max(1, number(request, "page"));
    const int limit = number(request, "limit");
    QJsonObject body { { QStringLiteral("total"), rows.size() } };
    if (perPage > 0) {
        // With 45 rows, page 3 of 20 starts at 40 and ends at min(45, 60), so 5 rows go out. The
        // cast comes before the multiplication to keep a large page number from overflowing int.
        body.insert(key, slice(rows, qsizetype(page - 1) * perPage, perPage));
        body.insert(QStringLiteral("page"), page);
        body.insert(QStringLiteral("per_page"), perPage);
    } else {
        body.insert(key, limit > 0 ? slice(rows, 0, limit) : rows);
    }
    return body;
}

QJsonObject ListPaging::byOffset(
    const QString& key, const QJsonArray& rows, const tests::RecordedRequest& request) const
{
    const int offset = std::max(0, number(request, "offset"));
    const int limit = number(request, "limit");
    return QJsonObject { { key, slice(rows, offset, limit > 0 ? limit : -1) },
        { QStringLiteral("total"), rows.size() } };
}

} // namespace oravela::dev
