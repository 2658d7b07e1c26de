// The development service as its program starts it: listening first, so the addresses it writes into its
// answers (the clinical photos' pictures) carry its own port and serve the picture.

#include "dev_context.h"
#include "dev_service_start.h"
#include "fake_service.h"
#include "service_fixture.h"
#include "wait_for.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Drives the service over HTTP, through QNetworkAccessManager, against the origin m_server
// reports. The constructor builds the context around that server and gives its clock the fixture's
// wall clock. The test then starts the service, signs in, lists a patient's photos with the token
// and loads the address the first photo names. Each request ends in fetch, whose empty result on
// failure carries through the JSON parsing to the test's assertions.
class DevServiceStartTest : public ServiceTest
{
protected:
    DevServiceStartTest()
        : m_context(m_server)
    {
        m_context.clock().setSource([this] { return wallClock().now(); });
    }

    // The reply's body once it finished (empty when it failed).
    QByteArray fetch(QNetworkReply* reply)
    {
        const QPointer<QNetworkReply> held(reply);
        EXPECT_TRUE(waitUntil([held] { return !held || held->isFinished(); }));
        // Deletion waits for the event loop, so error() and readAll() below can still use the
        // reply.
        reply->deleteLater();
        return reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
    }

    QByteArray get(const QString& path, const QByteArray& token = {})
    {
        QNetworkRequest request(m_server.origin().resolved(QUrl(path)));
        if (!token.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + token);
        return fetch(m_network.get(request));
    }

    QByteArray signIn()
    {
        QNetworkRequest request(m_server.origin().resolved(QUrl(QStringLiteral("/v1/auth/login"))));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        const QJsonObject body { { "email", "demo@oravela.dev" }, { "password", "demo1234" } };
        const QByteArray answer = fetch(m_network.post(request, QJsonDocument(body).toJson()));
        return QJsonDocument::fromJson(answer).object().value(u"token").toString().toUtf8();
    }

    // Declaration order matters: m_context is built from m_server, so the server has to be
    // constructed before it and destroyed after it.
    FakeService m_server;
    dev::DevContext m_context;
    QNetworkAccessManager m_network;
};

} // namespace

TEST_F(DevServiceStartTest, APhotosPictureIsServedAtTheAddressItsAnswerGives)
{
    ASSERT_TRUE(dev::startDevService(m_context, 0));
    const QByteArray token = signIn();
    ASSERT_FALSE(token.isEmpty());
    const QJsonArray photos = QJsonDocument::fromJson(get(QStringLiteral("/v1/patients/1/clinical-photos"), token))
                                  .object()
                                  .value(u"photos")
                                  .toArray();
    ASSERT_FALSE(photos.isEmpty());
    const QUrl address(photos.first().toObject().value(u"download_url").toString());
    // Removing the path leaves scheme, host and port, so an address written with another port
    // would differ here.
    EXPECT_EQ(address.adjusted(QUrl::RemovePath), m_server.origin()) << address.toString().toStdString();
    QImage picture;
    // No token goes with this request, and an empty body from a failed fetch would not decode as
    // an image.
    EXPECT_TRUE(picture.loadFromData(fetch(m_network.get(QNetworkRequest(address)))));
}
