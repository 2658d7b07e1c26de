// The room models: stored colours and icon keys read strictly, and the weekly hours read from every
// stored shape and sent back.

#include "core/utils/color_text.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/settings/models/room_colors.h"
#include "features/settings/models/room_icons.h"
#include "features/settings/models/room_weekly_schedule.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// These tests feed stored text and JSON to the room models and compare the result with a table,
// without any widget or service. Colours and icons share one rule: a value that does not match
// exactly is replaced by a fallback, never half accepted. The weekly schedule goes a full round,
// from a stored room through fromRoom() to toJson(), so a case checks reading, tidying and writing
// together. The helper json() turns literal text into the objects for both ends, and text that
// does not parse as an object becomes an empty one.
QJsonObject json(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

} // namespace

TEST(RoomColors, StoredTextIsSixHexDigitsWithAnOptionalHash)
{
    // The six-character cases "+22C55" and " 22C55" are there because a plain number parser would
    // take a sign or a leading space. Length alone is therefore not enough: each character has to
    // be a hex digit.
    const struct
    {
        const char* text;
        // The expected value includes the opaque alpha byte, so "#14b8a6" becomes 0xFF14B8A6. An
        // empty optional means the text is no colour.
        std::optional<QRgb> color;
    } cases[] = {
        { "#22C55E", 0xFF22C55E },
        { "22C55E", 0xFF22C55E },
        { "#14b8a6", 0xFF14B8A6 },
        { "#22C55", std::nullopt },
        { "#22C55E0", std::nullopt },
        { "#GGGGGG", std::nullopt },
        { "", std::nullopt },
        { "+22C55", std::nullopt },
        { " 22C55", std::nullopt },
    };
    for (const auto& c : cases) {
        const std::optional<QColor> parsed = tryParseHexColor(QString::fromLatin1(c.text));
        EXPECT_EQ(parsed.has_value(), c.color.has_value()) << c.text;
        // Guards the dereference. When one side is empty the line above has already reported the
        // mismatch.
        if (parsed && c.color) {
            EXPECT_EQ(parsed->rgba(), *c.color) << c.text;
        }
    }
}

TEST(RoomColors, FallbackFollowsThePositionInTheShownList)
{
    EXPECT_EQ(roomColorAt(QString(), 0).rgba(), 0xFF6366F1);
    EXPECT_EQ(roomColorAt(QStringLiteral("x"), 1).rgba(), 0xFF22C55E);
    // Unreadable text counts as no colour, and position 5 comes round to the same colour as
    // position 0.
    EXPECT_EQ(roomColorAt(QStringLiteral("#GGGGGG"), 5).rgba(), 0xFF6366F1);
    // A readable colour wins over the position: at position 1 the fallback would have been
    // 0xFF22C55E.
    EXPECT_EQ(roomColorAt(QStringLiteral("#EC4899"), 1).rgba(), 0xFFEC4899);
    EXPECT_EQ(colorToHex(QColor::fromRgba(0xFF14B8A6)), u"#14B8A6");
    // A small value must keep its leading zeros. Without padding, 1 would be written as "#1",
    // which the strict reader above refuses.
    EXPECT_EQ(colorToHex(QColor::fromRgba(0xFF000001)), u"#000001");
}

