/*
 * Checks that JSON becomes a session snapshot only when its required texts are present, that the
 * store gives a saved snapshot back unchanged until it is cleared, and that the flag notifies on
 * changes alone.
 */
#include "core/state/recording_session_flag.h"
#include "core/state/recording_session_snapshot.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace oravela::tests {

TEST(RecordingSessionSnapshot, DecodingRules)
{
    // Malformed JSON parses to an empty object, so a typo in a literal here would look just like a
    // rejected snapshot.
    const auto decoded
        = [](const char* json) { return RecordingSessionSnapshot::fromJson(QJsonDocument::fromJson(json).object()); };
    EXPECT_FALSE(RecordingSessionSnapshot::fromJson(std::nullopt));
    EXPECT_FALSE(decoded(R"({"sessionId":"","patientId":"p","patientName":""})"));
    EXPECT_FALSE(decoded(R"({"sessionId":"s","patientId":7,"patientName":""})"));
    EXPECT_FALSE(decoded(R"({"sessionId":"s","patientId":"p"})"));

    // The optional fields are read leniently: 12.9 is cut to 12, and the text "true" is not a JSON
    // boolean, so pausedByUser stays false.
    const auto full = decoded(
        R"({"sessionId":"s","patientId":"p","patientName":"Ana","elapsedBase":12.9,"lastPartFileId":"f","pausedByUser":"true"})");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->elapsedBase, 12);
    EXPECT_EQ(full->lastPartFileId, QStringLiteral("f"));
    EXPECT_FALSE(full->pausedByUser);
    const auto bare = decoded(R"({"sessionId":"s","patientId":"p","patientName":"","pausedByUser":true})");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->elapsedBase, 0);
    EXPECT_EQ(bare->lastPartFileId, std::nullopt);
    EXPECT_TRUE(bare->pausedByUser);

    RecordingSessionStore store;
    EXPECT_FALSE(store.load());
    store.save(*full);
    EXPECT_EQ(store.load()->toJson(), full->toJson());
    store.clear();
    EXPECT_FALSE(store.load());
}

TEST(RecordingSessionFlag, TellsOnlyAChange)
{
    RecordingSessionFlag flag;
    int told = 0;
    QObject::connect(&flag, &Notifier::changed, [&told] { ++told; });
    // The flag starts closed, so only the second and fourth values change it.
    for (const bool open : { false, true, true, false, false })
        flag.setOpen(open);
    EXPECT_EQ(told, 2);
    EXPECT_FALSE(flag.isOpen());
}

} // namespace oravela::tests
