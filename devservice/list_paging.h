#pragma once

#include "fake_service.h"

#include <QJsonArray>
#include <QJsonObject>

namespace oravela::dev {

// How a list answer is cut into pages, from the "paging" of a manifest entry:
//   "page"    page and per_page (or limit alone); the answer adds total, and page and per_page when paged;
//   "offset"  offset and limit; the answer adds total.
// Without paging the whole list is answered.
class ListPaging
{
public:
    enum class Style { None, Page, Offset };

    explicit ListPaging(Style style = Style::None);
    // Throws std::runtime_error for an unknown name.
    static ListPaging fromName(const QString& name);

    // The answer {key: the rows of the requested page, …}.
    QJsonObject answer(const QString& key, const QJsonArray& rows, const tests::RecordedRequest& request) const;

private:
    QJsonObject byPage(const QString& key, const QJsonArray& rows, const tests::RecordedRequest& request) const;
    QJsonObject byOffset(const QString& key, const QJsonArray& rows, const tests::RecordedRequest& request) const;

    Style m_style;
};

} // namespace oravela::dev
