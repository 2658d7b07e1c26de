// Baseline of the restored-start measurement: a bare Qt Widgets window that sends the home page's GETs (one
// path and query a line in the file ORAVELA_BENCH_REQUESTS) to ORAVELA_BENCH_ORIGIN all at once with the
// session's headers, shows how many were answered, and quits once that text has been painted.

#include "startup/home_request_list.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <cstdio>

namespace {

QByteArray environmentBytes(const char* name) { return qEnvironmentVariable(name).toUtf8(); }

void reportAndQuit()
{
    const auto sinceBoot = std::chrono::steady_clock::now().time_since_epoch();
    std::printf("home-painted-ns %lld\n", static_cast<long long>(std::chrono::nanoseconds(sinceBoot).count()));
    std::fflush(stdout);
    QApplication::quit();
}

// The window's text once every answer is in; the moment is told after the paint that shows it.
class AnsweredWindow final : public QLabel
{
public:
    explicit AnsweredWindow(int expected)
        : QLabel(QStringLiteral("Oravela"))
        , m_expected(expected)
        , m_waiting(expected)
    {
    }

    void answered(bool ok)
    {
        m_failed += ok ? 0 : 1;
        if (--m_waiting > 0)
            return;
        m_done = true;
        setText(QStringLiteral("%1 answers, %2 failed").arg(m_expected).arg(m_failed));
        update();
    }

    int failed() const { return m_failed; }

protected:
    bool event(QEvent* event) override
    {
        const bool handled = QLabel::event(event);
        if (event->type() == QEvent::Paint && m_done && !m_reported) {
            m_reported = true;
            QTimer::singleShot(0, qApp, &reportAndQuit);
        }
        return handled;
    }

private:
    int m_expected;
    int m_waiting;
    int m_failed = 0;
    bool m_done = false;
    bool m_reported = false;
};

QNetworkRequest sessionRequest(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", "Bearer " + environmentBytes("ORAVELA_BENCH_TOKEN"));
    request.setRawHeader("X-Tenant-ID", environmentBytes("ORAVELA_BENCH_TENANT"));
    request.setRawHeader("X-Unit-ID", environmentBytes("ORAVELA_BENCH_UNIT"));
    request.setRawHeader("Accept", "application/json");
    return request;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QUrl origin(qEnvironmentVariable("ORAVELA_BENCH_ORIGIN"));
    const QStringList paths = oravela::bench::homeRequestList();
    if (paths.isEmpty()) {
        std::fprintf(stderr, "no requests in ORAVELA_BENCH_REQUESTS\n");
        return 2;
    }
    AnsweredWindow window(int(paths.size()));
    window.resize(1366, 860);
    window.show();
    QNetworkAccessManager network;
    for (const QString& path : paths) {
        QNetworkReply* reply = network.get(sessionRequest(origin.resolved(QUrl(path))));
        QObject::connect(reply, &QNetworkReply::finished, &window, [reply, &window] {
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            reply->readAll();
            reply->deleteLater();
            window.answered(reply->error() == QNetworkReply::NoError && status / 100 == 2);
        });
    }
    const int status = QApplication::exec();
    return status == 0 && window.failed() == 0 ? 0 : 3;
}
