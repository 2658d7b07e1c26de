/*
 * Builds the text of a blocked time on the agenda and supplies its colour. The label trims its
 * record fields through one helper, so blank text counts as missing and the fallbacks apply.
 */
#include "features/agenda/models/agenda_status.h"

#include "core/theme/app_colors.h"
#include "core/utils/member_options.h"

namespace oravela {

namespace {

QString agendaTrimmedText(const QJsonObject& record, QStringView key)
{
    return readOptionalText(record, key).value_or(QString()).trimmed();
}

} // namespace

QString agendaBlockLabel(const QJsonObject& block, const JsonList& members)
{
    QString reason = agendaTrimmedText(block, u"reason");
    if (reason.isEmpty())
        reason = QStringLiteral("Bloqueado");
    const QString professional = agendaTrimmedText(block, u"professional_name");
    // A room is shown as it is written, while a professional goes through the members' display
    // name.
    const QString who
        = professional.isEmpty() ? agendaTrimmedText(block, u"room") : professionalDisplayName(members, professional);
    return who.isEmpty() ? reason : reason + QStringLiteral(" · ") + who;
}

QColor agendaBlockPhraseColor() { return appColors().inkSoft; }

} // namespace oravela
