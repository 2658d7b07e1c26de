#pragma once

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

namespace oravela {

// Everything the appointment form holds that goes into its payload, as plain values the widgets fill.
struct AppointmentFormValues
{
    std::optional<QJsonObject> patient {};
    QDate date {};
    QTime time {};
    QString status = QStringLiteral("scheduled");
    QString professionalName {};
    std::optional<QString> professionalUserId {};
    QString service {};
    std::optional<QString> viaId {};
    std::optional<QString> pendingCategoryId {};
    std::optional<QString> room {};
    QString notes {};
    bool telemedicine = false;
    std::optional<QString> healthInsurerId {};
    std::optional<QString> patientInsuranceCardId {};
    std::optional<QString> color {};
    // Typed minutes; blank or unreadable falls back to the activity's or the default duration.
    QString durationText {};
    QString professionalDurationText {};
    // The activity's declared duration, else the caller's slot interval.
    int activityDurationMinutes = 30;
    bool allowsZeroDuration = false;
    std::optional<QString> planId {};
    std::optional<QString> planItemId {};
    QString valueText {};
    QString discountText {};
    QString advanceText {};
    bool fullDiscount = false;
    // The edited record's prices are hidden from this user: money keys it could not read stay out.
    bool pricesHidden = false;
    std::optional<QString> paymentMethod {};
    std::optional<QString> advancePaymentMethod {};
    std::optional<QDate> balanceDueDate {};
    std::optional<QDate> promisedPaymentDate {};
    QString recurrence = QStringLiteral("none");
    int recurrenceCount = 4;
    int recurrenceIntervalDays = 21;
    std::optional<int> recurrenceTargetWeekday {};
    // Unit of a "custom" interval: "day", "week", "month" or "year".
    QString customIntervalUnit = QStringLiteral("day");
    // Labels of the block the user chose not to repeat.
    QStringList recurrenceExcludedServices {};
    // The occurrences once the user moved or deleted one; none while they follow the settings.
    std::optional<QList<QDateTime>> customOccurrences {};
    // The edited record; none for a new appointment.
    std::optional<QJsonObject> editing {};
};

} // namespace oravela
