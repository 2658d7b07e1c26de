// The platform endpoints against the development service's routes, as the program uses them.

#include "core/api/cached_secure_storage.h"
#include "core/api/file/file_api.h"
#include "core/api/notification/notification_api.h"

#include "screen_fixture.h"
#include "wait_for.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

using PlatformRoutesTest = DemoClinicTest;

} // namespace

TEST_F(PlatformRoutesTest, NotificationsCanBeListedAndRead)
{
    const QJsonObject list = waitForTask(api().notifications().getNotifications());
    const QJsonArray notifications = list.value("notifications").toArray();
    ASSERT_FALSE(notifications.isEmpty());
    EXPECT_EQ(list.value("unread_count").toInt(), 2);
    const QString firstId = jsonIdAsString(notifications.first().toObject().value("id")).value_or(QString());
    waitForTask(api().notifications().markNotificationRead(firstId));
    EXPECT_EQ(waitForTask(api().notifications().getNotifications()).value("unread_count").toInt(), 1);
    waitForTask(api().notifications().markAllNotificationsRead());
    EXPECT_EQ(waitForTask(api().notifications().getNotifications()).value("unread_count").toInt(), 0);
    waitForTask(api().notifications().callAttention(1, "Paciente na recepção"));
    EXPECT_EQ(waitForTask(api().notifications().getNotifications()).value("unread_count").toInt(), 1);
    const QJsonObject preferences = waitForTask(api().notifications().getNotificationPreferences());
    EXPECT_TRUE(preferences.value("mine").isObject());
    EXPECT_EQ(preferences.value("tenant").toObject().size(), 7) << "the clinic's seven categories";
    EXPECT_TRUE(preferences.value("can_manage_tenant").toBool()) << "the owner manages them";
    waitForTask(api().notifications().updateNotificationPreferences(QJsonObject { { "whatsapp", true } }));
    const QJsonObject saved = QJsonObject { { "whatsapp", true } };
    EXPECT_EQ(waitForTask(api().notifications().getNotificationPreferences()).value("mine"), saved);
}

TEST_F(PlatformRoutesTest, FilesUploadThroughStorageAndTheService)
{
    EXPECT_TRUE(waitForTask(api().files().getFilesStorageConfig()).value("enabled").toBool());
    const QString presigned
        = waitForTask(api().files().uploadStoredFile("PNGDATA", "foto.png", "image/png", "user_avatar"));
    const QString viaApi
        = waitForTask(api().files().uploadStoredFileViaApi("%PDF-1.4", "laudo.pdf", "application/pdf", "patient"));
    for (const QString& id : { presigned, viaApi }) {
        const QJsonObject link = waitForTask(api().files().getStoredFileDownloadUrl(id, true));
        ApiRequest download;
        download.channel = ApiChannel::Presigned;
        download.absoluteUrl = QUrl(link.value("download_url").toString());
        download.options.response = ResponseKind::Bytes;
        const QByteArray bytes = waitForTask(scope().read(httpClientProvider).send(download)).body;
        EXPECT_EQ(bytes, id == presigned ? QByteArray("PNGDATA") : QByteArray("%PDF-1.4"));
    }
}

TEST_F(PlatformRoutesTest, EditorDraftsSurviveDismissAndGoOnDelete)
{
    EXPECT_EQ(waitForTask(api().files().fetchEditorDraft("clinical_note", "patient:1")), std::nullopt);
    waitForTask(api().files().saveEditorDraft("clinical_note", QJsonObject { { "ops", QJsonArray {} } }, "patient:1"));
    waitForTask(api().files().dismissEditorDraft("clinical_note", "patient:1"));
    const auto draft = waitForTask(api().files().fetchEditorDraft("clinical_note", "patient:1"));
    ASSERT_TRUE(draft);
    EXPECT_TRUE(draft->value("payload").toObject().contains("ops"));
    waitForTask(api().files().deleteEditorDraft("clinical_note", "patient:1"));
    EXPECT_EQ(waitForTask(api().files().fetchEditorDraft("clinical_note", "patient:1")), std::nullopt);
}

TEST_F(PlatformRoutesTest, ShellSignalsAndSearch)
{
    waitForTask(api().notifications().sendPresenceHeartbeat("tablet"));
    EXPECT_FALSE(waitForTask(api().notifications().getRealtimeUrl()).value_or(QString()).isEmpty());
    const auto survey = waitForTask(api().notifications().getPendingInAppSurvey());
    ASSERT_TRUE(survey);
    waitForTask(
        api().notifications().answerInAppSurvey(survey->value("id").toString(), QJsonObject { { "score", 9 } }));
    EXPECT_EQ(waitForTask(api().notifications().getPendingInAppSurvey()), std::nullopt);
    EXPECT_EQ(waitForTask(api().notifications().getPatientConfirmationsCount()), 3);
    QStringList groupTypes;
    for (const QJsonObject& group : waitForTask(api().notifications().globalSearch("Ana")))
        groupTypes.append(group.value("type").toString());
    EXPECT_TRUE(groupTypes.contains(QStringLiteral("staff"))) << groupTypes.join(u',').toStdString();
}
