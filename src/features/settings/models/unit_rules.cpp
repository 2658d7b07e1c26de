/*
 * Holds the rules for showing, editing and deleting the units of an account, apart from any
 * widget. Readers take the raw JSON of a unit, and the subtitle and deletion rules build on them.
 * For editing, UnitFlags::of() captures the switches, withDefault() and withActive() return
 * changed copies, and unitUpdateBody() turns the result into a request body.
 */
#include "features/settings/models/unit_rules.h"

#include "core/api/request_failure.h"
#include "core/diagnostics/error_message.h"
#include "core/utils/app_masks.h"

#include <QStringList>

namespace oravela {

namespace {

QJsonValue unitTextOrNull(const QString& text) { return text.isEmpty() ? QJsonValue() : QJsonValue(text); }

} // namespace

// A missing flag counts as not default here but as active in unitIsActive(), because one compares
// with true and the other with false.
bool unitIsDefault(const QJsonObject& unit) { return unit.value(u"is_default") == QJsonValue(true); }

bool unitIsActive(const QJsonObject& unit) { return unit.value(u"is_active") != QJsonValue(false); }

QString unitIdOf(const QJsonObject& unit) { return jsonIdAsString(unit.value(u"id")).value_or(QString()); }

QString unitNameOf(const QJsonObject& unit)
{
    return readOptionalText(unit, u"name").value_or(QStringLiteral("Unidade"));
}

qsizetype activeUnitCount(const JsonList& units)
{
    return std::count_if(units.cbegin(), units.cend(), [](const QJsonObject& unit) { return unitIsActive(unit); });
}

QString unitSubtitle(const QJsonObject& unit, qsizetype unitCount)
{
    QStringList parts;
    const QString document = AppMasks::formatDocument(readText(unit, u"document"));
    if (!document.isEmpty())
        parts.append(document);
    if (unitIsDefault(unit))
        parts.append(QStringLiteral("Unidade padrão"));
    if (!unitIsActive(unit))
        parts.append(QStringLiteral("Inativa"));
    // With a single unit there is nobody to share with, so the part is left out. A missing
    // "shares_patients" reads as shared.
    if (unitCount > 1) {
        parts.append(unit.value(u"shares_patients") == QJsonValue(false) ? QStringLiteral("Pacientes só desta clínica")
                                                                         : QStringLiteral("Pacientes vinculados"));
    }
    return parts.join(QStringLiteral(" · "));
}

bool unitMayBeDeleted(const QJsonObject& unit, bool isOwner, qsizetype unitCount)
{
    return isOwner && !unitIsDefault(unit) && unitCount > 1;
}

std::optional<QString> unitCnesError(const QString& text)
{
    const QString cnes = text.trimmed();
    if (cnes.isEmpty() || cnes.size() == 7)
        return std::nullopt;
    return QStringLiteral("O CNES tem 7 dígitos");
}

UnitFlags UnitFlags::of(const QJsonObject& unit)
{
    const bool isDefault = unitIsDefault(unit);
    const bool active = unitIsActive(unit);
    // In field order: the current default and active values, then the same two as the opening
    // values, which later changes leave alone.
    return UnitFlags { isDefault, active, isDefault, active };
}

UnitFlags UnitFlags::withDefault(bool on) const
{
    UnitFlags next = *this;
    next.isDefault = on;
    // Switching the default off leaves the active switch as it is. Together with withActive() this
    // keeps a changed copy from being default and inactive at once.
    if (on)
        next.active = true;
    return next;
}

UnitFlags UnitFlags::withActive(bool on) const
{
    UnitFlags next = *this;
    next.active = on;
    if (!on)
        next.isDefault = false;
    return next;
}

// Comes down to active || wasDefault: an inactive unit must be activated first, while a unit that
// opened as the default keeps the switch usable.
bool UnitFlags::defaultEnabled() const { return (active && !wasDefault) || wasDefault; }

QString UnitFlags::defaultSubtitle() const
{
    return defaultEnabled()
        ? QStringLiteral("Usada como padrão para novos acessos e quando nenhuma unidade está selecionada.")
        : QStringLiteral("Ative a unidade antes de defini-la como padrão.");
}

// A unit that opened inactive can be activated at any time. One that opened active can be switched
// off only if it was not the default and others are active: with activeUnits at 1 the switch is
// locked, with 2 it is free.
bool UnitFlags::activeEnabled(qsizetype activeUnits) const { return !wasActive || (!wasDefault && activeUnits > 1); }

QString UnitFlags::activeSubtitle() const
{
    return wasDefault ? QStringLiteral("Defina outra unidade como padrão antes de inativar esta.")
                      : QStringLiteral("Unidades inativas não aparecem no seletor.");
}

QJsonObject unitCreateBody(const UnitFields& fields, bool withCnes)
{
    QJsonObject body { { "name", fields.name }, { "document", unitTextOrNull(fields.document) },
        { "phone", unitTextOrNull(fields.phone) } };
    if (withCnes)
        body.insert(QStringLiteral("cnes"), unitTextOrNull(fields.cnes));
    return body;
}

QJsonObject unitUpdateBody(const UnitFields& fields, const UnitFlags& flags, bool withCnes)
{
    // Builds on the create body, so a text field added there is sent with updates too.
    QJsonObject body = unitCreateBody(fields, withCnes);
    body.insert(QStringLiteral("is_active"), flags.active);
    body.insert(QStringLiteral("is_default"), flags.isDefault);
    return body;
}

bool unitDeleteNameMatches(const QString& typed, const QString& name)
{
    return typed.trimmed().toLower() == name.trimmed().toLower();
}

QString unitFailureText(const QString& context, std::exception_ptr error)
{
    try {
        // Rethrowing is the way to learn the type behind an exception_ptr. The pointer must not be
        // null; anything but a RequestFailure falls through to the general notice.
        std::rethrow_exception(error);
    } catch (const RequestFailure&) {
        return messageFromError(error);
    } catch (...) {
    }
    return errorNotice(context, error);
}

} // namespace oravela
