#include "features/crm/models/crm_lead_row_lines.h"

#include <algorithm>
#include <future>

namespace oravela {

namespace {

constexpr qsizetype crmLinesPerPiece = 1000;
constexpr qsizetype crmMostLinePieces = 4;

bool crmHasText(const QJsonObject& lead, QStringView key) { return !readText(lead, key).trimmed().isEmpty(); }

void crmReadLines(const JsonList& leads, std::vector<CrmLeadRowLines>& lines, qsizetype from, qsizetype to)
{
    for (qsizetype i = from; i < to; ++i)
        lines[size_t(i)] = crmLeadRowLines(leads.at(i));
}

} // namespace

CrmLeadRowLines crmLeadRowLines(const QJsonObject& lead)
{
    return CrmLeadRowLines { .email = crmHasText(lead, u"email"),
        .phone = crmHasText(lead, u"phone"),
        .origin = crmHasText(lead, u"source"),
        .responsible = lead.value(u"assigned_user").isObject(),
        .tags = !lead.value(u"tags").toArray().isEmpty(),
        .conversation = lead.value(u"conversation").isObject() };
}

std::vector<CrmLeadRowLines> crmLeadRowLinesOf(const JsonList& leads)
{
    std::vector<CrmLeadRowLines> lines(size_t(leads.size()));
    const qsizetype pieces = std::clamp(leads.size() / crmLinesPerPiece, qsizetype(1), crmMostLinePieces);
    const qsizetype step = (leads.size() + pieces - 1) / pieces;
    // Each lead costs a handful of lookups, and the list shows nothing before every height is known: the
    // pieces after the first are read on threads of their own, each into its own rows.
    std::vector<std::future<void>> others;
    for (qsizetype from = step; from < leads.size(); from += step)
        others.push_back(std::async(std::launch::async, crmReadLines, std::cref(leads), std::ref(lines), from,
            std::min(leads.size(), from + step)));
    crmReadLines(leads, lines, 0, std::min(leads.size(), step));
    for (std::future<void>& piece : others)
        piece.get();
    return lines;
}

} // namespace oravela