TEST(RoomIcons, OnlyExactCatalogueKeysCount)
{
    // Case, spaces and partial names all miss: "inventory_2" is a key, but "inventory" is not and
    // falls back to "meeting_room".
    const struct
    {
        const char* key;
        const char* expected;
    } cases[] = {
        { "", "meeting_room" },
        { "spa", "spa" },
        { "Spa", "meeting_room" },
        { " spa", "meeting_room" },
        { "spa ", "meeting_room" },
        { "inventory_2", "inventory_2" },
        { "inventory", "meeting_room" },
        { "Consultório", "meeting_room" },
        { "dental", "meeting_room" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(normalizeRoomIconKey(QString::fromUtf8(c.key)), QString::fromLatin1(c.expected)) << c.key;
        // Both functions must agree on the fallback, so that the icon drawn is the one whose key
        // is saved.
        EXPECT_EQ(roomIconFromKey(QString::fromUtf8(c.key)), QString::fromLatin1(c.expected)) << c.key;
    }
}

TEST(RoomIcons, CatalogueHasTwentyDrawableIconsInOrder)
{
    ASSERT_EQ(roomIconOptions().size(), 20);
    // The first entry is also the fallback key.
    EXPECT_EQ(roomIconOptions().first().key, u"meeting_room");
    EXPECT_EQ(roomIconOptions().last().label, u"Recepção");
    // A key may be in the catalogue and still have no drawing, so each one is looked up in the
    // icon registry.
    for (const RoomIconOption& option : roomIconOptions())
        EXPECT_TRUE(hasIcon(option.key)) << option.key.toStdString();
}

TEST(RoomWeeklySchedule, ReadsEveryStoredShapeAndSendsTheOpenDays)
{
    // Sorting works on times, not text: as text "17:00" would come before "8:00:00", yet 07:00,
    // 08:00 and 17:00 is the order sent. In the malformed case {"start":8} is dropped, while the
    // interval with "block":"yes" stays as an ordinary opening, since "yes" is not a boolean.
    const struct
    {
        const char* name;
        const char* room;
        // Tells apart two rooms that both have no hours: a new one gets Monday to Friday from
        // 08:00 to 18:00, an existing one stays closed.
        bool creating;
        const char* sent;
    } cases[] = {
        { "a new room opens Monday to Friday", "{}", true,
            R"({"monday":[{"start":"08:00","end":"18:00"}],"tuesday":[{"start":"08:00","end":"18:00"}],)"
            R"("wednesday":[{"start":"08:00","end":"18:00"}],"thursday":[{"start":"08:00","end":"18:00"}],)"
            R"("friday":[{"start":"08:00","end":"18:00"}]})" },
        { "an existing room without hours stays closed", "{}", false, "{}" },
        { "a day of closed intervals only gets its opening window first",
            R"({"schedule":{"monday":[{"start":"12:00","end":"13:00","block":true,"reason":"Almoço"}]}})", false,
            R"({"monday":[{"start":"08:00","end":"18:00"},{"start":"12:00","end":"13:00","block":true,"reason":"Almoço"}]})" },
        { "times are read as times and written HH:mm",
            R"({"schedule":{"tuesday":[{"start":"08:00:00","end":"18:30:00"}],"friday":[{"start":"8:00","end":"12:00"}]}})",
            false, R"({"tuesday":[{"start":"08:00","end":"18:30"}],"friday":[{"start":"08:00","end":"12:00"}]})" },
        { "a day is sent in the order of its times",
            R"({"schedule":{"monday":[{"start":"17:00","end":"18:00","block":true},{"start":"8:00:00","end":"19:00"},{"start":"7:00","end":"7:30","block":true,"reason":""}]}})",
            false,
            R"({"monday":[{"start":"07:00","end":"07:30","block":true},{"start":"08:00","end":"19:00"},{"start":"17:00","end":"18:00","block":true}]})" },
        { "malformed elements and unknown keys are dropped",
            R"({"schedule":{"monday":[{"start":8},{"start":"09:00","end":"10:00","block":"yes"}],"holiday":[{"start":"08:00","end":"09:00"}],"sunday":"x"}})",
            false, R"({"monday":[{"start":"09:00","end":"10:00"}]})" },
        { "older rooms: available days with their times",
            R"({"available_days":["monday","quinta"],"start_time":"09:00:00","end_time":"17:00:00"})", false,
            R"({"monday":[{"start":"09:00","end":"17:00"}]})" },
    };
    for (const auto& c : cases) {
        const RoomWeeklySchedule schedule = RoomWeeklySchedule::fromRoom(json(c.room), c.creating);
        // Objects are compared, not text, so the order of the days is free while the order of
        // intervals within a day counts.
        EXPECT_EQ(schedule.toJson(), json(c.sent)) << c.name;
    }
}
