#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// The agenda professionals together with their change history.
struct AgendaProfessionalsHistory
{
    JsonList professionals;
    JsonList history;
    // One {"name": text} per professional that keeps weekly hours; absent when the service sent none.
    std::optional<JsonList> withHours;
};

// Rooms, agenda professionals and telemedicine calls.
class RoomApi final
{
public:
    explicit RoomApi(HttpClient& http);

    // `active` goes as 1 or 0 when given.
    QCoro::Task<JsonList> getRooms(std::optional<bool> active = std::nullopt) const;
    QCoro::Task<QJsonObject> createRoom(const QJsonObject& room) const;
    QCoro::Task<QJsonObject> updateRoom(const QString& roomId, const QJsonObject& room) const;
    QCoro::Task<void> deleteRoom(const QString& roomId) const;

    // `active` goes as 1 or 0 when given; an answer without "professionals" is an empty list.
    QCoro::Task<JsonList> getAgendaProfessionals(std::optional<bool> active = std::nullopt) const;
    QCoro::Task<AgendaProfessionalsHistory> getAgendaProfessionalsWithHistory() const;
    QCoro::Task<QJsonObject> createAgendaProfessional(const QJsonObject& professional) const;
    QCoro::Task<QJsonObject> updateAgendaProfessional(
        const QString& professionalId, const QJsonObject& professional) const;
    // The answer body ("deactivated", "message") when it is an object, else an empty map: a professional
    // with history may be kept as inactive instead of deleted.
    QCoro::Task<QJsonObject> deleteAgendaProfessional(const QString& professionalId) const;

    QCoro::Task<QJsonObject> getTelemedicineSettings() const;
    QCoro::Task<QJsonObject> updateTelemedicineSettings(const QJsonObject& settings) const;

private:
    ApiCaller m_api;
};

extern const Provider<RoomApi> roomApiProvider;

} // namespace oravela
