/*
 * Supplies the data behind the filter chips and the sentence shown when filtering leaves the
 * period blank. Both functions work from their arguments alone, so the same choices in the same
 * order give the same colours.
 */
#include "features/agenda/models/agenda_filter_options.h"

#include "core/utils/color_text.h"

#include <array>

namespace oravela {

QList<AgendaChipOption> agendaChipOptions(
    const QStringList& choices, const AgendaColorTable& colors, AgendaChipKind kind)
{
    static constexpr std::array<QRgb, 5> professionalPalette { 0xFF8B5CF6, 0xFF3B82F6, 0xFF10B981, 0xFFF59E0B,
        0xFFEF4444 };
    static constexpr std::array<QRgb, 5> roomPalette { 0xFF6366F1, 0xFF22C55E, 0xFFF97316, 0xFFEC4899, 0xFF14B8A6 };
    const auto& palette = kind == AgendaChipKind::professional ? professionalPalette : roomPalette;
    QList<AgendaChipOption> options;
    for (qsizetype i = 0; i < choices.size(); ++i) {
        const QString& name = choices.at(i);
        const auto own = colors.contains(name) ? tryParseHexColor(colors.value(name)) : std::nullopt;
        // The index counts choices that have their own colour too, so giving one name a colour
        // leaves the others unchanged; the sixth choice (i = 5) starts the palette again.
        options.append({ name, own.value_or(QColor::fromRgba(palette.at(size_t(i % 5)))), std::nullopt,
            kind == AgendaChipKind::professional });
    }
    return options;
}

QString agendaFilterHidesAllMessage(int hiddenCount, const QString& periodLabel,
    const std::optional<QString>& professionalName, bool otherFiltersActive)
{
    if (hiddenCount < 1)
        return {};
    const QString count
        = hiddenCount == 1 ? QStringLiteral("1 agendamento") : QStringLiteral("%1 agendamentos").arg(hiddenCount);
    if (!professionalName || otherFiltersActive)
        return QStringLiteral("Os filtros escolhidos escondem %1 %2.").arg(count, periodLabel);
    // All three values go into one arg call, so a %1 inside a name is not replaced in its turn.
    return QStringLiteral("Nenhum agendamento de %1 %2. Há %3 de outros profissionais.")
        .arg(*professionalName, periodLabel, count);
}

} // namespace oravela
