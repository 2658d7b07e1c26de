#pragma once

#include "features/appointment_form/money/models/supply_composition.h"

#include <QString>

#include <optional>

namespace oravela {

// A further activity booked right after the main one.
struct AdditionalService
{
    int key = 0;
    // The category and subcategory the row's activities are filtered by.
    std::optional<QString> typeId {};
    std::optional<QString> viaId {};
    std::optional<QString> procedureId {};
    QString label {};
    // The chosen procedure's own minutes; used while the room minutes are blank.
    int procedureMinutes = 0;
    QString durationText {};
    bool durationEdited = false;
    QString professionalDurationText {};
    bool professionalDurationEdited = false;
    bool confirmed = false;
    bool professionalOverridden = false;
    QString professionalName {};
    std::optional<QString> professionalUserId {};
    bool roomOverridden = false;
    std::optional<QString> room {};
    std::optional<QString> planId {};
    std::optional<QString> planItemId {};
    std::optional<QString> pendingCategoryId {};
    // Absent until its supplies were loaded.
    std::optional<SupplyComposition> composition {};
    std::optional<QString> compositionProcedureId {};
};

// The error under a duration field; none when the text is acceptable (blank included).
std::optional<QString> validateDurationText(const QString& text, bool zeroAllowed);

// Typed room minutes when they read as 0 or more, else the procedure's, else 30.
int additionalRoomMinutes(const AdditionalService& row);
// Professional minutes when they read as 1 or more.
std::optional<int> additionalProfessionalMinutes(const AdditionalService& row);
int steppedMinutes(int minutes, int step);
// Where a step of the professional minutes starts: the typed minutes, else the room minutes.
int additionalProfessionalStepBase(const AdditionalService& row);

QString additionalProfessionalName(const AdditionalService& row, const QString& mainProfessional);
std::optional<QString> additionalRoom(const AdditionalService& row, const std::optional<QString>& mainRoom);

// The summary tile's second line.
QString additionalServiceSubtitle(const AdditionalService& row, const QString& mainProfessional,
    const std::optional<QString>& mainRoom, const JsonList& members = {});

} // namespace oravela
