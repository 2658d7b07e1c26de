/*
 * Fetches the settings' members list and picks one member's record and setting out of that same
 * response, so the three parts of the result agree.
 */
#include "features/time_clock/flows/time_clock_member_read.h"

#include "core/api/time_clock/time_clock_api.h"
#include "core/state/provider_scope.h"
#include "features/time_clock/models/time_clock_members.h"

namespace oravela {

QCoro::Task<TimeClockMemberRead> readTimeClockMember(qint64 userId)
{
    QCoro::Task<JsonList> reading = readProvider(timeClockApiProvider).getTimeClockSettings();
    TimeClockMemberRead read;
    auto awaitedMembers = co_await std::move(reading);
    read.members = std::move(awaitedMembers);
    read.member = timeClockMemberOf(read.members, userId);
    // Looked up only on a found record, so a setting never comes without its member.
    read.setting = read.member ? timeClockMemberSetting(*read.member) : std::nullopt;
    co_return read;
}

} // namespace oravela
